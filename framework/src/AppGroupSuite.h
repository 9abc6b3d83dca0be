#pragma once

#include "foundation/UserDefaults.h"

namespace stratocore::detail {

/// The app-group suite, opened (and the group registered) on first use and kept for the process's life.
/// Stops the program when it cannot be opened: the group identifier is a build setting.
foundation::UserDefaults& appGroupSuite();

/// The process's standard suite, kept likewise.
foundation::UserDefaults& standardSuite();

} // namespace stratocore::detail
