/*
 * Tests the application host on a headless phone. The fixture registers a storyboard whose initial
 * scene is FieldScreen, starts the device with a LoggingDelegate, and records delegate calls and
 * lifecycle notifications in one shared Log. Teardown terminates the device and resets the shared
 * application, the appearance proxy and the screen orientation so state does not carry into the
 * next test. Tests drive backgrounding, typing, keys, tilt, rotation, snapshots and review
 * requests through phone.perform or direct calls, then check the call order, field text, sizes and
 * status bar pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/DeviceState.h"
#include "host/ApplicationHost.h"
#include "host/HeadlessDevice.h"
#include "platform/ui/ControllerTestSupport.h"
#include "services/review/StoreReview.h"
#include "ui/Appearance.h"
#include "ui/Application.h"
#include "ui/MotionEffects.h"
#include "ui/PageControl.h"
#include "ui/ReviewSheetController.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

namespace {

using controller_testing::Log;

class LoggingDelegate final : public ui::ApplicationDelegate {
public:
    explicit LoggingDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    // Returning true lets the launch go ahead.
    bool didFinishLaunching(ui::Application&) override {
        // What launching sets on the appearance proxies reaches the views the storyboard makes next.
        ui::Appearance<ui::PageControl>::setBackgroundColor(gfx::Color::clear());
        log_->push_back("didFinishLaunching");
        return true;
    }
    void didBecomeActive(ui::Application&) override { log_->push_back("didBecomeActive"); }
    void willResignActive(ui::Application&) override { log_->push_back("willResignActive"); }
    void didEnterBackground(ui::Application&) override { log_->push_back("didEnterBackground"); }
    void willEnterForeground(ui::Application&) override { log_->push_back("willEnterForeground"); }
    void willTerminate(ui::Application&) override { log_->push_back("willTerminate"); }

private:
    std::shared_ptr<Log> log_;
};

/// A dark screen with a text field that takes the keyboard once on screen and a page control made at load.
class FieldScreen final : public ui::ViewController {
public:
    // The coder is ignored, and the private constructor makes this the only way to build the
    // screen.
    static std::shared_ptr<FieldScreen> create(const ui::Coder&) { return std::shared_ptr<FieldScreen>(new FieldScreen()); }

    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override { return orientations; }
    ui::StatusBarStyle preferredStatusBarStyle() const override { return style; }

    std::shared_ptr<ui::TextField> field = ui::TextField::create({{20, 100}, {300, 44}});
    std::shared_ptr<ui::PageControl> dots;
    ui::InterfaceOrientationMask orientations = ui::InterfaceOrientationMask::allButUpsideDown();
    ui::StatusBarStyle style = ui::StatusBarStyle::lightContent;
    std::vector<gfx::Size> transitions;

protected:
    void viewDidLoad() override {
        view()->setBackgroundColor(gfx::Color::black());
        view()->addSubview(field);
        // The page control is made at load, after launching has set the appearance proxy, so it
        // picks up the clear background checked later.
        dots = ui::PageControl::create();
    }
    // Taking first responder on appear is what routes scripted typing and key presses to this
    // field.
    void viewDidAppear(bool) override { (void)field->becomeFirstResponder(); }
    // Records each transition size so the rotation test can count and compare them.
    void viewWillTransition(gfx::Size size) override { transitions.push_back(size); }

private:
    FieldScreen() = default;
};

class ApplicationHostTest : public ::testing::Test {
protected:
    ApplicationHostTest() {
        // Registration happens before start so that launching can find the "Main" storyboard and
        // its initial "field" scene.
        ui::Storyboard::registerStoryboard("Main", "field", {{"field", ui::Scene::of<FieldScreen>()}});
        phone.start();
    }
    ~ApplicationHostTest() override {
        phone.terminate();
        ui::Application::shared().reset();
        ui::Appearance<ui::PageControl>::reset();
        ui::Screen::main().setOrientation(ui::InterfaceOrientation::portrait);
    }

    std::shared_ptr<FieldScreen> screen() const {
        return std::static_pointer_cast<FieldScreen>(ui::Application::shared().rootViewController());
    }

    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Declared after log and before phone, so notification logging is in place before the device
    // starts in the constructor.
    std::vector<foundation::NotificationCenter::Observer> observers = controller_testing::logLifeCycleNotifications(log);
    device::HeadlessDevice phone{device::DeviceProfile::defaultProfile(),
                                 std::make_shared<device::ApplicationHost>(std::make_shared<LoggingDelegate>(log))};
};

TEST_F(ApplicationHostTest, TheHostsStepsReachTheDelegateOnceEachThenTheirNotification) {
    ASSERT_TRUE(phone.perform(device::Script::Background{}));
    ASSERT_TRUE(phone.perform(device::Script::Foreground{}));
    phone.terminate();

    // In the expected log every delegate step except didFinishLaunching is followed by its
    // notification. Backgrounding passes through willResignActive, and terminating from the
    // background runs didBecomeActive and willResignActive again.
    EXPECT_EQ(*log, (Log{"didFinishLaunching", "didBecomeActive", "notification", "willResignActive", "notification",
                         "didEnterBackground", "notification", "willEnterForeground", "notification",
                         "didBecomeActive", "notification", "willResignActive", "notification",
                         "didEnterBackground", "notification", "willTerminate", "notification"}));
    EXPECT_EQ(ui::Application::shared().state(), ui::ApplicationState::terminated);
    EXPECT_EQ(screen()->dots->backgroundColor(), gfx::Color::clear());
}

TEST_F(ApplicationHostTest, TypingAndKeysReachTheFirstResponderAndTiltReachesTheMotionEffects) {
    ASSERT_TRUE(phone.perform(device::Script::Type{"Oslö"}));
    ASSERT_TRUE(phone.perform(device::Script::Press{device::Key::backspace}));
    ASSERT_TRUE(phone.perform(device::Script::Press{device::Key::escape}));
    ASSERT_TRUE(phone.perform(device::Script::Type{"o"}));
    // "Oslö" loses its last character to backspace, escape leaves "Osl" alone, and typing "o"
    // gives "Oslo".
    EXPECT_EQ(screen()->field->text(), "Oslo");

    ASSERT_TRUE(phone.perform(device::Script::Tilt{{0.5, -2}}));
    // The expected value keeps x at 0.5 but limits y from -2 to -1.
    EXPECT_EQ(ui::MotionEffects::deviceTilt(), (gfx::Offset{0.5, -1}));
}

TEST_F(ApplicationHostTest, RotationTurnsTheScreenOnlyWhenTheRootAcceptsIt) {
    screen()->orientations = ui::InterfaceOrientationMask::portrait();
    // The root accepts only portrait, so the device turns but the screen stays 393 × 852 points,
    // the snapshot is 1179 pixels wide, and no transition is sent.
    ASSERT_TRUE(phone.perform(device::Script::Rotate{device::Orientation::landscape}));
    EXPECT_EQ(device::DeviceState::shared().orientation(), device::Orientation::landscape) << "the device did turn";
    EXPECT_EQ(phone.screenOrientation(), device::Orientation::portrait);
    EXPECT_EQ(phone.window().size(), (gfx::Size{393, 852}));
    EXPECT_EQ(phone.snapshot().pixelWidth(), 393 * 3);
    EXPECT_TRUE(screen()->transitions.empty());

    ASSERT_TRUE(phone.perform(device::Script::Rotate{device::Orientation::portrait}));
    screen()->orientations = ui::InterfaceOrientationMask::allButUpsideDown();
    // Once landscape is accepted, exactly one transition to 852 × 393 is sent, and the screen, the
    // window and the safe area all follow it.
    ASSERT_TRUE(phone.perform(device::Script::Rotate{device::Orientation::landscape}));
    EXPECT_EQ(screen()->transitions, (std::vector<gfx::Size>{{852, 393}}));
    EXPECT_EQ(ui::Screen::main().bounds().size, (gfx::Size{852, 393}));
    EXPECT_EQ(phone.window().size(), (gfx::Size{852, 393}));
    EXPECT_EQ(phone.window().windowSafeAreaInsets(), (gfx::EdgeInsets{0, 59, 21, 59}));
}

// A pixel of a snapshot at the phone's 3x, addressed in points.
gfx::Color phonePixel(const gfx::Image& image, double x, double y) {
    // Points are scaled by 3 and truncated; for example (196, 20) reads pixel (588, 60).
    return image.pixelAt(static_cast<int>(x * 3), static_cast<int>(y * 3));
}

TEST_F(ApplicationHostTest, TheStatusBarIsDrawnInTheFrontControllersStyle) {
    // The battery's charge sits in the right ear of the 59 pt strip.
    const gfx::Point battery{393 - 393 / 6.0, 59 / 2.0};
    const gfx::Image light = phone.snapshot();
    EXPECT_EQ(phonePixel(light, battery.x, battery.y), gfx::Color::white());
    EXPECT_EQ(phonePixel(light, battery.x, 80), gfx::Color::black()) << "nothing is drawn below the strip";

    screen()->view()->setBackgroundColor(gfx::Color::white());
    // The style is set after the first snapshot, so the second snapshot shows the front
    // controller's current style.
    screen()->style = ui::StatusBarStyle::darkContent;
    const gfx::Image dark = phone.snapshot();
    EXPECT_EQ(phonePixel(dark, battery.x, battery.y), gfx::Color::black());
    EXPECT_EQ(phonePixel(dark, 196, 20), gfx::Color::white()) << "the strip is clear over the camera housing";
}

} // namespace

namespace {

TEST_F(ApplicationHostTest, AReviewRequestShowsTheReviewCardOverTheFrontScreen) {
    review::StoreReview::requestReview();
    // The sheet is looked up only after the driver has run one second.
    phone.driver().advance(1);
    const auto sheet = ui::ReviewSheetController::visibleSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(screen()->presentedViewController(), sheet);
    // Clears the pending request so later tests start without one.
    review::StoreReview::clearRequests();
}

} // namespace
