#include <gtest/gtest.h>

#include "graphics/Canvas.h"
#include "graphics/ImageContext.h"

namespace {

using gfx::Color;
using gfx::Image;
using gfx::ImageContext;
using gfx::Path;
using gfx::Rect;

constexpr double tolerance = 1.0 / 255.0 * 1.5;

void expectColor(const Image& image, int x, int y, Color expected, double slack = tolerance) {
    const Color actual = image.pixelAt(x, y);
    SCOPED_TRACE(testing::Message() << "pixel (" << x << ", " << y << ")");
    EXPECT_NEAR(actual.redComponent(), expected.redComponent(), slack);
    EXPECT_NEAR(actual.greenComponent(), expected.greenComponent(), slack);
    EXPECT_NEAR(actual.blueComponent(), expected.blueComponent(), slack);
    EXPECT_NEAR(actual.alphaComponent(), expected.alphaComponent(), slack);
}

TEST(CanvasTests, FillsInPointsAtTheContextScale) {
    ImageContext context({10, 10}, {.scale = 2});
    context.canvas().fillRect(Rect(2, 2, 3, 3), Color::red());
    const Image image = context.image();
    ASSERT_EQ(image.pixelWidth(), 20);
    EXPECT_EQ(image.size(), (gfx::Size{10, 10}));
    expectColor(image, 4, 4, Color::red());
    expectColor(image, 9, 9, Color::red());
    expectColor(image, 10, 10, Color::clear());
    expectColor(image, 3, 3, Color::clear());
}

} // namespace
