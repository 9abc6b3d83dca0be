#pragma once

#include "declarative/Declarative.h"
#include "stratocore/Stratocore.h"
#include "views/GenericWeatherView.h"

namespace vayuna {

/// The weekly list: the date range, then one section per day with a `WeeklyForecastCell`, the first of
/// which opens itself until the user has tapped a row once. Rebuilt whenever the manager announces a
/// change; each row's open state belongs to its day index, so a new forecast keeps open rows open.
struct WeeklyForecastView {
    declarative::ObservedObject<stratocore::Stratocore> manager;

    declarative::AnyView body() const;
};

static_assert(GenericWeatherView<WeeklyForecastView>);

} // namespace vayuna
