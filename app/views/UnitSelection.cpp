/*
 * Maps the unit picker's integer to the manager's units and back, writing only when the value is
 * valid and differs from the current units.
 */
#include "views/UnitSelection.h"

namespace vayuna {

int unitSelection(const stratocore::Stratocore& manager) {
    return static_cast<int>(manager.data->units());
}

void selectUnits(stratocore::Stratocore& manager, int selection) {
    const auto units = stratocore::WeatherData::unitsFromRawValue(selection);
    if (!units || *units == manager.data->units()) {
        return;
    }
    manager.data.modify([&](stratocore::WeatherData& data) { data.setUnits(*units); });
}

} // namespace vayuna
