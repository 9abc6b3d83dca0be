#pragma once

#include <memory>
#include <vector>

#include "ui/Forward.h"

namespace ui {

class GestureRecognizer;

// A view's gesture recognizers. The view owns them (strongly) and each points back at its view
// weakly. These stand in for members of `View` until the view keeps the list itself; callers will not
// need to change but for the spelling `view.addGestureRecognizer(r)`.

/// Attaches `recognizer` to `view`, detaching it from any other view first. Adding it twice does nothing.
void addGestureRecognizer(View& view, std::shared_ptr<GestureRecognizer> recognizer);
/// Detaches `recognizer` from `view`; one that is not there does nothing.
void removeGestureRecognizer(View& view, const std::shared_ptr<GestureRecognizer>& recognizer);
/// The recognizers attached to `view`, in the order they were added.
std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers(const View& view);

} // namespace ui
