#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/Image.h"
#include "ui/Snapshot.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::Color;
using gfx::Image;

// At scale 2 a picture of the window is 1.9 MB: large enough that its storage serves the next one.
constexpr gfx::Size reuseWindowSize{400, 300};

bool everyPixelIs(const Image& image, Color color) {
    const auto pixels = image.pixels();
    const std::uint32_t value = color.toARGB32();
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [value](auto pixel) { return pixel == value; });
}

struct RedWindow {
    std::shared_ptr<ui::Window> window = ui::Window::create(reuseWindowSize, 2);
    std::shared_ptr<ui::View> cover = ui::View::create({{}, reuseWindowSize});

    RedWindow() {
        cover->setBackgroundColor(Color::red());
        window->addSubview(cover);
        window->makeKeyAndVisible();
    }
};

// A picture freed after showing red must not show through where the next one is left transparent or black.
TEST(PictureReuse, ASnapshotShowsNothingOfTheOneBefore) {
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        RedWindow scene;
        const std::uint64_t red = [&] {
            const Image first = ui::snapshot(*scene.window, {.opaque = opaque, .scale = 2});
            EXPECT_TRUE(everyPixelIs(first, Color::red()));
            return first.identity();
        }();
        scene.cover->setHidden(true);
        const Image second = ui::snapshot(*scene.window, {.opaque = opaque, .scale = 2});
        EXPECT_TRUE(everyPixelIs(second, opaque ? Color::black() : Color::clear()));
        EXPECT_NE(second.identity(), red);
    }
}

// The window draws every frame into one surface: a frame handed out keeps its pixels when the next is
// drawn, and what a view leaves uncovered is cleared, not left from before.
TEST(PictureReuse, AWindowFrameKeepsItsPixelsAndTheNextClearsWhatWasLeft) {
    RedWindow scene;
    const auto first = scene.window->renderIfNeeded();
    ASSERT_TRUE(first);
    scene.cover->setBackgroundColor(Color::blue());
    const auto second = scene.window->renderIfNeeded();
    ASSERT_TRUE(second);
    EXPECT_TRUE(everyPixelIs(first->image, Color::red())) << "the earlier frame changed under its holder";
    EXPECT_TRUE(everyPixelIs(second->image, Color::blue()));

    scene.cover->setFrame({0, 0, 200, 300});
    const auto third = scene.window->renderIfNeeded();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->image.pixelAt(100, 100), Color::blue());
    EXPECT_EQ(third->image.pixelAt(700, 100), Color::clear()) << "where the view was is cleared";
    EXPECT_TRUE(everyPixelIs(second->image, Color::blue()));
}

} // namespace

namespace {

// A faded view's group is bounded by what its subtree paints: a subview outside its bounds, the shadow
// its drawing casts, and edges at a fraction of a pixel all come out as with an unbounded group.
TEST(PictureReuse, AFadedViewLosesNothingOutsideItsBoundsToItsGroup) {
    auto root = ui::View::create({0, 0, 100, 100});
    auto faded = ui::View::create({20.25, 20.25, 20, 20});
    faded->setAlpha(0.5);
    faded->setBackgroundColor(Color::red());
    faded->setShadowOpacity(1);
    faded->setShadowRadius(2);
    faded->setShadowOffset({0, 6});
    auto outside = ui::View::create({40, 40, 10, 10});
    outside->setBackgroundColor(Color::blue());
    faded->addSubview(outside);
    root->addSubview(faded);

    const Image picture = ui::snapshot(*root, {.scale = 2});
    EXPECT_NEAR(picture.alphaAt(2 * 65, 2 * 65), 0.5, 2.0 / 255) << "the subview outside the bounds";
    EXPECT_GT(picture.alphaAt(2 * 30, 2 * 44), 0.0) << "the shadow below";
    EXPECT_NEAR(picture.alphaAt(2 * 30, 2 * 30), 0.5, 2.0 / 255);
    EXPECT_GT(picture.alphaAt(40, 60), 0.0) << "the edge pixel half covered at x = 20.25";
    EXPECT_LT(picture.alphaAt(40, 60), 0.5);
}

} // namespace
