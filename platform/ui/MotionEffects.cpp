/*
 * Tracks the views that carry motion effects in one shared driver and feeds their summed offsets
 * to the animation engine. Views register through viewDidAddEffect. reschedule drops views that
 * are gone or have no effects, then adds the driver to the engine or removes it when no view
 * remains. The driver asks every effect of a view for its values at the current tilt and adds up
 * the centre ones. Tilt and range changes reach the engine through effectsDidChange.
 */
#include "ui/MotionEffects.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ui/AnimationDriver.h"
#include "ui/AnimationEngine.h"
#include "ui/InterpolatingMotionEffect.h"
#include "ui/MotionEffectGroup.h"
#include "ui/PresentationComposer.h"
#include "ui/View.h"

namespace ui {
namespace {

// Feeds the offsets to the engine. Never time-driven: the offsets are relative, so the drawn centre
// follows the model without new frames, and a tilt or range change recomputes them at once.
class MotionEffectDriver final : public AnimationDriver {
public:
    // The map is keyed by the view's address, so a view that adds a second effect keeps a single
    // entry. The weak pointer lets a view be destroyed without unregistering.
    std::map<const View*, std::weak_ptr<View>> views;
    gfx::Offset tilt;

    /// Drops views that went away or carry no effect any more.
    void prune() {
        std::erase_if(views, [](const auto& entry) {
            const auto view = entry.second.lock();
            return !view || view->motionEffects().empty();
        });
    }

    bool advance(double) override {
        prune();
        // Returns true once no tracked view is left.
        return views.empty();
    }

    void contribute(double, PresentationComposer& composer) const override {
        for (const auto& [key, weak] : views) {
            if (const auto view = weak.lock()) {
                const gfx::Vector offset = offsetOf(*view);
                // A view whose effects cancel out to zero gets no override.
                if (offset != gfx::Vector::zero()) {
                    composer.addCenterOffset(view, offset);
                }
            }
        }
    }

    void didEnd() override {}

    bool isTimeDriven() const override { return false; }

    gfx::Vector offsetOf(const View& view) const {
        gfx::Vector offset;
        for (const auto& effect : view.motionEffects()) {
            for (const auto& [keyPath, value] : effect->keyPathsAndRelativeValues(tilt)) {
                // Only the two centre key paths move the view; any other key path is ignored.
                if (keyPath == "center.x") {
                    offset.dx += value;
                } else if (keyPath == "center.y") {
                    offset.dy += value;
                }
            }
        }
        return offset;
    }
};

std::shared_ptr<MotionEffectDriver>& driver() {
    // One driver serves the whole process and is created on first use.
    static auto instance = std::make_shared<MotionEffectDriver>();
    return instance;
}

void reschedule() {
    auto& engine = AnimationEngine::shared();
    driver()->prune();
    if (driver()->views.empty()) {
        engine.remove(*driver());
    } else {
        engine.add(driver());
    }
}

} // namespace

void MotionEffect::effectDidChange() { MotionEffects::effectsDidChange(); }

void MotionEffects::viewDidAddEffect(Passkey<View>, std::weak_ptr<View> view) {
    // A view that is already gone is not added, but reschedule still runs and prunes.
    if (const auto held = view.lock()) {
        driver()->views.insert_or_assign(held.get(), std::move(view));
    }
    reschedule();
}

gfx::Offset MotionEffects::deviceTilt() { return driver()->tilt; }

void MotionEffects::setDeviceTilt(gfx::Offset tilt) {
    // NaN becomes level. Other values are clamped, so 1.7 becomes 1 and -3 becomes -1.
    const auto clamp = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 1.0); };
    driver()->tilt = {clamp(tilt.horizontal), clamp(tilt.vertical)};
    effectsDidChange();
}

void MotionEffects::effectsDidChange() {
    // With no tracked view there are no offsets to recompute.
    if (!driver()->views.empty()) {
        reschedule();
    }
}

std::shared_ptr<InterpolatingMotionEffect> InterpolatingMotionEffect::create(std::string keyPath, Axis axis) {
    return std::make_shared<InterpolatingMotionEffect>(CreateKey{}, std::move(keyPath), axis);
}

void InterpolatingMotionEffect::setMinimumRelativeValue(double value) {
    if (value != minimum_) {
        minimum_ = value;
        effectDidChange();
    }
}

void InterpolatingMotionEffect::setMaximumRelativeValue(double value) {
    if (value != maximum_) {
        maximum_ = value;
        effectDidChange();
    }
}

std::vector<std::pair<std::string, double>>
InterpolatingMotionEffect::keyPathsAndRelativeValues(gfx::Offset viewerOffset) const {
    const double tilt = axis_ == Axis::horizontal ? viewerOffset.horizontal : viewerOffset.vertical;
    // Maps tilt -1…1 linearly onto 0…1. With minimum -10 and maximum 10, a tilt of 0.5 gives a
    // share of 0.75 and a value of 5.
    const double share = (std::clamp(tilt, -1.0, 1.0) + 1.0) / 2.0;
    return {{keyPath_, minimum_ + (maximum_ - minimum_) * share}};
}

std::shared_ptr<MotionEffectGroup> MotionEffectGroup::create(std::vector<std::shared_ptr<MotionEffect>> effects) {
    return std::make_shared<MotionEffectGroup>(CreateKey{}, std::move(effects));
}

void MotionEffectGroup::setMotionEffects(std::vector<std::shared_ptr<MotionEffect>> effects) {
    effects_ = std::move(effects);
    effectDidChange();
}

std::vector<std::pair<std::string, double>>
MotionEffectGroup::keyPathsAndRelativeValues(gfx::Offset viewerOffset) const {
    std::vector<std::pair<std::string, double>> values;
    for (const auto& effect : effects_) {
        auto inner = effect->keyPathsAndRelativeValues(viewerOffset);
        values.insert(values.end(), inner.begin(), inner.end());
    }
    return values;
}

} // namespace ui
