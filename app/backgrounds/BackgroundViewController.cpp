/*
 * Builds the background's view tree and wires it to the controller. `buildBackgroundScene` makes
 * the views and passes them through `setScene`. `loadView` takes that pending scene, building one
 * when none was handed over, keeps weak outlets to its views and installs its root as the view.
 * `viewDidLoad` then creates, once each, the blur and brightness layers inside the container and
 * the blur animator, attaches the parallax and draws the gradient, which `viewWillTransition`
 * redraws for each new size.
 */
#include "backgrounds/BackgroundViewController.h"

#include <vector>

#include "foundation/Console.h"
#include "ui/GradientView.h"

namespace vayuna {

namespace {

constexpr double uniformTintAlpha = 0.2;

template <class T>
std::shared_ptr<T> pinned(std::shared_ptr<T> view, ui::View& root) {
    root.addSubview(view);
    view->pinEdges(root);
    return view;
}

} // namespace

std::shared_ptr<BackgroundViewController> BackgroundViewController::create(const ui::Coder& /*coder*/) {
    return create();
}

std::shared_ptr<BackgroundViewController> BackgroundViewController::create() {
    return std::make_shared<BackgroundViewController>(CreateKey{});
}

void BackgroundViewController::setScene(BackgroundScene scene) {
    pendingScene_ = std::move(scene);
}

void buildBackgroundScene(BackgroundViewController& controller) {
    BackgroundScene scene;
    scene.root = ui::View::create();
    scene.root->setBackgroundColor(gfx::Color::black());
    scene.root->setClipsToBounds(true);
    scene.backgroundImage = pinned(ui::ImageView::create(), *scene.root);
    scene.backgroundImage->setContentMode(gfx::ContentMode::scaleAspectFill);
    scene.backgroundContainer = pinned(ui::View::create(), *scene.root);
    scene.gradientTint = pinned(ui::View::create(), *scene.root);
    scene.uniformTint = pinned(ui::View::create(), *scene.root);
    scene.uniformTint->setBackgroundColor(gfx::Color::black().withAlphaComponent(uniformTintAlpha));
    // Turned off for the container and both tints; the picture view is left as made.
    for (const auto& view : {scene.backgroundContainer, scene.gradientTint, scene.uniformTint}) {
        view->setUserInteractionEnabled(false);
    }
    controller.setScene(std::move(scene));
}

void BackgroundViewController::loadView() {
    // A scene handed over earlier is used as is; otherwise one is built here, and `setScene` fills
    // `pendingScene_` before the move below.
    if (!pendingScene_) {
        buildBackgroundScene(*this);
    }
    BackgroundScene scene = std::move(*pendingScene_);
    // Emptied so that a later `loadView` builds a new scene rather than reuse moved-from views.
    pendingScene_.reset();
    auto root = makeRootView();
    scene.root->setFrame(root->frame());
    // The outlets are weak: once `scene` goes out of scope, only the view tree under the root set
    // below keeps these views alive.
    backgroundContainer_ = scene.backgroundContainer;
    backgroundImage_ = scene.backgroundImage;
    gradientTint_ = scene.gradientTint;
    uniformTint_ = scene.uniformTint;
    setView(scene.root);
}

void BackgroundViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Called for their effect: each getter builds its layer or animator on first call, and
    // `blurAnimator` builds the blur too if needed.
    backgroundBlur();
    backgroundBrightness();
    blurAnimator();
    const auto image = backgroundImage();
    if (!image) {
        foundation::fatalError("The background's picture is not connected.");
    }
    addParallax(image);
    applyGradientTint(view()->frame().size);
}

void BackgroundViewController::viewWillTransition(gfx::Size size) {
    ui::ViewController::viewWillTransition(size);
    applyGradientTint(size);
}

std::shared_ptr<ui::View> BackgroundViewController::requiredContainer() const {
    auto container = backgroundContainer();
    if (!container) {
        foundation::fatalError("The background's layer container is not connected.");
    }
    return container;
}

std::shared_ptr<ui::View> BackgroundViewController::makeLayer(std::shared_ptr<ui::View> layer) {
    return addScaledLayer(std::move(layer), view()->frame(), *requiredContainer());
}

std::shared_ptr<ui::VisualEffectView> BackgroundViewController::backgroundBlur() {
    if (!backgroundBlur_) {
        backgroundBlur_ = ui::VisualEffectView::create(gfx::BlurStyle::none);
        // The returned pointer is not needed here, since `backgroundBlur_` already holds the
        // layer.
        makeLayer(backgroundBlur_);
    }
    return backgroundBlur_;
}

std::shared_ptr<ui::View> BackgroundViewController::backgroundBrightness() {
    if (!backgroundBrightness_) {
        backgroundBrightness_ = makeLayer(ui::View::create());
    }
    return backgroundBrightness_;
}

std::shared_ptr<ui::PropertyAnimator> BackgroundViewController::blurAnimator() {
    if (!blurAnimator_) {
        blurAnimator_ = makeBlurAnimator(backgroundBlur());
    }
    return blurAnimator_;
}

void BackgroundViewController::applyGradientTint(gfx::Size size) {
    const auto tint = gradientTint();
    if (!tint) {
        foundation::fatalError("The background's gradient tint is not connected.");
    }
    // Iterates over a copy, because removing a subview changes the list being walked.
    for (const auto& subview : std::vector(tint->subviews())) {
        subview->removeFromSuperview();
    }
    // Two clear stops before the black one keep the first part of the gradient transparent before
    // it darkens to `gradientShade` (0.22 alpha).
    const gfx::Gradient shade{.colors = {gfx::Color::clear(), gfx::Color::clear(),
                                         gfx::Color::black().withAlphaComponent(gradientShade)}};
    tint->addSubview(ui::GradientView::create(shade, {{0, 0}, size}));
}

void BackgroundViewController::resetBackground() {
    if (resetBackgroundHandler_) {
        resetBackgroundHandler_();
    }
}

std::weak_ptr<ChangeableBackground> BackgroundViewController::weakBackground() {
    // Needs the controller to be owned by a `shared_ptr`, as `create` makes it; the result
    // converts to a weak pointer to the `ChangeableBackground` base.
    return std::static_pointer_cast<BackgroundViewController>(shared_from_this());
}

} // namespace vayuna
