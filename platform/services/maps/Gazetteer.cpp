/*
 * Maps the gazetteer index read-only, checks it once, and then serves lookups from spans laid over
 * the mapping, which the destructor unmaps. open() runs fstat, a minimum-size check, mmap and
 * validate() in that order; every failure before validation is reported as missing except a file
 * shorter than the header, which is damaged. validate() copies the header, checks its sizes and
 * checksum, and carves the sections in file order. recordsFit() then bounds every index and text
 * range, so place() and text() read without checks of their own.
 */
#include "services/maps/Gazetteer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "foundation/Bundle.h"
#include "foundation/FileDescriptor.h"
#include "services/maps/GazetteerFormat.h"
#include "services/maps/PlaceTitle.h"

namespace maps {
namespace {

using namespace detail;

foundation::ErrorPtr gazetteerError(Gazetteer::ErrorCode code, std::string description) {
    return foundation::SimpleError::make(Gazetteer::errorDomain, static_cast<int>(code), std::move(description));
}

foundation::ErrorPtr damaged() {
    return gazetteerError(Gazetteer::ErrorCode::damaged, "The list of places is damaged.");
}

// Widened to 64 bits so the sum cannot wrap: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10
// in 32-bit arithmetic and pass.
bool fits(const TextRecord& record, std::size_t poolSize) {
    return std::uint64_t(record.offset) + record.length <= poolSize;
}

// A section of `count` records of `T` at `offset`, advancing it.
template <typename T>
std::span<const T> section(const std::byte* base, std::uint64_t& offset, std::uint64_t count) {
    // No bounds check here: validate() calls this only after the summed section sizes equal the
    // file size. Three places at offset 64 cover 84 bytes and leave offset at 148.
    const auto* first = reinterpret_cast<const T*>(base + offset);
    offset += count * sizeof(T);
    return {first, static_cast<std::size_t>(count)};
}

} // namespace

// Public so make_shared can call it, yet only members can build the private Passkey.
Gazetteer::Gazetteer(Passkey, void* mapping, std::size_t size) : mapping_(mapping), size_(size) {}

Gazetteer::~Gazetteer() {
    if (mapping_) {
        ::munmap(mapping_, size_);
    }
}

foundation::Result<std::shared_ptr<const Gazetteer>> Gazetteer::open(const std::filesystem::path& path) {
    foundation::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return gazetteerError(ErrorCode::missing, "The list of places is missing.");
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    // Guarantees validate() can copy the whole header before anything else is known about the
    // file.
    if (size < sizeof(FileHeader)) {
        return damaged();
    }
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (mapping == MAP_FAILED) {
        return gazetteerError(ErrorCode::missing, "The list of places cannot be read.");
    }
    auto gazetteer = std::make_shared<Gazetteer>(Passkey(), mapping, size);
    if (auto valid = gazetteer->validate(); !valid) {
        return valid.error();
    }
    return std::shared_ptr<const Gazetteer>(std::move(gazetteer));
}

foundation::Result<std::shared_ptr<const Gazetteer>> Gazetteer::shared() {
    // The lambda runs once, at the first call; its result, an error included, is returned by every
    // later call.
    static const auto opened = []() -> foundation::Result<std::shared_ptr<const Gazetteer>> {
        const auto path = foundation::Bundle::main()->pathForResource("gazetteer", "index");
        if (!path) {
            return gazetteerError(ErrorCode::missing, "The list of places is missing.");
        }
        return open(*path);
    }();
    return opened;
}

// Everything a lookup later trusts is checked here once: sizes against the file, the checksum, and
// every index and text range, so that no lookup needs a bounds check of its own.
foundation::Result<void> Gazetteer::validate() {
    const auto* base = static_cast<const std::byte*>(mapping_);
    FileHeader header;
    std::memcpy(&header, base, sizeof header);
    if (std::memcmp(header.magic, indexMagic, sizeof header.magic) != 0 || header.version != indexVersion ||
        header.headerSize != sizeof(FileHeader) || header.fileSize != size_ || header.rows != gridRows ||
        header.columns != gridColumns) {
        return damaged();
    }
    // The grid holds one start index per cell plus a final end, so cell c's places run from
    // grid[c] up to grid[c+1]; 180 × 360 cells give 64,801 entries.
    const std::uint64_t gridSize = std::uint64_t(gridRows) * gridColumns + 1;
    const std::uint64_t expected = sizeof(FileHeader) + std::uint64_t(header.placeCount) * sizeof(PlaceRecord) +
                                   std::uint64_t(header.alternateCount) * sizeof(TextRecord) +
                                   std::uint64_t(header.regionCount) * sizeof(RegionRecord) +
                                   std::uint64_t(header.countryCount) * sizeof(CountryRecord) +
                                   std::uint64_t(header.keyCount) * sizeof(KeyRecord) +
                                   gridSize * sizeof(std::uint32_t) + header.stringsSize;
    // An exact size match rules out both truncation and trailing bytes before any section is
    // trusted.
    if (expected != size_ ||
        indexChecksum({base + sizeof(FileHeader), size_ - sizeof(FileHeader)}) != header.checksum) {
        return damaged();
    }
    std::uint64_t offset = sizeof(FileHeader);
    places_ = section<PlaceRecord>(base, offset, header.placeCount);
    alternates_ = section<TextRecord>(base, offset, header.alternateCount);
    regions_ = section<RegionRecord>(base, offset, header.regionCount);
    countries_ = section<CountryRecord>(base, offset, header.countryCount);
    keys_ = section<KeyRecord>(base, offset, header.keyCount);
    grid_ = section<std::uint32_t>(base, offset, gridSize);
    strings_ = {reinterpret_cast<const char*>(base + offset), header.stringsSize};
    // recordsFit() can only run once the sections exist, since it checks indices against their
    // sizes.
    if (!recordsFit()) {
        places_ = {};
        keys_ = {};
        return damaged();
    }
    return {};
}

bool Gazetteer::recordsFit() const {
    const auto pool = strings_.size();
    // Coordinates are stored in hundred-thousandths of a degree, so the latitude limit of 90° is
    // 9,000,000.
    const auto placeFits = [&](const PlaceRecord& place) {
        return fits({place.nameOffset, place.nameLength}, pool) && place.countryIndex < countries_.size() &&
               (place.regionIndex == noRegion || place.regionIndex < regions_.size()) &&
               std::uint64_t(place.firstAlternate) + place.alternateCount <= alternates_.size() &&
               std::abs(place.latitudeE5) <= 90'00000 && std::abs(place.longitudeE5) <= 180'00000;
    };
    const auto textFits = [&](const TextRecord& text) { return fits(text, pool); };
    const auto regionFits = [&](const RegionRecord& region) { return fits(region.name, pool) && fits(region.code, pool); };
    const auto countryFits = [&](const CountryRecord& country) { return fits(country.name, pool); };
    const auto keyFits = [&](const KeyRecord& key) {
        return fits(key.folded, pool) && key.placeIndex < places_.size();
    };
    return std::all_of(places_.begin(), places_.end(), placeFits) &&
           std::all_of(alternates_.begin(), alternates_.end(), textFits) &&
           std::all_of(regions_.begin(), regions_.end(), regionFits) &&
           std::all_of(countries_.begin(), countries_.end(), countryFits) &&
           std::all_of(keys_.begin(), keys_.end(), keyFits) && grid_.front() == 0 &&
           grid_.back() == places_.size() && std::is_sorted(grid_.begin(), grid_.end());
}

std::size_t Gazetteer::placeCount() const {
    return places_.size();
}

std::size_t Gazetteer::indexSize() const {
    return size_;
}

std::string_view Gazetteer::text(const TextRecord& record) const {
    return strings_.substr(record.offset, record.length);
}

Place Gazetteer::place(std::uint32_t index) const {
    // index must be below placeCount(); the record's other indices were bounded by recordsFit().
    const auto& record = places_[index];
    const auto& country = countries_[record.countryIndex];
    Place place;
    place.name = text({record.nameOffset, record.nameLength});
    place.countryName = text(country.name);
    // The code is two bytes with no terminator, hence the explicit length.
    place.countryCode = std::string(country.code, 2);
    place.population = record.population;
    // A stored latitudeE5 of 4885660 becomes 48.8566°.
    place.coordinate = {record.latitudeE5 / 1e5, record.longitudeE5 / 1e5};
    for (const auto& alternate : alternates_.subspan(record.firstAlternate, record.alternateCount)) {
        place.alternateNames.emplace_back(text(alternate));
    }
    if (record.regionIndex != noRegion) {
        place.regionName = text(regions_[record.regionIndex].name);
        place.regionCode = text(regions_[record.regionIndex].code);
    }
    // Only flagged records get the coordinate in their title, which tells apart places that would
    // otherwise be titled alike.
    place.title = placeTitle(place.name, place.regionName, place.countryName,
                             record.flags & titleWithCoordinate ? std::optional(place.coordinate) : std::nullopt);
    return place;
}

} // namespace maps
