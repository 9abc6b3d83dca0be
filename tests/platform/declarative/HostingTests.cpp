/*
 * Tests what a HostingController draws and how it behaves inside a window. WindowHost puts the
 * controller's view in a window with the given size and safe-area margins and lays it out.
 * picture() snapshots the view at scale 1, so pixel coordinates equal points. expectColor then
 * checks single pixels. Taps go through an EventDispatcher on the window and SyntheticTouches
 * timed by the test driver. TapArea stands in for a button so that state changes can be driven by
 * touch.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HostingTestSupport.h"
#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "graphics/SymbolCatalogue.h"
#include "ui/EventDispatcher.h"
#include "ui/Snapshot.h"
#include "ui/SyntheticTouches.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

namespace {

using namespace declarative;
using declarative::testing::frameOf;
using declarative::testing::frameOfText;

/// A host filling a window of `size`, with the window's unsafe margins.
struct WindowHost {
    // The margins are set before the view is added and laid out, so the first layout already
    // places the root by them.
    WindowHost(AnyView root, gfx::Size size, gfx::EdgeInsets margins = {})
        : window(ui::Window::create(size, 1)), controller(HostingController::create(std::move(root))) {
        window->setWindowSafeAreaInsets(margins);
        window->addSubview(controller->view());
        controller->view()->setFrame({0, 0, size.width, size.height});
        window->layoutIfNeeded();
    }
    gfx::Image picture() { return ui::snapshot(*controller->view(), {.scale = 1}); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HostingController> controller;
};

// Compares each of the four channels within 0.02 and reports the coordinate on failure.
void expectColor(const gfx::Image& picture, int x, int y, gfx::Color expected) {
    const gfx::Color found = picture.pixelAt(x, y);
    EXPECT_NEAR(found.redComponent(), expected.redComponent(), 0.02) << x << "," << y;
    EXPECT_NEAR(found.greenComponent(), expected.greenComponent(), 0.02) << x << "," << y;
    EXPECT_NEAR(found.blueComponent(), expected.blueComponent(), 0.02) << x << "," << y;
    EXPECT_NEAR(found.alphaComponent(), expected.alphaComponent(), 0.02) << x << "," << y;
}

// The red square is 60 x 60, padded 10 to an 80 x 80 green area, centred in 200 x 200: green spans
// 60 to 140 and red 70 to 130.
TEST(HostingTests, RendersColoursClipsAndPaddingHeadless) {
    dispatch::TestDriver driver;
    WindowHost shown(ZStack({Color(gfx::Color::blue()),
                             Color(gfx::Color::red())
                                 .frame(60, 60)
                                 .clipShape({20, gfx::RoundedCornerStyle::continuous})
                                 .padding(10)
                                 .background(Color(gfx::Color::green()))}),
                     {200, 200});
    const gfx::Image picture = shown.picture();
    expectColor(picture, 5, 5, gfx::Color::blue());
    // Inside the red square: its centre, and x 70 on its left edge at mid-height, away from the
    // rounded corners.
    expectColor(picture, 100, 100, gfx::Color::red());
    expectColor(picture, 70, 100, gfx::Color::red());
    // At 66 the point is in the padding, and (71, 71) lies in the square's corner cut off by the
    // 20-point rounding, so green shows.
    expectColor(picture, 66, 100, gfx::Color::green());
    expectColor(picture, 71, 71, gfx::Color::green());
    expectColor(picture, 175, 100, gfx::Color::blue());
}

TEST(HostingTests, HostViewIsClearAndTextTakesTheForegroundColour) {
    dispatch::TestDriver driver;
    // The text is solid block characters, so the middle of its frame is covered by glyph ink.
    WindowHost shown(Text("██████").font(Font::system(40)).foregroundColor(gfx::Color::red()), {300, 100});
    // The host view has no background colour, so any pixel outside the text stays fully clear.
    EXPECT_FALSE(shown.controller->view()->backgroundColor().has_value());
    const gfx::Image picture = shown.picture();
    const gfx::Rect frame = frameOfText(*shown.controller, "██████");
    expectColor(picture, static_cast<int>(frame.midX()), static_cast<int>(frame.midY()), gfx::Color::red());
    expectColor(picture, 2, 2, gfx::Color::clear());
}

TEST(HostingTests, SymbolsAreTintedWithTheForegroundColour) {
    dispatch::TestDriver driver;
    // Asserted first so that a missing symbol fails here rather than as a wrong colour.
    ASSERT_TRUE(gfx::SymbolCatalogue::shared().contains("moonphase.full.moon"));
    WindowHost shown(Image::system("moonphase.full.moon")
                         .resizable()
                         .aspectRatio(std::nullopt, ContentMode::fit)
                         .frame(80, 40)
                         .foregroundColor(gfx::Color::green())
                         .accessibilityIdentifier("icon"),
                     {200, 200});
    const gfx::Rect frame = frameOf(*shown.controller, "icon");
    // An 80 x 40 frame centred in 200 x 200 starts at (60, 80).
    EXPECT_EQ(frame, (gfx::Rect{60, 80, 80, 40}));
    const gfx::Image picture = shown.picture();
    expectColor(picture, 100, 100, gfx::Color::green());
    // The symbol is fitted into the frame and ends up narrower than 80 points, so x 62, just
    // inside the frame's left edge, stays clear.
    expectColor(picture, 62, 100, gfx::Color::clear());
}

TEST(HostingTests, RootSitsInTheSafeAreaAndBackgroundsMayReachPastIt) {
    dispatch::TestDriver driver;
    WindowHost shown(Color(gfx::Color::red())
                         .accessibilityIdentifier("content")
                         .background(Color(gfx::Color::blue()).accessibilityIdentifier("behind"), true),
                     {200, 300}, {40, 0, 20, 0});
    // With 40 points at the top and 20 at the bottom, the root gets 300 - 40 - 20 = 240 points of
    // height, starting at y 40.
    EXPECT_EQ(frameOf(*shown.controller, "content"), (gfx::Rect{0, 40, 200, 240}));
    // The background is given `true`, which lets it reach past the margins to the full 200 x 300.
    EXPECT_EQ(frameOf(*shown.controller, "behind"), (gfx::Rect{0, 0, 200, 300}));
}

/// Runs its action when tapped (what a button does), to drive taps in tests.
class TapArea final : public Primitive {
public:
    // Lays itself out exactly as its label does, and on each tap calls the action from the most
    // recent update.
    TapArea(AnyView label, std::function<void()> action) : label_(std::move(label)), action_(std::move(action)) {}
    std::shared_ptr<ui::View> makeView(const Context& /*context*/) const override {
        auto view = ActionView::create();
        auto tap = ui::TapGestureRecognizer::create();
        // The view owns the recognizer, so the closure holds the view only weakly; a strong hold
        // would let the view keep itself alive.
        tap->addAction([weak = std::weak_ptr<ActionView>(view)](ui::GestureRecognizer&) {
            if (const auto strong = weak.lock()) {
                strong->action();
            }
        });
        view->addGestureRecognizer(tap);
        return view;
    }
    void updateView(ui::View& view, const Context& /*context*/) const override {
        // Replaces the action on every update, so a tap runs the closure from the latest
        // evaluation rather than the first one.
        static_cast<ActionView&>(view).action = action_;
    }
    Children children() const override { return {label_}; }
    gfx::Size sizeThatFits(ProposedSize proposal, const LayoutContext& context) const override {
        return context.children().front().sizeThatFits(proposal);
    }

private:
    class ActionView final : public ui::View {
    public:
        static std::shared_ptr<ActionView> create() { return std::shared_ptr<ActionView>(new ActionView()); }
        std::function<void()> action;
    };
    AnyView label_;
    std::function<void()> action_;
};

struct Toggle {
    State<bool> on{false};
    AnyView body() const {
        // The action works on a copy of the struct; the test relies on the copied State writing to
        // the same storage the host reads.
        const auto copy = *this;
        return VStack({TapArea(Text("Change City"), [copy] { copy.on.set(!*copy.on); }),
                       Text(*on ? "on" : "off")});
    }
};

TEST(HostingTests, TappingAFoundTextRunsTheCurrentAction) {
    dispatch::TestDriver driver;
    WindowHost shown(Toggle{}, {300, 400});
    ui::EventDispatcher dispatcher{shown.window};
    ui::SyntheticTouches touches{dispatcher, driver};
    const auto label = shown.controller->findText("Change City");
    ASSERT_NE(label, nullptr);
    const gfx::Rect frame = shown.controller->frameInHost(*label);
    // Each tap flips the state, so the label reads on, off, on; runPending lets the tap and the
    // re-evaluation finish before each check.
    for (const char* expected : {"on", "off", "on"}) {
        touches.tap({frame.midX(), frame.midY()});
        driver.runPending();
        EXPECT_NE(shown.controller->findText(expected), nullptr) << expected;
    }
}

struct LinkOpener {
    Environment<OpenURLAction> openURL{&EnvironmentValues::openURL};
    AnyView body() const {
        const auto copy = *this;
        return Text("Other data sources").onAppear([copy] { copy.openURL("https://example.com/legal"); });
    }
};

TEST(HostingTests, OpenURLComesFromTheEnvironment) {
    dispatch::TestDriver driver;
    auto opened = std::make_shared<std::string>();
    // The environment's openURL is replaced with a closure that records the address and reports it
    // as handled.
    auto controller = declarative::testing::host(AnyView(LinkOpener{}).transformEnvironment(
        [opened](EnvironmentValues& values) {
            values.openURL = OpenURLAction([opened](std::string_view url) {
                *opened = url;
                return true;
            });
        }));
    // onAppear has already fired once host() has laid the view out.
    EXPECT_EQ(*opened, "https://example.com/legal");
}

TEST(HostingTests, DisappearingControllerEndsTheViewsLifeCycle) {
    dispatch::TestDriver driver;
    auto events = std::make_shared<std::vector<std::string>>();
    auto controller = declarative::testing::host(Text("x")
                                                     .onAppear([events] { events->push_back("appear"); })
                                                     .onDisappear([events] { events->push_back("disappear"); }));
    // Shown, hidden, shown again: the recorded events must be exactly appear, disappear, appear,
    // one for each transition.
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
    EXPECT_EQ(*events, (std::vector<std::string>{"appear", "disappear", "appear"}));
}

} // namespace
