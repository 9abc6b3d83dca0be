#pragma once

#include <memory>
#include <vector>

#include "ui/Forward.h"

namespace ui {

/// Sets the centre and bounds size of each of `targets` (subviews of `container`) from the equalities in
/// `constraints`, in `container`'s bounds space. Values propagate from what is fixed (the container's
/// edges at (0, 0) and its size, views that are not targets, constants) until nothing changes; an axis
/// left with one known value keeps the view's current centre, or takes its intrinsic (else current)
/// size; an axis with none keeps its frame. Of two conflicting equalities the first applied wins.
void solveLayout(View& container, const std::vector<View*>& targets,
                 const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

} // namespace ui
