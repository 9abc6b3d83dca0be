/*
 * Tests a two-segment control by driving simulated taps and drags in a test window. It checks the
 * selected index and the ordered control events that each gesture sends. SegmentedScreen adds the
 * control to its window and records its events into log, so each test reads log after a gesture
 * and clears it before the next one.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/SegmentedControl.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using input_testing::recordEvents;
using Events = std::vector<std::string>;

/// Two 100-point segments at (0, 100) in the window.
struct SegmentedScreen : input_testing::Screen {
    Events log;
    // The frame starts at x 0, y 100 with width 200, so segment 0 covers window x 0 to 100 and
    // segment 1 covers x 100 to 200. Taps at y 110 land inside the control.
    std::shared_ptr<ui::SegmentedControl> control =
        ui::SegmentedControl::create({"°C", "°F"}, {0, 100, 200, ui::SegmentedControl::defaultHeight});
    SegmentedScreen() {
        window->addSubview(control);
        recordEvents(*control, log);
    }
};

TEST(SegmentedControl, SelectsTheTappedSegmentAndSaysNothingWhenItIsTappedAgain) {
    SegmentedScreen screen;
    EXPECT_EQ(screen.control->selectedSegmentIndex(), ui::SegmentedControl::noSegment);
    // x 150 lies in the second segment, so the index moves from noSegment to 1 and valueChanged
    // falls between down and upInside.
    screen.touches.tap({150, 110});
    EXPECT_EQ(screen.control->selectedSegmentIndex(), 1);
    EXPECT_EQ(screen.log, (Events{"down", "valueChanged", "upInside"}));

    screen.log.clear();
    screen.driver.advance(1.0); // not a double tap
    // x 180 is still segment 1, so the selection does not change and no valueChanged is sent.
    screen.touches.tap({180, 110});
    EXPECT_EQ(screen.log, (Events{"down", "upInside"}));

    screen.log.clear();
    screen.driver.advance(1.0);
    screen.touches.tap({20, 110});
    EXPECT_EQ(screen.control->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen.log, (Events{"down", "valueChanged", "upInside"}));
}

TEST(SegmentedControl, TheSegmentUnderTheLiftCountsAndOnlyInsideTheBounds) {
    SegmentedScreen screen;
    // Setting the index from code sends no event, as the empty log shows.
    screen.control->setSelectedSegmentIndex(0);
    EXPECT_TRUE(screen.log.empty());

    screen.touches.drag({20, 110}, {20, 160}, {.duration = 0.1, .steps = 2}); // lifted below the control
    EXPECT_EQ(screen.control->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen.log.back(), "upInside"); // within the tracking margin, but off the segments

    // The press is on segment 0 and the lift is at x 170 over segment 1. The segment under the
    // lift is the one selected.
    screen.touches.drag({20, 110}, {170, 110}, {.duration = 0.1, .steps = 2});
    EXPECT_EQ(screen.control->selectedSegmentIndex(), 1);
}

TEST(SegmentedControl, InsertingAndRemovingKeepsTheSelectionOnItsSegment) {
    auto control = ui::SegmentedControl::create({"Daily Forecast", "Weekly Forecast"});
    control->setSelectedSegmentIndex(1);
    // Inserting at 0 shifts the selected segment from index 1 to 2, so the selection stays on the
    // same title.
    control->insertSegment("Hourly", 0);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    EXPECT_EQ(control->titleForSegment(2), "Weekly Forecast");
    control->removeSegment(0);
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    // Removing the selected segment itself clears the selection.
    control->removeSegment(1);
    EXPECT_EQ(control->selectedSegmentIndex(), ui::SegmentedControl::noSegment);
    // With one segment left, index 7 is out of range and the selection stays noSegment.
    control->setSelectedSegmentIndex(7);
    EXPECT_EQ(control->selectedSegmentIndex(), ui::SegmentedControl::noSegment);
    // A control created without a frame still reports defaultHeight as its intrinsic height.
    EXPECT_EQ(control->intrinsicContentSize()->height, ui::SegmentedControl::defaultHeight);
}

} // namespace
