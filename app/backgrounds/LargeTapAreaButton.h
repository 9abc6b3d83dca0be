#pragma once

#include <memory>

#include "ui/Button.h"

namespace vayuna {

/// A button whose touch area reaches `tapMargin` points beyond its bounds on every side, so that small
/// icons are easy to hit.
class LargeTapAreaButton : public ui::Button {
public:
    static constexpr double tapMargin = 20.0;

    static std::shared_ptr<LargeTapAreaButton> create(ui::ButtonType type = ui::ButtonType::custom,
                                                      const gfx::Rect& frame = {});

    /// Inside the bounds grown by `tapMargin` on every side (own space).
    bool pointInside(gfx::Point point) const override;

protected:
    explicit LargeTapAreaButton(ui::ButtonType type) : ui::Button(type) {}
};

} // namespace vayuna
