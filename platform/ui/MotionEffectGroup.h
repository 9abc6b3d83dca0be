/*
 * Combines motion effects into one effect whose key-path values are those of each member in turn,
 * so the driver sums their offsets. The private CreateKey lets make_shared in create reach the
 * public constructor. setMotionEffects replaces the list and tells the views.
 */
#pragma once

#include <memory>
#include <vector>

#include "ui/MotionEffect.h"

namespace ui {

/// Several motion effects applied together (their offsets add up).
class MotionEffectGroup final : public MotionEffect {
public:
    static std::shared_ptr<MotionEffectGroup> create(std::vector<std::shared_ptr<MotionEffect>> effects = {});

    const std::vector<std::shared_ptr<MotionEffect>>& motionEffects() const { return effects_; }
    void setMotionEffects(std::vector<std::shared_ptr<MotionEffect>> effects);

    std::vector<std::pair<std::string, double>> keyPathsAndRelativeValues(gfx::Offset viewerOffset) const override;

private:
    struct CreateKey {};

public:
    MotionEffectGroup(CreateKey, std::vector<std::shared_ptr<MotionEffect>> effects) : effects_(std::move(effects)) {}

private:
    std::vector<std::shared_ptr<MotionEffect>> effects_;
};

} // namespace ui
