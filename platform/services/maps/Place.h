#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/maps/Coordinate.h"

namespace maps {

/// One place of the gazetteer, as a value copied out of the index.
struct Place {
    std::string name;
    /// Other names of the place, as the data carries them (often none).
    std::vector<std::string> alternateNames;
    /// The first-level division ("Île-de-France"); empty when the data names none.
    std::string regionName;
    /// The division's code as the data has it ("11" in France, "TX" in the United States); may be empty.
    std::string regionCode;
    /// The English name of the country ("France").
    std::string countryName;
    /// The ISO 3166-1 alpha-2 code ("FR").
    std::string countryCode;
    /// Inhabitants; 0 when the data gives none.
    std::uint32_t population = 0;
    Coordinate coordinate;
    /// The text lists show and that resolves back to this place: "Name, Region, Country" ("Name,
    /// Country" without a region), with the coordinate appended where several places would share it.
    std::string title;

    bool operator==(const Place&) const = default;
};

} // namespace maps
