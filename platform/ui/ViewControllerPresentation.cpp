/*
 * Implements modal presentation checks and the refusal log for controllers. Requests from any
 * controller are redirected to its outermost container, which is the one whose `presented_` and
 * `presenting_` links count. `present` tests its refusal conditions in a fixed order before
 * handing the pair to the presentation transition. `dismiss` picks what to dismiss from those same
 * links. Refusals are both sent to the system log and kept in a process-wide list that tests can
 * read and clear.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "foundation/Console.h"
#include "ui/PresentationTransition.h"
#include "ui/ViewController.h"

namespace ui {

namespace {

std::vector<std::string>& refusals() {
    // A function-local static is built on first use and shared by all controllers.
    static std::vector<std::string> log;
    return log;
}

std::string describe(const ViewController& controller) {
    // A non-empty title wins. Otherwise the dynamic type's name is used, demangled when possible
    // and left mangled if demangling fails.
    if (!controller.title().empty()) {
        return controller.title();
    }
    int status = 0;
    // The demangled buffer is released with `std::free` when `name` goes out of scope.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(controller).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(controller).name();
}

} // namespace

std::shared_ptr<ViewController> ViewController::outermostContainer() {
    auto current = shared_from_this();
    while (auto parent = current->parent()) {
        current = parent;
    }
    return current;
}

std::shared_ptr<const ViewController> ViewController::outermostContainer() const {
    std::shared_ptr<const ViewController> current = shared_from_this();
    while (auto parent = current->parent()) {
        current = parent;
    }
    return current;
}

bool ViewController::refusePresentation(const ViewController& controller, const std::string& reason) {
    // Produces lines such as "Attempt to present Settings on Root which is already presenting
    // Help.", where the reason supplies the tail.
    std::string line = "Attempt to present " + describe(controller) + " on " + describe(*this) + " " + reason;
    foundation::systemLog(line);
    refusals().push_back(std::move(line));
    return false;
}

bool ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             Completion completion) {
    // A null controller is refused silently, with no log line.
    if (!controller) {
        return false;
    }
    // All checks and the transition use the outermost container, so a child presenting is the same
    // as its container presenting.
    auto presenter = outermostContainer();
    if (presenter->presented_) {
        return presenter->refusePresentation(
            *controller, "which is already presenting " + describe(*presenter->presented_) + ".");
    }
    // A transition that is still alive means one is running, because the controller holds it only
    // weakly.
    if (presenter->transition_.lock()) {
        return presenter->refusePresentation(*controller, "while a presentation is in progress.");
    }
    // A controller that has a live presenter, or that is the presenter itself, counts as already
    // presented.
    if (controller->presenting_.lock() || controller == presenter) {
        return presenter->refusePresentation(*controller, "which is already presented.");
    }
    if (controller->parent()) {
        return presenter->refusePresentation(*controller, "which is a child of " + describe(*controller->parent()) + ".");
    }
    detail::PresentationTransition::present(presenter, controller, animated, std::move(completion));
    return true;
}

void ViewController::dismiss(bool animated, Completion completion) {
    auto container = outermostContainer();
    // If the container presents something, that is dismissed. If it was itself presented, its
    // presenter dismisses it. Otherwise nothing happens apart from a log line.
    if (container->presented_) {
        container->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = container->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    } else {
        foundation::systemLog("Nothing to dismiss from " + describe(*this) + ".");
    }
}

void ViewController::dismissPresented(bool animated, Completion completion) {
    // A dismissal during a running transition is dropped, and its completion never runs.
    if (transition_.lock()) {
        foundation::systemLog("Attempt to dismiss from " + describe(*this) + " while a presentation is in progress.");
        return;
    }
    detail::PresentationTransition::dismiss(shared_from_this(), animated, std::move(completion));
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    return outermostContainer()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto container = outermostContainer();
    return container->presenting_.lock();
}

const std::vector<std::string>& ViewController::presentationRefusals() {
    return refusals();
}

void ViewController::clearPresentationRefusals() {
    refusals().clear();
}

} // namespace ui
