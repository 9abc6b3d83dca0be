#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/Rect.h"
#include "ui/Button.h"

namespace declarative::detail {

/// The `ui::Button` behind a declarative `Button`: its label's views live in `contentView`, which dims
/// while the button is pressed, and a tap (touch up inside) runs the current action once.
///
/// Inside a list row the row lends the button its whole rectangle (`setRowArea`): touches anywhere in the
/// row that no other control takes go to the button, and count as inside while tracking. Owns its
/// content view; the row container is held weakly.
class ButtonView final : public ui::Button {
public:
    /// The label's opacity while pressed.
    static constexpr double highlightedAlpha = 0.2;

    static std::shared_ptr<ButtonView> create();

    /// Where the label's views go; fills the bounds.
    ui::View& contentView() const { return *contentView_; }
    /// The closure a tap runs (replaced at every evaluation).
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    /// The row the button stands for: `row` in `container`'s space; none outside lists.
    void setRowArea(std::weak_ptr<ui::View> container, std::optional<gfx::Rect> row);
    bool isInsideForTracking(gfx::Point point) const override;

protected:
    ButtonView();
    void layoutSubviews() override;
    void stateDidChange() override;

private:
    void tapped();

    std::shared_ptr<ui::View> contentView_;
    std::function<void()> action_;
    std::weak_ptr<ui::View> rowContainer_;
    std::optional<gfx::Rect> rowRect_;
};

} // namespace declarative::detail
