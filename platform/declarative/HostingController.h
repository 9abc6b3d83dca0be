#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "declarative/AnyView.h"
#include "declarative/Geometry.h"
#include "graphics/Rect.h"
#include "graphics/Size.h"
#include "ui/ViewController.h"

namespace declarative {

namespace detail {
class ViewGraph;
}

/// A view controller that shows a declarative view as a retained `ui::View` subtree.
///
/// The view is clear; the root view is laid out in the safe area, offered its size and centred in it.
/// Each change (a `State` write, an `ObservedObject` announcement) re-evaluates the views that depend
/// on it on the next main-loop turn, once per turn, and updates the existing `ui::View`s in place by
/// identity: views keep their scroll positions and running animations; new ones are made, gone ones
/// removed. Changes made inside `withAnimation` animate (frames, opacity, insertion and removal fades).
/// Life cycle: views appear (onAppear, task) after the update that shows them, from the first
/// evaluation on, and disappear when they leave the tree or when the controller's view disappears.
/// Owns the evaluated tree; main thread only.
class HostingController : public ui::ViewController {
public:
    static std::shared_ptr<HostingController> create(AnyView root);
    ~HostingController() override;

    /// Replaces the root view; evaluated at once when the view is loaded.
    void setRootView(AnyView root);
    /// The size the root view takes for `proposal`.
    gfx::Size sizeThatFits(ProposedSize proposal);

    // MARK: Test hooks
    /// How many evaluation passes ran (the first one, and one per turn with changes).
    std::size_t evaluationCount() const;
    /// The view of the first `Text` showing exactly `text`, depth-first in the tree; null if none.
    std::shared_ptr<ui::View> findText(std::string_view text) const;
    /// The view of the first view marked `accessibilityIdentifier(identifier)`; null if none.
    std::shared_ptr<ui::View> findIdentifier(std::string_view identifier) const;
    /// `view`'s frame in this controller's view's space.
    gfx::Rect frameInHost(const ui::View& view);
    /// Runs a pending re-evaluation now (instead of waiting for the main loop).
    void updateIfNeeded();

protected:
    HostingController();
    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    std::shared_ptr<detail::ViewGraph> graph_;
};

} // namespace declarative
