/*
 * Implements a controller's lazy root view, its safe-area sum, its appearance state machine, child
 * containment, size-change propagation and navigation lookups. The view is loaded on demand and
 * wired back to the controller's layout hooks through weak captures. Appearance moves through
 * begin, which records whether the transition is animated and runs the `viewWill...` hook, then
 * end, which runs the `viewDid...` hook. Both steps run the controller's own hook first and then
 * forward to the children whose views sit inside its view. Adding a child is two calls, `addChild`
 * and then `didMove`; `removeFromParent` makes an on-screen child disappear before unlinking it.
 */
#include "ui/ViewController.h"

#include <algorithm>
#include <typeinfo>

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/View.h"

namespace ui {

std::shared_ptr<ViewController> ViewController::create() {
    return std::shared_ptr<ViewController>(new ViewController());
}

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

// MARK: View

std::shared_ptr<View> ViewController::view() {
    loadViewIfNeeded();
    return view_;
}

void ViewController::loadViewIfNeeded() {
    if (view_) {
        return;
    }
    // The local strong reference keeps the controller alive while the hooks run, even if a hook
    // drops the last outside reference. It also means the controller must already be owned by a
    // `std::shared_ptr`.
    auto self = shared_from_this();
    loadView();
    // An overridden `loadView` that sets no view falls back to the plain screen-sized root view,
    // so `viewDidLoad` runs with a view in place.
    if (!view_) {
        setView(makeRootView());
    }
    viewDidLoad();
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The outgoing view is detached so it no longer calls this controller's layout hooks and stops
    // carrying its additional insets.
    if (view_) {
        view_->setLayoutObserver({});
        view_->setAdditionalSafeAreaInsets({});
    }
    view_ = std::move(view);
    if (view_) {
        // The capture is weak because the controller owns the view; a strong capture would make
        // the view keep its own controller alive.
        const std::weak_ptr<ViewController> weak = weak_from_this();
        view_->setLayoutObserver({
            [weak] {
                if (const auto self = weak.lock()) {
                    self->viewWillLayoutSubviews();
                }
            },
            [weak] {
                if (const auto self = weak.lock()) {
                    self->viewDidLayoutSubviews();
                }
            },
        });
        view_->setAdditionalSafeAreaInsets(additionalSafeAreaInsets_);
    }
}

void ViewController::loadView() {
    setView(makeRootView());
}

std::shared_ptr<View> ViewController::makeRootView() {
    return View::create(Screen::main().bounds());
}

// MARK: Safe area, status bar

void ViewController::setAdditionalSafeAreaInsets(const gfx::EdgeInsets& insets) {
    // An unchanged value is ignored, so the view does not redo its safe-area refresh.
    if (additionalSafeAreaInsets_ == insets) {
        return;
    }
    additionalSafeAreaInsets_ = insets;
    if (view_) {
        view_->setAdditionalSafeAreaInsets(insets);
    }
}

gfx::EdgeInsets ViewController::safeAreaInsets() const {
    // The controller's own additional insets live on its view; containers add what their bars cover.
    gfx::EdgeInsets insets = view_ ? view_->safeAreaInsets() : gfx::EdgeInsets{};
    // Walks from this controller up through its parents. At each level the parent adds its share
    // for the controller one step below it. Example: a navigation parent adding top 44 under a tab
    // container adding bottom 49 gives the view's own insets plus top 44 and bottom 49.
    for (const ViewController* c = this; c; c = c->parent_.lock().get()) {
        if (const auto parent = c->parent_.lock()) {
            const auto more = parent->safeAreaInsetsForChild(*c);
            insets.top += more.top;
            insets.left += more.left;
            insets.bottom += more.bottom;
            insets.right += more.right;
        }
    }
    return insets;
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    // The status bar is drawn from the frontmost controller at every frame; a redraw is all it takes.
    if (view_) {
        view_->setNeedsDisplay();
    }
}

// MARK: Appearance

void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    // Begin calls are idempotent per direction: asking to appear while appearing or appeared does
    // nothing, and the same holds for disappearing.
    const bool already = isAppearing
                             ? (appearance_ == AppearanceState::appearing || appearance_ == AppearanceState::appeared)
                             : (appearance_ == AppearanceState::disappearing ||
                                appearance_ == AppearanceState::disappeared);
    if (already) {
        return;
    }
    auto self = shared_from_this();
    // Kept because `endAppearanceTransition` takes no flag and must pass the same value to the
    // `viewDid...` hooks.
    lastAppearanceAnimated_ = animated;
    if (isAppearing) {
        // The view is loaded before `viewWillAppear`, so the hook can use it.
        loadViewIfNeeded();
        appearance_ = AppearanceState::appearing;
        viewWillAppear(animated);
    } else {
        appearance_ = AppearanceState::disappearing;
        viewWillDisappear(animated);
    }
    // Children begin after the parent's hook, so the order is parent first.
    forwardAppearance(true, isAppearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto self = shared_from_this();
    // An end call in any other state, such as appeared or disappeared, does nothing.
    if (appearance_ == AppearanceState::appearing) {
        appearance_ = AppearanceState::appeared;
        viewDidAppear(lastAppearanceAnimated_);
        forwardAppearance(false, true, lastAppearanceAnimated_);
    } else if (appearance_ == AppearanceState::disappearing) {
        appearance_ = AppearanceState::disappeared;
        viewDidDisappear(lastAppearanceAnimated_);
        forwardAppearance(false, false, lastAppearanceAnimated_);
    }
}

void ViewController::forwardAppearance(bool begin, bool isAppearing, bool animated) {
    if (!forwardsAppearanceToChildren()) {
        return;
    }
    // The on-screen children are worked out again on every call, from where their views are now.
    for (const auto& child : childrenOnScreen()) {
        if (begin) {
            child->beginAppearanceTransition(isAppearing, animated);
        } else {
            child->endAppearanceTransition();
        }
    }
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenOnScreen() const {
    std::vector<std::shared_ptr<ViewController>> result;
    if (!view_) {
        return result;
    }
    for (const auto& child : children_) {
        const auto& childView = child->viewIfLoaded();
        // A child whose view is not loaded, or lies outside this view (a page off screen, say),
        // gets no appearance calls.
        if (childView && childView->isDescendant(*view_)) {
            result.push_back(child);
        }
    }
    return result;
}

// MARK: Containment

void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    // A null child, or an attempt to add the controller to itself, is ignored.
    if (!child || child.get() == this) {
        return;
    }
    auto self = shared_from_this();
    // Taking a child from another parent runs that parent's full removal, so an on-screen child
    // first disappears there.
    if (auto oldParent = child->parent(); oldParent && oldParent != self) {
        child->removeFromParent();
    }
    // Adding a child that already belongs here does nothing, so `children_` never holds it twice.
    if (child->parent() == self) {
        return;
    }
    // The hook runs before the link is made, so inside it `parent()` still reports the old parent.
    child->willMoveToParent(this);
    child->parent_ = self;
    children_.push_back(child);
}

void ViewController::didMove(const std::shared_ptr<ViewController>& parent) {
    auto self = shared_from_this();
    ViewController* container = parent.get();
    // The child appears (not animated) only if it is still the child of `parent`, the container
    // has fully appeared, and the child's view lies inside the container's view. In every other
    // case only the `didMoveToParent` hook runs.
    if (container && parent == this->parent() && container->appearance_ == AppearanceState::appeared &&
        view_ && container->view_ && view_->isDescendant(*container->view_)) {
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }
    didMoveToParent(parent.get());
}

void ViewController::removeFromParent() {
    auto parent = this->parent();
    if (!parent) {
        return;
    }
    auto self = shared_from_this();
    // A child that is appearing or has appeared is first taken through a complete, non-animated
    // disappearance.
    if (appearance_ == AppearanceState::appeared || appearance_ == AppearanceState::appearing) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
    auto& siblings = parent->children_;
    // Removal compares pointers, so only this controller's entries leave the parent's list.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_.reset();
    didMoveToParent(nullptr);
}

// MARK: Size changes

void ViewController::transitionToSize(gfx::Size size) {
    auto self = shared_from_this();
    viewWillTransition(size);
    if (view_) {
        auto frame = view_->frame();
        // Only a controller with no parent has its view resized here. A child only gets its layout
        // marked as needed.
        if (!parent()) {
            frame.size = size;
            view_->setFrame(frame);
        }
        view_->setNeedsLayout();
    }
    // Children are sized by their container's layout; they hear of the container's new size.
    const auto children = children_;
    for (const auto& child : children) {
        child->transitionToSize(size);
    }
    // The copy keeps the presented controller alive even if a hook dismisses it during its own
    // transition.
    if (auto presented = presented_) {
        presented->transitionToSize(size);
    }
}

// MARK: Navigation

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    // If the navigation item does not exist yet, `navigationItem()` builds it from `title_` later.
    if (navigationItem_) {
        navigationItem_->setTitle(title_);
    }
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller never finds itself; the nearest
    // match wins.
    for (auto c = parent(); c; c = c->parent()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(c)) {
            return navigation;
        }
    }
    return nullptr;
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = NavigationItem::create(title_);
    }
    return navigationItem_;
}

void ViewController::setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items, Animated animated) {
    toolbarItems_ = std::move(items);
    // The navigation controller is told only when this controller is the top of its stack; other
    // controllers just store their items.
    if (auto navigation = navigationController(); navigation && navigation->topViewController().get() == this) {
        navigation->topToolbarItemsDidChange({}, animated);
    }
}

} // namespace ui
