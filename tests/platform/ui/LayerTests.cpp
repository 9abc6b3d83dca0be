#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/Image.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/Snapshot.h"
#include "ui/View.h"
#include "ui/VisualEffectView.h"
#include "ui/Window.h"

namespace {

using gfx::Color;
using gfx::Image;
using gfx::Rect;

/// Paints its bounds in one colour from `draw`, and counts how often it is asked to.
class InsetPaintingView : public ui::View {
public:
    static std::shared_ptr<InsetPaintingView> create(const Rect& frame, Color color) {
        std::shared_ptr<InsetPaintingView> view(new InsetPaintingView(color));
        view->setFrame(frame);
        return view;
    }
    void setColor(Color color) {
        color_ = color;
        setNeedsDisplay();
    }
    int draws = 0;

protected:
    void draw(gfx::Canvas& canvas, const Rect& rect) override {
        ++draws;
        canvas.fillRect(rect.insetBy(4, 4), color_);
    }

private:
    explicit InsetPaintingView(Color color) : color_(color) {}
    Color color_;
};

// A card whose content is worth keeping: rounded and clipped, a border, a shadow cast by what it draws,
// a translucent subview and one that draws.
struct Scene {
    std::shared_ptr<ui::Window> window = ui::Window::create({200, 160}, 2);
    std::shared_ptr<ui::View> card = ui::View::create({20, 20, 90, 70});
    std::shared_ptr<InsetPaintingView> painted = InsetPaintingView::create({10, 10, 40, 30}, Color::blue());
    std::shared_ptr<ui::View> tinted = ui::View::create({30, 30, 50, 30});

    Scene() {
        window->setBackgroundColor(Color::white());
        card->setBackgroundColor(Color::rgb(0.9, 0.7, 0.2));
        card->setCornerRadius(9);
        card->setBorderWidth(1.5);
        card->setBorderColor(Color::rgb(0.1, 0.3, 0.1));
        card->setShadowOpacity(0.6);
        card->setShadowRadius(5);
        card->setShadowOffset({0, 3});
        tinted->setBackgroundColor(Color::red().withAlphaComponent(0.5));
        tinted->setCornerRadius(6);
        card->addSubview(painted);
        card->addSubview(tinted);
        window->addSubview(card);
    }

    /// Renders the next frame, and any frame the window asks for right after it (a moved layer settling).
    Image frame() {
        std::optional<ui::WindowFrame> rendered = window->renderIfNeeded();
        EXPECT_TRUE(rendered);
        if (window->needsFrame()) {
            rendered = window->renderIfNeeded();
        }
        return rendered ? rendered->image : Image();
    }
    /// The window drawn from scratch, with no layer.
    Image fresh() { return ui::snapshot(*window, {.scale = 2}); }
    const ui::RenderStatistics& lastPass() const { return window->renderer().lastPass(); }
};

// Each channel of each pixel within `slack` steps of 255 of the other's.
void expectSamePixels(const Image& actual, const Image& expected, unsigned slack) {
    ASSERT_EQ(actual.pixelWidth(), expected.pixelWidth());
    ASSERT_EQ(actual.pixelHeight(), expected.pixelHeight());
    std::size_t differing = 0;
    for (std::size_t index = 0; index < actual.pixels().size(); ++index) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((actual.pixels()[index] >> shift) & 0xFF);
            const int b = static_cast<int>((expected.pixels()[index] >> shift) & 0xFF);
            if (static_cast<unsigned>(std::abs(a - b)) > slack) {
                ADD_FAILURE() << "at " << index % static_cast<std::size_t>(actual.pixelWidth()) << ", "
                              << index / static_cast<std::size_t>(actual.pixelWidth()) << std::hex << ": "
                              << actual.pixels()[index] << " for " << expected.pixels()[index];
                ++differing;
                break;
            }
        }
    }
    EXPECT_EQ(differing, 0u);
}

Color pixel(const Image& image, double x, double y) {
    return image.pixelAt(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

// A layer composited over what lies below rounds a translucent edge by a step at most, against drawing
// straight onto it; a faded one (drawn into a group either way) gives the very same pixels.
TEST(LayerTests, AMovedOrFadedCardIsCompositedFromItsLayerAsDrawingItWouldShowIt) {
    struct Step {
        const char* what;
        gfx::Point center;
        double alpha;
        unsigned slack;
    };
    const std::vector<Step> steps = {
        {"whole points", {75, 65}, 1.0, 1},
        {"half a pixel", {75.25, 64.75}, 1.0, 1},
        {"back to rest", {80, 70}, 1.0, 1},
        {"faded", {80, 70}, 0.4, 0},
        {"faded and moved", {90.5, 72}, 0.7, 0},
    };
    Scene scene;
    scene.frame();
    scene.card->setCenter({70, 60});
    scene.frame();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        scene.card->setCenter(step.center);
        scene.card->setAlpha(step.alpha);
        const Image shown = scene.frame();
        EXPECT_EQ(scene.painted->draws, 1) << "nothing inside the card is drawn again";
        EXPECT_EQ(scene.lastPass().layersComposited, 1u);
        expectSamePixels(shown, scene.fresh(), step.slack);
    }
}

// Under a turn a layer would be filtered, no cheaper than drawing and not the same pixels: a turning card
// is drawn itself, from the backings it keeps. (A turned card repainted in part rounds a pixel by a step
// or two against a whole drawing, layer or not.)
// A motion that rests for one frame (drawn exactly then) and goes on stands in with the layer it has;
// once it rests for good, it is drawn exactly again.
TEST(LayerTests, AMotionThatPausesForAFrameKeepsItsLayerAndSettlesExactly) {
    Scene scene;
    scene.frame();
    const auto moveTo = [&](double x) {
        scene.card->setCenter({x, 60});
        EXPECT_TRUE(scene.window->renderIfNeeded());
    };
    moveTo(70);
    moveTo(70.25);
    ASSERT_TRUE(scene.window->needsFrame());
    ASSERT_TRUE(scene.window->renderIfNeeded()); // the pause: drawn exactly where it rests
    EXPECT_EQ(scene.lastPass().layersDrawn, 1u);
    for (const double x : {70.4, 70.6}) {
        SCOPED_TRACE(x);
        moveTo(x);
        EXPECT_EQ(scene.lastPass().layersDrawn, 0u);
        EXPECT_EQ(scene.lastPass().layersComposited, 1u);
        EXPECT_TRUE(scene.window->needsFrame()) << "a stand-in is drawn exactly once the card rests";
    }
    const std::optional<ui::WindowFrame> rested = scene.window->renderIfNeeded();
    ASSERT_TRUE(rested);
    EXPECT_EQ(scene.lastPass().layersDrawn, 1u);
    EXPECT_FALSE(scene.window->needsFrame());
    expectSamePixels(rested->image, scene.fresh(), 1);
    EXPECT_EQ(scene.painted->draws, 1);
}

TEST(LayerTests, ATurningCardIsDrawnItself) {
    Scene scene;
    scene.frame();
    scene.card->setCenter({70, 60});
    scene.frame();
    for (const double angle : {0.05, 0.1, 0.15}) {
        SCOPED_TRACE(angle);
        scene.card->setTransform(gfx::AffineTransform::rotation(angle));
        const std::optional<ui::WindowFrame> turned = scene.window->renderIfNeeded();
        ASSERT_TRUE(turned);
        EXPECT_EQ(scene.lastPass().layersComposited, 0u);
        EXPECT_FALSE(scene.window->needsFrame());
        expectSamePixels(turned->image, scene.fresh(), 2);
    }
    EXPECT_EQ(scene.painted->draws, 1);
}

// A picture card turning frame after frame, as a flung card does: a new picture given mid-turn shows on
// the very next frame, whole, and each frame matches the window drawn from scratch.
TEST(LayerTests, ATurningPictureCardShowsANewPictureOnTheNextFrame) {
    const auto window = ui::Window::create({200, 160}, 2);
    window->setBackgroundColor(Color::white());
    const auto card = ui::ImageView::create(Image::filled({90, 70}, 2, Color::rgb(0.9, 0.1, 0.1)));
    card->setCenter({100, 80});
    card->setCornerRadius(8);
    card->setClipsToBounds(true);
    window->addSubview(card);
    window->renderIfNeeded();
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        card->setCenter({100.0 + 3.3 * step, 80.0 - 1.7 * step});
        card->setTransform(gfx::AffineTransform::rotation(0.07 * step));
        const Color color = step < 3 ? Color::rgb(0.9, 0.1, 0.1) : Color::rgb(0.1, 0.2, 0.9);
        card->setImage(Image::filled({90, 70}, 2, color));
        const std::optional<ui::WindowFrame> shown = window->renderIfNeeded();
        ASSERT_TRUE(shown);
        const gfx::Point middle = card->center();
        for (const gfx::Point at : {middle, gfx::Point{middle.x + 30, middle.y + 20}}) {
            const Color seen = pixel(shown->image, at.x, at.y);
            EXPECT_NEAR(seen.redComponent(), color.redComponent(), 0.02);
            EXPECT_NEAR(seen.blueComponent(), color.blueComponent(), 0.02);
        }
        expectSamePixels(shown->image, ui::snapshot(*window, {.scale = 2}), 2);
    }
}

TEST(LayerTests, ChangesInsideAKeptLayerAreDrawn) {
    struct Case {
        const char* what;
        bool leavesWindow;
        bool movesAtOnce;
    };
    for (const Case& change : {Case{"changed in sight, moved in the same frame", false, true},
                               Case{"changed while out of sight", false, false},
                               Case{"changed while out of the window", true, false}}) {
        SCOPED_TRACE(change.what);
        Scene scene;
        scene.frame();
        scene.card->setCenter({70, 60});
        scene.frame();
        scene.card->setCenter({72, 60});
        scene.frame();
        ASSERT_EQ(scene.lastPass().layersComposited, 1u);
        if (change.movesAtOnce) {
            scene.card->setCenter({90, 80});
        } else if (change.leavesWindow) {
            scene.card->removeFromSuperview();
            scene.frame();
        } else {
            scene.card->setCenter({400, 60});
            scene.frame();
        }
        scene.painted->setColor(Color::green());
        scene.tinted->setCenter({60, 40});
        if (change.leavesWindow) {
            scene.window->addSubview(scene.card);
        }
        scene.card->setCenter({90, 80});
        const Image shown = scene.frame();
        EXPECT_EQ(scene.painted->draws, 2);
        expectSamePixels(shown, scene.fresh(), 1);
        const Color inside = pixel(shown, 90 - 45 + 10 + 6, 80 - 35 + 10 + 6);
        EXPECT_GT(inside.greenComponent(), 0.9);
        EXPECT_LT(inside.blueComponent(), 0.1);
    }
}

TEST(LayerTests, ScrollingPagesCompositesThemWithoutDrawingAnything) {
    auto window = ui::Window::create({100, 80}, 2);
    auto pager = ui::ScrollView::create({0, 0, 100, 80});
    pager->setContentSize({300, 80});
    std::vector<std::shared_ptr<InsetPaintingView>> painted;
    for (int index = 0; index < 3; ++index) {
        auto page = ui::View::create({100.0 * index, 0, 100, 80});
        page->setBackgroundColor(Color::rgb(0.2 * index, 0.5, 0.8));
        painted.push_back(InsetPaintingView::create({20, 20, 60, 40}, Color::rgb(1, 0.3 * index, 0)));
        page->addSubview(painted.back());
        pager->addSubview(page);
    }
    window->addSubview(pager);
    window->renderIfNeeded();
    std::optional<ui::WindowFrame> shown;
    for (const double offset : {10.0, 33.25, 60.0, 100.0}) {
        SCOPED_TRACE(offset);
        pager->setContentOffset({offset, 0});
        shown = window->renderIfNeeded();
        ASSERT_TRUE(shown);
        if (window->needsFrame()) {
            shown = window->renderIfNeeded();
        }
        expectSamePixels(shown->image, ui::snapshot(*window, {.scale = 2}), 1);
    }
    pager->setContentOffset({90, 0});
    window->renderIfNeeded();
    EXPECT_EQ(window->renderer().lastPass().drawCalls, 0u);
    EXPECT_EQ(window->renderer().lastPass().layersDrawn, 0u) << "both pages in sight were kept";
    EXPECT_EQ(window->renderer().lastPass().layersComposited, 2u);
}

TEST(LayerTests, APanelOverAMovedLayerBlursWhatIsNowBehindIt) {
    Scene scene;
    auto panel = ui::VisualEffectView::create(gfx::BlurStyle::light, {110, 40, 80, 80});
    scene.window->addSubview(panel);
    scene.card->setBackgroundColor(Color::black());
    const auto brightness = [&](const Image& image) { return pixel(image, 150, 80).greenComponent(); };
    const double clear = brightness(scene.frame());
    scene.card->setCenter({70, 80});
    scene.frame();
    scene.card->setCenter({150, 80}); // in under the panel, composited from its layer
    const Image covered = scene.frame();
    EXPECT_EQ(scene.lastPass().layersComposited, 1u);
    EXPECT_LT(brightness(covered), clear - 0.2);
    scene.card->setCenter({60, 80});
    EXPECT_NEAR(brightness(scene.frame()), clear, 0.02);
}

// An animation moving a subview that shows nothing (faded out, as a pulsing button whose place the
// panel took) changes no pixel of the card: its layer stays. Shown before or after the step, the card is
// drawn again.
TEST(LayerTests, ASubviewMovedWhileItShowsNothingKeepsTheLayer) {
    struct Step {
        const char* what;
        double alphaBefore;
        double alphaAfter;
        std::uint64_t layersComposited;
    };
    const std::vector<Step> steps = {
        {"faded out throughout", 0.0, 0.0, 1},
        {"shown throughout", 1.0, 1.0, 0},
        {"coming into sight", 0.0, 1.0, 0},
        {"going out of sight", 1.0, 0.0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Scene scene;
        ui::PresentationOverrides overrides;
        overrides.alpha = step.alphaBefore;
        scene.tinted->setPresentationOverrides(overrides);
        scene.frame();
        scene.card->setCenter({70, 60});
        scene.frame();
        scene.card->setCenter({75, 65});
        scene.frame();
        ASSERT_EQ(scene.lastPass().layersComposited, 1u);
        overrides.alpha = step.alphaAfter;
        overrides.transform = gfx::AffineTransform::scale(1.2, 1.2);
        scene.tinted->setPresentationOverrides(overrides);
        scene.card->setCenter({80, 70});
        const Image shown = scene.frame();
        EXPECT_EQ(scene.lastPass().layersComposited, step.layersComposited);
        expectSamePixels(shown, scene.fresh(), 1);
    }
}

TEST(LayerTests, KeptLayersStayWithinTheirBudget) {
    auto window = ui::Window::create({100, 100}, 1);
    std::vector<std::shared_ptr<ui::View>> cards;
    for (int index = 0; index < 12; ++index) {
        auto card = ui::View::create({0, 0, 100, 60});
        card->setBackgroundColor(Color::rgb(0.05 * index, 0.2, 0.4));
        card->addSubview(InsetPaintingView::create({10, 10, 30, 30}, Color::red()));
        window->addSubview(card);
        cards.push_back(card);
    }
    window->renderIfNeeded();
    for (int round = 1; round <= 2; ++round) {
        for (const auto& card : cards) {
            card->setCenter({50, 30.0 + round});
        }
        window->renderIfNeeded();
    }
    EXPECT_GT(window->renderer().keptLayerPixels(), 0.0);
    EXPECT_LE(window->renderer().keptLayerPixels(), 4 * 100 * 100);
    // Too large a subtree is drawn itself.
    auto wide = ui::View::create({0, 0, 1000, 100});
    wide->addSubview(ui::View::create({0, 0, 10, 10}));
    window->addSubview(wide);
    window->renderIfNeeded();
    wide->setCenter({400, 60});
    window->renderIfNeeded();
    EXPECT_EQ(window->renderer().lastPass().layersDrawn, 0u);
}

} // namespace
