#pragma once

#include "declarative/Declarative.h"
#include "stratocore/Stratocore.h"
#include "views/GenericWeatherView.h"

namespace vayuna {

/// The hour-by-hour list: a plain list with clear rows, an invisible first row, then one section per day
/// of `manager.data.dailyData()` with the day's title and one `DailyForecastCell` per hour. Rebuilt
/// whenever the manager announces a change; rows are identified by their day and hour indices, so a new
/// forecast published inside an animation moves them animated.
struct DailyForecastView {
    declarative::ObservedObject<stratocore::Stratocore> manager;

    declarative::AnyView body() const;
};

static_assert(GenericWeatherView<DailyForecastView>);

} // namespace vayuna
