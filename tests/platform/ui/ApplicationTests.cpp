#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/NotificationCenter.h"
#include "platform/ui/ControllerTestSupport.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using ::testing::ElementsAre;

/// Logs the delegate's steps and the notifications into one log.
class RecordingDelegate final : public ui::ApplicationDelegate {
public:
    explicit RecordingDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    bool didFinishLaunching(ui::Application&) override { return note("didFinishLaunching"); }
    void didBecomeActive(ui::Application&) override { note("didBecomeActive"); }
    void willResignActive(ui::Application&) override { note("willResignActive"); }
    void didEnterBackground(ui::Application&) override { note("didEnterBackground"); }
    void willEnterForeground(ui::Application&) override { note("willEnterForeground"); }
    void willTerminate(ui::Application&) override { note("willTerminate"); }

private:
    bool note(const std::string& step) {
        log_->push_back("delegate:" + step);
        return true;
    }
    std::shared_ptr<Log> log_;
};

/// A root that accepts every orientation.
class TurningRoot final : public RecordingController {
public:
    static std::shared_ptr<TurningRoot> create(const ui::Coder&, std::shared_ptr<Log> log) {
        return std::shared_ptr<TurningRoot>(new TurningRoot(std::move(log)));
    }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return turns ? ui::InterfaceOrientationMask::all() : ui::InterfaceOrientationMask::portrait();
    }
    bool turns = true;

private:
    explicit TurningRoot(std::shared_ptr<Log> log) : RecordingController("root", std::move(log)) {}
};

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() {
        auto shared = log;
        ui::Storyboard::registerStoryboard(
            "Main", "root",
            {{"root", ui::Scene{[shared](const ui::Coder& c) { return TurningRoot::create(c, shared); }, {}, {}}}});
    }
    ~ApplicationTest() override {
        ui::Application::shared().reset();
        ui::Screen::main().setOrientation(ui::InterfaceOrientation::portrait);
    }

    Log withoutLayout() const {
        Log result;
        for (const auto& entry : *log) {
            if (entry.find("Layout") == std::string::npos) {
                result.push_back(entry);
            }
        }
        return result;
    }

    dispatch::TestDriver driver;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::vector<foundation::NotificationCenter::Observer> observers = controller_testing::logLifeCycleNotifications(log);
    ui::Application& app = ui::Application::shared();
};

TEST_F(ApplicationTest, TheRunnerDrivesTheLifeCycleInThePlatformsOrder) {
    app.launch(std::make_shared<RecordingDelegate>(log), ui::Window::create({393, 852}, 1));
    app.becomeActive();
    app.enterBackground();
    app.enterForeground();
    app.becomeActive();
    app.terminate();
    app.terminate();

    EXPECT_THAT(withoutLayout(),
                ElementsAre("delegate:didFinishLaunching", "root:didLoad", "root:willAppear", "root:didAppear",
                            "delegate:didBecomeActive", "notification", "delegate:willResignActive", "notification",
                            "delegate:didEnterBackground", "notification", "delegate:willEnterForeground",
                            "notification", "delegate:didBecomeActive", "notification", "delegate:willResignActive",
                            "notification", "delegate:didEnterBackground", "notification", "delegate:willTerminate",
                            "notification"));
    EXPECT_EQ(app.state(), ui::ApplicationState::terminated);
    EXPECT_TRUE(app.window()->isKeyWindow());
}

TEST_F(ApplicationTest, RotationFollowsTheRootsOrientationMask) {
    app.launch(std::make_shared<RecordingDelegate>(log), ui::Window::create({393, 852}, 1));
    auto root = std::static_pointer_cast<TurningRoot>(app.rootViewController());
    log->clear();

    EXPECT_TRUE(app.rotate(ui::InterfaceOrientation::landscapeLeft, {0, 59, 21, 59}));
    EXPECT_THAT(withoutLayout(), ElementsAre("root:willTransition 852x393"));
    EXPECT_EQ(ui::Screen::main().bounds().size, (gfx::Size{852, 393}));
    EXPECT_EQ(app.window()->size(), (gfx::Size{852, 393}));
    EXPECT_EQ(root->view()->bounds().size, (gfx::Size{852, 393}));

    root->turns = false;
    EXPECT_FALSE(app.rotate(ui::InterfaceOrientation::landscapeRight, {}));
    EXPECT_EQ(app.window()->size(), (gfx::Size{852, 393}));
}

} // namespace
