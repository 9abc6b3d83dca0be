/*
 * Picks out, in their original order, the touches of this event whose hit view is exactly `view`.
 */
#include "ui/TouchEvent.h"

#include "ui/View.h"

namespace ui {

TouchSet TouchEvent::touches(const View& view) const {
    TouchSet result;
    for (const Touch& touch : allTouches_) {
        if (touch.view().get() == &view) {
            result.push_back(touch);
        }
    }
    return result;
}

} // namespace ui
