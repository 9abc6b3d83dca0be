#pragma once

#include <memory>

#include "declarative/Declarative.h"
#include "stratocore/Stratocore.h"
#include "views/CurrentWeatherDelegate.h"
#include "views/GenericWeatherView.h"

namespace vayuna {

/// The current-conditions panel of the main weather page: the change-city button and the unit picker,
/// four blocks of `blockHeight` (humidity, wind and precipitation chance; icon and city; temperatures;
/// the minute summary), the tablet forecast container beside them when `adaptForiPad`, and the time of
/// the last update. It keeps no state: everything is read from `manager` at each evaluation, and it is
/// rebuilt whenever the manager announces a change.
///
///     auto host = declarative::HostingController::create(vayuna::CurrentWeatherView{
///         stratocore::Stratocore::shared(), weak_from_this(), ui::Device::current().isPad(), 160});
struct CurrentWeatherView {
    declarative::ObservedObject<stratocore::Stratocore> manager;
    /// Receives the change-city request; held weakly.
    std::weak_ptr<CurrentWeatherDelegate> delegate;
    /// Narrower, padded details with the tablet forecast container beside them.
    bool adaptForiPad = false;
    /// The height of each of the four blocks (the main page passes 160).
    double blockHeight = 160;

    declarative::AnyView body() const;


private:
    declarative::AnyView controls() const;
    declarative::AnyView details() const;
    declarative::AnyView conditionsBlock() const;
    declarative::AnyView iconBlock() const;
    declarative::AnyView temperatureBlock() const;
    declarative::AnyView summaryBlock() const;
};

static_assert(GenericWeatherView<CurrentWeatherView>);

} // namespace vayuna
