/*
 * View helpers: pinning a view to its container, recolouring text views, masking to an ellipse,
 * and finding the application window's topmost controller.
 */
#include "shell/ViewExtensions.h"

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationController.h"

namespace vayuna {

void pinEdges(ui::View& view, ui::View& container) {
    // Autoresizing constraints are turned off so they cannot conflict with the four pinned edges.
    view.setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        view.leadingAnchor().constraint(container.leadingAnchor()),
        view.trailingAnchor().constraint(container.trailingAnchor()),
        view.topAnchor().constraint(container.topAnchor()),
        view.bottomAnchor().constraint(container.bottomAnchor()),
    });
}

void applyTextColor(const std::vector<std::shared_ptr<ui::View>>& views, const gfx::Color& color) {
    for (const auto& view : views) {
        view->setTintColor(color);
        // Every view gets the tint; labels also get their text colour and buttons their title
        // colour, while any other view gets only the tint.
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) {
            label->setTextColor(color);
        }
        if (const auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            button->setTitleColor(color);
        }
    }
}

void maskToEllipse(ui::View& view) {
    // The ellipse fits the bounds the view has at the time of this call.
    view.setMask(ui::Mask::ellipse(view.bounds()));
}

std::shared_ptr<ui::ViewController> topMostViewController(const ui::Window& window) {
    auto& application = ui::Application::shared();
    if (application.window().get() != &window) {
        // Any window other than the application's own gives null.
        return nullptr;
    }
    // The platform has no tab-bar controller, so only navigation controllers are stepped into.
    auto top = application.rootViewController();
    while (top) {
        const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(top);
        // Steps into a navigation controller's visible controller, otherwise into the presented
        // one, and stops at the last controller with neither; a missing root gives null.
        auto next = navigation ? navigation->visibleViewController() : top->presentedViewController();
        if (!next) {
            break;
        }
        top = std::move(next);
    }
    return top;
}

} // namespace vayuna
