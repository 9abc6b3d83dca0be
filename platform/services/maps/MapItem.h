#pragma once

#include <string>

#include "services/maps/Place.h"

namespace maps {

/// A place a local search found: its name and the gazetteer's place, with the coordinate.
struct MapItem {
    std::string name;
    Place placemark;

    bool operator==(const MapItem&) const = default;
};

} // namespace maps
