/*
 * Builds a gazetteer index file from a `GazetteerSource` in one run of a private `Writer`.
 * Countries and regions are indexed by code, and places are checked and given fixed-point
 * coordinates and folded titles. Titles shared by several places get the coordinate appended,
 * repeats are dropped, and places are ordered by grid cell and population. `layOut` turns places
 * into records, search keys and a cumulative grid, and `assemble` writes the header, the record
 * arrays and one shared string pool into a byte vector. Each step reads fields the one before
 * filled, so `write` must call them in its order.
 */
#include "services/maps/GazetteerWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "services/maps/GazetteerFormat.h"
#include "services/maps/NameFolding.h"
#include "services/maps/PlaceTitle.h"

namespace maps {
namespace {

using namespace detail;

// Every writer error has the same domain and code 1; only the description tells them apart.
foundation::ErrorPtr invalid(std::string description) {
    return foundation::SimpleError::make("maps.gazetteer-writer", 1, std::move(description));
}

// The string pool: every distinct text once.
class StringPool {
public:
    // Returns the text's offset and length in the pool; a repeated text gets the offset of its
    // first copy. Adding "Paris", "Lyon", "Paris" gives {0,5}, {5,4}, {0,5}.
    foundation::Result<TextRecord> add(std::string_view text) {
        const auto [entry, added] = offsets_.try_emplace(std::string(text), 0);
        if (added) {
            // Checks the end after appending, so every stored offset plus its length fits a 32-bit
            // field.
            if (bytes_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
                return invalid("The gazetteer's texts do not fit in one index.");
            }
            entry->second = static_cast<std::uint32_t>(bytes_.size());
            bytes_.append(text);
        }
        return TextRecord{entry->second, static_cast<std::uint32_t>(text.size())};
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::unordered_map<std::string, std::uint32_t> offsets_;
    std::string bytes_;
};

// A place while it is being written. `source` points into the caller's `GazetteerSource`, which
// must outlive the writer. Coordinates are in hundred-thousandths of a degree.
struct WorkPlace {
    const GazetteerSource::Place* source = nullptr;
    std::int32_t latitudeE5 = 0;
    std::int32_t longitudeE5 = 0;
    std::uint16_t countryIndex = 0;
    std::uint16_t regionIndex = noRegion;
    std::uint8_t flags = 0;
    std::string foldedTitle;

    // Turns the fixed-point values back into degrees: 4885660 becomes 48.8566.
    Coordinate coordinate() const { return {latitudeE5 / 1e5, longitudeE5 / 1e5}; }
};

// One search key before sorting: a folded text, the place's position in the final `places_` order,
// and its rank.
struct WorkKey {
    std::string folded;
    std::uint32_t placeIndex = 0;
    std::uint32_t rank = 0;
};

// Joins country and region code, so "FR" and "11" become "FR.11".
std::string regionKey(std::string_view country, std::string_view code) {
    return std::string(country) + '.' + std::string(code);
}

class Writer {
public:
    explicit Writer(const GazetteerSource& source) : source_(source) {}

    foundation::Result<GazetteerIndex> write() {
        if (auto indexed = indexCountriesAndRegions(); !indexed) {
            return indexed.error();
        }
        if (auto prepared = preparePlaces(); !prepared) {
            return prepared.error();
        }
        disambiguateTitles();
        // Re-sorts the deduplicated places so each grid cell's places are contiguous, most
        // populous first. `layOut`'s cumulative grid depends on this order.
        std::stable_sort(places_.begin(), places_.end(), [](const WorkPlace& a, const WorkPlace& b) {
            const auto cellA = gridCell(a.latitudeE5 / 1e5, a.longitudeE5 / 1e5);
            const auto cellB = gridCell(b.latitudeE5 / 1e5, b.longitudeE5 / 1e5);
            return cellA != cellB ? cellA < cellB : a.source->population > b.source->population;
        });
        return layOut();
    }

private:
    // Regions must stay below `noRegion`, so no real region index equals the "no region" marker.
    foundation::Result<void> indexCountriesAndRegions() {
        if (source_.countries.size() >= std::numeric_limits<std::uint16_t>::max() ||
            source_.regions.size() >= noRegion) {
            return invalid("The gazetteer has more countries or regions than one index holds.");
        }
        for (std::size_t i = 0; i < source_.countries.size(); ++i) {
            // Two bytes are needed because `CountryRecord` stores `code[0]` and `code[1]`.
            if (source_.countries[i].code.size() != 2) {
                return invalid("A country code is not two letters: " + source_.countries[i].code);
            }
            // `emplace` keeps an existing entry, so a repeated country code maps to its first
            // index.
            countries_.emplace(source_.countries[i].code, static_cast<std::uint16_t>(i));
        }
        for (std::size_t i = 0; i < source_.regions.size(); ++i) {
            const auto& region = source_.regions[i];
            regions_.emplace(regionKey(region.countryCode, region.code), static_cast<std::uint16_t>(i));
        }
        return {};
    }

    // The first invalid place aborts the whole write. The limits match the record fields:
    // `nameLength` is 16-bit and `alternateCount` is 8-bit. `lround` turns 48.85661 into 4885661.
    foundation::Result<void> preparePlaces() {
        for (const auto& place : source_.places) {
            const auto country = countries_.find(place.countryCode);
            if (place.name.empty() || place.name.size() > 0xFFFF || !place.coordinate.isValid() || country == countries_.end() ||
                place.alternateNames.size() > std::numeric_limits<std::uint8_t>::max()) {
                return invalid("A place has no name, an invalid coordinate, an unknown country or too many "
                               "alternate names: " + place.name);
            }
            WorkPlace work{.source = &place,
                           .latitudeE5 = static_cast<std::int32_t>(std::lround(place.coordinate.latitude * 1e5)),
                           .longitudeE5 = static_cast<std::int32_t>(std::lround(place.coordinate.longitude * 1e5)),
                           .countryIndex = country->second,
                           .flags = static_cast<std::uint8_t>(place.isLocality ? 0 : notALocality),
                           .foldedTitle = {}};
            // A code that names no region is counted and leaves `regionIndex` at `noRegion`, so
            // the title has no region part.
            if (const auto region = regions_.find(regionKey(place.countryCode, place.regionCode));
                region != regions_.end()) {
                work.regionIndex = region->second;
            } else {
                ++placesWithoutRegion_;
            }
            // The folded title is what `disambiguateTitles` compares, e.g. "paris, ile-de-france,
            // france".
            work.foldedTitle = foldedName(placeTitle(place.name, regionName(work), countryName(work)));
            places_.push_back(std::move(work));
        }
        return {};
    }

    // Places sharing a title all get the coordinate in theirs; two that still share one are the same
    // place listed twice, and only the most populous stays.
    void disambiguateTitles() {
        // The string_view keys point into `foldedTitle` strings. The map is last used before those
        // strings are reassigned below.
        std::unordered_map<std::string_view, std::size_t> titleCounts;
        for (const auto& place : places_) {
            ++titleCounts[place.foldedTitle];
        }
        for (auto& place : places_) {
            if (titleCounts[place.foldedTitle] > 1) {
                place.flags |= titleWithCoordinate;
            }
        }
        for (auto& place : places_) {
            if (place.flags & titleWithCoordinate) {
                // The coordinate is printed to two decimals, so two entries within the same
                // hundredth of a degree still fold alike and count as one place.
                place.foldedTitle =
                    foldedName(placeTitle(place.source->name, regionName(place), countryName(place), place.coordinate()));
            }
        }
        // Sorting by title, then by descending population, puts the most populous first in each
        // run of equal titles; `unique` keeps that first element.
        std::stable_sort(places_.begin(), places_.end(), [](const WorkPlace& a, const WorkPlace& b) {
            return a.foldedTitle != b.foldedTitle ? a.foldedTitle < b.foldedTitle
                                                  : a.source->population > b.source->population;
        });
        const auto end = std::unique(places_.begin(), places_.end(), [](const WorkPlace& a, const WorkPlace& b) {
            return a.foldedTitle == b.foldedTitle;
        });
        // Counts removed places before erasing the moved-from tail.
        duplicatesDropped_ = static_cast<std::size_t>(places_.end() - end);
        places_.erase(end, places_.end());
    }

    std::string_view regionName(const WorkPlace& place) const {
        // An empty view makes `placeTitle` leave out the region.
        return place.regionIndex == noRegion ? std::string_view() : source_.regions[place.regionIndex].name;
    }
    std::string_view countryName(const WorkPlace& place) const {
        return source_.countries[place.countryIndex].name;
    }

    // Each place's alternates form a contiguous slice starting at `firstAlternate`. Its own folded
    // name is keyed at full population; each other distinct folded alternate is keyed at
    // population divided by `alternateNameRankDivisor`. `index` is the place's position in grid
    // order.
    foundation::Result<GazetteerIndex> layOut() {
        std::vector<PlaceRecord> placeRecords;
        std::vector<TextRecord> alternates;
        std::vector<WorkKey> keys;
        for (std::uint32_t index = 0; index < places_.size(); ++index) {
            const auto& place = places_[index];
            auto name = pool_.add(place.source->name);
            if (!name) {
                return name.error();
            }
            placeRecords.push_back(PlaceRecord{.latitudeE5 = place.latitudeE5,
                                               .longitudeE5 = place.longitudeE5,
                                               .population = place.source->population,
                                               .nameOffset = name->offset,
                                               .firstAlternate = static_cast<std::uint32_t>(alternates.size()),
                                               .nameLength = static_cast<std::uint16_t>(name->length),
                                               .countryIndex = place.countryIndex,
                                               .regionIndex = place.regionIndex,
                                               .alternateCount = static_cast<std::uint8_t>(place.source->alternateNames.size()),
                                               .flags = place.flags});
            const auto population = place.source->population;
            const auto ownName = foldedName(place.source->name);
            // The set merges alternates that fold alike. Erasing the own name stops an alternate
            // equal to it from adding a second, lower-ranked key.
            std::set<std::string> folded;
            for (const auto& alternate : place.source->alternateNames) {
                auto text = pool_.add(alternate);
                if (!text) {
                    return text.error();
                }
                // Alternates are stored unfolded and in source order, so their count matches
                // `alternateCount`.
                alternates.push_back(*text);
                folded.insert(foldedName(alternate));
            }
            folded.erase(ownName);
            for (const auto& key : folded) {
                if (!key.empty()) {
                    keys.push_back({key, index, population / alternateNameRankDivisor});
                }
            }
            if (!ownName.empty()) {
                keys.push_back({ownName, index, population});
            }
        }
        // All keys for one text end up contiguous, highest rank first and ties broken by place
        // index.
        std::sort(keys.begin(), keys.end(), [](const WorkKey& a, const WorkKey& b) {
            if (a.folded != b.folded) {
                return a.folded < b.folded;
            }
            return a.rank != b.rank ? a.rank > b.rank : a.placeIndex < b.placeIndex;
        });
        std::vector<KeyRecord> keyRecords;
        for (const auto& key : keys) {
            // Key texts share the pool, so a folded key equal to a stored name reuses its bytes.
            auto text = pool_.add(key.folded);
            if (!text) {
                return text.error();
            }
            keyRecords.push_back({*text, key.placeIndex, key.rank});
        }
        // Each cell's count goes in the next slot, and the prefix sum turns counts into start
        // indices. Cells with 2, 0 and 3 places give 0, 2, 2, 5, so cell c's places are `[grid[c],
        // grid[c+1])`.
        std::vector<std::uint32_t> grid(gridRows * gridColumns + 1, 0);
        for (const auto& place : places_) {
            ++grid[gridCell(place.latitudeE5 / 1e5, place.longitudeE5 / 1e5) + 1];
        }
        for (std::size_t cell = 1; cell < grid.size(); ++cell) {
            grid[cell] += grid[cell - 1];
        }
        return assemble(placeRecords, alternates, keyRecords, grid);
    }

    // Region and country texts are pooled after places and keys. The pool is only complete here,
    // which is why its size is read last.
    foundation::Result<GazetteerIndex> assemble(const std::vector<PlaceRecord>& places,
                                                const std::vector<TextRecord>& alternates,
                                                const std::vector<KeyRecord>& keys,
                                                const std::vector<std::uint32_t>& grid) {
        std::vector<RegionRecord> regions;
        for (const auto& region : source_.regions) {
            auto name = pool_.add(region.name);
            auto code = pool_.add(region.code);
            if (!name || !code) {
                return invalid("The gazetteer's texts do not fit in one index.");
            }
            regions.push_back({*name, *code});
        }
        std::vector<CountryRecord> countries;
        for (const auto& country : source_.countries) {
            auto name = pool_.add(country.name);
            if (!name) {
                return name.error();
            }
            countries.push_back({*name, {country.code[0], country.code[1]}, 0});
        }
        // Value-initialized, so fields not set below are zero. The body follows in this order with
        // nothing between arrays: places, alternates, regions, countries, keys, grid, strings.
        FileHeader header{};
        std::memcpy(header.magic, indexMagic, sizeof header.magic);
        header.version = indexVersion;
        header.headerSize = sizeof(FileHeader);
        header.placeCount = static_cast<std::uint32_t>(places.size());
        header.alternateCount = static_cast<std::uint32_t>(alternates.size());
        header.regionCount = static_cast<std::uint32_t>(regions.size());
        header.countryCount = static_cast<std::uint32_t>(countries.size());
        header.keyCount = static_cast<std::uint32_t>(keys.size());
        header.rows = gridRows;
        header.columns = gridColumns;
        header.stringsSize = static_cast<std::uint32_t>(pool_.bytes().size());

        GazetteerIndex index;
        auto& bytes = index.bytes;
        // Space for the header is reserved first and filled at the end, since `fileSize` and
        // `checksum` depend on the body.
        bytes.resize(sizeof header);
        const auto append = [&bytes](const void* data, std::size_t size) {
            const auto* first = static_cast<const std::byte*>(data);
            bytes.insert(bytes.end(), first, first + size);
        };
        append(places.data(), places.size() * sizeof(PlaceRecord));
        append(alternates.data(), alternates.size() * sizeof(TextRecord));
        append(regions.data(), regions.size() * sizeof(RegionRecord));
        append(countries.data(), countries.size() * sizeof(CountryRecord));
        append(keys.data(), keys.size() * sizeof(KeyRecord));
        append(grid.data(), grid.size() * sizeof(std::uint32_t));
        append(pool_.bytes().data(), pool_.bytes().size());
        // `fileSize` includes the header itself.
        header.fileSize = bytes.size();
        header.checksum = indexChecksum(std::span(bytes).subspan(sizeof header));
        std::memcpy(bytes.data(), &header, sizeof header);
        index.placeCount = places.size();
        index.placesWithoutRegion = placesWithoutRegion_;
        index.duplicatesDropped = duplicatesDropped_;
        // Counted after deduplication, over the places actually written.
        index.titlesWithCoordinate = static_cast<std::size_t>(std::count_if(
            places_.begin(), places_.end(), [](const WorkPlace& place) { return place.flags & titleWithCoordinate; }));
        return index;
    }

    const GazetteerSource& source_;
    std::map<std::string, std::uint16_t> countries_;
    std::map<std::string, std::uint16_t> regions_;
    std::vector<WorkPlace> places_;
    StringPool pool_;
    std::size_t placesWithoutRegion_ = 0;
    std::size_t duplicatesDropped_ = 0;
};

} // namespace

foundation::Result<GazetteerIndex> writeGazetteerIndex(const GazetteerSource& source) {
    // A fresh `Writer` per call, so no state carries between indexes.
    return Writer(source).write();
}

} // namespace maps
