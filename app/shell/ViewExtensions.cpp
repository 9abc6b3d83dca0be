#include "shell/ViewExtensions.h"

#include "ui/Application.h"
#include "ui/LayoutConstraint.h"

namespace vayuna {

void pinEdges(ui::View& view, ui::View& container) {
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        view.leadingAnchor().constraint(container.leadingAnchor()),
        view.trailingAnchor().constraint(container.trailingAnchor()),
        view.topAnchor().constraint(container.topAnchor()),
        view.bottomAnchor().constraint(container.bottomAnchor()),
    });
}

void maskToEllipse(ui::View& view) {
    view.setMask(ui::Mask::ellipse(view.bounds()));
}

std::shared_ptr<ui::ViewController> topMostViewController(const ui::Window& window) {
    auto& application = ui::Application::shared();
    if (application.window().get() != &window) {
        return nullptr;
    }
    // FIXME: step into a navigation controller's visible controller once navigation controllers exist;
    // the platform has no tab-bar controller, so that step is not needed.
    auto top = application.rootViewController();
    while (top) {
        auto presented = top->presentedViewController();
        if (!presented) {
            break;
        }
        top = std::move(presented);
    }
    return top;
}

} // namespace vayuna
