#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/AnimatableProperty.h"
#include "ui/Forward.h"
#include "ui/TimingCurve.h"

namespace ui {

/// A layer animation of one key path from one value to another, added to a view under a key.
///
/// Unlike view animations it does not change the model: while it runs the drawn value goes from `from`
/// to `to` in place of the model value, then the model value shows again (so set the model to `to` as
/// well, as callers normally do). An unset `from` is the value drawn when it is added, an unset `to`
/// the model value. Key paths: "opacity", "shadowOpacity", "cornerRadius", "transform", "position"
/// (the centre) and "bounds". A plain value; `add` starts a copy.
///
///     ui::BasicAnimation fade("shadowOpacity");
///     fade.to = 0.7;
///     fade.duration = 0.2;
///     fade.add(*view, "shadowOpacity");
///     view->setShadowOpacity(0.7);
struct BasicAnimation {
    explicit BasicAnimation(std::string keyPath) : keyPath(std::move(keyPath)) {}

    std::string keyPath;
    std::optional<AnimatableValue> from;
    std::optional<AnimatableValue> to;
    /// Seconds; 0.25 by default.
    double duration = 0.25;
    TimingCurve timingCurve = TimingCurve::linear();
    /// Called once when it ends: true at its end, false when replaced or removed.
    std::function<void(bool finished)> completion;

    /// Starts it on `view` under `key`, replacing (and ending, unfinished) one already under that key.
    /// An unknown key path, or values of the wrong kind for it, is a programming error.
    void add(View& view, std::string_view key) const;
    /// Ends the animation under `key` on `view`, if any, unfinished.
    static void remove(View& view, std::string_view key);
    /// Whether `view` has a running layer animation under `key`.
    static bool has(const View& view, std::string_view key);

    /// The property a key path names; none for an unknown one.
    static std::optional<PropertyKey> propertyFor(std::string_view keyPath);
};

} // namespace ui
