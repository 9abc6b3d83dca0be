#include "ui/ControllerRootView.h"

#include "ui/ViewController.h"

namespace ui::detail {

std::shared_ptr<ControllerRootView> ControllerRootView::create(std::weak_ptr<ViewController> controller,
                                                               const gfx::Rect& frame) {
    std::shared_ptr<ControllerRootView> view(new ControllerRootView(std::move(controller)));
    view->setFrame(frame);
    return view;
}

void ControllerRootView::layoutSubviews() {
    // The constraints on the subviews were applied just before this hook, so "will" already sees them;
    // the controller's own placement in viewWillLayoutSubviews still runs before "did".
    auto controller = controller_.lock();
    if (!controller) {
        return;
    }
    controller->rootViewWillLayout({});
    controller->rootViewDidLayout({});
}

} // namespace ui::detail
