#pragma once

#include "declarative/Declarative.h"
#include "stratocore/Stratocore.h"

namespace vayuna {

/// The tablet's forecast box beside the current conditions: a dark, rounded, translucent box with a
/// segmented picker that switches between the hour-by-hour list (0) and the weekly list (any other
/// value). The choice is view state of the box's place in the panel, so it survives the panel's redraws
/// (a new forecast, a new text colour) and starts again at 0 when the panel is built anew.
struct TabletForecastContainer {
    declarative::ObservedObject<stratocore::Stratocore> manager;
    declarative::State<int> selectedForecast{0};

    explicit TabletForecastContainer(declarative::ObservedObject<stratocore::Stratocore> manager)
        : manager(std::move(manager)) {}

    declarative::AnyView body() const;
};

} // namespace vayuna
