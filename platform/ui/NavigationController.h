#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/Animated.h"
#include "ui/ViewController.h"

namespace ui {

class NavigationBar;
class Toolbar;

/// A container that shows one controller of a stack at a time, the top one, with a navigation bar
/// above it and, when asked for, a toolbar below it.
///
/// The content fills the container's view and the bars lie over it (they are translucent), so the top
/// controller's `safeAreaInsets()` grows by the 44 pt of each bar that is not hidden. The navigation bar
/// shows the stack's navigation items, the toolbar the top controller's `toolbarItems`. Push and pop slide
/// the views (`transitionDuration`) and send the appearance callbacks in a fixed order (see
/// docs/platform/ui-navigation.md); a new push or pop while one runs first ends the running one.
/// Hiding and showing a bar animated slides it off or on over `barAnimationDuration`; the bar's hidden
/// flag and the content's safe area change at once.
///
/// Owns its stack (as children) and both bars, which exist from creation even before the view loads.
/// Main thread only.
class NavigationController : public ViewController {
public:
    using Controllers = std::vector<std::shared_ptr<ViewController>>;

    /// How long an animated push or pop takes, and an animated hide or show of a bar, in seconds.
    static constexpr double transitionDuration = 0.35;
    static constexpr double barAnimationDuration = 0.2;
    /// How far the covered controller's view moves left while another slides over it, as a fraction of
    /// the width.
    static constexpr double coveredParallax = 0.3;

    /// A navigation controller with `root` as its only controller (none: an empty stack).
    static std::shared_ptr<NavigationController> create(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    /// The stack, root first.
    const Controllers& viewControllers() const { return stack_; }
    /// Replaces the stack; the new top arrives like a push (or, when it was in the stack, a pop).
    void setViewControllers(Controllers controllers, Animated animated = Animated::no);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    /// What is in front: the controller presented over this one, else the top controller.
    std::shared_ptr<ViewController> visibleViewController() const;

    /// Makes `controller` the top one. Pushing a controller that is already in the stack, or a
    /// navigation controller, stops the program.
    void pushViewController(std::shared_ptr<ViewController> controller, Animated animated);
    /// Takes the top controller off and returns it; does nothing (none) with only the root left.
    std::shared_ptr<ViewController> popViewController(Animated animated);
    /// Takes every controller above the root off and returns them, bottom first.
    Controllers popToRootViewController(Animated animated);

    const std::shared_ptr<NavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, Animated animated);
    /// Hidden by default.
    const std::shared_ptr<Toolbar>& toolbar() const { return toolbar_; }
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, Animated animated);

    /// From the top controller: its toolbar items changed.
    void topToolbarItemsDidChange(Passkey<ViewController>, Animated animated);

protected:
    NavigationController();

    void loadView() override;
    void viewWillLayoutSubviews() override;
    gfx::EdgeInsets safeAreaInsetsForChild(const ViewController& child) const override;

private:
    struct Transition {
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
        Controllers leaving;
        Controllers arriving;
        bool sendsAppearance = false;
        std::uint64_t id = 0;
    };
    enum class Bar { navigation, toolbar };

    void change(Controllers next, Animated animated);
    void start(Transition transition, bool isPush, Animated animated);
    void finishTransition();
    void updateBarItems(Animated animated);
    void setBarHidden(Bar bar, bool hidden, Animated animated);
    View& barView(Bar bar) const;
    gfx::Rect barFrame(Bar bar, bool shown) const;
    void barInsetsDidChange();

    Controllers stack_;
    std::shared_ptr<NavigationBar> navigationBar_;
    std::shared_ptr<Toolbar> toolbar_;
    bool navigationBarHidden_ = false;
    bool toolbarHidden_ = true;
    /// Counts bar animations per bar, so a finished hide only hides a bar nobody showed since.
    std::array<std::uint64_t, 2> barChanges_{};
    std::optional<Transition> transition_;
    std::uint64_t transitionCount_ = 0;
};

} // namespace ui
