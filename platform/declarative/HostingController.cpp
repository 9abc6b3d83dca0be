/*
 * Thin controller that owns a view graph and forwards its life cycle to it. The graph is made at
 * creation, attached to the root view when the view loads, laid out after each layout pass of that
 * view, and switched live and back on appear and disappear. The test hooks and sizing only
 * delegate to the graph.
 */
#include "declarative/HostingController.h"

#include "declarative/ViewGraph.h"
#include "ui/AnimationCapture.h"
#include "ui/View.h"

namespace declarative {

std::shared_ptr<HostingController> HostingController::create(AnyView root) {
    // The constructor is protected, so `make_shared` cannot reach it and the controller is built
    // with `new` inside the class.
    auto controller = std::shared_ptr<HostingController>(new HostingController());
    controller->graph_ = detail::ViewGraph::create(std::move(root));
    return controller;
}

HostingController::HostingController() = default;

HostingController::~HostingController() = default;

void HostingController::setRootView(AnyView root) {
    graph_->setRoot(std::move(root));
}

gfx::Size HostingController::sizeThatFits(ProposedSize proposal) {
    // Loading attaches the graph to a root view, so sizing before the view exists would measure a
    // detached graph.
    loadViewIfNeeded();
    return graph_->sizeThatFits(proposal);
}

std::size_t HostingController::evaluationCount() const {
    return graph_->evaluationCount();
}

std::shared_ptr<ui::View> HostingController::findText(std::string_view text) const {
    return graph_->findText(text);
}

std::shared_ptr<ui::View> HostingController::findIdentifier(std::string_view identifier) const {
    return graph_->findIdentifier(identifier);
}

gfx::Rect HostingController::frameInHost(const ui::View& view) {
    const gfx::Rect bounds = view.bounds();
    // Takes a rectangle at origin zero with the view's width and height and converts it into the
    // controller's view.
    return view.convertTo(gfx::Rect(0, 0, bounds.width(), bounds.height()), this->view().get());
}

void HostingController::updateIfNeeded() {
    graph_->updateIfNeeded();
}

void HostingController::loadView() {
    auto root = makeRootView();
    // Leaves the host clear so only the declarative content draws.
    root->setBackgroundColor(std::nullopt);
    setView(root);
    // Until views report their own changes to animation blocks, a host outside the key window (a
    // screen being prepared, a test) has to be made visible to them.
    ui::AnimationCapture::watch(root);
    // Attaching must follow `setView`, so the graph builds its `ui::View`s under the installed
    // root.
    graph_->attach(root);
}

void HostingController::viewDidLayoutSubviews() {
    // Each layout pass of the host lays out the evaluated tree again in the new bounds.
    graph_->layout();
}

void HostingController::viewWillAppear(bool /*animated*/) {
    graph_->setLive(true);
}

void HostingController::viewDidDisappear(bool /*animated*/) {
    graph_->setLive(false);
}

} // namespace declarative
