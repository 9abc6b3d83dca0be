/*
 * Tests the alert controller: the order its actions are drawn in for each style, that tapping an
 * action by title dismisses the alert before running its handler, and that disabled actions do
 * nothing. It also covers how the alert's box is sized, centred and hit-tested. The fixture
 * presents from a recording root controller shown in a window and drives animations with a test
 * driver. Every handler writes to a shared log, so the tests read the order of events from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ControllerTestSupport.h"
#include "ui/AlertController.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/EventDispatcher.h"
#include "ui/LayoutConstraint.h"
#include "ui/SyntheticTouches.h"
#include "ui/TapGestureRecognizer.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using controller_testing::showInWindow;
using ::testing::ElementsAre;

class AlertTest : public ::testing::Test {
protected:
    // Member initialisers have already run, including showing root in the window, so clearing here
    // drops anything they logged and each test sees only its own events.
    AlertTest() { log->clear(); }

    // Each handler logs its title and whether root still has a controller presented when the
    // handler runs. That lets a test tell whether dismissal came first.
    std::shared_ptr<ui::AlertController> makeAlert(ui::AlertControllerStyle style) {
        auto alert = ui::AlertController::create("Numbrush\n\n\n", "Check out my family game", style);
        for (auto [title, kind] : {std::pair{"Cancel", ui::AlertActionStyle::cancel},
                                   std::pair{"Delete", ui::AlertActionStyle::destructive},
                                   std::pair{"Download", ui::AlertActionStyle::defaultStyle}}) {
            alert->addAction(ui::AlertAction::create(title, kind, [this, t = std::string(title)](ui::AlertAction&) {
                log->push_back(t + " handler, presented: " +
                               (root->presentedViewController() ? "yes" : "no"));
            }));
        }
        return alert;
    }

    // Members are initialised in declaration order. log must come before root, which logs into it,
    // and root before window, which shows it.
    dispatch::TestDriver driver;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<RecordingController> root = RecordingController::create("root", log);
    std::shared_ptr<ui::Window> window = showInWindow(root);
};

TEST_F(AlertTest, ActionsKeepTheirOrderAndASheetDrawsItsCancelActionLast) {
    auto alert = makeAlert(ui::AlertControllerStyle::alert);
    auto sheet = makeAlert(ui::AlertControllerStyle::actionSheet);
    std::vector<std::string> alertOrder, sheetOrder;
    for (const auto& a : alert->displayedActions()) alertOrder.push_back(a->title());
    for (const auto& a : sheet->displayedActions()) sheetOrder.push_back(a->title());
    EXPECT_THAT(alertOrder, ElementsAre("Cancel", "Delete", "Download"));
    // An action sheet moves its cancel action to the end when drawn, while actions() keeps the
    // order in which they were added.
    EXPECT_THAT(sheetOrder, ElementsAre("Delete", "Download", "Cancel"));
    EXPECT_EQ(sheet->actions().front()->title(), "Cancel");
    EXPECT_EQ(alert->buttonFor(*alert->actions()[2])->currentTitle(), "Download");
}

TEST_F(AlertTest, TappingByTitleDismissesFirstAndThenRunsTheHandler) {
    auto alert = makeAlert(ui::AlertControllerStyle::alert);
    ASSERT_TRUE(root->present(alert, false));
    // An unknown title is rejected and runs no handler.
    EXPECT_FALSE(alert->tapAction("Nope"));

    EXPECT_TRUE(alert->tapAction("Download"));
    // Half a second lets the dismissal finish before the log is read.
    driver.advance(0.5);

    // "presented: no" shows that the alert was already dismissed when the handler ran.
    EXPECT_THAT(*log, ElementsAre("Download handler, presented: no"));
    EXPECT_EQ(alert->viewIfLoaded()->superview(), nullptr);
    // The dimming under the alert goes with it.
    EXPECT_EQ(window->subviews().size(), 1u);
}

TEST_F(AlertTest, ADisabledActionCannotBeTapped) {
    auto alert = makeAlert(ui::AlertControllerStyle::alert);
    // actions()[0] is Cancel, the first action added.
    alert->actions()[0]->setEnabled(false);
    EXPECT_FALSE(alert->tapAction("Cancel"));
    EXPECT_TRUE(log->empty());
}

TEST_F(AlertTest, TheBoxIsCentredAndTakesCustomSubviewsWithConstraints) {
    auto alert = makeAlert(ui::AlertControllerStyle::alert);
    auto icon = ui::ImageView::create();
    icon->setBounds({{0, 0}, {120, 120}});
    icon->setCenter({0, 120});
    alert->view()->addSubview(icon);
    icon->setTranslatesAutoresizingMaskIntoConstraints(false);
    icon->centerXAnchor().constraint(alert->view()->centerXAnchor())->setActive(true);
    ASSERT_TRUE(root->present(alert, false));
    window->layoutIfNeeded();

    const auto frame = alert->view()->frame();
    EXPECT_DOUBLE_EQ(frame.width(), 270);
    // The box is centred in the window; the expected centre is half of a 393 by 852 window.
    EXPECT_NEAR(frame.midX(), 393.0 / 2, 1e-9);
    EXPECT_NEAR(frame.midY(), 852.0 / 2, 1e-9);
    // The constraint centres the icon in the box's own coordinates, at half of the 270-point
    // width, and overrides the centre set earlier.
    EXPECT_DOUBLE_EQ(icon->center().x, 135);
    // Three actions stack; the multi-line title makes the box taller than the buttons alone.
    EXPECT_GT(frame.height(), 3 * 44 + 32 + 17 * 4);
}

TEST_F(AlertTest, ASubviewReachingOutOfTheBoxTakesTapsAnywhereOnTheScreen) {
    auto alert = ui::AlertController::create("Memories", "An explanation", ui::AlertControllerStyle::alert);
    ASSERT_TRUE(root->present(alert, false));
    window->layoutIfNeeded();
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    int taps = 0;
    // A 5000-point square centred on the box reaches far beyond the screen.
    auto catcher = ui::View::create({{0, 0}, {5000, 5000}});
    catcher->setCenter({alert->view()->bounds().midX(), alert->view()->bounds().midY()});
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([&](ui::GestureRecognizer&) { ++taps; });
    catcher->addGestureRecognizer(tap);
    alert->view()->addSubview(catcher);
    // Two far corners and the screen centre all land on the catcher, which shows that hit testing
    // reaches a subview lying outside the box's bounds.
    for (gfx::Point p : {gfx::Point{20, 20}, gfx::Point{380, 840}, gfx::Point{196, 426}}) {
        touches.tap(p);
        driver.runPending();
    }
    EXPECT_EQ(taps, 3);

    // A hidden view takes no touches, so the same tap no longer counts.
    catcher->setHidden(true);
    touches.tap({20, 20});
    driver.runPending();
    EXPECT_EQ(taps, 3);
}

} // namespace
