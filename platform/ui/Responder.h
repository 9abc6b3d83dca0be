#pragma once

#include <memory>

#include "ui/Touch.h"
#include "ui/TouchEvent.h"

namespace ui {

/// Something that handles touches, or passes them on: a link of the responder chain.
///
/// Each handler's default passes the touches to `nextResponder()`, so touches a responder does not
/// handle reach the views around it. Overrides that handle only some touches call the base for the rest.
/// A view that is not a responder passes everything on as though it were one with the default
/// handlers. The handlers run synchronously inside the dispatcher's delivery; a handler may remove or
/// destroy views, the touches keep their hit view alive until the delivery returns. Main thread only.
class Responder {
public:
    virtual ~Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    /// Where unhandled touches go. The default, for a view: the nearest ancestor view that is a
    /// responder; for anything else: none. Override to forward elsewhere (a content view to its
    /// effect view).
    virtual std::shared_ptr<Responder> nextResponder() const;

    virtual void touchesBegan(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesMoved(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesEnded(const TouchSet& touches, const TouchEvent& event);
    virtual void touchesCancelled(const TouchSet& touches, const TouchEvent& event);

    /// The responder that gets touches hit on `view`: the view itself when it is a responder, else its
    /// nearest responder ancestor; none when there is none.
    static std::shared_ptr<Responder> forView(const std::shared_ptr<View>& view);
    /// Hands the touches to `view`'s responder, by phase (`stationary` is not delivered).
    static void deliver(const std::shared_ptr<View>& view, TouchPhase phase, const TouchSet& touches,
                        const TouchEvent& event);

protected:
    Responder() = default;
};

} // namespace ui
