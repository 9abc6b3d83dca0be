/*
 * Tests modal presentation from a recording root controller shown in a window. The tests cover
 * which styles notify the presenter, animated timing on the test clock, refusing a second
 * presentation with a logged message, presenting from a child through its container, dismissing a
 * stack from below, and popover placement by device idiom. The refusal list is static and the
 * idiom is set through `Device::current()`, so both outlive a single test. The fixture clears the
 * first when a test starts and restores the second when it ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ControllerTestSupport.h"
#include "ui/Device.h"
#include "ui/View.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using controller_testing::showInWindow;
using controller_testing::SystemLogCapture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ui::ModalPresentationStyle;

class PresentationTest : public ::testing::Test {
protected:
    PresentationTest() {
        // Refusals collect in a static list, so earlier tests would otherwise leave entries that
        // break the size and `back()` checks.
        ui::ViewController::clearPresentationRefusals();
        window = showInWindow(root);
        // Clears the root's own load and appearance entries, so the log holds only what each test
        // causes.
        log->clear();
    }
    // The popover test switches to the pad idiom, and this puts the phone idiom back for later
    // tests.
    ~PresentationTest() override { ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::phone); }

    std::shared_ptr<RecordingController> make(const std::string& name, ModalPresentationStyle style) {
        auto c = RecordingController::create(name, log);
        c->setModalPresentationStyle(style);
        return c;
    }

    dispatch::TestDriver driver;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<RecordingController> root = RecordingController::create("root", log);
    std::shared_ptr<ui::Window> window;
};

struct StyleCase {
    ModalPresentationStyle style;
    // True when the presenter receives disappear and appear callbacks and its view is hidden while
    // covered.
    bool presenterHearsOfIt;
};

TEST_F(PresentationTest, OnlyFullScreenSendsThePresenterDisappearAndAppearCallbacks) {
    for (const StyleCase c : {StyleCase{ModalPresentationStyle::fullScreen, true},
                              StyleCase{ModalPresentationStyle::overFullScreen, false},
                              StyleCase{ModalPresentationStyle::pageSheet, false},
                              StyleCase{ModalPresentationStyle::popover, false},
                              StyleCase{ModalPresentationStyle::alert, false}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        log->clear();
        auto modal = make("modal", c.style);
        // The completion's "presented" entry shows where the completion falls in the callback
        // order.
        ASSERT_TRUE(root->present(modal, false, [&] { log->push_back("presented"); }));
        ASSERT_EQ(root->presentedViewController(), modal);
        EXPECT_EQ(modal->presentingViewController(), root);
        EXPECT_EQ(root->view()->isHidden(), c.presenterHearsOfIt);
        root->dismiss(false, [&] { log->push_back("dismissed"); });
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(modal->viewIfLoaded()->superview(), nullptr);
        EXPECT_FALSE(root->view()->isHidden());

        const std::vector<std::string> withPresenter{
            "modal:didLoad",      "root:willDisappear",  "modal:willAppear",  "root:didDisappear",
            "modal:didAppear",    "presented",           "modal:willDisappear", "root:willAppear",
            "modal:didDisappear", "root:didAppear",      "dismissed"};
        const std::vector<std::string> withoutPresenter{"modal:didLoad",       "modal:willAppear",
                                                        "modal:didAppear",     "presented",
                                                        "modal:willDisappear", "modal:didDisappear",
                                                        "dismissed"};
        // The layout hooks depend on frames, not on the rule under test.
        Log hooks;
        for (const auto& entry : *log) {
            if (entry.find("Layout") == std::string::npos) {
                hooks.push_back(entry);
            }
        }
        EXPECT_THAT(hooks, ElementsAreArray(c.presenterHearsOfIt ? withPresenter : withoutPresenter));
    }
}

TEST_F(PresentationTest, AnimatedPresentationEndsAfterItsDurationOnTheClock) {
    auto modal = make("modal", ModalPresentationStyle::pageSheet);
    bool done = false;
    ASSERT_TRUE(root->present(modal, true, [&] { done = true; }));
    EXPECT_TRUE(modal->isBeingPresented());
    EXPECT_EQ(modal->appearanceState(), ui::AppearanceState::appearing);
    // The model rests at once; the drawn sheet rises from below the window, halfway at half time.
    const auto view = modal->view();
    // The model frame is at its final top of 10 at once. Only the drawn position moves.
    EXPECT_DOUBLE_EQ(view->frame().minY(), 10);
    driver.advance(0.15);
    // At half time the drawn centre sits (852 - 10) / 2 = 421 points below the model centre, half
    // the 842-point rise.
    EXPECT_NEAR(view->presentationCenter().y - view->center().y, (852 - 10) / 2.0, 0.01);
    EXPECT_FALSE(done);
    driver.advance(0.149);
    EXPECT_FALSE(done);
    // 0.15 + 0.149 s leaves the completion pending, and the final 0.001 s reaches 0.3 s, when it
    // runs.
    driver.advance(0.001);
    EXPECT_TRUE(done);
    EXPECT_FALSE(modal->isBeingPresented());
    EXPECT_EQ(modal->appearanceState(), ui::AppearanceState::appeared);
    // A phone's sheet starts a little below the status bar.
    EXPECT_DOUBLE_EQ(view->presentationCenter().y, view->center().y);

    modal->dismiss(true);
    EXPECT_TRUE(modal->isBeingDismissed());
    driver.advance(0.35);
    EXPECT_FALSE(modal->isBeingDismissed());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(PresentationTest, AControllerThatIsAlreadyPresentingRefusesAndLogs) {
    SystemLogCapture systemLog;
    auto first = make("first", ModalPresentationStyle::alert);
    auto second = make("second", ModalPresentationStyle::alert);
    ASSERT_TRUE(root->present(first, false));
    bool called = false;

    // A refused presentation returns false, never calls its completion and never loads the second
    // controller's view.
    EXPECT_FALSE(root->present(second, false, [&] { called = true; }));

    EXPECT_FALSE(called);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_FALSE(second->isViewLoaded());
    ASSERT_EQ(ui::ViewController::presentationRefusals().size(), 1u);
    EXPECT_EQ(ui::ViewController::presentationRefusals()[0],
              "Attempt to present second on root which is already presenting first.");
    // The same message goes both to the refusal list and to the system log.
    EXPECT_THAT(systemLog.lines(), ElementsAre(ui::ViewController::presentationRefusals()[0]));
    // The presented controller itself may present on top.
    EXPECT_TRUE(first->present(second, false));
}

TEST_F(PresentationTest, APresentationInProgressAlsoRefusesAnother) {
    // The first presentation is animated and still running, yet it already counts as presenting.
    ASSERT_TRUE(root->present(make("first", ModalPresentationStyle::fullScreen), true));
    EXPECT_FALSE(root->present(make("second", ModalPresentationStyle::fullScreen), false));
    EXPECT_THAT(ui::ViewController::presentationRefusals().back(), HasSubstr("which is already presenting first"));
}

TEST_F(PresentationTest, AChildPresentsThroughItsContainerAndSeesTheContainersPresentedController) {
    auto page = RecordingController::create("page", log);
    root->addChild(page);
    root->view()->addSubview(page->view());
    // Containment is set up in full: child added, view added, then didMove.
    page->didMove(root);
    auto alert = make("alert", ModalPresentationStyle::alert);

    ASSERT_TRUE(page->present(alert, false));
    EXPECT_EQ(page->presentedViewController(), alert);
    EXPECT_EQ(root->presentedViewController(), alert);
    // The alert is presented by the container, while the child reports the container's presented
    // controller as its own.
    EXPECT_EQ(alert->presentingViewController(), root);
    EXPECT_FALSE(page->present(make("other", ModalPresentationStyle::alert), false));
    EXPECT_EQ(ui::ViewController::presentationRefusals().back(),
              "Attempt to present other on root which is already presenting alert.");

    page->dismiss(false);
    EXPECT_EQ(page->presentedViewController(), nullptr);
    EXPECT_EQ(page->presentingViewController(), nullptr);
}

TEST_F(PresentationTest, DismissingFromBelowTakesEverythingAboveWithIt) {
    auto sheet = make("sheet", ModalPresentationStyle::pageSheet);
    auto alert = make("alert", ModalPresentationStyle::alert);
    ASSERT_TRUE(root->present(sheet, false));
    ASSERT_TRUE(sheet->present(alert, false));
    log->clear();

    root->dismiss(false);

    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->presentedViewController(), nullptr);
    EXPECT_EQ(alert->viewIfLoaded()->superview(), nullptr);
    // The log shows the topmost controller goes first, the alert before the sheet, with no
    // callbacks for the root.
    EXPECT_THAT(*log, ElementsAre("alert:willDisappear", "alert:didDisappear", "sheet:willDisappear",
                                  "sheet:didDisappear"));
}

TEST_F(PresentationTest, DismissingWithNothingPresentedOnlyLogs) {
    SystemLogCapture systemLog;
    bool called = false;
    root->dismiss(false, [&] { called = true; });
    // With nothing to dismiss, the completion is not called and only the message is logged.
    EXPECT_FALSE(called);
    EXPECT_THAT(systemLog.lines(), ElementsAre("Nothing to dismiss from root."));
}

TEST_F(PresentationTest, APopoverOnATabletSitsNextToItsSourceAndOnAPhoneBecomesASheet) {
    auto source = ui::View::create({{100, 200}, {40, 40}});
    root->view()->addSubview(source);
    auto popover = make("popover", ModalPresentationStyle::popover);
    popover->popoverAnchor().sourceView = source;
    popover->popoverAnchor().permittedArrowDirections =
        static_cast<std::uint8_t>(ui::PopoverArrowDirection::up) | static_cast<std::uint8_t>(ui::PopoverArrowDirection::down);

    ASSERT_TRUE(root->present(popover, false));
    // On a phone the popover takes a sheet's place, with its top at 10.
    EXPECT_EQ(popover->view()->frame().minY(), 10);
    root->dismiss(false);

    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::pad);
    ASSERT_TRUE(root->present(popover, false));
    // On a pad the frame starts at y 240, the bottom edge of the source, which spans 200 to 240.
    EXPECT_EQ(popover->view()->frame(), (gfx::Rect{{0, 240}, {320, 400}}));
}

} // namespace
