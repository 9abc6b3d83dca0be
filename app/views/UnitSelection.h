#pragma once

#include "stratocore/Stratocore.h"

namespace vayuna {

/// The unit picker's two-way value over the shared weather source, the panel's only write into the
/// framework.

/// 0 metric, 1 imperial: the raw value of `manager.data.units`.
int unitSelection(const stratocore::Stratocore& manager);

/// 0 or 1 changes `data.units` in place, which stores "tempScale" and makes the manager announce a
/// change, so that every observing view redraws in the new units. The units already selected, or any
/// other value, change, store and announce nothing.
void selectUnits(stratocore::Stratocore& manager, int selection);

} // namespace vayuna
