#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "graphics/Image.h"
#include "graphics/ImageContext.h"
#include "ui/ScrollView.h"
#include "ui/Snapshot.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using gfx::Color;
using gfx::Image;
using gfx::ImageContext;
using gfx::Rect;

constexpr double slack = 2.5 / 255.0;

void expectPixel(const Image& image, double xPoints, double yPoints, Color expected, double tolerance = slack) {
    const int x = static_cast<int>(std::floor(xPoints * image.scale()));
    const int y = static_cast<int>(std::floor(yPoints * image.scale()));
    const Color actual = image.pixelAt(x, y);
    SCOPED_TRACE(testing::Message() << "at (" << xPoints << ", " << yPoints << ") points");
    EXPECT_NEAR(actual.alphaComponent(), expected.alphaComponent(), tolerance);
    if (expected.alphaComponent() > 0.0) {
        EXPECT_NEAR(actual.redComponent(), expected.redComponent(), tolerance);
        EXPECT_NEAR(actual.greenComponent(), expected.greenComponent(), tolerance);
        EXPECT_NEAR(actual.blueComponent(), expected.blueComponent(), tolerance);
    }
}

std::shared_ptr<ui::View> colored(const Rect& frame, Color color) {
    auto view = ui::View::create(frame);
    view->setBackgroundColor(color);
    return view;
}

/// Paints its bounds in one colour from `draw`, and counts how often it is asked to.
class PaintingView : public ui::View {
public:
    static std::shared_ptr<PaintingView> create(const Rect& frame, Color color) {
        std::shared_ptr<PaintingView> view(new PaintingView(color));
        view->setFrame(frame);
        return view;
    }
    int draws = 0;
    std::shared_ptr<ui::View> addedWhileDrawing;

protected:
    void draw(gfx::Canvas& canvas, const Rect& rect) override {
        ++draws;
        canvas.fillRect(rect, color_);
        if (addsSubviewWhenDrawn && !addedWhileDrawing) {
            addedWhileDrawing = ui::View::create({0, 0, 5, 5});
            addedWhileDrawing->setBackgroundColor(Color::black());
            addSubview(addedWhileDrawing);
        }
    }

public:
    bool addsSubviewWhenDrawn = false;
    void setColor(Color color) {
        color_ = color;
        setNeedsDisplay();
    }

private:
    explicit PaintingView(Color color) : color_(color) {}
    Color color_;
};

TEST(RenderTests, CornerRadiusRoundsTheBackgroundAndWithMasksToBoundsClipsSubviews) {
    auto rounded = colored({0, 0, 100, 100}, Color::blue());
    rounded->setCornerRadius(30);
    auto child = colored({-10, -10, 120, 60}, Color::red());
    rounded->addSubview(child);

    Image unclipped = ui::snapshot(*rounded, {.scale = 2});
    expectPixel(unclipped, 2, 2, Color::red());    // the child is not clipped
    expectPixel(unclipped, 2, 97, Color::clear()); // the background's corner is round
    expectPixel(unclipped, 50, 97, Color::blue());

    rounded->setMasksToBounds(true);
    Image clipped = ui::snapshot(*rounded, {.scale = 2});
    expectPixel(clipped, 2, 2, Color::clear());
    expectPixel(clipped, 50, 2, Color::red());
    expectPixel(clipped, 30, 30, Color::red());
    expectPixel(clipped, 2, 97, Color::clear());
    expectPixel(clipped, 50, 75, Color::blue());
}

TEST(RenderTests, AnImageMaskShowsTheViewThroughItsAlphaStretchedToItsFrame) {
    // 40 x 20 pixels, opaque on the left, a quarter on the right; stretched over the right 80 points.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            pixels.push_back(x < 20 ? 0xFF000000u : 0x40000000u);
        }
    }
    const Image maskImage = Image::fromPremultipliedPixels(40, 20, std::move(pixels));
    auto view = colored({0, 0, 100, 40}, Color::green());
    auto child = colored({0, 20, 100, 20}, Color::red());
    view->addSubview(child);
    view->setMask(ui::Mask::alphaOf(maskImage, {20, 0, 80, 40}));

    Image picture = ui::snapshot(*view, {.scale = 1});
    expectPixel(picture, 10, 10, Color::clear());                   // outside the mask's frame
    expectPixel(picture, 19, 10, Color::clear());
    expectPixel(picture, 30, 10, Color::green());                   // opaque half
    expectPixel(picture, 90, 10, Color::green().withAlphaComponent(0.25), 0.02);
    expectPixel(picture, 30, 30, Color::red());                     // subviews are masked too
    expectPixel(picture, 90, 30, Color::red().withAlphaComponent(0.25), 0.02);
}

TEST(RenderTests, AShadowFollowsTheDrawnAlphaUnlessAShadowPathIsGiven) {
    auto host = ui::View::create({0, 0, 100, 100});
    auto card = ui::View::create({20, 20, 60, 60}); // no background: only its subview draws
    card->addSubview(colored({0, 0, 20, 20}, Color::white()));
    card->setShadowOpacity(1);
    card->setShadowRadius(0);
    card->setShadowOffset({10, 10});
    host->addSubview(card);

    Image picture = ui::snapshot(*host, {.scale = 1});
    expectPixel(picture, 25, 25, Color::white());
    expectPixel(picture, 45, 45, Color::black());   // under the subview, moved by the offset
    expectPixel(picture, 65, 65, Color::clear());   // inside the card's bounds, but nothing drawn there
    expectPixel(picture, 85, 85, Color::clear());

    // A shadow path casts its own shape, however little is drawn.
    card->setShadowPath(gfx::Path::rect({0, 0, 60, 60}));
    picture = ui::snapshot(*host, {.scale = 1});
    expectPixel(picture, 25, 25, Color::white());
    expectPixel(picture, 65, 65, Color::black());
    expectPixel(picture, 85, 85, Color::black());
    expectPixel(picture, 95, 95, Color::clear());

    // A blurred shadow fades out around its edge.
    card->setShadowRadius(6);
    picture = ui::snapshot(*host, {.scale = 1});
    const double atEdge = picture.alphaAt(90, 50);
    EXPECT_GT(atEdge, 0.3);
    EXPECT_LT(atEdge, 0.7);
}

// Whatever the subtree paints casts the shadow: a subview out past the bounds, and under a mask what
// lies outside it (its shadow may fall inside), faded or not. In the window as in a snapshot.
TEST(RenderTests, AShadowIsCastByAllTheSubtreePaints) {
    struct Case {
        const char* what;
        Rect subview;
        std::optional<ui::Mask> mask;
        double alpha;
        gfx::Point shadowOnly; // in the host, where only the shadow lands
    };
    const ui::Mask cut = ui::Mask::shape(gfx::Path::rect({15, 0, 45, 60}));
    const std::vector<Case> cases = {
        {"a subview out past the bounds", {40, 40, 20, 20}, std::nullopt, 1.0, {85, 85}},
        {"a subview out past the bounds, faded", {40, 40, 20, 20}, std::nullopt, 0.5, {85, 85}},
        {"under a mask", {0, 0, 20, 20}, cut, 1.0, {42, 45}},
        {"under a mask, faded", {0, 0, 20, 20}, cut, 0.5, {42, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = ui::Window::create({100, 100}, 1);
        auto host = ui::View::create({0, 0, 100, 100});
        auto card = ui::View::create({20, 20, 30, 30});
        card->addSubview(colored(c.subview, Color::white()));
        card->setShadowOpacity(1);
        card->setShadowRadius(0);
        card->setShadowOffset({10, 10});
        if (c.mask) {
            card->setMask(*c.mask);
        }
        card->setAlpha(c.alpha);
        host->addSubview(card);
        window->addSubview(host);
        const std::optional<ui::WindowFrame> shown = window->renderIfNeeded();
        ASSERT_TRUE(shown);
        const Color shadow = Color::black().withAlphaComponent(c.alpha);
        expectPixel(shown->image, c.shadowOnly.x, c.shadowOnly.y, shadow);
        expectPixel(ui::snapshot(*host, {.scale = 1}), c.shadowOnly.x, c.shadowOnly.y, shadow);
    }
}

TEST(RenderTests, AlphaCompositesAViewAndItsSubviewsAsOneGroup) {
    auto host = ui::View::create({0, 0, 100, 100});
    auto group = ui::View::create({0, 0, 100, 100});
    group->addSubview(colored({0, 0, 60, 60}, Color::red()));
    group->addSubview(colored({40, 40, 60, 60}, Color::blue()));
    group->setAlpha(0.5);
    host->addSubview(group);

    Image picture = ui::snapshot(*host, {.scale = 1});
    // Where the two overlap, the blue covers the red inside the group, so no red shows through.
    expectPixel(picture, 50, 50, Color::blue().withAlphaComponent(0.5));
    expectPixel(picture, 10, 10, Color::red().withAlphaComponent(0.5));

    // A nested alpha multiplies.
    group->subviews().back()->setAlpha(0.5);
    picture = ui::snapshot(*host, {.scale = 1});
    expectPixel(picture, 90, 90, Color::blue().withAlphaComponent(0.25));
}

TEST(RenderTests, TransformsTurnAboutTheCentreAndHiddenViewsAreLeftOut) {
    auto host = ui::View::create({0, 0, 100, 100});
    auto bar = colored({10, 45, 80, 10}, Color::red());
    bar->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2.0));
    auto hidden = colored({0, 0, 100, 100}, Color::green());
    hidden->setHidden(true);
    host->addSubview(bar);
    host->addSubview(hidden);

    Image picture = ui::snapshot(*host, {.scale = 2});
    expectPixel(picture, 50, 15, Color::red());
    expectPixel(picture, 50, 85, Color::red());
    expectPixel(picture, 15, 50, Color::clear());

    // A snapshot of a hidden view is empty, not an error.
    EXPECT_DOUBLE_EQ(ui::snapshot(*hidden, {.scale = 1}).alphaAt(50, 50), 0.0);
}

TEST(RenderTests, AlphaAtReadsTheRenderedPixelOfAMaskedView) {
    auto swatch = colored({300, 300, 40, 40}, Color::orange()); // its own place does not matter
    swatch->setMask(ui::Mask::ellipse(swatch->bounds()));
    EXPECT_EQ(ui::alphaAt(*swatch, {20, 20}), 255);
    EXPECT_EQ(ui::alphaAt(*swatch, {1, 1}), 0);   // outside the ellipse, inside the bounds
    EXPECT_EQ(ui::alphaAt(*swatch, {38, 20}), 255);
    EXPECT_EQ(ui::alphaAt(*swatch, {60, 20}), 0);

    swatch->setAlpha(0.5);
    EXPECT_NEAR(ui::alphaAt(*swatch, {20, 20}), 128, 1);

    // A drawn subview counts; the bounds origin shifts what (0, 0) means.
    auto canvas = ui::View::create({0, 0, 50, 50});
    canvas->setBounds({100, 100, 50, 50});
    canvas->addSubview(colored({100, 100, 10, 10}, Color::black()));
    EXPECT_EQ(ui::alphaAt(*canvas, {105, 105}), 255);
    EXPECT_EQ(ui::alphaAt(*canvas, {5, 5}), 0);
}

TEST(RenderTests, SnapshotsApplyPendingLayoutAndPresentationValues) {
    struct Filling : ui::View {
        static std::shared_ptr<Filling> create() { return std::shared_ptr<Filling>(new Filling()); }
        void layoutSubviews() override { subviews().front()->setFrame(bounds()); }
    };
    auto container = Filling::create();
    container->setFrame({0, 0, 50, 50});
    container->addSubview(colored({}, Color::red()));
    expectPixel(ui::snapshot(*container, {.scale = 1}), 25, 25, Color::red());

    // The renderer draws presentation values; the model keeps its own.
    auto child = container->subviews().front();
    ui::PresentationOverrides overrides;
    overrides.alpha = 0.5;
    overrides.backgroundColor = Color::blue();
    child->setPresentationOverrides(overrides);
    expectPixel(ui::snapshot(*container, {.scale = 1}), 25, 25, Color::blue().withAlphaComponent(0.5));
    EXPECT_EQ(child->alpha(), 1.0);
    EXPECT_EQ(child->backgroundColor(), Color::red());
    child->setPresentationOverrides({});
    expectPixel(ui::snapshot(*container, {.scale = 1}), 25, 25, Color::red());
}

TEST(RenderTests, BorderIsDrawnInsideTheEdgeAboveSubviews) {
    auto view = colored({0, 0, 40, 40}, Color::white());
    view->addSubview(colored({0, 0, 40, 40}, Color::green()));
    view->setBorderWidth(4);
    view->setBorderColor(Color::red());
    const Image picture = ui::snapshot(*view, {.scale = 1});
    expectPixel(picture, 1, 20, Color::red());
    expectPixel(picture, 38, 20, Color::red());
    expectPixel(picture, 6, 20, Color::green());
}

// MARK: Redrawing only what changed

struct Screen {
    std::shared_ptr<ui::Window> window = ui::Window::create({200, 200}, 2);
    std::shared_ptr<PaintingView> left = PaintingView::create({0, 0, 50, 50}, Color::red());
    std::shared_ptr<PaintingView> right = PaintingView::create({100, 0, 50, 50}, Color::blue());
    std::shared_ptr<PaintingView> below = PaintingView::create({0, 100, 50, 50}, Color::green());

    Screen() {
        window->addSubview(left);
        window->addSubview(right);
        window->addSubview(below);
    }
    std::uint64_t drawCalls() const { return window->renderer().lastPass().drawCalls; }
};

TEST(RenderTests, AnIdleFrameDrawsNothingAndAChangeRedrawsOnlyItsView) {
    Screen screen;
    const std::optional<ui::WindowFrame> first = screen.window->renderIfNeeded();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->dirtyRect, (Rect{0, 0, 200, 200}));
    EXPECT_EQ(screen.drawCalls(), 3u);
    expectPixel(first->image, 25, 25, Color::red());
    expectPixel(first->image, 125, 25, Color::blue());

    const ui::RenderStatistics before = screen.window->renderer().totals();
    EXPECT_FALSE(screen.window->needsFrame());
    EXPECT_FALSE(screen.window->renderIfNeeded());
    EXPECT_EQ(screen.window->renderer().totals(), before);

    screen.right->setNeedsDisplay();
    const std::optional<ui::WindowFrame> redraw = screen.window->renderIfNeeded();
    ASSERT_TRUE(redraw);
    EXPECT_EQ(screen.drawCalls(), 1u);
    EXPECT_EQ(screen.right->draws, 2);
    EXPECT_EQ(screen.left->draws, 1);
    EXPECT_EQ(redraw->dirtyRect, (Rect{100, 0, 50, 50}));
    // Only the window and the changed view were composited.
    EXPECT_EQ(screen.window->renderer().lastPass().viewsComposited, 2u);

    // Probing a pixel at scale 1 does not throw away the window's scale-2 backing.
    EXPECT_EQ(ui::alphaAt(*screen.left, {10, 10}), 255);
    screen.left->setAlpha(0.5);
    ASSERT_TRUE(screen.window->renderIfNeeded());
    EXPECT_EQ(screen.drawCalls(), 0u);
}

TEST(RenderTests, MovesAndLayerChangesRecompositeWithoutRedrawing) {
    Screen screen;
    screen.window->renderIfNeeded();

    screen.left->setCenter({75, 75}); // from (0, 0, 50, 50) to (50, 50, 50, 50)
    std::optional<ui::WindowFrame> frame = screen.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_EQ(screen.drawCalls(), 0u);
    EXPECT_EQ(frame->dirtyRect, (Rect{0, 0, 100, 100}));
    expectPixel(frame->image, 25, 25, Color::clear());
    expectPixel(frame->image, 75, 75, Color::red());
    expectPixel(frame->image, 125, 25, Color::blue());

    screen.below->setAlpha(0.5);
    frame = screen.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_EQ(screen.drawCalls(), 0u);
    expectPixel(frame->image, 25, 125, Color::green().withAlphaComponent(0.5));

    // An unchanged value is no change at all.
    screen.below->setAlpha(0.5);
    EXPECT_FALSE(screen.window->renderIfNeeded());

    // Removing a view repaints where it was.
    screen.right->removeFromSuperview();
    frame = screen.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->dirtyRect, (Rect{100, 0, 50, 50}));
    expectPixel(frame->image, 125, 25, Color::clear());
}

TEST(RenderTests, TheBackingIsRedrawnForASizeOrScaleChangeAndMayGainSubviewsWhileDrawing) {
    Screen screen;
    screen.left->addsSubviewWhenDrawn = true;
    std::optional<ui::WindowFrame> frame = screen.window->renderIfNeeded();
    ASSERT_TRUE(screen.left->addedWhileDrawing);
    frame = screen.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    expectPixel(frame->image, 2, 2, Color::black());

    screen.left->setBounds({0, 0, 60, 50});
    screen.window->renderIfNeeded();
    EXPECT_EQ(screen.left->draws, 2);
    EXPECT_EQ(screen.right->draws, 1);

    screen.window->setScale(3);
    frame = screen.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->image.pixelWidth(), 600);
    EXPECT_EQ(screen.drawCalls(), 3u);

    // A presentation size stretches the kept backing rather than redrawing it.
    ui::PresentationOverrides overrides;
    overrides.bounds = Rect{0, 0, 100, 50};
    screen.right->setPresentationOverrides(overrides);
    frame = screen.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_EQ(screen.drawCalls(), 0u);
    expectPixel(frame->image, 80, 25, Color::blue());
}

TEST(RenderTests, TheFrameRequestHandlerFiresOncePerBurst) {
    Screen screen;
    int requests = 0;
    screen.window->setFrameRequestHandler([&] { ++requests; });
    screen.window->renderIfNeeded();
    screen.left->setAlpha(0.3);
    screen.right->setNeedsDisplay();
    screen.below->setNeedsLayout();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(screen.window->needsFrame());
    screen.window->renderIfNeeded();
    screen.left->setHidden(true);
    EXPECT_EQ(requests, 2);
}

} // namespace

// MARK: Kept shadows

namespace {

// A card that casts a blurred shadow from what its subview draws (no shadow path).
struct ShadowedCard {
    std::shared_ptr<ui::View> card = ui::View::create({30, 30, 60, 60});
    std::shared_ptr<ui::View> content = colored({10, 10, 30, 20}, Color::white());

    ShadowedCard() {
        card->addSubview(content);
        card->setShadowOpacity(0.8);
        card->setShadowRadius(8);
        card->setShadowOffset({0, 4});
    }
};

// The same scene drawn from scratch: a tree of its own, so nothing kept by the window's views is used.
Image freshPicture(const std::function<void(ShadowedCard&)>& arrange) {
    auto root = ui::View::create({0, 0, 160, 160});
    ShadowedCard fresh;
    arrange(fresh);
    root->addSubview(fresh.card);
    return ui::snapshot(*root, {.scale = 2});
}

// Each channel of each pixel within `slack` steps of 255 (0: the very same pixels).
void expectSamePixels(const Image& actual, const Image& expected, unsigned slack = 0) {
    ASSERT_EQ(actual.pixelWidth(), expected.pixelWidth());
    ASSERT_EQ(actual.pixelHeight(), expected.pixelHeight());
    const auto near = [slack](std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8) {
            const auto x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
            if (static_cast<unsigned>(std::abs(x - y)) > slack) {
                return false;
            }
        }
        return true;
    };
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t index = 0; index < actual.pixels().size(); ++index) {
        const bool same = near(actual.pixels()[index], expected.pixels()[index]);
        first = differing == 0 && !same ? index : first;
        differing += same ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u) << "first at " << first % static_cast<std::size_t>(actual.pixelWidth()) << ", "
                             << first / static_cast<std::size_t>(actual.pixelWidth()) << std::hex << ": "
                             << actual.pixels()[first] << " for " << expected.pixels()[first];
}

} // namespace

// Each frame is drawn over the storage of an earlier one nothing holds any more: whatever a host keeps,
// every frame must be the whole scene as a fresh drawing gives it, and a frame still held must never be
// drawn over.
TEST(RenderTests, FramesDrawnOverEarlierOnesShowTheWholeSceneAndHeldFramesNeverChange) {
    enum class Holding { theLastFrame, nothing, everyFrame };
    for (const double scale : {2.0, 3.0}) {
        for (const Holding holding : {Holding::theLastFrame, Holding::nothing, Holding::everyFrame}) {
            SCOPED_TRACE(testing::Message()
                         << "scale " << scale << ", holding " << static_cast<int>(holding));
            Screen screen;
            screen.window->setScale(scale);
            const std::vector<std::function<void()>> changes{
                [&] { screen.right->setColor(Color::yellow()); },
                [&] {
                    screen.left->setCenter({40.25, 30.5});
                },
                [&] { screen.below->setAlpha(0.5); },
                [&] {
                    screen.right->setCenter({110.75, 60});
                },
                [&] { screen.left->setColor(Color::black()); },
                [&] {
                    screen.below->setCenter({30, 140.25});
                },
                [&] { screen.right->setColor(Color::green()); },
                [&] {
                    screen.left->setCenter({25, 25});
                },
            };
            std::optional<ui::WindowFrame> last = screen.window->renderIfNeeded();
            std::vector<std::pair<Image, std::vector<std::uint32_t>>> held;
            for (const auto& change : changes) {
                change();
                std::optional<ui::WindowFrame> frame = screen.window->renderIfNeeded();
                ASSERT_TRUE(frame);
                expectSamePixels(frame->image, ui::snapshot(*screen.window, {.scale = scale}));
                if (holding == Holding::everyFrame) {
                    held.emplace_back(frame->image, std::vector(frame->image.pixels().begin(),
                                                                frame->image.pixels().end()));
                }
                last = holding == Holding::nothing ? std::nullopt : std::move(frame);
            }
            for (const auto& [image, pixels] : held) {
                EXPECT_TRUE(std::ranges::equal(image.pixels(), pixels));
            }
        }
    }
}

TEST(RenderTests, AShadowWithoutAPathIsBlurredAgainOnlyWhenTheDrawnAlphaChanges) {
    auto window = ui::Window::create({160, 160}, 2);
    ShadowedCard shown;
    window->addSubview(shown.card);
    const auto blurs = [&] { return window->renderer().lastPass().shadowBlurs; };
    std::function<void(ShadowedCard&)> arrange = [](ShadowedCard&) {};
    const auto frameMatchesFreshDrawing = [&](std::uint64_t expectedBlurs) {
        const std::optional<ui::WindowFrame> frame = window->renderIfNeeded();
        ASSERT_TRUE(frame);
        EXPECT_EQ(blurs(), expectedBlurs);
        expectSamePixels(frame->image, freshPicture(arrange));
    };
    frameMatchesFreshDrawing(1);

    struct Step {
        const char* change;
        std::function<void(ShadowedCard&)> apply;
        std::uint64_t blurs;
    };
    const Step steps[] = {
        {"fading the shadow keeps the blur", [](ShadowedCard& c) { c.card->setShadowOpacity(0.3); }, 0},
        {"a new shadow colour keeps it", [](ShadowedCard& c) { c.card->setShadowColor(Color::blue()); }, 0},
        {"a move by whole pixels keeps it", [](ShadowedCard& c) { c.card->setCenter({70.5, 64}); }, 0},
        {"a subview's new colour alpha blurs again",
         [](ShadowedCard& c) { c.content->setBackgroundColor(Color::white().withAlphaComponent(0.5)); }, 1},
        {"a subview's new shape blurs again", [](ShadowedCard& c) { c.content->setFrame({5, 10, 40, 30}); }, 1},
        {"a subview moved inside the card by whole pixels keeps it",
         [](ShadowedCard& c) { c.content->setCenter({30, 40}); }, 0},
        {"a larger radius blurs again", [](ShadowedCard& c) { c.card->setShadowRadius(12); }, 1},
        {"a scaled card blurs again",
         [](ShadowedCard& c) { c.card->setTransform(gfx::AffineTransform::scale(1.5, 1.5)); }, 1},
        {"with nothing drawn no kept shadow shows", [](ShadowedCard& c) { c.content->setHidden(true); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(shown);
        arrange = [previous = arrange, apply = step.apply](ShadowedCard& card) {
            previous(card);
            apply(card);
        };
        frameMatchesFreshDrawing(step.blurs);
    }
}

// A wide shadow reaches far past what casts it, while the group the caster is drawn into holds only what
// it paints: a subview or a picture out past the bounds still casts, and the frame is what the canvas
// gives for the whole drawing in a group over all of it.
TEST(RenderTests, AWideShadowIsWhatTheCanvasCastsFromTheWholeDrawing) {
    const gfx::Shadow shadow{Color::black(), 0.8, 30, {0, 4}};
    const Rect card{50, 50, 40, 40};
    ImageContext wide({60, 20}, {.scale = 2});
    wide.canvas().fillRect({0, 0, 60, 20}, Color::red());
    const Image picture = std::move(wide).image();
    struct Case {
        const char* what;
        std::optional<Rect> subview;
        bool withPicture;
    };
    const Case cases[] = {
        {"the card alone", std::nullopt, false},
        {"a subview out past the bounds", Rect{30, 30, 20, 20}, false},
        {"a picture out past the bounds", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto window = ui::Window::create({160, 160}, 2);
        auto view = colored(card, Color::white());
        view->setShadowOpacity(shadow.opacity);
        view->setShadowRadius(shadow.radius);
        view->setShadowOffset(shadow.offset);
        ImageContext expected({160, 160}, {.scale = 2});
        expected.canvas().beginGroup();
        expected.canvas().fillRect(card, Color::white());
        if (c.withPicture) {
            view->setContentMode(gfx::ContentMode::center);
            view->setContents(picture);
            expected.canvas().drawImage(picture, {40, 60, 60, 20});
        }
        if (c.subview) {
            view->addSubview(colored(*c.subview, Color::blue()));
            expected.canvas().fillRect(c.subview->offsetBy(card.minX(), card.minY()), Color::blue());
        }
        expected.canvas().endGroupWithShadow(shadow);
        window->addSubview(view);
        const std::optional<ui::WindowFrame> frame = window->renderIfNeeded();
        ASSERT_TRUE(frame);
        expectSamePixels(frame->image, std::move(expected).image());
    }
}

// MARK: What is out of sight

namespace {

// A scroll view of 100 rows, 20 points high each, in distinct greys.
struct ScrolledRows {
    std::shared_ptr<ui::ScrollView> scroller = ui::ScrollView::create({0, 0, 100, 100});
    std::vector<std::shared_ptr<PaintingView>> rows;

    ScrolledRows() {
        for (int row = 0; row < 100; ++row) {
            rows.push_back(PaintingView::create({0, 20.0 * row, 100, 20}, shade(row)));
            scroller->addSubview(rows.back());
        }
        scroller->setContentSize({100, 2000});
    }
    static Color shade(int row) { return Color::rgb(row / 100.0, 0.5, 1.0 - row / 100.0); }
    int drawnRows() const {
        return static_cast<int>(std::ranges::count_if(rows, [](const auto& row) { return row->draws > 0; }));
    }
};

} // namespace

TEST(RenderTests, APictureDrawsOnlyTheRowsInSightAndEachShowsItsOwn) {
    ScrolledRows list;
    list.scroller->setContentOffset({0, 1010}); // rows 50 (half) to 55 (half)
    const Image picture = ui::snapshot(*list.scroller, {.scale = 1});
    EXPECT_EQ(list.drawnRows(), 6);
    for (int row = 51; row <= 55; ++row) {
        expectPixel(picture, 50, 20.0 * row - 1010 + 5, ScrolledRows::shade(row));
    }
    for (int row : {0, 49, 56, 99}) {
        EXPECT_EQ(list.rows[static_cast<std::size_t>(row)]->draws, 0) << "row " << row;
    }
}

TEST(RenderTests, ARowChangedOutOfSightIsDrawnAnewWhenItComesBack) {
    auto window = ui::Window::create({100, 100}, 2);
    ScrolledRows list;
    window->addSubview(list.scroller);
    window->renderIfNeeded();
    auto& row60 = *list.rows[60];
    EXPECT_EQ(row60.draws, 0);

    list.scroller->setContentOffset({0, 1200}); // rows 60 to 64
    std::optional<ui::WindowFrame> frame = window->renderIfNeeded();
    ASSERT_TRUE(frame);
    expectPixel(frame->image, 50, 10, ScrolledRows::shade(60));

    list.scroller->setContentOffset({0, 0});
    window->renderIfNeeded();
    row60.setColor(Color::red());
    window->renderIfNeeded();
    EXPECT_EQ(row60.draws, 1) << "out of sight, it waits";
    EXPECT_TRUE(row60.needsDisplay());

    list.scroller->setContentOffset({0, 1200});
    frame = window->renderIfNeeded();
    ASSERT_TRUE(frame);
    EXPECT_EQ(row60.draws, 2);
    expectPixel(frame->image, 50, 10, Color::red());
    EXPECT_EQ(ui::snapshot(*list.scroller, {.scale = 2}).pixelAt(100, 20), Color::red());
}

// MARK: Kept copies of scaled pictures

namespace {

// A picture of 97 x 61 pixels, smooth as a photograph, to be shown scaled (down and unevenly) over a view.
Image bandedPicture(Color tint) {
    std::vector<std::uint32_t> pixels(97 * 61);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        const auto x = static_cast<std::uint32_t>(index % 97), y = static_cast<std::uint32_t>(index / 97);
        const std::uint32_t red = x * 255 / 96, green = y * 255 / 60;
        pixels[index] = 0xFF000000u | red << 16 | green << 8 | static_cast<std::uint32_t>(tint.blueComponent() * 255);
    }
    return Image::fromPremultipliedPixels(97, 61, std::move(pixels), 1.0);
}

std::shared_ptr<ui::View> pictureView(const Rect& frame, const Image& picture) {
    auto view = ui::View::create(frame);
    view->setContents(picture);
    view->setContentMode(gfx::ContentMode::scaleAspectFill);
    return view;
}

Image freshPicture(const Rect& frame, const Image& picture) {
    auto root = ui::View::create({0, 0, 120, 80});
    root->addSubview(pictureView(frame, picture));
    return ui::snapshot(*root, {.scale = 2});
}

} // namespace

TEST(RenderTests, AScaledPictureIsDrawnFromItsKeptCopyAsItselfAtTheSameFractionOfAPixel) {
    auto window = ui::Window::create({120, 80}, 2);
    const Image first = bandedPicture(Color::black());
    const Rect frame{10.25, 5.5, 70.3, 40.1}; // aspect fill: the picture overflows the frame by fractions
    auto shown = pictureView(frame, first);
    window->addSubview(shown);
    std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn);
    // The filter's fixed-point steps may round a channel a step or two the other way.
    constexpr unsigned rounding = 2;
    expectSamePixels(drawn->image, freshPicture(frame, first), rounding);

    // Moved by whole pixels, the copy lands on the same fractions.
    shown->setCenter({shown->center().x + 7.5, shown->center().y + 3});
    drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn);
    expectSamePixels(drawn->image, freshPicture(frame.offsetBy(7.5, 3), first), rounding);

    // Another picture, or another size, is copied anew.
    const Image second = bandedPicture(Color::white());
    shown->setContents(second);
    drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn);
    expectSamePixels(drawn->image, freshPicture(frame.offsetBy(7.5, 3), second), rounding);
    shown->setFrame({4, 4, 50, 60});
    drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn);
    expectSamePixels(drawn->image, freshPicture({4, 4, 50, 60}, second), rounding);

    // Moved by a fraction of a pixel, it is drawn smoothly from the copy: near the picture itself.
    shown->setCenter({shown->center().x + 0.3, shown->center().y});
    drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn);
    const Image expected = freshPicture({4.3, 4, 50, 60}, second);
    for (const auto& [x, y] : {std::pair{20.0, 20.0}, {30.0, 50.0}, {45.0, 10.0}}) {
        expectPixel(drawn->image, x, y, expected.pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2)), 4.0 / 255);
    }
}

// A copy kept from before the motion is drawn smoothly while the picture moves by fractions of a pixel;
// once it rests it is drawn again, as the picture itself, and then the window is idle.
TEST(RenderTests, APictureMovedByFractionsOfAPixelIsDrawnAsItselfOnceItRests) {
    auto window = ui::Window::create({120, 80}, 2);
    const Image picture = bandedPicture(Color::black());
    const Rect frame{10, 5, 70.5, 40};
    auto shown = pictureView(frame, picture);
    window->addSubview(shown);
    ASSERT_TRUE(window->renderIfNeeded());
    shown->setBackgroundColor(Color::white()); // drawn at rest again: now it keeps a copy
    ASSERT_TRUE(window->renderIfNeeded());
    for (int step = 0; step < 4; ++step) {
        shown->setCenter({shown->center().x + 0.3, shown->center().y + 0.15});
        ASSERT_TRUE(window->renderIfNeeded());
    }
    const std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn) << "at rest it is drawn again";
    expectSamePixels(drawn->image, ui::snapshot(*window, {.scale = 2}));
    EXPECT_FALSE(window->renderIfNeeded());
}

// Views showing one picture at one size and fraction of a pixel may share its copy; each view at another
// fraction, size or picture shows its own, at rest and once a motion of them all settles.
TEST(RenderTests, PicturesShownAlikeAndUnalikeEachShowAsDrawingThemWould) {
    auto window = ui::Window::create({120, 80}, 2);
    auto row = ui::View::create({0, 0, 120, 80});
    const Image black = bandedPicture(Color::black());
    const Image white = bandedPicture(Color::white());
    // Stretched over their frames, so that only the frame sets the size and fraction.
    for (const auto& [frame, picture] : {std::pair{Rect{5.25, 5, 20, 15}, black},
                                         {Rect{30.25, 5, 20, 15}, black},
                                         {Rect{55.5, 5, 20, 15}, black},
                                         {Rect{80.25, 5.25, 20, 15}, black},
                                         {Rect{5.25, 30, 26, 15}, black},
                                         {Rect{40.25, 30, 20, 15}, white},
                                         {Rect{65.25, 30, 20, 15}, black}}) {
        auto shown = pictureView(frame, picture);
        shown->setContentMode(gfx::ContentMode::scaleToFill);
        row->addSubview(shown);
    }
    window->addSubview(row);
    constexpr unsigned rounding = 2;
    std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn);
    expectSamePixels(drawn->image, ui::snapshot(*window, {.scale = 2}), rounding);
    for (const double dx : {0.3, 0.55, 0.2}) {
        row->setCenter({row->center().x + dx, row->center().y});
        ASSERT_TRUE(window->renderIfNeeded());
    }
    ASSERT_TRUE(window->needsFrame());
    drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn);
    expectSamePixels(drawn->image, ui::snapshot(*window, {.scale = 2}), rounding);
}

// MARK: Kept copies of mask pictures

namespace {

// A round spot of 90 x 90 pixels fading out to its edge, to be shrunk over a mask's frame.
Image softSpot(double reach) {
    std::vector<std::uint32_t> pixels(90 * 90);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        const double dx = static_cast<double>(index % 90) - 44.5, dy = static_cast<double>(index / 90) - 44.5;
        const double alpha = std::clamp(1.0 - std::hypot(dx, dy) / reach, 0.0, 1.0);
        pixels[index] = static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24;
    }
    return Image::fromPremultipliedPixels(90, 90, std::move(pixels), 1.0);
}

} // namespace

TEST(RenderTests, AMaskPictureKeptAsACopyMasksAsThePictureItself) {
    auto window = ui::Window::create({120, 80}, 2);
    auto panel = colored({10, 5, 60, 50}, Color::green());
    panel->addSubview(colored({0, 30, 60, 20}, Color::red()));
    panel->setMask(ui::Mask::alphaOf(softSpot(45), {3, 2, 28, 28.5})); // 90 pixels shrunk to 56 by 57
    window->addSubview(panel);
    const auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        const std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
        ASSERT_TRUE(drawn);
        expectSamePixels(drawn->image, ui::snapshot(*window, {.scale = 2}));
    };
    expectFresh("first frame");
    panel->setCenter({panel->center().x + 7.5, panel->center().y + 3});
    expectFresh("moved by whole pixels");
    panel->subviews().front()->setBackgroundColor(Color::blue());
    expectFresh("what it masks changed");
    panel->setMask(ui::Mask::alphaOf(softSpot(30), {3, 2, 28, 28.5}));
    expectFresh("another picture");
    panel->setMask(ui::Mask::alphaOf(softSpot(30), {3, 2, 40, 20}));
    expectFresh("another size");
    // Each move below follows a frame without one: no motion is under way.
    panel->setTransform(gfx::AffineTransform::scale(0.8, 0.8));
    expectFresh("scaled");
    const auto quarter = gfx::AffineTransform::rotation(std::numbers::pi / 2);
    panel->setTransform(quarter.concatenating(quarter).concatenating(quarter).concatenating(quarter));
    expectFresh("turned all the way round");
    panel->subviews().front()->setBackgroundColor(Color::red());
    expectFresh("what it masks changed again");
    panel->setTransform(gfx::AffineTransform::identity());
    panel->setCenter({panel->center().x + 0.25, panel->center().y});
    expectFresh("off whole pixels");
}

TEST(RenderTests, InMotionAMaskPictureIsStoodInForByItsCopyAndDrawnExactlyAtRest) {
    auto window = ui::Window::create({120, 80}, 2);
    auto panel = colored({10, 5, 60, 50}, Color::green());
    panel->setMask(ui::Mask::alphaOf(softSpot(45), {3, 2, 56, 46}));
    window->addSubview(panel);
    window->renderIfNeeded();
    std::optional<ui::WindowFrame> drawn;
    for (const double scale : {0.9, 0.8, 0.7, 0.6}) {
        panel->setTransform(gfx::AffineTransform::rotation(0.1).concatenating(gfx::AffineTransform::scale(scale, scale)));
        drawn = window->renderIfNeeded();
        ASSERT_TRUE(drawn);
    }
    // Resampled twice, a soft edge may come out a few steps of 255 apart.
    expectSamePixels(drawn->image, ui::snapshot(*window, {.scale = 2}), 6);
    drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn) << "at rest it is drawn again";
    expectSamePixels(drawn->image, ui::snapshot(*window, {.scale = 2}));
    EXPECT_FALSE(window->renderIfNeeded());
}

namespace {

// A disc of 120 x 120 pixels whose edge fades over two pixels: shrunk far, filtering averages it.
Image sharpDisc(double radius) {
    std::vector<std::uint32_t> pixels(120 * 120);
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        const double dx = static_cast<double>(index % 120) - 59.5,
                     dy = static_cast<double>(index / 120) - 59.5;
        const double alpha = std::clamp((radius - std::hypot(dx, dy)) / 2.0, 0.0, 1.0);
        pixels[index] = static_cast<std::uint32_t>(std::lround(alpha * 255)) << 24;
    }
    return Image::fromPremultipliedPixels(120, 120, std::move(pixels), 1.0);
}

struct MaskDifference {
    int inside = 0; // the largest step of 255 where the fresh drawing is the same all round
    int edge = 0;   // the largest elsewhere
};

// Where a pixel and all within two of it are alike in the fresh drawing it lies off any soft edge.
MaskDifference maskDifference(const Image& drawn, const Image& fresh) {
    MaskDifference difference;
    const int width = fresh.pixelWidth(), height = fresh.pixelHeight();
    const auto at = [&](const Image& image, int x, int y) {
        return image.pixels()[static_cast<std::size_t>(std::clamp(y, 0, height - 1) * width +
                                                       std::clamp(x, 0, width - 1))];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool plain = true;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    plain = plain && at(fresh, x + dx, y + dy) == at(fresh, x, y);
                }
            }
            int most = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                most = std::max(most, std::abs(static_cast<int>((at(drawn, x, y) >> shift) & 0xFFu) -
                                               static_cast<int>((at(fresh, x, y) >> shift) & 0xFFu)));
            }
            int& kept = plain ? difference.inside : difference.edge;
            kept = std::max(kept, most);
        }
    }
    return difference;
}

} // namespace

// Springing open from a tenth of its size, a panel's mask is read from a halved copy near the pixels it
// covers: it differs from the filtered picture only along its soft edge, and by no more than a shrunk
// edge's own softness; a new picture in mid-motion is followed; at rest it is drawn exactly.
TEST(RenderTests, AMaskShrunkInMotionIsReadFromAHalvedCopyAndDiffersOnlyAlongItsSoftEdge) {
    auto window = ui::Window::create({160, 140}, 2);
    auto panel = colored({20, 10, 120, 120}, Color::green());
    panel->addSubview(colored({0, 60, 120, 60}, Color::red()));
    const Image large = sharpDisc(56), small = sharpDisc(40);
    panel->setMask(ui::Mask::alphaOf(large, {0, 0, 120, 120}));
    window->addSubview(panel);
    window->renderIfNeeded();
    struct Step {
        double scale, turn;
        const Image& disc;
    };
    const Step steps[] = {{0.1, 0.0, large},  {0.12, 0.0, large}, {0.17, 0.3, large}, {0.26, 0.0, large},
                          {0.4, -0.2, large}, {0.45, 0.0, small}, {0.7, 0.1, small},  {0.95, 0.0, small}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "scale " << step.scale << " turn " << step.turn);
        panel->setMask(ui::Mask::alphaOf(step.disc, {0, 0, 120, 120}));
        panel->setTransform(gfx::AffineTransform::rotation(step.turn).concatenating(
            gfx::AffineTransform::scale(step.scale, step.scale)));
        const std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
        ASSERT_TRUE(drawn);
        if (&step == &steps[0]) {
            continue; // the first move is no motion yet
        }
        const MaskDifference difference = maskDifference(drawn->image, ui::snapshot(*window, {.scale = 2}));
        EXPECT_LE(difference.inside, 1);
        // Halved and read bilinearly, a shrunk edge spreads over about two pixels where filtering spreads
        // it over one; a copy halved once too often, or a picture not followed, differs by far more.
        EXPECT_LE(difference.edge, 56);
    }
    const std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
    ASSERT_TRUE(drawn) << "at rest it is drawn again";
    expectSamePixels(drawn->image, ui::snapshot(*window, {.scale = 2}));
    EXPECT_FALSE(window->renderIfNeeded());
}
