/*
 * Tests how a host view controller drives the image dashboard: building it on a centred square,
 * opening it out of a source button, closing it back into the button, previewing a condition's
 * picture, committing or ending that preview, and asking for a review. Host is itself the
 * DashboardDelegate, so the dashboard gets its frame, overlay, source button, background and
 * image-menu calls from it, and the menu calls are only recorded in flags and counters. The
 * DashboardHosting fixture puts the host's view into a 393 x 852 window, builds the dashboard
 * once, and advances a TestDriver clock so that animations and deferred steps run at chosen times.
 * The tests read the status kind (hidden, animating, displayed, preview) and presentation values
 * part way through animations, and check that any sequence of taps leaves host and dashboard
 * agreeing.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "foundation/UserDefaults.h"
#include "graphics/ImageContext.h"
#include "ui/EventDispatcher.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/SyntheticTouches.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

#include "BackgroundFixture.h"
#include "backgrounds/BackgroundViewController.h"
#include "backgrounds/DashboardDelegate.h"
#include "shell/AppSettings.h"
#include "shell/MainStoryboard.h"

namespace {

using vayuna::Dashboard;
using vayuna::DashboardButton;
using vayuna::DashboardDelegate;
using Kind = vayuna::DashboardStatus::Kind;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;

// A host of the dashboard over the real background, with the image menu reduced to what the hosting
// asks of it (recorded), and a change-image button near the top left.
class Host final : public ui::ViewController, public DashboardDelegate {
public:
    // The constructor is private, so every Host is owned by a shared_ptr; weakDashboardHost and
    // viewDidLoad call shared_from_this, which needs that shared ownership.
    static std::shared_ptr<Host> create() { return std::shared_ptr<Host>(new Host()); }

    // Made lazily, so the host type is fixed from backgroundWeatherType at the first call; later
    // calls return the same dashboard even if the settings have changed since.
    std::shared_ptr<Dashboard> dashboardMenu() override {
        if (!dashboard_) {
            dashboard_ = createDashboard(PickerHostType::mainScreen(backgroundWeatherType()));
        }
        return dashboard_;
    }
    ImageWeatherType backgroundWeatherType() const override {
        // With one background in effect for every weather, the slot is `all`; otherwise it follows
        // the current weather's type.
        return vayuna::AppSettings::mainscreenBackgrounds().singleBackgroundInEffect() ? ImageWeatherType::all
                                                                                       : vayuna::currentImageWeatherType();
    }
    std::shared_ptr<vayuna::ChangeableBackground> changeableBackground() override { return background; }
    std::shared_ptr<ui::View> dashboardHostView() override { return view(); }
    // A square as wide as the screen, at most 550, centred both ways. For a 393 x 852 screen: side
    // 393 and origin (0, 229.5), so the centre is (196.5, 426), which is screenCentre below.
    gfx::Rect dashboardFrame() const override {
        const gfx::Rect screen = ui::Screen::main().bounds();
        const double side = std::min(screen.size.width, 550.0);
        return {{(screen.size.width - side) / 2, (screen.size.height - side) / 2}, {side, side}};
    }
    void setScrollingEnabled(bool enabled) override { scrolling = enabled; }
    std::shared_ptr<ui::View> dashboardSourceButton() override { return button; }
    // shared_from_this returns the ViewController's pointer, so it is cast to Host before it
    // converts to the weak_ptr. The dashboard holds its host weakly, which lets a host be
    // destroyed mid-transition, as the last test checks.
    std::weak_ptr<DashboardDelegate> weakDashboardHost() override {
        return std::static_pointer_cast<Host>(shared_from_this());
    }
    std::shared_ptr<ui::View> makeDashboardOverlay(std::function<void()> dismissHandler) override {
        // Far larger than any screen in every direction, so a tap anywhere outside the dashboard
        // lands on it; it starts invisible and the dashboard fades it in.
        auto overlay = ui::View::create({-2000, -2000, 5000, 5000});
        overlay->setAlpha(0);
        auto tap = ui::TapGestureRecognizer::create();
        // The handler is captured by value because the overlay outlives this call. Only the ended
        // state dismisses, so a touch that never completes a tap leaves the dashboard open.
        tap->addAction([dismissHandler](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() == ui::GestureState::ended) {
                dismissHandler();
            }
        });
        overlay->addGestureRecognizer(tap);
        return overlay;
    }
    // The image-menu calls change only these fields; the tests read them in place of a real menu.
    void setImageMenuHostType(PickerHostType type) override { menuSlot = type; }
    bool imageMenuShown() override { return menuShown; }
    void setImageMenuShown(bool shown) override { menuShown = shown; }
    void updateImageMenuTitle() override { ++titleUpdates; }
    void refreshImageMenuControls() override { ++refreshes; }

    std::shared_ptr<vayuna::BackgroundViewController> background;
    // The source button, centred at (40, 80), near the top left and far from the screen centre, so
    // the tests can tell spring-out-of-button from centred.
    std::shared_ptr<ui::View> button = ui::View::create({20, 60, 40, 40});
    bool scrolling = true;
    bool menuShown = false;
    // Starts on clear weather, which is also the slot a committed preview sets back.
    PickerHostType menuSlot = PickerHostType::mainScreen(ImageWeatherType::clear);
    int titleUpdates = 0;
    int refreshes = 0;

protected:
    // Child containment steps run in order: addChild, add the child's view, then didMove; the
    // background fills the host view through pinEdges.
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        background = std::dynamic_pointer_cast<vayuna::BackgroundViewController>(
            ui::Storyboard::named("Main")->instantiateViewController("background"));
        addChild(background);
        view()->addSubview(background->view());
        background->didMove(shared_from_this());
        background->view()->pinEdges(*view());
        // Resetting shows the main screen's configured picture, or an empty image when there is
        // none.
        background->setResetBackgroundHandler([this] {
            background->backgroundImage()->setImage(vayuna::mainScreenBackgroundImage().value_or(gfx::Image()));
        });
        background->resetBackground();
        // Added after the background so that the button sits above it.
        view()->addSubview(button);
    }

private:
    Host() = default;
    std::shared_ptr<Dashboard> dashboard_;
};

class DashboardHosting : public background_testing::BackgroundTest {
protected:
    DashboardHosting() {
        // Registered before host->view() is first used, since viewDidLoad instantiates the
        // background from the "Main" storyboard.
        vayuna::registerMainStoryboard();
        host->view()->setFrame(window->bounds());
        window->addSubview(host->view());
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // The only place the fixture builds the dashboard, between two layout passes so it is
        // placed on a laid-out host view.
        dashboard = host->dashboardMenu();
        window->layoutIfNeeded();
    }

    void open() {
        host->showDashboardFromMainScreen();
        // One second covers the 0.8 s spring and the 0.2 s shadow fade after it, so the dashboard
        // is fully settled.
        driver.advance(1.0);
    }
    std::shared_ptr<DashboardButton> button(ImageWeatherType type) const {
        // Indexed by the weather type's underlying value; at() throws if the type has no button.
        return dashboard->allImages().at(static_cast<std::size_t>(type));
    }
    gfx::Point buttonCentre() const { return host->button->center(); }
    // Half of the fixture window's 393 x 852.
    static gfx::Point screenCentre() { return {393.0 / 2, 852.0 / 2}; }
    // For a rotation with uniform scale s, a = s cos θ and b = s sin θ, so atan2 gives θ and hypot
    // gives s. For example, a 0.1 scale with no turn has a = 0.1 and b = 0, giving angle 0 and
    // scale 0.1.
    static double angle(const gfx::AffineTransform& t) { return std::atan2(t.b, t.a); }
    static double scale(const gfx::AffineTransform& t) { return std::hypot(t.a, t.b); }
    // The picture shown full screen or shrinking into a button: a view added over the dashboard.
    std::shared_ptr<ui::ImageView> previewPicture() const {
        const auto& views = host->view()->subviews();
        // The last subview is drawn on top. When that is the dashboard there is no preview
        // picture, and the cast gives null if the top view is not an image view.
        return views.back() != dashboard ? std::dynamic_pointer_cast<ui::ImageView>(views.back()) : nullptr;
    }
    gfx::Image shownBackground() const {
        const auto picture = host->background->backgroundImage();
        // An empty image when the background has no image view.
        return picture ? picture->image() : gfx::Image();
    }

    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window = ui::Window::create({393, 852}, 1.0);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    std::shared_ptr<Host> host = Host::create();
    std::shared_ptr<Dashboard> dashboard;
};

TEST_F(DashboardHosting, TheDashboardIsMadeOnTheCentredSquareAtAlphaZero) {
    EXPECT_EQ(dashboard->superview(), host->view());
    EXPECT_EQ(dashboard->frame(), host->dashboardFrame());
    // Built invisible and hidden, with no overlay until the first opening.
    EXPECT_EQ(dashboard->alpha(), 0);
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::hidden);
    EXPECT_FALSE(dashboard->overlay());
}

TEST_F(DashboardHosting, OpeningSpringsOutOfTheButtonAndIsDisplayedAfterAThirdOfASecond) {
    // Opening turns off paging at once and puts the overlay directly below the dashboard, so taps
    // outside the panel reach the overlay.
    host->showDashboardFromMainScreen();
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::animating);
    EXPECT_FALSE(host->scrolling);
    ASSERT_TRUE(dashboard->overlay());
    const auto& views = host->view()->subviews();
    const auto overlayAt = std::find(views.begin(), views.end(), dashboard->overlay());
    ASSERT_NE(overlayAt, views.end());
    EXPECT_EQ(*(overlayAt + 1), dashboard);

    driver.advance(0.05);
    // Out of the button, a tenth of its size, its quarter turns adding up to none.
    const gfx::Point early = dashboard->presentationCenter();
    EXPECT_LT(std::hypot(early.x - buttonCentre().x, early.y - buttonCentre().y),
              std::hypot(early.x - screenCentre().x, early.y - screenCentre().y));
    EXPECT_LT(scale(dashboard->presentationTransform()), 0.5);
    EXPECT_NEAR(angle(dashboard->presentationTransform()), 0, 1e-9);
    // At 0.05 s the dashboard's fade-in is half done (0.5) while the button's fade-out is a
    // quarter done (0.75).
    EXPECT_NEAR(dashboard->presentationAlpha(), 0.5, 0.01);
    EXPECT_NEAR(host->button->presentationAlpha(), 0.75, 0.01);

    driver.advance(0.25);
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::animating);
    EXPECT_EQ(dashboard->presentationAlpha(), 1);
    driver.advance(0.02);
    // The status becomes displayed between 0.30 s and 0.32 s, well before the spring itself ends
    // at 0.8 s.
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::displayed);
    EXPECT_TRUE(dashboard->dashboardSwitch());
    EXPECT_EQ(dashboard->overlay()->alpha(), 1);
    EXPECT_EQ(dashboard->shadowOpacity(), 0);

    // The spring ends at 0.8 s on the screen's centre at full size, then the shadow fades in.
    driver.advance(0.48);
    EXPECT_EQ(dashboard->presentationCenter(), screenCentre());
    EXPECT_TRUE(dashboard->presentationTransform().isIdentity() ||
                std::abs(scale(dashboard->presentationTransform()) - 1) < 1e-9);
    EXPECT_EQ(dashboard->shadowRadius(), 150);
    EXPECT_EQ(dashboard->shadowOpacity(), 0.7);
    driver.advance(0.1);
    // Half way through the 0.2 s shadow fade.
    EXPECT_NEAR(dashboard->presentationShadowOpacity(), 0.35, 0.02);
    driver.advance(0.1);
    EXPECT_EQ(dashboard->presentationShadowOpacity(), 0.7);
    EXPECT_FALSE(dashboard->shadowPath());
    EXPECT_EQ(host->button->alpha(), 0);
}

TEST_F(DashboardHosting, ClosingHalfTurnsIntoTheButtonAndGivesItBack) {
    open();
    const auto overlay = dashboard->overlay();
    host->dismissDashboard();
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::animating);
    // Closing turns paging back on and drops the shadow straight away, before the turn starts.
    EXPECT_TRUE(host->scrolling);
    EXPECT_EQ(dashboard->shadowOpacity(), 0);

    driver.advance(0.2);
    // Four eighths of a turn: half-way round, turning clockwise on screen, and shrinking.
    const double turned = angle(dashboard->presentationTransform());
    // The turn angle at 0.2 s lies strictly between 0.5 rad and π, meaning part way round the half
    // turn.
    EXPECT_GT(turned, 0.5);
    EXPECT_LT(turned, std::numbers::pi);
    EXPECT_LT(scale(dashboard->presentationTransform()), 1);
    EXPECT_EQ(overlay->presentationAlpha(), 0);
    EXPECT_EQ(dashboard->presentationAlpha(), 1);

    driver.advance(0.12);
    // Hidden by 0.32 s while the dashboard is still fading; the button is still fully faded out at
    // that point.
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::hidden);
    EXPECT_NEAR(dashboard->presentationAlpha(), 0.6, 0.01);
    EXPECT_EQ(host->button->presentationAlpha(), 0);
    driver.advance(0.1);
    EXPECT_EQ(dashboard->presentationAlpha(), 0);
    // (on the frame grid: the fade starts between two frames)
    EXPECT_NEAR(host->button->presentationAlpha(), 0.5, 0.05);
    driver.advance(0.5);
    EXPECT_EQ(host->button->presentationAlpha(), 1);
    // It ends on the button at a tenth of its size, which is where the next opening springs from.
    EXPECT_EQ(dashboard->presentationCenter(), buttonCentre());
    EXPECT_NEAR(scale(dashboard->presentationTransform()), 0.1, 1e-9);

    // It stays in the view at alpha 0, and the next opening reuses the overlay.
    EXPECT_EQ(dashboard->superview(), host->view());
    open();
    EXPECT_EQ(dashboard->overlay(), overlay);
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::displayed);
}

// Presentation frames come from interpolation, so they are compared field by field within 1e-6
// instead of exactly.
void expectNear(const gfx::Rect& shown, const gfx::Rect& expected) {
    EXPECT_NEAR(shown.origin.x, expected.origin.x, 1e-6);
    EXPECT_NEAR(shown.origin.y, expected.origin.y, 1e-6);
    EXPECT_NEAR(shown.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(shown.size.height, expected.size.height, 1e-6);
}

// Whether a review was asked for (the rule stores when it asked).
bool reviewAsked() {
    // The review rule stores a date when it asks, so having one means it has asked.
    return vayuna::AppSettings::lastReviewDate().has_value();
}

void makeReviewDue() {
    const auto defaults = foundation::UserDefaults::standard();
    // First launch three days back (86400 s a day) and a launch count of 2, the state these tests
    // use to make the review rule fire.
    ASSERT_TRUE(defaults->set(vayuna::AppSettings::firstAppLaunchKey, foundation::Date::now().addingTimeInterval(-3 * 86400)));
    vayuna::AppSettings::setLaunchCountForVersion(2);
}

TEST_F(DashboardHosting, APreviewGrowsThePictureAndOpensTheMenuForItsConditionAt315Milliseconds) {
    open();
    const auto rainy = button(ImageWeatherType::rainy);
    // The button's frame in host-view coordinates, where the preview picture is placed.
    const gfx::Rect start = host->view()->convertFrom(rainy->frame(), rainy->superview().get());
    touches.tap(*rainy);
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::animating);
    // The menu slot is set at the tap itself, before any animation runs.
    EXPECT_EQ(host->menuSlot, PickerHostType::mainScreen(ImageWeatherType::rainy));
    const auto picture = previewPicture();
    ASSERT_TRUE(picture);
    // Runs the pending setup so the picture's starting frame shows in its presentation values.
    driver.runPending();
    expectNear(picture->presentationFrame(), start);
    // Half the height as corner radius: the picture starts as round as the button.
    EXPECT_NEAR(picture->presentationCornerRadius(), start.size.height / 2, 1e-6);
    EXPECT_TRUE(isAsset(picture->image(), "bglight_rain"));

    // A second tap during the spring changes nothing.
    driver.advance(0.1);
    // Ignored because the first preview is still animating; the menu slot keeps rainy.
    host->showBackgroundPreview(button(ImageWeatherType::snowy));
    EXPECT_EQ(host->menuSlot, PickerHostType::mainScreen(ImageWeatherType::rainy));

    driver.advance(0.2);
    EXPECT_FALSE(host->menuShown);
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::animating);
    driver.advance(0.02);
    // The menu appears between 0.30 s and 0.32 s after the tap, together with the preview status
    // and the previewed picture as background.
    EXPECT_TRUE(host->menuShown);
    EXPECT_EQ(host->titleUpdates, 1);
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::preview);
    EXPECT_EQ(dashboard->dashboardStatus().button(), rainy);
    EXPECT_FALSE(dashboard->dashboardSwitch());
    EXPECT_TRUE(isAsset(shownBackground(), "bglight_rain"));
    EXPECT_EQ(dashboard->alpha(), 0);
    EXPECT_EQ(dashboard->overlay()->alpha(), 0);

    driver.advance(0.2);
    // The growing picture is removed once its work is done, by 0.52 s.
    EXPECT_FALSE(picture->superview());
}

TEST_F(DashboardHosting, CommittingShrinksThePictureBackAndTheButtonShowsThePhotoJustPicked) {
    makeReviewDue();
    open();
    const auto rainy = button(ImageWeatherType::rainy);
    touches.tap(*rainy);
    driver.advance(0.5);
    ASSERT_EQ(dashboard->dashboardStatus().kind(), Kind::preview);

    // The editor writes a photo for the previewed condition, then the user confirms.
    const PickerHostType slot = PickerHostType::mainScreen(ImageWeatherType::rainy);
    // Saving a red photo and marking the slot custom makes the thumbnail and the shrinking picture
    // checkable by their middle colour.
    ASSERT_TRUE(vayuna::saveBackgroundImage(background_testing::photo(gfx::Color::red()), slot));
    slot.updateBackgroundSettings([](vayuna::Background& b) { b.customBackground = true; });
    host->commitDashboardPreview();

    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::animating);
    EXPECT_FALSE(host->menuShown);
    // Commit hides the menu, sets it back to the clear slot and refreshes its controls once, in
    // the same call.
    EXPECT_EQ(host->menuSlot, PickerHostType::mainScreen(ImageWeatherType::clear));
    EXPECT_EQ(host->refreshes, 1);
    // The main screen's picture again: with a photo somewhere, clear weather's built-in one.
    EXPECT_TRUE(isAsset(shownBackground(), "bg2clear"));
    const auto thumbnail = rainy->imageView()->image();
    EXPECT_EQ(middle(thumbnail), gfx::Color::red());
    EXPECT_LT(thumbnail.size().width, 600);
    const auto picture = previewPicture();
    ASSERT_TRUE(picture);
    // The picture starts at 0.99 and covers the background's frame, then shrinks to the button's
    // frame and corner radius by 0.6 s.
    EXPECT_EQ(picture->alpha(), 0.99);
    EXPECT_EQ(middle(picture->image()), gfx::Color::red());
    driver.runPending();
    expectNear(picture->presentationFrame(), host->background->view()->frame());

    driver.advance(0.6);
    EXPECT_EQ(dashboard->dashboardStatus().kind(), Kind::displayed);
    EXPECT_TRUE(dashboard->dashboardSwitch());
    expectNear(picture->presentationFrame(), host->view()->convertFrom(rainy->frame(), rainy->superview().get()));
    EXPECT_NEAR(picture->presentationCornerRadius(), rainy->frame().size.height / 2, 1e-6);
    EXPECT_EQ(dashboard->alpha(), 1);
    EXPECT_EQ(dashboard->overlay()->alpha(), 1);
    driver.advance(0.15);
    EXPECT_FALSE(picture->superview());
    driver.advance(0.1);
    // The review is asked last, after the picture has gone.
    EXPECT_TRUE(reviewAsked());
}

TEST_F(DashboardHosting, OnlyAnEndedPreviewWithAPickedPhotoSomewhereAsksForAReview) {
    makeReviewDue();
    struct Case {
        const char* what;
        bool customPicture;
        bool preview;
        bool asked;
    };
    // Only the third case both ends a preview and has a custom photo set, here on snowy weather.
    for (const Case c : {Case{"plain close, photo", true, false, false}, Case{"preview, no photo", false, true, false},
                         Case{"preview, photo", true, true, true}}) {
        SCOPED_TRACE(c.what);
        (void)foundation::UserDefaults::standard()->removeObject(vayuna::AppSettings::lastReviewDateKey);
        PickerHostType::mainScreen(ImageWeatherType::snowy).updateBackgroundSettings(
            [&](vayuna::Background& b) { b.customBackground = c.customPicture; });
        open();
        if (c.preview) {
            touches.tap(*button(ImageWeatherType::cloudy));
            driver.advance(0.5);
            // Ended, not committed, and then closed with a plain dismissal.
            host->endDashboardPreview();
            driver.advance(1.0);
        }
        host->dismissDashboard();
        driver.advance(1.0);
        ASSERT_EQ(dashboard->dashboardStatus().kind(), Kind::hidden);
        EXPECT_EQ(reviewAsked(), c.asked);
    }
}

// The dashboard, the menu and paging agree, whatever was tapped when.
void expectSettled(const Host& host, const Dashboard& dashboard) {
    // Each settled kind has one agreed state of menu, paging, alpha and switch; animating counts
    // as failure because every caller waits long enough to settle.
    switch (dashboard.dashboardStatus().kind()) {
    case Kind::preview:
        EXPECT_TRUE(host.menuShown);
        EXPECT_FALSE(host.scrolling);
        EXPECT_EQ(dashboard.alpha(), 0);
        break;
    case Kind::displayed:
        EXPECT_FALSE(host.menuShown);
        EXPECT_FALSE(host.scrolling);
        EXPECT_EQ(dashboard.alpha(), 1);
        EXPECT_TRUE(dashboard.dashboardSwitch());
        break;
    case Kind::hidden:
        EXPECT_FALSE(host.menuShown);
        EXPECT_TRUE(host.scrolling);
        EXPECT_EQ(dashboard.alpha(), 0);
        EXPECT_FALSE(dashboard.dashboardSwitch());
        break;
    case Kind::animating:
        ADD_FAILURE() << "still animating";
        break;
    }
}

// 4 phases × 7 tap times × 2 targets gives 56 rounds, each starting and ending hidden. The 0.3 and
// 0.33 times fall on either side of the switch to displayed at about 0.32 s.
TEST_F(DashboardHosting, TapsInEveryPhaseLeaveAConsistentDashboard) {
    // Each phase starts from the displayed dashboard (or from the preview) and is tapped at these times.
    enum class Phase { opening, closing, previewIn, previewOut };
    for (const Phase phase : {Phase::opening, Phase::closing, Phase::previewIn, Phase::previewOut}) {
        for (const double at : {0.05, 0.2, 0.3, 0.33, 0.5, 0.65, 0.75}) {
            for (const bool onOverlay : {true, false}) {
                SCOPED_TRACE(testing::Message() << "phase " << static_cast<int>(phase) << " at " << at
                                                << (onOverlay ? " overlay" : " button"));
                // Only the opening phase starts from hidden; previewOut first taps stormy and
                // waits a second so that it is in preview before it commits.
                if (phase != Phase::opening) {
                    open();
                }
                if (phase == Phase::previewOut) {
                    touches.tap(*button(ImageWeatherType::stormy));
                    driver.advance(1.0);
                }
                switch (phase) {
                case Phase::opening: host->showDashboardFromMainScreen(); break;
                case Phase::closing: host->dismissDashboard(); break;
                case Phase::previewIn: touches.tap(*button(ImageWeatherType::clear)); break;
                case Phase::previewOut: host->commitDashboardPreview(); break;
                }
                driver.advance(at);
                // The overlay far from the panel (or, with the menu shown, the menu's own catcher, which
                // slides the menu out whatever the dashboard does), or a button.
                if (onOverlay) {
                    // The bottom right corner, below the dashboard square (y 229.5 to 622.5), so
                    // it reaches the overlay and never the panel.
                    touches.tap({380, 840});
                    if (host->menuShown) {
                        host->setImageMenuShown(false);
                        host->endDashboardPreview();
                    }
                } else {
                    touches.tap(*button(ImageWeatherType::snowy));
                }
                driver.advance(2.0);
                expectSettled(*host, *dashboard);
                // Back to closed for the next round.
                if (dashboard->dashboardStatus().kind() == Kind::preview) {
                    host->dismissDashboard();
                    driver.advance(1.0);
                }
                if (dashboard->dashboardStatus().kind() == Kind::displayed) {
                    host->dismissDashboard();
                    driver.advance(1.0);
                }
                ASSERT_EQ(dashboard->dashboardStatus().kind(), Kind::hidden);
                expectSettled(*host, *dashboard);
            }
        }
    }
}

TEST_F(DashboardHosting, AHostThatGoesMidTransitionStopsItsDeferredSteps) {
    for (const double at : {0.1, 0.33, 0.5}) {
        SCOPED_TRACE(at);
        // A second host in the same window, so the shared fixture host stays untouched.
        auto other = Host::create();
        other->view()->setFrame(window->bounds());
        window->addSubview(other->view());
        const auto panel = other->dashboardMenu();
        other->showDashboardFromMainScreen();
        driver.advance(1.0);
        // The third button, tapped after opening to start a preview.
        touches.tap(*panel->allImages().at(2));
        driver.advance(at);
        other->view()->removeFromSuperview();
        const std::weak_ptr<Host> gone = other;
        // Resetting the only strong pointer must free the host, so no deferred step may hold it
        // strongly. The next 2 s then run those steps with the host gone.
        other.reset();
        EXPECT_TRUE(gone.expired());
        driver.advance(2.0);
    }
}

} // namespace
