#pragma once

#include <optional>

#include "declarative/Declarative.h"
#include "services/weather/WeatherAttribution.h"

namespace vayuna {

/// The credit to the weather service on the city-search screen: the service's combined mark (dark
/// variant) and an "Other data sources" link to its legal page. Each time it comes on screen it asks the
/// process's weather service (`weather::WeatherService::shared()`) for the attribution, off the main
/// thread; until an answer arrives, and after a failure, it shows only empty space. A failure prints
/// "Unable to get attribution: " and the error's description.
struct WeatherKitAttribution {
    declarative::Environment<declarative::OpenURLAction> openURL{&declarative::EnvironmentValues::openURL};
    declarative::State<std::optional<weather::WeatherAttribution>> attribution{std::nullopt};

    declarative::AnyView body() const;

private:
    declarative::AnyView mark(const weather::WeatherAttribution& credit) const;
    void load(declarative::CancellationToken token) const;
};

} // namespace vayuna
