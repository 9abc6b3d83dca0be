/*
 * Drives the tap and pan recognizers with a scripted finger on a virtual clock. Each test checks
 * the recognizer states, which touches the view underneath still receives, and the order of view
 * events and recognizer actions in one shared log. GestureScreen attaches every recognizer to a
 * single 200 x 200 RecordingView and gives it an action that writes "label:state" into the same
 * vector the view writes to. That is how the interleaving becomes visible. Tests call
 * driver.runPending() to turn the loop, after which ended, failed or cancelled recognizers are
 * expected back at possible.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/AffineTransform.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using input_testing::RecordingView;
using input_testing::Screen;
using ui::GestureState;

// Gives the text written into the log for each state; "?" is only reached for a value outside the
// listed enumerators.
const char* name(GestureState state) {
    switch (state) {
    case GestureState::possible:
        return "possible";
    case GestureState::began:
        return "began";
    case GestureState::changed:
        return "changed";
    case GestureState::ended:
        return "ended";
    case GestureState::cancelled:
        return "cancelled";
    case GestureState::failed:
        return "failed";
    }
    return "?";
}

/// A screen with one logging view that carries the recognizers under test.
struct GestureScreen : Screen {
    // Shared by the view and every attached recognizer's action, so entries keep the order in
    // which the dispatcher delivered them.
    std::vector<std::string> log;
    std::shared_ptr<RecordingView> view = RecordingView::create("view", {0, 0, 200, 200}, log);

    GestureScreen() { window->addSubview(view); }

    template <class Recognizer>
    std::shared_ptr<Recognizer> attach(std::shared_ptr<Recognizer> recognizer, const char* label) {
        // Reads r.state() when the action runs, so the log records the state the recognizer
        // reports to its actions, e.g. "tap:ended".
        recognizer->addAction([this, label](ui::GestureRecognizer& r) {
            log.push_back(std::string(label) + ":" + name(r.state()));
        });
        view->addGestureRecognizer(recognizer);
        return recognizer;
    }
};

TEST(TapGesture, RecognizesOnLiftThenReturnsToPossibleOnTheNextTurn) {
    GestureScreen screen;
    auto tap = screen.attach(ui::TapGestureRecognizer::create(), "tap");

    screen.touches.touchDown({20, 20});
    EXPECT_EQ(tap->state(), GestureState::possible);
    screen.touches.moveTo({26, 24}); // within the allowed movement
    screen.touches.touchUp(0.1);
    EXPECT_EQ(tap->state(), GestureState::ended);
    // The location in the view's space is the last touch point (26), not where the finger went
    // down (20).
    EXPECT_EQ(tap->location(screen.view.get()).x, 26);
    // Recognizing on lift takes the touch from the view: it hears a cancel instead of the end, before the
    // tap's actions run.
    EXPECT_EQ(screen.log, (std::vector<std::string>{"view:began@20,20", "view:moved@26,24",
                                                    "view:cancelled@26,24", "tap:ended"}));
    // Turning the loop is what returns the ended tap to possible.
    screen.driver.runPending();
    EXPECT_EQ(tap->state(), GestureState::possible);

    // A finger that wanders fails the tap, which stays failed until it lifts and the loop turns.
    screen.log.clear();
    screen.touches.touchDown({20, 20});
    // A 20-point move exceeds what the tap allows, while the earlier (6, 4) move did not, so the
    // tap fails at once.
    screen.touches.moveTo({20, 40});
    EXPECT_EQ(tap->state(), GestureState::failed);
    screen.driver.runPending();
    // While the finger is still down, turning the loop does not reset a failed recognizer.
    EXPECT_EQ(tap->state(), GestureState::failed);
    screen.touches.touchUp();
    screen.driver.runPending();
    EXPECT_EQ(tap->state(), GestureState::possible);
    // The failed tap never took the touch, so the view hears the real end at the final position.
    EXPECT_EQ(screen.log.back(), "view:ended@20,40");
}

TEST(PanGesture, BeginsAfterASmallMovementReportsEveryMoveAndEndsOnLift) {
    GestureScreen screen;
    auto pan = screen.attach(ui::PanGestureRecognizer::create(), "pan");
    std::vector<double> translations;
    pan->addAction([&](ui::GestureRecognizer&) { translations.push_back(pan->translation(nullptr).dx); });

    screen.touches.touchDown({50, 50});
    screen.touches.moveTo({55, 50});
    EXPECT_EQ(pan->state(), GestureState::possible);
    // Eleven points from the start begins the pan; 5 points did not.
    screen.touches.moveTo({61, 50});
    EXPECT_EQ(pan->state(), GestureState::began);
    screen.touches.moveTo({80, 50});
    screen.touches.touchUp();
    EXPECT_EQ(pan->state(), GestureState::ended);

    // The view saw the touch until the pan took it, then a cancel and nothing more.
    EXPECT_EQ(screen.log,
              (std::vector<std::string>{"view:began@50,50", "view:moved@55,50", "view:cancelled@61,50",
                                        "pan:began", "pan:changed", "pan:ended"}));
    // The translation is measured from the down point: began 61 - 50 = 11, changed 80 - 50 = 30,
    // and ended still 30 because the lift adds no motion.
    EXPECT_EQ(translations, (std::vector<double>{11, 30, 30}));

    screen.driver.runPending();
    EXPECT_EQ(pan->state(), GestureState::possible);
    // The reset also clears the translation.
    EXPECT_EQ(pan->translation(nullptr).dx, 0);
}

TEST(PanGesture, LeavesTheTouchesToTheViewWhenToldNotToCancelThem) {
    GestureScreen screen;
    auto pan = screen.attach(ui::PanGestureRecognizer::create(), "pan");
    pan->setCancelsTouchesInView(false);
    // Two steps give moves to (50, 70) and (50, 90). The first move already begins the pan, yet
    // the view keeps every event, interleaved with the actions, and hears its end after the pan
    // has ended.
    screen.touches.drag({50, 50}, {50, 90}, {.duration = 0.1, .steps = 2});
    EXPECT_EQ(screen.log,
              (std::vector<std::string>{"view:began@50,50", "pan:began", "view:moved@50,70", "pan:changed",
                                        "view:moved@50,90", "pan:ended", "view:ended@50,90"}));
}

TEST(PanGesture, FailsWhenTheFingerLiftsBeforeMovingAndIsCancelledWithTheTouch) {
    GestureScreen screen;
    auto pan = screen.attach(ui::PanGestureRecognizer::create(), "pan");
    // A finger that lifts without moving fails the pan.
    screen.touches.tap({30, 30});
    EXPECT_EQ(pan->state(), GestureState::failed);
    screen.driver.runPending();

    // With lift false the finger stays down, so the pan is running when the cancel arrives and is
    // cancelled with the touch.
    screen.touches.drag({30, 30}, {30, 80}, {.duration = 0.1, .steps = 3, .lift = false});
    screen.touches.cancel();
    EXPECT_EQ(pan->state(), GestureState::cancelled);
    EXPECT_EQ(screen.log.back(), "pan:cancelled");
}

TEST(PanGesture, VelocityComesFromTheRecentTimedSamplesInTheAskedSpace) {
    GestureScreen screen;
    auto pan = screen.attach(ui::PanGestureRecognizer::create(), "pan");
    gfx::Vector atEnd;
    pan->addAction([&](ui::GestureRecognizer& r) {
        if (r.state() == GestureState::ended) {
            // Captured only in the ended action, so atEnd holds the velocity reported at release.
            atEnd = pan->velocity(nullptr);
        }
    });

    // 240 points right in 0.2 s, 12 moves of a frame each: 1200 pt/s, released in motion.
    screen.touches.drag({10, 100}, {250, 100}, {.duration = 0.2, .steps = 12});
    // Timestamps of 1.7e9 s carry about 0.2 us of rounding, hence the tolerance.
    EXPECT_NEAR(atEnd.dx, 1200, 0.05);
    EXPECT_NEAR(atEnd.dy, 0, 0.05);

    // The same flick seen from a view drawn at twice the size moves half as fast in its points.
    screen.driver.runPending();
    auto zoomed = ui::View::create({0, 0, 100, 100});
    zoomed->setTransform(gfx::AffineTransform::scale(2, 2));
    // With interaction off this view does not take the drag, which still reaches view and its pan;
    // zoomed serves only as the space to measure in.
    zoomed->setUserInteractionEnabled(false);
    screen.window->addSubview(zoomed);
    screen.touches.drag({10, 100}, {250, 100}, {.duration = 0.2, .steps = 12, .lift = false});
    // The 1200 pt/s in window points reads as 600 in a view drawn at scale 2.
    EXPECT_NEAR(pan->velocity(zoomed.get()).dx, 600, 0.05);
    // Likewise the 240-point translation reads as 120.
    EXPECT_NEAR(pan->translation(zoomed.get()).dx, 120, 1e-9);

    // Resting before lifting: no speed is left.
    screen.touches.touchUp(0.3);
    // The ended action ran again after the pause and overwrote atEnd with zero.
    EXPECT_EQ(atEnd.dx, 0);
}

TEST(Gestures, TheFirstToRecognizeFailsItsCompetitors) {
    GestureScreen screen;
    auto tap = screen.attach(ui::TapGestureRecognizer::create(), "tap");
    auto pan = screen.attach(ui::PanGestureRecognizer::create(), "pan");
    auto outerPan = ui::PanGestureRecognizer::create();
    // The window is an ancestor of view, so this pan competes with the nearer one.
    screen.window->addGestureRecognizer(outerPan);

    screen.touches.drag({20, 20}, {20, 60}, {.duration = 0.1, .steps = 4});
    // A 40-point drag is too much movement for a tap.
    EXPECT_EQ(tap->state(), GestureState::failed);
    EXPECT_EQ(pan->state(), GestureState::ended);
    EXPECT_EQ(outerPan->state(), GestureState::failed); // the nearer view's recognizer saw it first

    // Allowed to run together, both pans recognize.
    screen.driver.runPending();
    // Answering true for every other recognizer lets outerPan recognize alongside pan instead of
    // being failed by it.
    outerPan->setRecognizesSimultaneously([](const ui::GestureRecognizer&) { return true; });
    screen.touches.drag({20, 20}, {20, 60}, {.duration = 0.1, .steps = 4});
    EXPECT_EQ(pan->state(), GestureState::ended);
    EXPECT_EQ(outerPan->state(), GestureState::ended);
}

TEST(Gestures, DelayingTouchesBeganHoldsThemBackUntilTheRecognizerFails) {
    GestureScreen screen;
    auto pan = screen.attach(ui::PanGestureRecognizer::create(), "pan");
    pan->setDelaysTouchesBegan(true);

    screen.touches.touchDown({20, 20});
    screen.touches.moveTo({22, 20});
    // While the pan is still possible, the began and moved touches are held back from the view.
    EXPECT_TRUE(screen.log.empty());
    screen.touches.touchUp();
    // Once the lift fails the pan, the held touches are delivered in order, followed by the end.
    EXPECT_EQ(screen.log,
              (std::vector<std::string>{"view:began@20,20", "view:moved@22,20", "view:ended@22,20"}));

    // Recognized: the view never hears of the finger.
    screen.driver.runPending();
    screen.log.clear();
    screen.touches.drag({20, 20}, {80, 20}, {.duration = 0.1, .steps = 3});
    // Three moves give began, then changed twice, then ended on lift; the view hears nothing at
    // all.
    EXPECT_EQ(screen.log, (std::vector<std::string>{"pan:began", "pan:changed", "pan:changed", "pan:ended"}));
}

// A target that counts the taps delivered to it through addTarget.
class Handler {
public:
    void handleTap(ui::TapGestureRecognizer&) { ++taps; }
    int taps = 0;
};

TEST(Gestures, TargetActionsHoldTheirTargetWeakly) {
    GestureScreen screen;
    auto tap = ui::TapGestureRecognizer::create();
    screen.view->addGestureRecognizer(tap);
    auto handler = std::make_shared<Handler>();
    // The test expects the handler to expire once its only shared_ptr is reset, so the recognizer
    // must hold no strong reference to it.
    tap->addTarget(handler, &Handler::handleTap);
    std::weak_ptr<Handler> weak = handler;

    screen.touches.tap({10, 10});
    screen.driver.runPending();
    EXPECT_EQ(handler->taps, 1);
    handler.reset();
    EXPECT_TRUE(weak.expired());
    screen.touches.tap({10, 10}); // must not touch the dead handler
    // With the target gone, the tap still recognizes and reaches ended.
    EXPECT_EQ(tap->state(), GestureState::ended);
}

TEST(Gestures, DisablingARunningRecognizerCancelsItAndADetachedOneHearsNothing) {
    GestureScreen screen;
    auto pan = screen.attach(ui::PanGestureRecognizer::create(), "pan");
    screen.touches.drag({10, 10}, {10, 50}, {.duration = 0.1, .steps = 2, .lift = false});
    // Disabling the recognizer while it is running moves it to cancelled at once.
    pan->setEnabled(false);
    EXPECT_EQ(pan->state(), GestureState::cancelled);
    screen.touches.touchUp();
    screen.driver.runPending();
    // After the lift and a loop turn it is back at possible, even though it is disabled.
    EXPECT_EQ(pan->state(), GestureState::possible);

    pan->setEnabled(true);
    screen.view->removeGestureRecognizer(pan);
    // Removing the recognizer detaches it from the view.
    EXPECT_EQ(pan->view(), nullptr);
    screen.log.clear();
    screen.touches.drag({10, 10}, {10, 50}, {.duration = 0.1, .steps = 2});
    EXPECT_EQ(pan->state(), GestureState::possible);
    // The detached pan stays possible, and the view hears the whole drag through to its end.
    EXPECT_EQ(screen.log.back(), "view:ended@10,50");
}

} // namespace
