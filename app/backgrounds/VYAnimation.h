#pragma once

#include <functional>
#include <memory>

#include "ui/View.h"

namespace vayuna {

/// One animation step as data: how long it takes, the change it applies to a view (inside a view
/// animation, so the change animates) and what runs when it has completed. A step without a change
/// animates nothing but still takes its time.
struct VYAnimation {
    double duration = 0.0;
    std::function<void(ui::View&)> closure;
    std::function<void()> completion;

    static VYAnimation fadeIn(double duration, std::function<void()> completion = {});
    static VYAnimation fadeOut(double duration, std::function<void()> completion = {});
    /// The bounds size becomes (width, height); the bounds origin stays.
    static VYAnimation resize(double width, double height, double duration,
                              std::function<void()> completion = {});
    static VYAnimation scale(double factor, double duration, std::function<void()> completion = {});
    static VYAnimation move(double x, double y, double duration, std::function<void()> completion = {});
    static VYAnimation resetTransform(double duration, std::function<void()> completion = {});
    static VYAnimation custom(std::function<void(ui::View&)> change, double duration,
                              std::function<void()> completion = {});

    /// Runs the completion now, when there is one.
    void performCompletion() const;
};

} // namespace vayuna
