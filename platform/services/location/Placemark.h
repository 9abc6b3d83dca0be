#pragma once

#include <optional>
#include <string>

#include "services/maps/Coordinate.h"

namespace location {

/// What reverse geocoding says about a coordinate: the town it lies in, when there is one near enough,
/// and that town's region and country.
struct Placemark {
    /// The coordinate that was looked up.
    maps::Coordinate coordinate;
    /// The town or city; none over open sea or far from any town.
    std::optional<std::string> locality;
    /// The locality's first-level division ("Île-de-France"), when the data names one.
    std::optional<std::string> administrativeArea;
    /// The locality's country ("France") and its ISO code ("FR").
    std::optional<std::string> country;
    std::optional<std::string> isoCountryCode;

    bool operator==(const Placemark&) const = default;
};

} // namespace location
