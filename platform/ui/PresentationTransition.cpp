/*
 * Presents and dismisses a modal view controller as one object per transition. `present` and
 * `dismiss` link or unlink the two controllers, record the new transition in the presenter's
 * `transition_` slot and call `begin`. `begin` either places the presented view (with a dimming
 * view under it for non-full-screen styles) or reads its current frame for a dismissal, sends the
 * "will" appearance hooks, then hands `runTransition` a closure that calls `step(1)` and one that
 * calls `finish`. `finish` cleans up the views and links, sends the "did" hooks in the same order
 * and runs the caller's completion. `frameFor` gives the resting frame for each effective style.
 */
#include "ui/PresentationTransition.h"

#include <algorithm>

#include "ui/Device.h"
#include "ui/TransitionDriver.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui::detail {

namespace {

// A phone page sheet starts this many points below the window's top safe inset.
constexpr double sheetTopGap = 10.0;
constexpr gfx::Size padSheetSize{540, 620};
constexpr gfx::Size popoverSize{320, 400};
constexpr double dimmingAlpha = 0.3;

// Applied everywhere a style picks a frame, a fade or a dimming view, so a phone popover is
// handled exactly like a page sheet.
ModalPresentationStyle effectiveStyle(const ViewController& presented) {
    const auto style = presented.modalPresentationStyle();
    // On phones a popover adapts to a sheet: a compact width has no room for one.
    if (style == ModalPresentationStyle::popover && !Device::current().isPad()) {
        return ModalPresentationStyle::pageSheet;
    }
    return style;
}

gfx::Rect popoverFrame(const PopoverAnchor& anchor, const gfx::Rect& bounds) {
    // With no live source view, the anchor is a zero-size point at the window's centre.
    gfx::Rect source{{bounds.width() / 2, bounds.height() / 2}, {0, 0}};
    if (auto view = anchor.sourceView.lock()) {
        // An empty `sourceRect` means the whole source view; the local rect is converted with a
        // null target view, and the result is compared against `bounds` below.
        const gfx::Rect local = anchor.sourceRect.isEmpty() ? view->bounds() : anchor.sourceRect;
        source = view->convertTo(local, nullptr);
    }
    // Centres the popover on the source horizontally and keeps it inside the window: width 1024,
    // source midX 100 gives -60, clamped to 0; midX 1000 gives 840, clamped to 704. A window
    // narrower than 320 gives an upper bound of 0, so x is 0.
    const double x = std::clamp(source.midX() - popoverSize.width / 2, 0.0,
                                std::max(0.0, bounds.width() - popoverSize.width));
    // Goes below the source only if the up arrow is allowed and either it fits below or the down
    // arrow is not allowed. With height 768 and source maxY 500, 500 + 400 > 768, so with down
    // allowed it goes above at minY - 400, floored at 0.
    const bool below = anchor.permits(PopoverArrowDirection::up) &&
                       (source.maxY() + popoverSize.height <= bounds.height() ||
                        !anchor.permits(PopoverArrowDirection::down));
    const double y = below ? source.maxY() : std::max(0.0, source.minY() - popoverSize.height);
    return {{x, y}, popoverSize};
}

} // namespace

gfx::Rect PresentationTransition::frameFor(const ViewController& presented, const gfx::Rect& bounds,
                                           double topInset) {
    switch (effectiveStyle(presented)) {
    case ModalPresentationStyle::fullScreen:
    case ModalPresentationStyle::overFullScreen:
        return bounds;
    case ModalPresentationStyle::alert: {
        // An alert sizes itself in its layout; one that does not fills the window.
        const auto view = presented.viewIfLoaded();
        const gfx::Size size = view ? view->bounds().size : bounds.size;
        return {{(bounds.width() - size.width) / 2, (bounds.height() - size.height) / 2}, size};
    }
    case ModalPresentationStyle::pageSheet:
        if (Device::current().isPad()) {
            // A pad sheet is capped at 540x620 and centred; in a 1024x768 window it is 540x620 at
            // (242, 74).
            const gfx::Size size{std::min(padSheetSize.width, bounds.width()),
                                 std::min(padSheetSize.height, bounds.height())};
            return {{(bounds.width() - size.width) / 2, (bounds.height() - size.height) / 2}, size};
        } else {
            // A phone sheet spans the full width from the inset plus the gap down to the bottom.
            // An inset of 47 in an 800-high window gives y 57 and height 743; the height never
            // goes negative.
            const double top = topInset + sheetTopGap;
            return {{0, top}, {bounds.width(), std::max(0.0, bounds.height() - top)}};
        }
    case ModalPresentationStyle::popover:
        return popoverFrame(presented.popoverAnchor(), bounds);
    }
    // Reached only for a style value none of the cases name.
    return bounds;
}

void PresentationTransition::present(const std::shared_ptr<ViewController>& presenter,
                                     const std::shared_ptr<ViewController>& presented, bool animated,
                                     ViewController::Completion completion) {
    // Both links and `beingPresented_` are set before `begin`, so the appearance hooks already see
    // the pair linked. `beingPresented_` stays true until `finish`.
    presenter->presented_ = presented;
    presented->presenting_ = presenter;
    presented->beingPresented_ = true;
    std::shared_ptr<PresentationTransition> transition(
        new PresentationTransition(Kind::presenting, presenter, presented, animated, std::move(completion)));
    presenter->transition_ = transition;
    transition->begin();
}

void PresentationTransition::dismiss(const std::shared_ptr<ViewController>& presenter, bool animated,
                                     ViewController::Completion completion) {
    // The presenter must have a presented controller; it is dereferenced without a check.
    auto presented = presenter->presented_;
    // Whatever sits above the dismissed controller goes with it, at once and first.
    if (presented->presented_) {
        // The recursion reaches the top of the chain before any `begin` in it runs, so the deepest
        // controller's unanimated dismissal starts first, without a completion.
        PresentationTransition::dismiss(presented, false, {});
    }
    presented->beingDismissed_ = true;
    std::shared_ptr<PresentationTransition> transition(
        new PresentationTransition(Kind::dismissing, presenter, presented, animated, std::move(completion)));
    presenter->transition_ = transition;
    transition->begin();
}

PresentationTransition::PresentationTransition(Kind kind, std::shared_ptr<ViewController> presenter,
                                               std::shared_ptr<ViewController> presented, bool animated,
                                               ViewController::Completion completion)
    : kind_(kind), presenter_(std::move(presenter)), presented_(std::move(presented)), animated_(animated),
      completion_(std::move(completion)) {
    const auto style = effectiveStyle(*presented_);
    // Alerts and popovers fade in and out; every other style slides vertically.
    fades_ = style == ModalPresentationStyle::alert || style == ModalPresentationStyle::popover;
}

bool PresentationTransition::coversPresenter() const {
    // Only `fullScreen` hides the presenter and gives it appearance hooks; `overFullScreen` leaves
    // it on screen and untouched.
    return presented_->modalPresentationStyle() == ModalPresentationStyle::fullScreen;
}

void PresentationTransition::placePresentedView() {
    auto view = presented_->view();
    auto presenterView = presenter_->viewIfLoaded();
    auto window = presenterView ? presenterView->window() : nullptr;
    // If the presenter is not in a window, nothing is added. `restingFrame_` and
    // `offscreenOffset_` keep their defaults, so `step` leaves the view at the origin of an empty
    // rect.
    if (!window) {
        return;
    }
    // Lays the view out before `frameFor` so that an alert's own size is known.
    view->layoutIfNeeded();
    restingFrame_ = frameFor(*presented_, window->bounds(), window->windowSafeAreaInsets().top);
    const auto style = effectiveStyle(*presented_);
    if (style != ModalPresentationStyle::fullScreen && style != ModalPresentationStyle::overFullScreen) {
        // The dimming view is added before the presented view, so it lies beneath it. It is stored
        // on the presented controller so that a later dismissal can find and remove it.
        dimming_ = View::create(window->bounds());
        dimming_->setBackgroundColor(gfx::Color::black());
        dimming_->setAlpha(0);
        window->addSubview(dimming_);
        presented_->presentationDimming_ = dimming_;
    }
    view->setFrame(restingFrame_);
    window->addSubview(view);
    // This is the distance from the resting top edge to the window's bottom. In an 800-high window
    // with the sheet at y 57 it is 743, so at progress 0 the view's top sits at 800, just off
    // screen.
    offscreenOffset_ = window->bounds().height() - restingFrame_.minY();
}

void PresentationTransition::begin() {
    // Keeps the transition alive for this call; the closures below capture it for the animation
    // and the completion.
    auto self = shared_from_this();
    const bool presenting = kind_ == Kind::presenting;
    if (presenting) {
        placePresentedView();
    } else if (auto view = presented_->viewIfLoaded()) {
        // A dismissal animates from wherever the view is now. If the view has no window,
        // `offscreenOffset_` stays 0 and a sliding dismissal does not move it.
        dimming_ = presented_->presentationDimming_;
        restingFrame_ = view->frame();
        if (auto window = view->window()) {
            offscreenOffset_ = window->bounds().height() - restingFrame_.minY();
        }
    }
    if (coversPresenter() && !presenting) {
        if (auto view = presenter_->viewIfLoaded()) {
            // Shows the presenter again (hidden by `finish` after a full-screen presentation) so
            // that it is visible beneath the departing view for the whole animation.
            view->setHidden(false);
        }
    }
    // "Will" hooks: the controller leaving first, then the one arriving.
    if (presenting) {
        if (coversPresenter()) {
            presenter_->beginAppearanceTransition(false, animated_);
        }
        presented_->beginAppearanceTransition(true, animated_);
    } else {
        presented_->beginAppearanceTransition(false, animated_);
        if (coversPresenter()) {
            presenter_->beginAppearanceTransition(true, animated_);
        }
    }
    // The start state is set outside the animation, the end state inside it.
    if (animated_) {
        // An unanimated transition skips the start state and only gets the end state, with a
        // duration of 0.
        step(0.0);
    }
    runTransition(
        animated_ ? duration : 0.0, [self] { self->step(1.0); }, [self] { self->finish(); });
}

void PresentationTransition::step(double progress) {
    // `shown` is 0 when the presented view is fully out and 1 when it is fully in. A dismissal
    // reverses the progress, so at progress 1 a fade gives alpha 0, a slide gives the offscreen
    // frame and the dimming gives alpha 0.
    const double shown = kind_ == Kind::presenting ? progress : 1.0 - progress;
    auto view = presented_->viewIfLoaded();
    if (!view) {
        return;
    }
    if (fades_) {
        view->setAlpha(shown);
    } else {
        auto frame = restingFrame_;
        frame.origin.y += (1.0 - shown) * offscreenOffset_;
        view->setFrame(frame);
    }
    if (dimming_) {
        dimming_->setAlpha(dimmingAlpha * shown);
    }
}

void PresentationTransition::finish() {
    auto self = shared_from_this();
    const bool presenting = kind_ == Kind::presenting;
    if (presenting) {
        if (coversPresenter()) {
            if (auto view = presenter_->viewIfLoaded()) {
                // After a full-screen presentation the presenter's view stays hidden until a
                // dismissal begins.
                view->setHidden(true);
            }
        }
        presented_->beingPresented_ = false;
    } else {
        if (auto view = presented_->viewIfLoaded()) {
            view->removeFromSuperview();
            // Resets the alpha that a fade left at 0, so the view is opaque if it is shown again.
            view->setAlpha(1.0);
        }
        if (dimming_) {
            dimming_->removeFromSuperview();
        }
        presented_->presentationDimming_.reset();
        presented_->beingDismissed_ = false;
        presented_->presenting_.reset();
        presenter_->presented_.reset();
    }
    // A newer transition on the same presenter replaces `transition_`; it is cleared only if it
    // still points at this one, so a newer transition keeps its slot.
    if (presenter_->transition_.lock() == self) {
        presenter_->transition_.reset();
    }
    // "Did" hooks in the same order as the "will" ones.
    if (presenting) {
        if (coversPresenter()) {
            presenter_->endAppearanceTransition();
        }
        presented_->endAppearanceTransition();
    } else {
        presented_->endAppearanceTransition();
        if (coversPresenter()) {
            presenter_->endAppearanceTransition();
        }
    }
    // The completion is moved out of the member and then called from the local copy.
    if (auto completion = std::move(completion_)) {
        completion();
    }
}

} // namespace ui::detail
