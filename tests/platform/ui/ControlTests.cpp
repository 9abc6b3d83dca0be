/*
 * Tests ui::Control's touch tracking and action sending, then ActivityIndicator and PageControl. A
 * TrackingControl writes each tracking hook into the same Events vector that recordEvents fills
 * with the control's events, so one log shows hooks and events interleaved in order. ControlScreen
 * puts such a control in the window and adds an action on all touch events that records
 * isHighlighted() at each one. The screen's touches helper drives the input and its driver
 * advances time.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ui/ActivityIndicator.h"
#include "ui/Control.h"
#include "ui/PageControl.h"
#include "ui/PanGestureRecognizer.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using input_testing::recordEvents;
using input_testing::RecordingView;
using input_testing::Screen;
using Events = std::vector<std::string>;

/// A control that logs its tracking hooks and can refuse to track.
class TrackingControl : public ui::Control {
public:
    // The constructor is protected, so std::make_shared cannot reach it; the factory wraps a plain
    // new in the shared_ptr instead.
    static std::shared_ptr<TrackingControl> create(const gfx::Rect& frame, Events& log) {
        std::shared_ptr<TrackingControl> control(new TrackingControl(log));
        control->setFrame(frame);
        return control;
    }
    // Whatever beginTracking returns. False makes the control skip continueTracking and
    // endTracking for the rest of the touch, while its events are still sent.
    bool acceptsTracking = true;

protected:
    explicit TrackingControl(Events& log) : log_(log) {}
    bool beginTracking(const ui::Touch&, const ui::TouchEvent&) override {
        log_.push_back("beginTracking");
        return acceptsTracking;
    }
    bool continueTracking(const ui::Touch&, const ui::TouchEvent&) override {
        log_.push_back("continueTracking");
        return true;
    }
    void endTracking(const ui::Touch&, const ui::TouchEvent&) override { log_.push_back("endTracking"); }
    void cancelTracking(const ui::TouchEvent&) override { log_.push_back("cancelTracking"); }

private:
    // A reference, so the log must outlive the control. ControlScreen declares `log` before
    // `control`, so the log is built first and destroyed last.
    Events& log_;
};

/// A control 100 x 40 at (100, 100) in the window, its events logged.
struct ControlScreen : Screen {
    Events log;
    // Frame spans x 100..200 and y 100..140 in window coordinates.
    std::shared_ptr<TrackingControl> control = TrackingControl::create({100, 100, 100, 40}, log);
    std::vector<bool> highlights;

    ControlScreen() {
        window->addSubview(control);
        recordEvents(*control, log);
        // Runs on every touch event, so `highlights` gets one entry per event in the order the log
        // shows them.
        control->addAction(ui::ControlEvents::allTouchEvents(),
                           [this](ui::Control& c) { highlights.push_back(c.isHighlighted()); });
    }
};

// (150, 120) lies inside the frame. Highlighting turns on with "down" and is off again by
// "upInside".
TEST(Control, ATapSendsTouchDownThenTouchUpInsideAndHighlightsMeanwhile) {
    ControlScreen screen;
    screen.touches.tap({150, 120});
    EXPECT_EQ(screen.log, (Events{"beginTracking", "down", "endTracking", "upInside"}));
    EXPECT_EQ(screen.highlights, (std::vector<bool>{true, false}));
    EXPECT_FALSE(screen.control->isTracking());
}

TEST(Control, DraggingOutAndBackCrossesTheTrackingMarginSeventyPointsBeyondTheBounds) {
    ControlScreen screen;
    // The right edge is at x = 200: up to 70 points beyond it still counts as inside.
    screen.touches.touchDown({150, 120});
    // 69 points past the right edge, within the margin: dragInside.
    screen.touches.moveTo({269, 120});
    // 71 points past, beyond the margin: the first move out gives "exit".
    screen.touches.moveTo({271, 120});
    // Still outside, so this move gives dragOutside.
    screen.touches.moveTo({300, 200});
    screen.touches.moveTo({160, 205}); // 65 below the bottom edge: inside again
    screen.touches.touchUp();
    EXPECT_EQ(screen.log, (Events{"beginTracking", "down", "continueTracking", "dragInside",
                                  "continueTracking", "exit", "continueTracking", "dragOutside",
                                  "continueTracking", "enter", "endTracking", "upInside"}));
    // One entry per event: down true, dragInside true, exit false, dragOutside false, enter true,
    // upInside false.
    EXPECT_EQ(screen.highlights, (std::vector<bool>{true, true, false, false, true, false}));

    screen.log.clear();
    // A single step jumps 160 points below the bottom edge, so there is one "exit" and the release
    // counts as upOutside.
    screen.touches.drag({150, 120}, {150, 300}, {.duration = 0.1, .steps = 1});
    EXPECT_EQ(screen.log,
              (Events{"beginTracking", "down", "continueTracking", "exit", "endTracking", "upOutside"}));
}

// Once the pan on the window takes the touch, the control gets cancelTracking and a "cancel"
// event, loses its highlight, and no up event follows.
TEST(Control, ARecognizerTakingTheTouchCancelsTracking) {
    ControlScreen screen;
    auto pan = ui::PanGestureRecognizer::create();
    screen.window->addGestureRecognizer(pan);
    screen.touches.drag({150, 120}, {150, 160}, {.duration = 0.1, .steps = 8});
    EXPECT_EQ(screen.log, (Events{"beginTracking", "down", "continueTracking", "dragInside", "cancelTracking",
                                  "cancel"}));
    EXPECT_FALSE(screen.control->isHighlighted());
    EXPECT_EQ(pan->state(), ui::GestureState::ended);
}

// A disabled control inside a recording parent: neither the control's log nor the parent's
// `behind` log gets anything from a drag or a tap.
TEST(Control, ADisabledControlSendsNothingAndKeepsTheTouch) {
    ControlScreen screen;
    Events behind;
    auto parent = RecordingView::create("parent", {0, 0, 320, 480}, behind);
    screen.window->addSubview(parent);
    parent->addSubview(screen.control);
    screen.control->setEnabled(false);
    EXPECT_TRUE(screen.control->state().contains(ui::ControlState::disabled()));

    screen.touches.drag({150, 120}, {150, 300}, {.duration = 0.1, .steps = 2});
    screen.touches.tap({150, 120});
    EXPECT_TRUE(screen.log.empty());
    EXPECT_TRUE(behind.empty());
}

// beginTracking is still asked and logged, but after it returns false only events follow: no
// continueTracking or endTracking.
TEST(Control, RefusingToTrackStopsTheHooksButNotTheEvents) {
    ControlScreen screen;
    screen.control->acceptsTracking = false;
    screen.touches.drag({150, 120}, {150, 130}, {.duration = 0.1, .steps = 1});
    EXPECT_EQ(screen.log, (Events{"beginTracking", "down", "dragInside", "upInside"}));
}

// The touch began while enabled, so disabling mid-touch still lets the sequence end with upInside.
TEST(Control, DisablingDuringTrackingDoesNotStopTheSequence) {
    ControlScreen screen;
    screen.touches.touchDown({150, 120});
    screen.control->setEnabled(false);
    screen.touches.touchUp(0.1);
    EXPECT_EQ(screen.log.back(), "upInside");
}

class Target {
public:
    void changed(ui::Control&) { ++calls; }
    int calls = 0;
};

// Trace: touchUpInside is sent first and runs "first". valueChanged then runs "first", "second"
// and the target. Resetting the only shared_ptr expires the weak one, so the control did not keep
// the target alive. After the removals, only the valueChanged registration of "first" remains, and
// allControlEvents reports just valueChanged.
TEST(Control, ActionsRunInOrderPerEventAndTargetsAreHeldWeakly) {
    auto control = ui::Control::create({0, 0, 10, 10});
    Events log;
    control->addAction(ui::ControlEvent::valueChanged | ui::ControlEvent::touchUpInside,
                       [&](ui::Control&) { log.push_back("first"); });
    const auto second =
        control->addAction(ui::ControlEvent::valueChanged, [&](ui::Control&) { log.push_back("second"); });
    auto target = std::make_shared<Target>();
    control->addTarget(ui::ControlEvent::valueChanged, target, &Target::changed);

    control->sendActions(ui::ControlEvent::valueChanged | ui::ControlEvent::touchUpInside);
    EXPECT_EQ(log, (Events{"first", "first", "second"})); // touch-up-inside goes before value-changed
    EXPECT_EQ(target->calls, 1);

    std::weak_ptr<Target> weak = target;
    target.reset();
    EXPECT_TRUE(weak.expired());
    control->removeAction(second);
    // Drops only the touchUpInside registration; the same closure stays registered for
    // valueChanged.
    control->removeActions(ui::ControlEvent::touchUpInside);
    log.clear();
    control->sendActions(ui::ControlEvent::valueChanged | ui::ControlEvent::touchUpInside);
    EXPECT_EQ(log, (Events{"first"}));
    EXPECT_EQ(control->allControlEvents(), ui::ControlEvents(ui::ControlEvent::valueChanged));
}

// Trace: on touchUpInside, "first" removes "removed" and adds "added", and neither runs for that
// event. On valueChanged, "first" runs again with doomed now 0, and then "added" runs. "removed"
// never appears.
TEST(Control, ActionsAddedOrRemovedWhileSendingTakeEffectFromTheNextEvent) {
    auto control = ui::Control::create({0, 0, 10, 10});
    const auto both = ui::ControlEvent::touchUpInside | ui::ControlEvent::valueChanged;
    Events log;
    // 0 means no action is pending removal. std::exchange clears it, so the swap happens only
    // once.
    ui::Control::ActionId doomed = 0;
    control->addAction(both, [&](ui::Control& sender) {
        log.push_back("first");
        if (doomed != 0) {
            sender.removeAction(std::exchange(doomed, 0));
            sender.addAction(both, [&](ui::Control&) { log.push_back("added"); });
        }
    });
    doomed = control->addAction(both, [&](ui::Control&) { log.push_back("removed"); });

    control->sendActions(both);
    EXPECT_EQ(log, (Events{"first", "first", "added"}));
}

// The first action resets the test's only shared_ptr during sendActions; the second action never
// runs.
TEST(Control, AnActionThatDestroysTheControlEndsTheSending) {
    auto control = ui::Control::create({0, 0, 10, 10});
    Events log;
    control->addAction(ui::ControlEvent::valueChanged, [&](ui::Control&) {
        log.push_back("destroy");
        control.reset();
    });
    control->addAction(ui::ControlEvent::valueChanged, [&](ui::Control&) { log.push_back("after"); });
    // Taken before sending, because `control` is null once the first action has run.
    ui::Control* raw = control.get();
    raw->sendActions(ui::ControlEvent::valueChanged);
    EXPECT_EQ(log, (Events{"destroy"}));
}

} // namespace

namespace {

// The spinner starts stopped and hidden, and its large style reports 37 x 37. step() advances only
// while it animates and sits in a window.
TEST(ActivityIndicator, SpinsOnTheDisplayLinkOnlyWhileAnimatingInAWindow) {
    input_testing::Screen screen;
    auto spinner = ui::ActivityIndicator::create(ui::ActivityIndicatorStyle::large);
    EXPECT_TRUE(spinner->isHidden()); // created stopped, hidden while stopped
    EXPECT_EQ(spinner->intrinsicContentSize(), (gfx::Size{37, 37}));

    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // Animating but outside any window, so half a second of driver time moves step() not at all.
    screen.driver.advance(0.5); // not in a window: no frames
    EXPECT_EQ(spinner->step(), 0);

    screen.window->addSubview(spinner);
    screen.driver.advance(0.3);
    const int afterAWhile = spinner->step();
    EXPECT_GT(afterAWhile, 0);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // Stopped, so further time leaves step() where it was.
    screen.driver.advance(0.3);
    EXPECT_EQ(spinner->step(), afterAWhile);

    spinner->setHidesWhenStopped(false);
    // Once it no longer hides when stopped, the stopped spinner shows.
    EXPECT_FALSE(spinner->isHidden());
}

// Three pages with page 1 current. A tap at x = 300, right of the middle dot, moves to page 2 and
// sends valueChanged. The second tap finds no page beyond, so it sends only down and upInside.
TEST(PageControl, ATapBesideTheCurrentDotTurnsOnePageThatWay) {
    input_testing::Screen screen;
    auto pages = ui::PageControl::create({0, 100, 320, ui::PageControl::defaultHeight});
    pages->setNumberOfPages(3);
    pages->setCurrentPage(1);
    std::vector<std::string> log;
    input_testing::recordEvents(*pages, log);
    screen.window->addSubview(pages);

    screen.touches.tap({300, 110});
    EXPECT_EQ(pages->currentPage(), 2);
    screen.driver.advance(1.0);
    screen.touches.tap({300, 110}); // already the last page
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "valueChanged", "upInside", "down", "upInside"}));

    pages->setNumberOfPages(1);
    // One page cannot have a current page 1 or 2, so it falls to 0.
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setHidesForSinglePage(true);
    // Hidden for a single page, the control no longer takes a point inside its own rectangle.
    EXPECT_FALSE(pages->pointInside({160, 10}));
}

} // namespace
