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

struct ViewEffects {
    std::weak_ptr<View> view;
    std::vector<std::shared_ptr<MotionEffect>> effects;
};

// Feeds the offsets to the engine. It moves with time only while some offset is not zero, because the
// overrides are absolute and must follow the model centre.
class MotionEffectDriver final : public AnimationDriver {
public:
    std::map<const View*, ViewEffects> views;
    gfx::Offset tilt;

    bool advance(double) override {
        std::erase_if(views, [](const auto& entry) { return entry.second.view.expired() || entry.second.effects.empty(); });
        return views.empty();
    }

    void contribute(double, PresentationComposer& composer) const override {
        for (const auto& [key, entry] : views) {
            if (const auto view = entry.view.lock()) {
                const gfx::Vector offset = offsetOf(entry);
                if (offset != gfx::Vector::zero()) {
                    composer.addCenterOffset(view, offset);
                }
            }
        }
    }

    void didEnd() override {}

    bool isTimeDriven() const override {
        return std::any_of(views.begin(), views.end(), [&](const auto& entry) {
            return !entry.second.view.expired() && offsetOf(entry.second) != gfx::Vector::zero();
        });
    }

    gfx::Vector offsetOf(const ViewEffects& entry) const {
        gfx::Vector offset;
        for (const auto& effect : entry.effects) {
            for (const auto& [keyPath, value] : effect->keyPathsAndRelativeValues(tilt)) {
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
    static auto instance = std::make_shared<MotionEffectDriver>();
    return instance;
}

void reschedule() {
    auto& engine = AnimationEngine::shared();
    if (driver()->views.empty()) {
        engine.remove(*driver());
    } else {
        engine.add(driver());
    }
}

} // namespace

void MotionEffect::effectDidChange() { MotionEffects::effectsDidChange(); }

void MotionEffects::add(const std::shared_ptr<View>& view, std::shared_ptr<MotionEffect> effect) {
    if (!view || !effect) {
        return;
    }
    ViewEffects& entry = driver()->views[view.get()];
    if (entry.view.lock() != view) {
        entry = {view, {}};
    }
    if (std::find(entry.effects.begin(), entry.effects.end(), effect) == entry.effects.end()) {
        entry.effects.push_back(std::move(effect));
    }
    reschedule();
}

void MotionEffects::remove(const View& view, const MotionEffect& effect) {
    const auto found = driver()->views.find(&view);
    if (found == driver()->views.end()) {
        return;
    }
    std::erase_if(found->second.effects, [&](const auto& held) { return held.get() == &effect; });
    if (found->second.effects.empty()) {
        driver()->views.erase(found);
    }
    reschedule();
}

std::vector<std::shared_ptr<MotionEffect>> MotionEffects::of(const View& view) {
    const auto found = driver()->views.find(&view);
    if (found == driver()->views.end() || found->second.view.expired()) {
        return {};
    }
    return found->second.effects;
}

gfx::Offset MotionEffects::deviceTilt() { return driver()->tilt; }

void MotionEffects::setDeviceTilt(gfx::Offset tilt) {
    const auto clamp = [](double value) { return std::isnan(value) ? 0.0 : std::clamp(value, -1.0, 1.0); };
    driver()->tilt = {clamp(tilt.horizontal), clamp(tilt.vertical)};
    effectsDidChange();
}

void MotionEffects::effectsDidChange() {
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
