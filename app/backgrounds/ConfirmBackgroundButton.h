#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Button.h"
#include "ui/NibOwner.h"
#include "ui/View.h"
#include "ui/VisualEffectView.h"

#include "backgrounds/PickerHostType.h"

namespace vayuna {

/// The button under the shown background editor that confirms the edit and closes the editor. Made from
/// the interface file "ConfirmBackgroundButton" (outlets "buttonVisualEffectView" and "button", both
/// required); the host's view holds it while the editor is shown.
class ConfirmBackgroundButton : public ui::View, public ui::NibOwner {
public:
    static constexpr double showDelay = 0.35;
    static constexpr double fadeDuration = 0.2;
    static constexpr double backdropCornerRadius = 12;

    /// Loads the interface file, centres the button on `host` (x at its centre; y 290 on notched phones,
    /// else 265, both 43.5 higher for any slot off the main screen), sets `action` and fades it in.
    /// The caller adds it to the host's view.
    static std::shared_ptr<ConfirmBackgroundButton> add(ui::View& host, PickerHostType hostType,
                                                        std::function<void()> action);

    std::shared_ptr<ui::VisualEffectView> buttonVisualEffectView() const { return buttonVisualEffectView_.lock(); }
    std::shared_ptr<ui::Button> button() const { return button_.lock(); }
    std::function<void()> confirmAction;

    /// Fades in over 0.2 s after 0.35 s.
    virtual void show();
    /// The button's touch-up-inside: runs `confirmAction` when set.
    void performAction(ui::Control& sender);

    // NibOwner.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override;
    std::vector<std::string> requiredOutlets() const override { return {"buttonVisualEffectView", "button"}; }

    /// Made by the interface file's builder.
    static std::shared_ptr<ConfirmBackgroundButton> create(const gfx::Rect& frame = {});

protected:
    ConfirmBackgroundButton() = default;
    void layoutSubviews() override;

private:
    std::weak_ptr<ui::VisualEffectView> buttonVisualEffectView_;
    std::weak_ptr<ui::Button> button_;
};

} // namespace vayuna
