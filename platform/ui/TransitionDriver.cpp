#include "ui/TransitionDriver.h"

#include <algorithm>
#include <memory>

#include "dispatch/Clock.h"
#include "dispatch/DisplayLink.h"

namespace ui::detail {

double easeInOut(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void runTransition(double duration, std::function<void(double)> step, std::function<void()> completion) {
    if (duration <= 0) {
        step(1.0);
        completion();
        return;
    }
    const double start = dispatch::Clock::current().now();
    // The link holds the closure and the run loop holds the link until it invalidates itself.
    auto weakLink = std::make_shared<std::weak_ptr<dispatch::DisplayLink>>();
    auto link = dispatch::DisplayLink::create(
        [weakLink, start, duration, step = std::move(step), completion = std::move(completion)](double now) mutable {
            const double t = std::min(1.0, (now - start) / duration);
            step(easeInOut(t));
            if (t >= 1.0) {
                auto done = std::move(completion);
                if (auto strong = weakLink->lock()) {
                    strong->invalidate();
                }
                if (done) {
                    done();
                }
            }
        });
    *weakLink = link;
    link->add();
}

} // namespace ui::detail
