#pragma once

#include "declarative/AnyView.h"

namespace declarative {

/// An indeterminate spinner (the platform's medium activity indicator, 20 points square), turning while
/// it is in a window.
AnyView ProgressView();

} // namespace declarative
