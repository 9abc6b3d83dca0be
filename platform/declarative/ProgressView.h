#pragma once

#include "declarative/AnyView.h"

namespace declarative {

/// An indeterminate spinner (a medium activity indicator, 20 points square), turning while
/// it is in a window.
AnyView ProgressView();

} // namespace declarative
