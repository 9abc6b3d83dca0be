#pragma once

namespace vayuna {

/// The host's side of the current-conditions panel's "Change City" button. The panel holds its delegate
/// weakly, so it never keeps its host alive.
class CurrentWeatherDelegate {
public:
    virtual ~CurrentWeatherDelegate() = default;

    /// Presents the city-search screen.
    virtual void presentChangeCity() = 0;

protected:
    CurrentWeatherDelegate() = default;
};

} // namespace vayuna
