/*
 * Checks a switch's control events, thumb position and animation by driving simulated touches and
 * a virtual clock from the input test support. SwitchScreen places one switch in the screen's
 * window and records its events by name in log; each test builds its own screen. Only changes made
 * by touch send valueChanged; a programmatic set sends nothing, even when animated.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/Switch.h"
#include "ui/TapGestureRecognizer.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using input_testing::recordEvents;
using input_testing::Screen;
using Events = std::vector<std::string>;

/// A switch at (100, 100): 51 x 31, its middle at (125.5, 115.5).
struct SwitchScreen : Screen {
    Events log;
    std::shared_ptr<ui::Switch> toggle = ui::Switch::create({100, 100});
    SwitchScreen() {
        window->addSubview(toggle);
        // Recording starts once the switch is in the window, so every later event lands in log.
        recordEvents(*toggle, log);
    }
};

TEST(Switch, OnlyTheUserChangesSendValueChanged) {
    SwitchScreen screen;
    screen.toggle->setOn(true);
    screen.toggle->setOn(false, true);
    // Neither setOn call above sent an event, animated or not.
    EXPECT_TRUE(screen.log.empty());
    EXPECT_FALSE(screen.toggle->isOn());

    screen.touches.tap({125.5, 115.5});
    EXPECT_TRUE(screen.toggle->isOn());
    EXPECT_EQ(screen.log, (Events{"down", "valueChanged", "upInside"}));

    // A tap that lifts beyond the margin changes nothing.
    screen.log.clear();
    // Moves the clock a second on, so the drag comes well after the earlier tap.
    screen.driver.advance(1.0);
    // Lifting at y 300 is far below the switch's bottom edge at 131 (100 + 31), so the touch ends
    // outside and the value stays on.
    screen.touches.drag({125.5, 115.5}, {125.5, 300}, {.duration = 0.1, .steps = 1});
    EXPECT_TRUE(screen.toggle->isOn());
    EXPECT_EQ(screen.log, (Events{"down", "exit", "upOutside"}));
}

TEST(Switch, AnActionMaySetItBackToRefuseTheChange) {
    SwitchScreen screen;
    // The action runs during valueChanged and turns the switch back off.
    screen.toggle->addAction(ui::ControlEvent::valueChanged,
                             [](ui::Control& control) { static_cast<ui::Switch&>(control).setOn(false); });
    screen.touches.tap({125.5, 115.5});
    EXPECT_FALSE(screen.toggle->isOn());
    screen.driver.advance(0.5);
    // Half a second later the thumb has returned to the off end.
    EXPECT_EQ(screen.toggle->thumbPosition(), 0.0);
    // The refusal does not alter the event log: valueChanged was still sent.
    EXPECT_EQ(screen.log, (Events{"down", "valueChanged", "upInside"}));
}

TEST(Switch, DraggingTheThumbLeavesItOnTheSideItWasDraggedTo) {
    SwitchScreen screen;
    // lift false keeps the touch down after the drag, so the value is not yet decided.
    screen.touches.drag({110, 115.5}, {140, 115.5}, {.duration = 0.1, .steps = 3, .lift = false});
    EXPECT_FALSE(screen.toggle->isOn());
    EXPECT_EQ(screen.toggle->thumbPosition(), 1.0);
    screen.touches.touchUp();
    // The value follows the thumb only on lift.
    EXPECT_TRUE(screen.toggle->isOn());

    // Dragged a little way only, it falls back: no change, no event.
    screen.log.clear();
    // A 7-point drag from 140 to 133 in two steps logs one dragInside per step and leaves the
    // switch on.
    screen.touches.drag({140, 115.5}, {133, 115.5}, {.duration = 0.1, .steps = 2});
    EXPECT_TRUE(screen.toggle->isOn());
    EXPECT_EQ(screen.log, (Events{"down", "dragInside", "dragInside", "upInside"}));
}

TEST(Switch, AnAnimatedChangeSlidesTheThumbOnTheDisplayLink) {
    SwitchScreen screen;
    screen.toggle->setOn(true, true);
    EXPECT_TRUE(screen.toggle->isOn());
    // isOn changes at once, while the thumb starts from the off end and moves only as the clock
    // advances.
    EXPECT_EQ(screen.toggle->thumbPosition(), 0.0);
    screen.driver.advance(0.1);
    // After 0.1 seconds the thumb is partway; after 0.3 seconds in all it has reached the on end.
    EXPECT_GT(screen.toggle->thumbPosition(), 0.2);
    EXPECT_LT(screen.toggle->thumbPosition(), 0.6);
    screen.driver.advance(0.2);
    EXPECT_EQ(screen.toggle->thumbPosition(), 1.0);
}

TEST(Switch, ClaimsTapsFromEnclosingRecognizers) {
    SwitchScreen screen;
    auto tap = ui::TapGestureRecognizer::create();
    screen.window->addGestureRecognizer(tap);
    screen.touches.tap({125.5, 115.5});
    EXPECT_TRUE(screen.toggle->isOn());
    // The switch takes the tap, so the window's tap recognizer fails instead of recognizing it.
    EXPECT_EQ(tap->state(), ui::GestureState::failed);
}

} // namespace
