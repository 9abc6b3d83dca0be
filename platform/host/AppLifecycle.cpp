/*
 * Moves the hosted app between run states. Each request returns quietly unless the app is in the
 * state it starts from; otherwise it sets the new state before making the app's matching call.
 */
#include "host/AppLifecycle.h"

namespace device {

void AppLifecycle::launch(const LaunchContext& context) {
    if (state_ != State::notRunning) {
        return;
    }
    state_ = State::inactive;
    app_->launch(context);
}

void AppLifecycle::becomeActive() {
    if (state_ != State::inactive) {
        return;
    }
    state_ = State::active;
    app_->didBecomeActive();
}

void AppLifecycle::resignActive() {
    if (state_ != State::active) {
        return;
    }
    state_ = State::inactive;
    app_->willResignActive();
}

void AppLifecycle::enterBackground() {
    // An active app is made inactive first. An app that is already in the background, or is not
    // running, fails the check below and stays where it is.
    resignActive();
    if (state_ != State::inactive) {
        return;
    }
    state_ = State::background;
    app_->didEnterBackground();
}

void AppLifecycle::enterForeground() {
    if (state_ != State::background) {
        return;
    }
    state_ = State::inactive;
    app_->willEnterForeground();
}

void AppLifecycle::terminate() {
    if (!isRunning()) {
        return;
    }
    enterBackground();
    // From the background, enterBackground does nothing, yet the state still becomes terminated
    // here.
    state_ = State::terminated;
    app_->willTerminate();
}

} // namespace device
