/*
 * Tests the slider's geometry, its value tracking under simulated drags, the events it sends and
 * the hooks it offers subclasses. SliderScreen puts a 231×31 slider at (20, 100) in a test window
 * and records both its control events in log and each value sent with valueChanged in values.
 * LargeAreaSlider widens the inside test that decides upInside versus upOutside, and ReachSlider
 * replaces the check on where a drag may begin.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/PanGestureRecognizer.h"
#include "ui/Slider.h"

#include "platform/ui/InputTestSupport.h"

namespace {

using input_testing::recordEvents;
using Events = std::vector<std::string>;

/// A slider whose touch area reaches `grow` points beyond its bounds, as the image menu's sliders do.
class LargeAreaSlider : public ui::Slider {
public:
    static std::shared_ptr<LargeAreaSlider> create(const gfx::Rect& frame, double grow) {
        std::shared_ptr<LargeAreaSlider> slider(new LargeAreaSlider(grow));
        slider->setFrame(frame);
        return slider;
    }
    bool pointInside(gfx::Point point) const override {
        // A negative inset grows the bounds by grow points on each side.
        return bounds().insetBy(-grow_, -grow_).contains(point);
    }

private:
    explicit LargeAreaSlider(double grow) : grow_(grow) {}
    double grow_;
};

/// A slider that starts a drag anywhere within `reach` points of the thumb's centre, or nowhere.
class ReachSlider : public ui::Slider {
public:
    static std::shared_ptr<ReachSlider> create(const gfx::Rect& frame, double reach) {
        std::shared_ptr<ReachSlider> slider(new ReachSlider(reach));
        slider->setFrame(frame);
        return slider;
    }

protected:
    bool shouldBeginTracking(gfx::Point location, const gfx::Rect& thumb) const override {
        // Only horizontal distance counts, and a negative reach rejects every touch.
        return std::abs(location.x - thumb.midX()) <= reach_;
    }

private:
    explicit ReachSlider(double reach) : reach_(reach) {}
    double reach_;
};

/// A 231-point slider at (20, 100): its thumb travels 200 points, from x = 35.5 (window) at 0.
struct SliderScreen : input_testing::Screen {
    Events log;
    std::vector<float> values;
    std::shared_ptr<ui::Slider> slider;

    explicit SliderScreen(std::shared_ptr<ui::Slider> made = ui::Slider::create({20, 100, 231, 31}))
        : slider(std::move(made)) {
        window->addSubview(slider);
        recordEvents(*slider, log);
        slider->addAction(ui::ControlEvent::valueChanged,
                          [this](ui::Control&) { values.push_back(slider->value()); });
    }
};

TEST(Slider, TrackAndThumbRectanglesFollowThePlatformsGeometry) {
    auto slider = ui::Slider::create({0, 0, 231, 31});
    slider->setMinimumValue(-1);
    const gfx::Rect track = slider->trackRect(slider->bounds());
    // The 4-point track is centred vertically: (31 - 4) / 2 = 13.5.
    EXPECT_EQ(track, (gfx::Rect{0, 13.5, 231, 4}));
    // With the range -1 to 1, the thumb's x runs from 0 to 200 (231 - 31), and 0 maps to 100.
    // Values outside the range clamp to the ends.
    const std::vector<std::pair<float, double>> cases{{-1, 0}, {0, 100}, {1, 200}, {5, 200}, {-9, 0}};
    for (const auto& [value, x] : cases) {
        EXPECT_EQ(slider->thumbRect(slider->bounds(), track, value), (gfx::Rect{x, 0, 31, 31})) << value;
    }
    EXPECT_EQ(slider->intrinsicContentSize()->height, 31);
}

TEST(Slider, DraggingTheThumbSendsEveryChangeWhileContinuousAndOneAtTheEndOtherwise) {
    SliderScreen screen;
    screen.touches.drag({35.5, 115.5}, {135.5, 115.5}, {.duration = 0.1, .steps = 4});
    // 100 points over a 200-point travel, taken as four 25-point moves, raises the value by 0.125
    // per step.
    EXPECT_EQ(screen.values, (std::vector<float>{0.125F, 0.25F, 0.375F, 0.5F}));
    EXPECT_EQ(screen.log, (Events{"down", "valueChanged", "dragInside", "valueChanged", "dragInside",
                                  "valueChanged", "dragInside", "valueChanged", "dragInside", "upInside"}));

    screen.log.clear();
    screen.values.clear();
    screen.slider->setContinuous(false);
    screen.touches.drag({135.5, 115.5}, {185.5, 115.5}, {.duration = 0.1, .steps = 2});
    EXPECT_EQ(screen.values, (std::vector<float>{0.75F}));
    // When not continuous, the drags send only dragInside, followed by one valueChanged before
    // upInside with the final 0.75 (50 points on from 0.5).
    EXPECT_EQ(screen.log, (Events{"down", "dragInside", "dragInside", "valueChanged", "upInside"}));
}

TEST(Slider, TheThumbKeepsTheGrabPointUnderTheFingerAndATouchOnTheTrackMovesNothing) {
    SliderScreen screen;
    screen.slider->setValue(0.5F);
    // Grabbed 10 points right of the thumb's centre (135.5): moving 50 points moves the value by 0.25.
    screen.touches.drag({145.5, 115.5}, {195.5, 115.5}, {.duration = 0.1, .steps = 1});
    EXPECT_FLOAT_EQ(screen.slider->value(), 0.75F);

    screen.values.clear();
    screen.log.clear();
    // At 0.75 the thumb's centre is x 185.5 (35.5 + 150), so a press at x 40 starts no drag,
    // although its touch events are still sent.
    screen.touches.drag({40, 115.5}, {60, 115.5}, {.duration = 0.1, .steps = 2});
    EXPECT_FLOAT_EQ(screen.slider->value(), 0.75F);
    EXPECT_TRUE(screen.values.empty());
    EXPECT_EQ(screen.log, (Events{"down", "dragInside", "dragInside", "upInside"}));
}

TEST(Slider, ASubclassChoosesWhereADragStartsAndTheThumbStillKeepsTheGrabPoint) {
    // At 0.5 the thumb's centre is x = 135.5 (window); 60 points off is far beyond the base's reach.
    SliderScreen reach(ReachSlider::create({20, 100, 231, 31}, 80));
    reach.slider->setValue(0.5F);
    // A reach of 80 accepts a press 60 points from the thumb's centre.
    reach.touches.drag({195.5, 115.5}, {215.5, 115.5}, {.duration = 0.1, .steps = 1});
    EXPECT_FLOAT_EQ(reach.slider->value(), 0.6F); // moved by the finger's 20 points, not to it (0.9)
    EXPECT_EQ(reach.values, (std::vector<float>{0.6F}));

    SliderScreen none(ReachSlider::create({20, 100, 231, 31}, -1));
    none.slider->setValue(0.5F);
    // A reach of -1 refuses even a press on the thumb's centre.
    none.touches.drag({135.5, 115.5}, {185.5, 115.5}, {.duration = 0.1, .steps = 2});
    EXPECT_FLOAT_EQ(none.slider->value(), 0.5F);
    EXPECT_TRUE(none.values.empty());
}

TEST(Slider, LiftingDecidesInsideOrOutsideByTheOverridableInsideTest) {
    SliderScreen plain;
    // 90 points below the bottom edge (y = 131) is beyond the tracking margin: outside.
    plain.touches.drag({35.5, 115.5}, {85.5, 221}, {.duration = 0.1, .steps = 2});
    EXPECT_EQ(plain.log.back(), "upOutside");
    EXPECT_FLOAT_EQ(plain.slider->value(), 0.25F); // the value follows x wherever the finger is

    SliderScreen large(LargeAreaSlider::create({20, 100, 231, 31}, 100));
    // Grown by 100 points, the inside test covers y 221 (90 points below the edge), so the same
    // lift counts as upInside.
    large.touches.drag({35.5, 115.5}, {85.5, 221}, {.duration = 0.1, .steps = 2});
    EXPECT_EQ(large.log.back(), "upInside");
}

TEST(Slider, CodeChangesSendNothingAndStayInRange) {
    SliderScreen screen;
    // Clamped to the default maximum of 1, with nothing sent.
    screen.slider->setValue(3.0F);
    EXPECT_EQ(screen.slider->value(), 1.0F);
    screen.slider->setMaximumValue(0.5F);
    EXPECT_EQ(screen.slider->value(), 0.5F);
    // Raising the minimum above the maximum pushes the maximum up with it, and the value moves to
    // 2.
    screen.slider->setMinimumValue(2.0F);
    EXPECT_EQ(screen.slider->maximumValue(), 2.0F);
    EXPECT_EQ(screen.slider->value(), 2.0F);
    EXPECT_TRUE(screen.values.empty());
}

TEST(Slider, ADraggedThumbKeepsItsTouchFromAnEnclosingPan) {
    SliderScreen screen;
    auto pan = ui::PanGestureRecognizer::create();
    screen.window->addGestureRecognizer(pan);
    screen.touches.drag({35.5, 115.5}, {135.5, 115.5}, {.duration = 0.1, .steps = 4});
    // Once the thumb is being dragged the slider keeps the touch, so the window's pan fails.
    EXPECT_EQ(pan->state(), ui::GestureState::failed);
    EXPECT_EQ(screen.log.back(), "upInside");

    // A drag that starts off the thumb is the pan's: the slider is cancelled.
    screen.driver.runPending();
    // After the first drag the value is 0.5 and the thumb's centre is x 135.5, so x 200 is off the
    // thumb.
    screen.touches.drag({200, 115.5}, {240, 115.5}, {.duration = 0.1, .steps = 4});
    EXPECT_EQ(pan->state(), ui::GestureState::ended);
    EXPECT_EQ(screen.log.back(), "cancel");
}

} // namespace
