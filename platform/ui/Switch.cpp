/*
 * Implements the toggle. `on_` holds the logical state and `position_` the thumb's drawn place
 * from 0 to 1, which moves directly, through a display-link animation toward 0 or 1, or under a
 * dragging finger. Tracking records the touch's starting x and marks a drag once the finger passes
 * the threshold. On release it picks the new state from the thumb's side or from a tap inside, and
 * sends valueChanged only when that state differs. Every position change goes through setPosition,
 * which clamps and invalidates display so draw repaints.
 */
#include "ui/Switch.h"

#include <algorithm>
#include <cmath>

#include "ui/ControlStyle.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"

namespace ui {

namespace {

// How far the finger must move before a touch counts as dragging the thumb rather than a tap.
constexpr double dragThreshold = 4.0;
// How far the thumb travels from end to end, in points.
constexpr double thumbTravel = Switch::defaultSize.width - Switch::defaultSize.height;

} // namespace

std::shared_ptr<Switch> Switch::create(gfx::Point origin) {
    std::shared_ptr<Switch> control(new Switch());
    control->setFrame({origin, defaultSize});
    return control;
}

void Switch::setOn(bool on, bool animated) {
    // Returns early only when both the state and the thumb already match, so setOn with the
    // current state still sends a half-dragged or mid-slide thumb home.
    if (on == on_ && position_ == (on ? 1.0 : 0.0)) {
        return;
    }
    on_ = on;
    if (animated) {
        animateTowards(on ? 1.0 : 0.0);
    } else {
        stopAnimation();
        setPosition(on ? 1.0 : 0.0);
    }
}

void Switch::setOnTintColor(std::optional<gfx::Color> color) {
    assignProperty(onTint_, color, Invalidation::display);
}

void Switch::setThumbTintColor(std::optional<gfx::Color> color) {
    assignProperty(thumbTint_, color, Invalidation::display);
}

void Switch::setPosition(double position) {
    position = std::clamp(position, 0.0, 1.0);
    assignProperty(position_, position, Invalidation::display);
}

void Switch::animateTowards(double target) {
    stopAnimation();
    // The step is the share of the full travel covered per tick: with a link duration of 1/60 s
    // and 0.25 s to cross, it is about 0.067, so a full slide takes about 15 ticks.
    const double step = dispatch::DisplayLink::duration() / animationDuration;
    animation_ = dispatch::DisplayLink::create(
        [weak = std::weak_ptr(std::static_pointer_cast<Switch>(shared_from_this())), target, step](double) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            const double distance = target - self->position_;
            // The last tick lands exactly on the target instead of overshooting it, then ends the
            // link.
            if (std::abs(distance) <= step) {
                self->setPosition(target);
                self->stopAnimation();
            } else {
                // copysign moves the thumb toward the target from either side.
                self->setPosition(self->position_ + std::copysign(step, distance));
            }
        });
    animation_->add();
}

void Switch::stopAnimation() {
    if (animation_) {
        animation_->invalidate();
        animation_.reset();
    }
}

bool Switch::claimsGesture(const GestureRecognizer& recognizer) const {
    return dynamic_cast<const TapGestureRecognizer*>(&recognizer) != nullptr ||
           dynamic_cast<const PanGestureRecognizer*>(&recognizer) != nullptr;
}

bool Switch::beginTracking(const Touch& touch, const TouchEvent& /*event*/) {
    // A finger landing mid-slide stops the animation, so the thumb stays where it is while being
    // dragged.
    stopAnimation();
    trackingStartX_ = touch.location(this).x;
    dragged_ = false;
    return true;
}

bool Switch::continueTracking(const Touch& touch, const TouchEvent& /*event*/) {
    const double dx = touch.location(this).x - trackingStartX_;
    // Once the finger has moved more than 4 points the touch stays a drag, even if the finger
    // comes back, so it can no longer end as a tap.
    dragged_ = dragged_ || std::abs(dx) > dragThreshold;
    if (dragged_) {
        // The thumb follows the finger from the current state's end: with `thumbTravel` of 51 - 31
        // = 20, a dx of -10 on an on switch gives 1 - 10/20 = 0.5.
        setPosition((on_ ? 1.0 : 0.0) + dx / thumbTravel);
    }
    return true;
}

void Switch::endTracking(const Touch& /*touch*/, const TouchEvent& /*event*/) {
    bool on = on_;
    if (dragged_) {
        // A drag ends on the side the thumb is on, with exactly 0.5 counting as on; an undragged
        // touch that ends inside flips the state; one that ends outside keeps it.
        on = position_ >= 0.5;
    } else if (isTouchInside()) {
        on = !on_;
    }
    if (on == on_) {
        // Even with no change the thumb animates home, since a drag may have left it between the
        // ends.
        animateTowards(on_ ? 1.0 : 0.0);
        return;
    }
    // The state is set before the actions run, so an action reads the new value and may set it
    // back.
    setOn(on, true);
    sendActions(ControlEvent::valueChanged);
}

void Switch::cancelTracking(const TouchEvent& /*event*/) {
    // A cancelled touch keeps the state and only slides the thumb back to its end.
    animateTowards(on_ ? 1.0 : 0.0);
}

void Switch::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    gfx::CanvasStateSaver saver(canvas);
    if (!isEnabled()) {
        // The saver restores the canvas alpha when draw returns, so the dimming does not leak into
        // later drawing.
        canvas.setAlpha(canvas.alpha() * ControlStyle::disabledAlpha);
    }
    ControlStyle::drawSwitch(canvas, bounds(),
                             {.position = position_,
                              .onTint = onTint_.value_or(ControlStyle::systemGreen()),
                              .thumbTint = thumbTint_.value_or(gfx::Color::white()),
                              .highlighted = isHighlighted()});
}

} // namespace ui
