/*
 * Keeps a stack of child controllers and shows its top one under a navigation bar and over a
 * toolbar. Every stack change goes through `change`, which works out which controllers leave and
 * arrive, reparents them, mirrors the stack's navigation items into the bar, and hands a
 * `Transition` to `start`. `start` either finishes at once or slides the two views and finishes
 * from the animation's completion. `finishTransition` clears `transition_` and sends the closing
 * callbacks, so at most one transition is ever pending. Bar hiding is separate: `setBarHidden`
 * moves a bar between `barFrame` positions and marks layout so the children's safe areas follow.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "foundation/Console.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/Toolbar.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

namespace ui {

namespace {

bool contains(const NavigationController::Controllers& list, const std::shared_ptr<ViewController>& controller) {
    return std::ranges::find(list, controller) != list.end();
}

// Keeps the order of `list` and compares controllers by pointer identity.
NavigationController::Controllers without(const NavigationController::Controllers& list,
                                          const NavigationController::Controllers& removed) {
    NavigationController::Controllers result;
    std::ranges::copy_if(list, std::back_inserter(result), [&](const auto& c) { return !contains(removed, c); });
    return result;
}

void checkStack(const NavigationController::Controllers& controllers) {
    for (auto it = controllers.begin(); it != controllers.end(); ++it) {
        if (!*it) {
            foundation::fatalError("A navigation stack cannot hold a missing controller.");
        }
        if (dynamic_cast<const NavigationController*>(it->get())) {
            foundation::fatalError("Pushing a navigation controller is not supported.");
        }
        // Looks only at the elements before `it`, so a duplicate is reported at its second
        // occurrence.
        if (std::find(controllers.begin(), it, *it) != it) {
            foundation::fatalError("Pushing the same view controller instance more than once is not supported.");
        }
    }
}

} // namespace

// A null `root` leaves the stack empty, and no transition is started.
std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root) {
    std::shared_ptr<NavigationController> navigation(new NavigationController());
    if (root) {
        navigation->setViewControllers({std::move(root)});
    }
    return navigation;
}

// The toolbar starts hidden to agree with `toolbarHidden_`, which defaults to true.
NavigationController::NavigationController() : navigationBar_(NavigationBar::create()), toolbar_(Toolbar::create()) {
    toolbar_->setHidden(true);
}

NavigationController::~NavigationController() = default;

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

// MARK: The stack

void NavigationController::setViewControllers(Controllers controllers, Animated animated) {
    change(std::move(controllers), animated);
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, Animated animated) {
    auto next = stack_;
    next.push_back(std::move(controller));
    change(std::move(next), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(Animated animated) {
    if (stack_.size() < 2) {
        return nullptr;
    }
    auto top = stack_.back();
    change(Controllers(stack_.begin(), stack_.end() - 1), animated);
    return top;
}

NavigationController::Controllers NavigationController::popToRootViewController(Animated animated) {
    if (stack_.size() < 2) {
        return {};
    }
    Controllers popped(stack_.begin() + 1, stack_.end());
    change({stack_.front()}, animated);
    return popped;
}

void NavigationController::change(Controllers next, Animated animated) {
    checkStack(next);
    // Holds a strong reference for the whole call, since callbacks sent from here may drop the
    // last outside owner.
    auto self = shared_from_this();
    // A running transition is finished first. Its pending animation completion then finds a
    // different id, or no transition, and does nothing.
    if (transition_) {
        finishTransition();
    }
    Transition transition;
    transition.from = topViewController();
    transition.leaving = without(stack_, next);
    transition.arriving = without(next, stack_);
    // A push is a new top that was not in the old stack. From [A, B], the next stack [A] is a pop
    // because A was there, while [A, C] is a push.
    const bool isPush = !next.empty() && !contains(stack_, next.back());
    stack_ = std::move(next);
    transition.to = topViewController();
    // Arriving controllers become children before the views move. Their `didMove` and the leaving
    // controllers' `removeFromParent` wait for `finishTransition`.
    for (const auto& controller : transition.arriving) {
        addChild(controller);
    }
    for (const auto& controller : transition.leaving) {
        controller->willMove(nullptr);
    }
    updateBarItems(animated);
    start(std::move(transition), isPush, animated);
}

void NavigationController::start(Transition transition, bool isPush, Animated animated) {
    // A fresh id per transition lets the animation completion tell whether its transition is still
    // the current one.
    transition.id = ++transitionCount_;
    const auto root = viewIfLoaded();
    // Without a loaded view, or when the top did not change, nothing is shown or animated.
    // `sendsAppearance` stays false, so no appearance callbacks are sent.
    if (!root || transition.from == transition.to) {
        transition_ = std::move(transition);
        finishTransition();
        return;
    }
    const auto state = appearanceState();
    // Appearance callbacks are sent only while this controller is on screen or coming on screen.
    transition.sendsAppearance = state == AppearanceState::appeared || state == AppearanceState::appearing;
    const auto bounds = root->bounds();
    const auto fromView = transition.from ? transition.from->viewIfLoaded() : nullptr;
    const auto toView = transition.to ? transition.to->view() : nullptr;
    if (toView) {
        // The arriving view slides over the covered one on a push and is uncovered on a pop.
        root->insertSubviewBelow(toView, isPush || !fromView || fromView->superview() != root ? toolbar_ : fromView);
        toView->setFrame(bounds);
    }
    // Animation needs both views. The first push onto an empty stack, or a `from` view that never
    // loaded, is shown at once.
    const bool animates = animated == Animated::yes && fromView && toView;
    auto from = transition.from;
    auto to = transition.to;
    transition_ = std::move(transition);
    if (transition_->sendsAppearance) {
        if (from) {
            from->beginAppearanceTransition(false, animates);
        }
        if (to) {
            to->beginAppearanceTransition(true, animates);
        }
    }
    if (!animates) {
        finishTransition();
        return;
    }
    const double width = bounds.width();
    // With a 320 pt width, a push starts the new view at x = 320 and moves the covered one to −96.
    // A pop starts the uncovered view at −96 and moves the leaving one to 320.
    toView->setFrame(bounds.offsetBy(isPush ? width : -width * coveredParallax, 0));
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(shared_from_this());
    animate(
        transitionDuration, 0, {},
        [&] {
            toView->setFrame(bounds);
            fromView->setFrame(bounds.offsetBy(isPush ? -width * coveredParallax : width, 0));
        },
        [weakSelf, id = transition_->id](bool) {
            auto self = weakSelf.lock();
            // Runs `finishTransition` only if no later change has already finished or replaced
            // this transition.
            if (self && self->transition_ && self->transition_->id == id) {
                self->finishTransition();
            }
        });
}

void NavigationController::finishTransition() {
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    const Transition transition = std::move(*transition_);
    // The transition is cleared before any callback, so a callback that pushes or pops starts a
    // new transition cleanly instead of finishing this one again.
    transition_.reset();
    const auto root = viewIfLoaded();
    if (root && transition.from && transition.from != transition.to) {
        if (auto view = transition.from->viewIfLoaded(); view && view->superview() == root) {
            view->removeFromSuperview();
            // Resets the frame the slide left offset, so the view fits if it is shown again.
            view->setFrame(root->bounds());
        }
    }
    if (transition.sendsAppearance) {
        if (transition.from) {
            transition.from->endAppearanceTransition();
        }
        if (transition.to) {
            transition.to->endAppearanceTransition();
        }
    }
    // The parent links are updated only after the appearance callbacks have ended.
    for (const auto& controller : transition.leaving) {
        controller->removeFromParent();
    }
    for (const auto& controller : transition.arriving) {
        controller->didMove(self);
    }
}

void NavigationController::updateBarItems(Animated animated) {
    NavigationBar::Items items;
    for (const auto& controller : stack_) {
        items.push_back(controller->navigationItem());
    }
    navigationBar_->setItems(std::move(items), animated);
    const auto top = topViewController();
    // With an empty stack the toolbar gets no items.
    toolbar_->setItems(top ? top->toolbarItems() : Toolbar::Items{}, animated);
}

void NavigationController::topToolbarItemsDidChange(Passkey<ViewController>, Animated animated) {
    if (const auto top = topViewController()) {
        toolbar_->setItems(top->toolbarItems(), animated);
    }
}

// MARK: View and layout

void NavigationController::loadView() {
    auto root = makeRootView();
    setView(root);
    root->addSubview(toolbar_);
    // The navigation bar is added last, so it lies above the toolbar. Content is inserted below
    // the toolbar, so both bars lie over it.
    root->addSubview(navigationBar_);
    if (const auto top = topViewController()) {
        auto content = top->view();
        content->setFrame(root->bounds());
        root->insertSubviewBelow(content, toolbar_);
    }
}

void NavigationController::viewWillLayoutSubviews() {
    const auto root = view();
    const auto insets = safeAreaInsets();
    navigationBar_->setBackgroundExtension(insets.top);
    toolbar_->setBackgroundExtension(insets.bottom);
    navigationBar_->setFrame(barFrame(Bar::navigation, !navigationBarHidden_));
    toolbar_->setFrame(barFrame(Bar::toolbar, !toolbarHidden_));
    // While a transition runs, the slide owns the content frames. Only the bars are placed.
    if (transition_) {
        return;
    }
    if (const auto top = topViewController()) {
        if (auto content = top->viewIfLoaded(); content && content->superview() == root) {
            content->setFrame(root->bounds());
        }
    }
}

gfx::EdgeInsets NavigationController::safeAreaInsetsForChild(const ViewController& child) const {
    // Only controllers in the stack get bar insets. Anything else, such as a presented controller,
    // gets none.
    const bool inStack = std::ranges::any_of(stack_, [&](const auto& c) { return c.get() == &child; });
    if (!inStack) {
        return {};
    }
    // Each bar that is not hidden adds `BarView::barHeight`, and a hidden bar adds zero.
    return {navigationBarHidden_ ? 0.0 : BarView::barHeight, 0.0, toolbarHidden_ ? 0.0 : BarView::barHeight, 0.0};
}

// MARK: Bars

void NavigationController::setNavigationBarHidden(bool hidden, Animated animated) {
    setBarHidden(Bar::navigation, hidden, animated);
}

void NavigationController::setToolbarHidden(bool hidden, Animated animated) {
    setBarHidden(Bar::toolbar, hidden, animated);
}

View& NavigationController::barView(Bar bar) const {
    if (bar == Bar::navigation) {
        return *navigationBar_;
    }
    return *toolbar_;
}

gfx::Rect NavigationController::barFrame(Bar bar, bool shown) const {
    const auto root = viewIfLoaded();
    // Before the view loads, the bounds are empty, so only the heights are meaningful.
    const gfx::Rect bounds = root ? root->bounds() : gfx::Rect{};
    const auto insets = safeAreaInsets();
    const double height = BarView::barHeight;
    if (bar == Bar::navigation) {
        return {0, shown ? insets.top : -height, bounds.width(), height};
    }
    // Shown, the toolbar sits above the bottom inset. With a height of 800, an inset of 34 and a
    // 44 pt bar, that is y = 722. Hidden, it sits just below the edge at y = 800.
    return {0, shown ? bounds.height() - insets.bottom - height : bounds.height(), bounds.width(), height};
}

void NavigationController::setBarHidden(Bar bar, bool hidden, Animated animated) {
    bool& flag = bar == Bar::navigation ? navigationBarHidden_ : toolbarHidden_;
    if (flag == hidden) {
        return;
    }
    flag = hidden;
    // Each change bumps this bar's counter, so the completion of an older hide can see that it is
    // stale.
    const auto generation = ++barChanges_[static_cast<std::size_t>(bar)];
    // The safe areas change at once, before any slide, matching the flag.
    barInsetsDidChange();
    View& view = barView(bar);
    // Without a loaded view, only the hidden flag is set. Its frame is computed by
    // `viewWillLayoutSubviews` once the view exists.
    if (!isViewLoaded() || animated == Animated::no) {
        view.setHidden(hidden);
        if (isViewLoaded()) {
            view.setFrame(barFrame(bar, !hidden));
        }
        return;
    }
    // A bar being shown is unhidden and placed at its off-screen frame first, so it slides on from
    // the edge.
    if (!hidden) {
        view.setHidden(false);
        view.setFrame(barFrame(bar, false));
    }
    std::weak_ptr<NavigationController> weakSelf = std::static_pointer_cast<NavigationController>(shared_from_this());
    animate(
        barAnimationDuration, 0, {}, [&] { view.setFrame(barFrame(bar, !hidden)); },
        [weakSelf, bar, generation, hidden](bool) {
            auto self = weakSelf.lock();
            // A later hide or show of the same bar owns its hidden flag now.
            if (self && hidden && self->barChanges_[static_cast<std::size_t>(bar)] == generation) {
                self->barView(bar).setHidden(true);
            }
        });
}

void NavigationController::barInsetsDidChange() {
    if (const auto root = viewIfLoaded()) {
        root->setNeedsLayout();
    }
    for (const auto& controller : stack_) {
        if (const auto view = controller->viewIfLoaded()) {
            view->setNeedsLayout();
        }
    }
}

} // namespace ui
