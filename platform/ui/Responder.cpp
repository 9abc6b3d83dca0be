/*
 * Finds which responder handles touches hit on a view and passes unhandled touches up the view
 * hierarchy. `forView` climbs from a view through its superviews to the first one that is also a
 * `Responder`. `nextResponder` starts that climb at the superview, so the chain only moves upward.
 * The default handlers forward to `nextResponder`, and `deliver` picks the handler by touch phase.
 */
#include "ui/Responder.h"

#include "ui/View.h"

namespace ui {

std::shared_ptr<Responder> Responder::forView(const std::shared_ptr<View>& view) {
    for (std::shared_ptr<View> current = view; current; current = current->superview()) {
        if (auto* responder = dynamic_cast<Responder*>(current.get())) {
            // The aliasing constructor makes the returned pointer share ownership with the view,
            // so the responder stays alive as long as the view does.
            return {current, responder};
        }
    }
    return nullptr;
}

std::shared_ptr<Responder> Responder::nextResponder() const {
    const auto* view = dynamic_cast<const View*>(this);
    // A responder that is not a view has no default next link, which ends the chain.
    return view ? forView(view->superview()) : nullptr;
}

void Responder::touchesBegan(const TouchSet& touches, const TouchEvent& event) {
    // When the chain ends, the touches are dropped without effect.
    if (auto next = nextResponder()) {
        next->touchesBegan(touches, event);
    }
}

void Responder::touchesMoved(const TouchSet& touches, const TouchEvent& event) {
    if (auto next = nextResponder()) {
        next->touchesMoved(touches, event);
    }
}

void Responder::touchesEnded(const TouchSet& touches, const TouchEvent& event) {
    if (auto next = nextResponder()) {
        next->touchesEnded(touches, event);
    }
}

void Responder::touchesCancelled(const TouchSet& touches, const TouchEvent& event) {
    if (auto next = nextResponder()) {
        next->touchesCancelled(touches, event);
    }
}

void Responder::deliver(const std::shared_ptr<View>& view, TouchPhase phase, const TouchSet& touches,
                        const TouchEvent& event) {
    // A view with no responder anywhere above it gets no touches.
    const std::shared_ptr<Responder> responder = forView(view);
    if (!responder) {
        return;
    }
    switch (phase) {
    case TouchPhase::began:
        responder->touchesBegan(touches, event);
        break;
    case TouchPhase::moved:
        responder->touchesMoved(touches, event);
        break;
    case TouchPhase::ended:
        responder->touchesEnded(touches, event);
        break;
    case TouchPhase::cancelled:
        responder->touchesCancelled(touches, event);
        break;
    // Stationary touches have no handler, so nothing is called for them.
    case TouchPhase::stationary:
        break;
    }
}

} // namespace ui
