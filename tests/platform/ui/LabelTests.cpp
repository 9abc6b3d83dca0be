/*
 * Tests label drawing, label sizing, touch pass-through for labels and image views, and image view
 * content modes and template tinting. The drawing tests snapshot a view at a chosen scale and
 * count pixels close to a colour within point rectangles.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Snapshot.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using gfx::Color;
using input_testing::RecordingView;
using input_testing::Screen;

/// Counts the pixels of `image` inside `points` (point rectangle) that are close to `color`.
int pixelsNear(const gfx::Image& image, const gfx::Rect& points, Color color) {
    int count = 0;
    const double s = image.scale();
    // Point edges become pixel indices by scale and truncation; at scale 2, {0, 15, 60, 30} scans
    // rows 30..89 and columns 0..119. A pixel counts when its alpha is above 0.9 and each channel
    // is within 0.1.
    for (int y = static_cast<int>(points.minY() * s); y < static_cast<int>(points.maxY() * s); ++y) {
        for (int x = static_cast<int>(points.minX() * s); x < static_cast<int>(points.maxX() * s); ++x) {
            const Color c = image.pixelAt(x, y);
            if (c.alphaComponent() > 0.9 && std::abs(c.redComponent() - color.redComponent()) < 0.1 &&
                std::abs(c.greenComponent() - color.greenComponent()) < 0.1 &&
                std::abs(c.blueComponent() - color.blueComponent()) < 0.1) {
                ++count;
            }
        }
    }
    return count;
}

TEST(Label, DrawsItsTextInItsColourWhereItsAlignmentAndVerticalCentringPutIt) {
    auto label = ui::Label::create({0, 0, 200, 60});
    label->setText("HH");
    label->setFont(gfx::Font::system(30, gfx::FontWeight::black));
    label->setTextColor(Color::red());
    label->setBackgroundColor(Color::white());

    gfx::Image picture = ui::snapshot(*label, {.scale = 2});
    EXPECT_GT(pixelsNear(picture, {0, 15, 60, 30}, Color::red()), 50);  // left, in the middle band
    // Text centred vertically in 60 points leaves the top 10 points free of red.
    EXPECT_EQ(pixelsNear(picture, {0, 0, 200, 10}, Color::red()), 0);   // centred: nothing at the top
    EXPECT_EQ(pixelsNear(picture, {100, 0, 100, 60}, Color::red()), 0); // nothing on the right

    label->setTextAlignment(gfx::TextAlignment::right);
    picture = ui::snapshot(*label, {.scale = 2});
    EXPECT_EQ(pixelsNear(picture, {0, 0, 100, 60}, Color::red()), 0);
    EXPECT_GT(pixelsNear(picture, {140, 15, 60, 30}, Color::red()), 50);

    // A shadow colour puts a copy behind the text, moved by the offset.
    label->setShadowColor(Color::blue());
    label->setShadowOffset({0, 8});
    picture = ui::snapshot(*label, {.scale = 2});
    // The band is 40 points tall so it covers the copy moved 8 points down.
    EXPECT_GT(pixelsNear(picture, {140, 15, 60, 40}, Color::blue()), 20);
}

TEST(Label, SizesToItsTextOnOneLineOrWrapped) {
    auto label = ui::Label::create({0, 0, 100, 20});
    // A label with no text reports no intrinsic size.
    EXPECT_EQ(label->intrinsicContentSize(), std::nullopt);

    label->setText("A few words that need more than one line");
    const gfx::Size single = *label->intrinsicContentSize();
    EXPECT_GT(single.width, 100);
    // The single-line width is rounded up to whole points.
    EXPECT_EQ(single.width, std::ceil(single.width));
    EXPECT_TRUE(label->textLayout()->isTruncated()); // one line in 100 points ends in an ellipsis

    // Zero lines allows wrapping within the 100-point width.
    label->setNumberOfLines(0);
    const gfx::Size wrapped = *label->intrinsicContentSize();
    EXPECT_LE(wrapped.width, 100);
    // Wrapped, the text takes at least two lines' height.
    EXPECT_GE(wrapped.height, 2 * single.height);
    EXPECT_FALSE(label->textLayout()->isTruncated());
}

TEST(HitDelivery, LabelsAndImageViewsLetTouchesThroughToWhatLiesBehind) {
    Screen screen;
    std::vector<std::string> log;
    auto behind = RecordingView::create("behind", {0, 0, 200, 200}, log);
    screen.window->addSubview(behind);
    auto label = ui::Label::create({0, 0, 100, 100});
    label->setText("Over");
    auto image = ui::ImageView::create(gfx::Image::filled({100, 100}, 1, Color::red()));
    image->setCenter({150, 150});
    screen.window->addSubview(label);
    screen.window->addSubview(image);

    screen.touches.tap({50, 50});
    screen.touches.tap({150, 150});
    // Both views are hit by default yet do not take the touch, so every touch reaches behind.
    EXPECT_EQ(log, (std::vector<std::string>{"behind:began@50,50", "behind:ended@50,50",
                                             "behind:began@150,150", "behind:ended@150,150"}));

    // Switched on, they take the touch (and, handling nothing, pass it up their own chain: the window).
    label->setUserInteractionEnabled(true);
    image->setUserInteractionEnabled(true);
    log.clear();
    screen.touches.tap({50, 50});
    screen.touches.tap({150, 150});
    // Now they take the touches, and behind hears nothing.
    EXPECT_TRUE(log.empty());
}

TEST(ImageView, ShowsItsPictureByContentModeAndATemplateInTheTint) {
    auto view = ui::ImageView::create(gfx::Rect{0, 0, 40, 20});
    view->setImage(gfx::Image::filled({10, 10}, 2, Color::red()));
    // The intrinsic size follows the image: 10 x 10.
    EXPECT_EQ(view->intrinsicContentSize(), (gfx::Size{10, 10}));
    view->setContentMode(gfx::ContentMode::scaleAspectFit);
    gfx::Image picture = ui::snapshot(*view, {.scale = 1});
    // Aspect fit puts the square image at 20 x 20 in the 40 x 20 view, spanning x 10..30. So (20,
    // 10) is red and (5, 10) is transparent.
    EXPECT_EQ(picture.pixelAt(20, 10), Color::red());
    EXPECT_EQ(picture.pixelAt(5, 10).alphaComponent(), 0); // fitted 20 x 20 in the middle

    view->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    view->setTintColor(Color::green());
    picture = ui::snapshot(*view, {.scale = 1});
    // Always-template draws the image's shape in the tint colour.
    EXPECT_EQ(picture.pixelAt(20, 10), Color::green());
}

} // namespace
