#pragma once

#include <functional>
#include <memory>

#include "graphics/Rect.h"
#include "ui/ModalPresentationStyle.h"
#include "ui/ViewController.h"

namespace ui::detail {

/// One presentation or dismissal in flight: it places the presented view in the presenter's window,
/// sends the appearance callbacks in the documented order, animates the view in or out over the
/// transition's duration (a view animation) and ends with the completion. Held by the presenter while it runs; holds both controllers
/// strongly until it ends.
class PresentationTransition : public std::enable_shared_from_this<PresentationTransition> {
public:
    /// How long an animated presentation or dismissal takes, in seconds.
    static constexpr double duration = 0.3;

    /// Shows `presented` over `presenter` (its outermost container) and links the two.
    static void present(const std::shared_ptr<ViewController>& presenter,
                        const std::shared_ptr<ViewController>& presented, bool animated,
                        ViewController::Completion completion);
    /// Takes `presenter`'s presented controller (and whatever it presents) off the screen and unlinks it.
    static void dismiss(const std::shared_ptr<ViewController>& presenter, bool animated,
                        ViewController::Completion completion);

    /// The frame a presented view takes in a window of `bounds` with the top safe inset `topInset`.
    static gfx::Rect frameFor(const ViewController& presented, const gfx::Rect& bounds, double topInset);

private:
    enum class Kind { presenting, dismissing };

    PresentationTransition(Kind kind, std::shared_ptr<ViewController> presenter,
                           std::shared_ptr<ViewController> presented, bool animated,
                           ViewController::Completion completion);

    void begin();
    /// Puts the views where they are at `progress` 0 (start) or 1 (end) of the transition.
    void step(double progress);
    void finish();
    bool coversPresenter() const;
    void placePresentedView();

    Kind kind_;
    std::shared_ptr<ViewController> presenter_;
    std::shared_ptr<ViewController> presented_;
    bool animated_;
    ViewController::Completion completion_;
    std::shared_ptr<View> dimming_;
    gfx::Rect restingFrame_;
    double offscreenOffset_ = 0;
    bool fades_ = false;
};

} // namespace ui::detail
