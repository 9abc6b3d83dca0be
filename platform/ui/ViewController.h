#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/EdgeInsets.h"
#include "graphics/Size.h"
#include "ui/Animated.h"
#include "ui/Forward.h"
#include "ui/InterfaceOrientation.h"
#include "ui/ModalPresentationStyle.h"

namespace ui {

class Storyboard;
class NavigationController;
class NavigationItem;
class BarButtonItem;
namespace detail {
class PresentationTransition;
} // namespace detail

/// Where a controller is in its appearance cycle.
enum class AppearanceState { disappeared, appearing, appeared, disappearing };

/// Manages one screenful of views: loads its view lazily, hears when it appears and disappears, holds
/// child controllers and presents other controllers modally.
///
/// Ownership: a controller owns its view, its children and the controller it presents; the parent, the
/// presenting controller and the storyboard back-pointers are weak. Controllers live in
/// `std::shared_ptr`s made by `create()` (subclasses add their own). Hooks run synchronously inside the
/// call that causes them; any hook may drop the last outside reference to the controller, which stays
/// alive until that call returns. Main thread only.
///
/// The presentation rules (see docs/platform/ui-controllers.md): a child forwards `present` and
/// `dismiss` to its outermost container, whose presented controller it also reports; a controller that
/// is already presenting refuses another presentation and logs it; only `fullScreen` sends the presenter
/// disappear and appear callbacks.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    using Completion = std::function<void()>;

    /// A plain controller whose view is an empty, clear view of the screen's size.
    static std::shared_ptr<ViewController> create();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // MARK: View

    /// The root view, loaded on first use (`loadView`, then `viewDidLoad`).
    std::shared_ptr<View> view();
    /// The root view if loaded; never loads it.
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    /// Replaces the root view (meant for `loadView` and scene builders). The view's layout passes reach
    /// `viewWillLayoutSubviews` / `viewDidLayoutSubviews` and it carries `additionalSafeAreaInsets`.
    void setView(std::shared_ptr<View> view);
    /// Loads the view now if it is not loaded.
    void loadViewIfNeeded();

    /// A short name for log lines; the class's own name unless set.
    std::string title() const { return title_; }
    /// Also becomes the navigation item's title.
    void setTitle(std::string title);

    /// The storyboard that built this controller, if it is still around.
    std::shared_ptr<Storyboard> storyboard() const { return storyboard_.lock(); }
    void setStoryboard(std::weak_ptr<Storyboard> storyboard) { storyboard_ = std::move(storyboard); }

    // MARK: Safe area, status bar, orientation

    /// Extra insets added to the view's safe area (children see them as part of theirs).
    gfx::EdgeInsets additionalSafeAreaInsets() const { return additionalSafeAreaInsets_; }
    void setAdditionalSafeAreaInsets(const gfx::EdgeInsets& insets);
    /// The view's safe area in its own space: the window's share plus the additional insets of this
    /// controller and of the containers its view lies in (zero while the view is not loaded).
    gfx::EdgeInsets safeAreaInsets() const;
    /// Light or dark status-bar text while this controller is frontmost; dark by default.
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::darkContent; }
    /// Asks the application to redraw the status bar in the frontmost controller's style.
    void setNeedsStatusBarAppearanceUpdate();
    /// The orientations this controller accepts when it is the window's root; portrait only by default.
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const {
        return InterfaceOrientationMask::portrait();
    }

    // MARK: Appearance

    AppearanceState appearanceState() const { return appearance_; }
    /// Starts an appearance (true) or disappearance transition: the `viewWill...` hook, then the same
    /// for the children whose views are inside this one. Asking for the state it is in does nothing.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    /// Ends the transition begun last: the `viewDid...` hook, then the children's.
    void endAppearanceTransition();

    // MARK: Containment

    /// The container this controller is a child of.
    std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    /// Makes `child` a child (taking it from another parent) and sends it `willMoveToParent`. The
    /// caller then adds the child's view and calls `child->didMove(this)`.
    void addChild(const std::shared_ptr<ViewController>& child);
    /// Ends an `addChild`: when the parent is on screen and the child's view is inside the parent's, the
    /// child appears (will, then did); then the `didMoveToParent` hook.
    void didMove(const std::shared_ptr<ViewController>& parent);
    /// Leaves the parent: a child that is on screen disappears first; then `didMoveToParent(nullptr)`.
    /// The caller removes the view from its superview.
    void removeFromParent();

    // MARK: Presentation

    /// How `present` shows this controller; `fullScreen` by default.
    ModalPresentationStyle modalPresentationStyle() const { return modalStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalStyle_ = style; }
    /// Where this controller points when presented as a popover on a tablet.
    PopoverAnchor& popoverAnchor() { return popover_; }
    const PopoverAnchor& popoverAnchor() const { return popover_; }

    /// Presents `controller` over this one (a child presents through its outermost container). Returns
    /// false, logs a line and calls nothing when refused: this controller's presenter already presents,
    /// a transition is running, or `controller` is already presented or is a child.
    bool present(const std::shared_ptr<ViewController>& controller, bool animated, Completion completion = {});
    /// Dismisses what this controller presents (with anything above it) or, when it presents nothing,
    /// this controller itself. Does nothing (and logs) when there is nothing to dismiss.
    void dismiss(bool animated, Completion completion = {});
    /// What this controller (or, for a child, its outermost container) presents.
    std::shared_ptr<ViewController> presentedViewController() const;
    /// The controller that presented this one, or this one's outermost container.
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    /// The refusals of `present` so far, oldest first, as logged (for tests).
    static const std::vector<std::string>& presentationRefusals();
    static void clearPresentationRefusals();

    // MARK: Size changes

    /// Tells this controller, its children and what it presents that the view is about to become
    /// `size` points; sets the views' sizes after the hooks ran.
    void transitionToSize(gfx::Size size);

    // MARK: Navigation

    /// The nearest navigation controller among the parents, if any.
    std::shared_ptr<NavigationController> navigationController() const;
    /// What a navigation bar shows while this controller is on top of a navigation stack: the title (the
    /// controller's title unless set) and the bar button items. Made on first use.
    const std::shared_ptr<NavigationItem>& navigationItem();
    /// The items a navigation controller's toolbar shows while this controller is on top.
    const std::vector<std::shared_ptr<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
    void setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items, Animated animated = Animated::no);
    /// Tells the controller it is about to move to `parent` (none: about to leave its parent), as
    /// `addChild` does; a container removing a child calls it before `removeFromParent`.
    void willMove(ViewController* parent) { willMoveToParent(parent); }

protected:
    ViewController();

    /// Makes the root view; the base sets an empty view of the screen's size. Overrides call
    /// `setView` and do not call the base.
    virtual void loadView();
    /// An empty root view of the screen's size: what `loadView` overrides may start from.
    std::shared_ptr<View> makeRootView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    /// The view is about to take `size`; children and presented controllers hear of it after.
    virtual void viewWillTransition(gfx::Size /*size*/) {}
    virtual void willMoveToParent(ViewController* /*parent*/) {}
    virtual void didMoveToParent(ViewController* /*parent*/) {}
    /// Whether appearance callbacks go to the children automatically; containers that manage their
    /// children's appearance themselves (the page controller during a swipe) still forward to them.
    virtual bool forwardsAppearanceToChildren() const { return true; }

    /// The children whose view is inside this controller's view: the ones appearance reaches.
    std::vector<std::shared_ptr<ViewController>> childrenOnScreen() const;
    /// What this container adds to `child`'s safe area (its bars, say); none by default.
    virtual gfx::EdgeInsets safeAreaInsetsForChild(const ViewController& /*child*/) const { return {}; }

private:
    friend class detail::PresentationTransition;

    std::shared_ptr<ViewController> outermostContainer();
    std::shared_ptr<const ViewController> outermostContainer() const;
    bool refusePresentation(const ViewController& controller, const std::string& reason);
    void dismissPresented(bool animated, Completion completion);
    void forwardAppearance(bool begin, bool isAppearing, bool animated);

    std::shared_ptr<View> view_;
    std::string title_;
    std::weak_ptr<Storyboard> storyboard_;
    gfx::EdgeInsets additionalSafeAreaInsets_;
    AppearanceState appearance_ = AppearanceState::disappeared;
    bool lastAppearanceAnimated_ = false;

    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;

    ModalPresentationStyle modalStyle_ = ModalPresentationStyle::fullScreen;
    PopoverAnchor popover_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    /// Weak: the running transition is kept alive by its frame callbacks, not by the controllers it holds.
    std::weak_ptr<detail::PresentationTransition> transition_;
    // The dimming laid under this controller while it is presented, for its dismissal to take away.
    std::shared_ptr<View> presentationDimming_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;

    std::shared_ptr<NavigationItem> navigationItem_;
    std::vector<std::shared_ptr<BarButtonItem>> toolbarItems_;
};

} // namespace ui
