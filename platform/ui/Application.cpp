/*
 * Drives a single application through notRunning, inactive, active, background and terminated,
 * moving only along the edges that step allows and telling the delegate before posting the
 * matching notification on the default center. launch wires in the delegate and window and
 * installs the root controller, whose appearance transitions setRootViewController brackets.
 * rotate checks the root's supported orientations before turning the screen, and statusBarStyle
 * reads the frontmost presented controller.
 */
#include "ui/Application.h"

#include "foundation/NotificationCenter.h"
#include "ui/Screen.h"
#include "ui/Storyboard.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

void post(const foundation::Notification::Name& name) {
    foundation::NotificationCenter::defaultCenter().post(name);
}

} // namespace

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate, std::shared_ptr<Window> window,
                         const std::string& storyboard) {
    delegate_ = std::move(delegate);
    window_ = std::move(window);
    // State becomes inactive before didFinishLaunching runs, so a delegate that calls becomeActive
    // there is not ignored; the delegate's return value is not consulted.
    state_ = ApplicationState::inactive;
    if (delegate_) {
        delegate_->didFinishLaunching(*this);
    }
    // With no registered storyboard the window becomes visible with no root controller.
    if (Storyboard::exists(storyboard)) {
        setRootViewController(Storyboard::named(storyboard)->instantiateInitialViewController());
    }
    window_->makeKeyAndVisible();
}

void Application::setRootViewController(std::shared_ptr<ViewController> root) {
    // The outgoing root gets a disappearing transition, without animation, around the removal of
    // its view.
    if (root_) {
        root_->beginAppearanceTransition(false, false);
        root_->viewIfLoaded()->removeFromSuperview();
        root_->endAppearanceTransition();
    }
    root_ = std::move(root);
    // A root set before any window is stored, but its view is not loaded or added.
    if (!root_ || !window_) {
        return;
    }
    auto view = root_->view();
    view->setFrame(window_->bounds());
    window_->addSubview(view);
    root_->beginAppearanceTransition(true, false);
    root_->endAppearanceTransition();
}

void Application::step(ApplicationState from, ApplicationState to, void (ApplicationDelegate::*hook)(Application&),
                       const foundation::Notification::Name& name) {
    // Any other current state makes the whole step a no-op: no delegate call and no notification.
    if (state_ != from) {
        return;
    }
    state_ = to;
    if (delegate_) {
        ((*delegate_).*hook)(*this);
    }
    post(name);
}

void Application::becomeActive() {
    step(ApplicationState::inactive, ApplicationState::active, &ApplicationDelegate::didBecomeActive,
         foundation::Notification::Name::didBecomeActive);
}

void Application::resignActive() {
    step(ApplicationState::active, ApplicationState::inactive, &ApplicationDelegate::willResignActive,
         foundation::Notification::Name::willResignActive);
}

void Application::enterBackground() {
    // From active this runs two steps, active to inactive and then inactive to background; from
    // inactive only the second applies.
    resignActive();
    step(ApplicationState::inactive, ApplicationState::background, &ApplicationDelegate::didEnterBackground,
         foundation::Notification::Name::didEnterBackground);
}

void Application::enterForeground() {
    step(ApplicationState::background, ApplicationState::inactive, &ApplicationDelegate::willEnterForeground,
         foundation::Notification::Name::willEnterForeground);
}

void Application::terminate() {
    if (state_ == ApplicationState::notRunning || state_ == ApplicationState::terminated) {
        return;
    }
    enterBackground();
    // Passing state_ as the origin makes this step always match, so from background the two steps
    // before do nothing and this goes straight to terminated.
    step(state_, ApplicationState::terminated, &ApplicationDelegate::willTerminate,
         foundation::Notification::Name::willTerminate);
}

bool Application::rotate(InterfaceOrientation orientation, const gfx::EdgeInsets& safeAreaInsets) {
    // Checked before the root's orientations, so an already-current orientation reports success
    // even if the root would refuse it.
    if (orientation == Screen::main().orientation()) {
        return true;
    }
    if (root_ && !root_->supportedInterfaceOrientations().contains(orientation)) {
        return false;
    }
    Screen::main().setOrientation(orientation);
    const gfx::Size size = Screen::main().bounds().size;
    if (root_) {
        root_->transitionToSize(size);
    }
    if (window_) {
        window_->setSize(size);
        window_->setWindowSafeAreaInsets(safeAreaInsets);
    }
    return true;
}

StatusBarStyle Application::statusBarStyle() const {
    auto front = root_;
    // Follows the chain of presented controllers to its end; with no root the default is
    // darkContent.
    while (front && front->presentedViewController()) {
        front = front->presentedViewController();
    }
    return front ? front->preferredStatusBarStyle() : StatusBarStyle::darkContent;
}

void Application::reset() {
    state_ = ApplicationState::notRunning;
    delegate_.reset();
    window_.reset();
    root_.reset();
}

} // namespace ui
