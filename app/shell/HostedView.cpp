/*
 * Embeds a declarative view as a child hosting controller that fills a container view.
 */
#include "shell/HostedView.h"

#include "graphics/Color.h"

#include "shell/ViewExtensions.h"

namespace vayuna {

std::shared_ptr<declarative::HostingController> embedHostedView(ui::ViewController& parent, declarative::AnyView root,
                                                                const std::shared_ptr<ui::View>& container) {
    auto host = declarative::HostingController::create(std::move(root));
    host->view()->setBackgroundColor(gfx::Color::clear());
    const auto target = container ? container : parent.view();
    // The child is added, its view inserted and sized, then didMove is called, in that containment
    // order; pinEdges keeps the view at the target's size afterwards.
    parent.addChild(host);
    target->addSubview(host->view());
    host->view()->setFrame(target->bounds());
    host->didMove(parent.shared_from_this());
    pinEdges(*host->view(), *target);
    return host;
}

} // namespace vayuna
