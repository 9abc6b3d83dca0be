#pragma once

#include <memory>

#include "ui/View.h"

namespace vayuna {

/// The two tint views over a background: a dark gradient at the bottom and a uniform tint faded in and
/// out as a whole.
class ChangeableOverlay {
public:
    static constexpr double uniformTintFadeDuration = 0.25;

    virtual std::shared_ptr<ui::View> gradientTint() const = 0;
    virtual std::shared_ptr<ui::View> uniformTint() const = 0;

    /// Fades the uniform tint out (`hidden` true) or in over 0.25 s, as one animation step run at once.
    /// The uniform tint must be connected.
    void updateUniformTint(bool hidden);

protected:
    ~ChangeableOverlay() = default;
};

} // namespace vayuna
