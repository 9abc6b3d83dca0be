// The gazetteer's lookups: by coordinate over the grid, by name over the sorted folded keys.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "services/maps/Gazetteer.h"
#include "services/maps/GazetteerFormat.h"
#include "services/maps/NameFolding.h"

namespace maps {
namespace {

using namespace detail;

constexpr double metersPerDegree = earthRadiusMeters * std::numbers::pi / 180;

foundation::ErrorPtr searchError(Gazetteer::ErrorCode code, std::string description) {
    return foundation::SimpleError::make(Gazetteer::errorDomain, static_cast<int>(code), std::move(description));
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view spaces = " \t\r\n";
    const auto first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

// The columns a search reaching `spanDegrees` of longitude either side of `longitude` visits, wrapping
// at the antimeridian; every column when the reach goes round the Earth.
std::vector<std::uint32_t> columnsAround(double longitude, double spanDegrees) {
    std::vector<std::uint32_t> columns;
    if (spanDegrees >= 180) {
        for (std::uint32_t column = 0; column < gridColumns; ++column) {
            columns.push_back(column);
        }
        return columns;
    }
    const auto first = static_cast<int>(std::floor(longitude - spanDegrees + 180));
    const auto last = static_cast<int>(std::floor(longitude + spanDegrees + 180));
    for (int column = first; column <= last && columns.size() < gridColumns; ++column) {
        const int wrapped = ((column % int(gridColumns)) + int(gridColumns)) % int(gridColumns);
        columns.push_back(static_cast<std::uint32_t>(wrapped));
    }
    return columns;
}

} // namespace

std::optional<Place> Gazetteer::nearestLocality(Coordinate coordinate, double radiusMeters) const {
    if (!coordinate.isValid() || !(radiusMeters >= 0)) {
        return std::nullopt;
    }
    const double reach = radiusMeters / metersPerDegree;
    const int firstRow = std::max(0, static_cast<int>(std::floor(coordinate.latitude - reach + 90)));
    const int lastRow = std::min(int(gridRows) - 1, static_cast<int>(std::floor(coordinate.latitude + reach + 90)));
    std::optional<std::uint32_t> best;
    double bestDistance = radiusMeters;
    for (int row = firstRow; row <= lastRow; ++row) {
        // The row's edge nearest a pole is where a degree of longitude is shortest.
        const double poleward = std::max(std::abs(row - 90.0), std::abs(row + 1 - 90.0));
        const double cosine = std::cos(std::min(poleward, 90.0) * std::numbers::pi / 180);
        const double span = cosine <= reach / 180 ? 180 : reach / cosine;
        for (const auto column : columnsAround(coordinate.longitude, span)) {
            const auto cell = static_cast<std::uint32_t>(row) * gridColumns + column;
            for (auto index = grid_[cell]; index < grid_[cell + 1]; ++index) {
                const auto& record = places_[index];
                if (record.flags & notALocality) {
                    continue;
                }
                const double distance =
                    distanceMeters(coordinate, {record.latitudeE5 / 1e5, record.longitudeE5 / 1e5});
                if (distance < bestDistance ||
                    (distance == bestDistance && (!best || record.population > places_[*best].population))) {
                    best = index;
                    bestDistance = distance;
                }
            }
        }
    }
    return best ? std::optional(place(*best)) : std::nullopt;
}

std::span<const KeyRecord> Gazetteer::keysWithPrefix(std::string_view folded) const {
    const auto first = std::partition_point(keys_.begin(), keys_.end(), [&](const KeyRecord& key) {
        return text(key.folded) < folded;
    });
    const auto last = std::partition_point(first, keys_.end(), [&](const KeyRecord& key) {
        return text(key.folded).starts_with(folded);
    });
    return {first, last};
}

std::span<const KeyRecord> Gazetteer::keysEqual(std::string_view folded) const {
    const auto matching = keysWithPrefix(folded);
    const auto last = std::partition_point(matching.begin(), matching.end(), [&](const KeyRecord& key) {
        return text(key.folded).size() == folded.size();
    });
    return {matching.begin(), last};
}

std::vector<Place> Gazetteer::placesWithPrefix(std::string_view prefix, std::size_t limit) const {
    auto folded = foldedName(prefix);
    if (folded.empty() || limit == 0) {
        return {};
    }
    // A word typed whole ("san ") asks for names that go on after it, not for "Sanaa".
    if (prefix.find_last_not_of(" \t") != prefix.size() - 1) {
        folded += ' ';
    }
    // The best `limit` places so far by their best key, highest rank first; ties keep key order.
    std::vector<const KeyRecord*> best;
    for (const auto& key : keysWithPrefix(folded)) {
        if (best.size() == limit && key.rank <= best.back()->rank) {
            continue;
        }
        const auto listed = std::find_if(best.begin(), best.end(), [&](const KeyRecord* other) {
            return other->placeIndex == key.placeIndex;
        });
        if (listed != best.end()) {
            if ((*listed)->rank >= key.rank) {
                continue;
            }
            // A place's own name can follow a weaker alternate name among the keys.
            best.erase(listed);
        }
        const auto at = std::upper_bound(best.begin(), best.end(), key.rank,
                                         [](std::uint32_t rank, const KeyRecord* other) { return rank > other->rank; });
        best.insert(at, &key);
        if (best.size() > limit) {
            best.pop_back();
        }
    }
    std::vector<Place> places;
    for (const auto* key : best) {
        places.push_back(place(key->placeIndex));
    }
    return places;
}

std::vector<std::uint32_t> Gazetteer::placeIndicesNamed(std::string_view folded) const {
    std::vector<std::uint32_t> indices;
    for (const auto& key : keysEqual(folded)) {
        if (std::find(indices.begin(), indices.end(), key.placeIndex) == indices.end()) {
            indices.push_back(key.placeIndex);
        }
    }
    // Keys of one text are highest rank first: the most populous place of that name comes first, one
    // known by it only as another name after those that bear it.
    return indices;
}

std::vector<Place> Gazetteer::placesNamed(std::string_view name) const {
    std::vector<Place> places;
    const auto folded = foldedName(name);
    if (folded.empty()) {
        return places;
    }
    for (const auto index : placeIndicesNamed(folded)) {
        places.push_back(place(index));
    }
    return places;
}

foundation::Result<Place> Gazetteer::resolve(std::string_view text) const {
    if (trimmed(text).empty()) {
        return searchError(ErrorCode::emptyQuery, "There is no place to look for.");
    }
    if (auto byTitle = resolveByTitle(text)) {
        return *byTitle;
    }
    if (auto byParts = resolveByParts(text)) {
        return *byParts;
    }
    return searchError(ErrorCode::notFound, "No place of that name is known.");
}

// A name may hold commas itself ("Basford, Stoke-on-Trent"), so every comma is tried as the end of it.
std::optional<Place> Gazetteer::resolveByTitle(std::string_view text) const {
    const auto foldedText = foldedName(text);
    for (auto comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', comma + 1)) {
        const auto foldedPrefix = foldedName(text.substr(0, comma));
        if (foldedPrefix.empty()) {
            continue;
        }
        for (const auto index : placeIndicesNamed(foldedPrefix)) {
            auto candidate = place(index);
            if (foldedName(candidate.title) == foldedText) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

std::optional<Place> Gazetteer::resolveByParts(std::string_view text) const {
    std::vector<std::size_t> commas;
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const auto comma = text.find(',', start);
        parts.push_back(foldedName(text.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) {
            break;
        }
        commas.push_back(comma);
        start = comma + 1;
    }
    // The name takes one part or more; what follows must be at most a region and a country.
    for (std::size_t nameParts = 1; nameParts <= parts.size(); ++nameParts) {
        const auto qualifiers = std::span<const std::string>(parts).subspan(nameParts);
        if (qualifiers.size() > 2) {
            continue;
        }
        const auto name = nameParts == parts.size() ? foldedName(text) : foldedName(text.substr(0, commas[nameParts - 1]));
        if (name.empty()) {
            continue;
        }
        for (const auto index : placeIndicesNamed(name)) {
            if (isIn(index, qualifiers)) {
                return place(index);
            }
        }
    }
    return std::nullopt;
}

// Whether a place lies in the folded ", Region, Country", ", Region" or ", Country" that followed its name.
bool Gazetteer::isIn(std::uint32_t placeIndex, std::span<const std::string> foldedParts) const {
    const auto& record = places_[placeIndex];
    const auto& country = countries_[record.countryIndex];
    const auto isCountry = [&](const std::string& part) {
        return part == foldedName(text(country.name)) || part == foldedName(std::string_view(country.code, 2));
    };
    const auto isRegion = [&](const std::string& part) {
        if (record.regionIndex == noRegion) {
            return false;
        }
        const auto& region = regions_[record.regionIndex];
        return part == foldedName(text(region.name)) || part == foldedName(text(region.code));
    };
    switch (foldedParts.size()) {
    case 0:
        return true;
    case 1:
        return isRegion(foldedParts[0]) || isCountry(foldedParts[0]);
    default:
        return isRegion(foldedParts[0]) && isCountry(foldedParts[1]);
    }
}

} // namespace maps
