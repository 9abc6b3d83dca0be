#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Result.h"
#include "services/maps/Coordinate.h"
#include "services/maps/Place.h"

namespace maps {

namespace detail {
struct FileHeader;
struct PlaceRecord;
struct TextRecord;
struct RegionRecord;
struct CountryRecord;
struct KeyRecord;
} // namespace detail

/// The world's towns and cities, read from the gazetteer index the build makes from GeoNames' data.
///
/// The index file is mapped, checked whole (header, sizes, checksum, every offset) and then read in
/// place: a damaged or truncated file is an error when it is opened, never later. Every lookup is a
/// const read, safe from any thread at once.
///
///     auto gazetteer = maps::Gazetteer::shared();
///     if (gazetteer) { auto places = (*gazetteer)->placesWithPrefix("zur", 10); }
class Gazetteer {
public:
    /// The distance within which a coordinate's nearest town is its locality. Far enough to name the
    /// countryside between small towns, near enough that open sea has none.
    static constexpr double localityRadiusMeters = 30'000;

    enum class ErrorCode { missing = 1, damaged, emptyQuery, notFound };
    static constexpr const char* errorDomain = "maps.gazetteer";

    ~Gazetteer();
    Gazetteer(const Gazetteer&) = delete;
    Gazetteer& operator=(const Gazetteer&) = delete;

    /// Maps and checks the index at `path`.
    static foundation::Result<std::shared_ptr<const Gazetteer>> open(const std::filesystem::path& path);

    /// The bundle's "gazetteer.index", opened on first use; every later call gives the same answer.
    static foundation::Result<std::shared_ptr<const Gazetteer>> shared();

    std::size_t placeCount() const;
    /// The size of the mapped file, in bytes.
    std::size_t indexSize() const;

    /// The nearest locality to `coordinate` within `radiusMeters` (the more populous of two at the same
    /// distance); none over open sea or for an invalid coordinate. Sections of towns never count.
    std::optional<Place> nearestLocality(Coordinate coordinate, double radiusMeters = localityRadiusMeters) const;

    /// Up to `limit` places whose name or an alternate name starts with `prefix` once both are folded
    /// (`foldedName`), most populous first, a place found only by another name ranking at a twentieth of
    /// its population; each place once. A prefix ending in a space keeps one, so
    /// "san " finds "San Diego" and not "Sanaa". Nothing for a prefix that folds to nothing.
    std::vector<Place> placesWithPrefix(std::string_view prefix, std::size_t limit) const;

    /// The place a text names. A place's title resolves to that place. Otherwise the text is a name,
    /// optionally followed by ", Region, Country", ", Region" or ", Country", where the region is its
    /// name or its code ("TX") and the country its name or code ("FR"); the most populous place whose
    /// name or alternate name folds equal (by the rank of `placesWithPrefix`) and that is in them. An empty text is `emptyQuery`; a text
    /// naming no place is `notFound`.
    foundation::Result<Place> resolve(std::string_view text) const;

    /// The places whose name or an alternate name folds equal to `name`'s fold, most populous first (by
    /// the same rank as `placesWithPrefix`).
    std::vector<Place> placesNamed(std::string_view name) const;

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    Gazetteer(Passkey, void* mapping, std::size_t size);

private:
    foundation::Result<void> validate();
    bool recordsFit() const;
    std::span<const detail::KeyRecord> keysWithPrefix(std::string_view folded) const;
    std::span<const detail::KeyRecord> keysEqual(std::string_view folded) const;
    std::vector<std::uint32_t> placeIndicesNamed(std::string_view folded) const;
    std::optional<Place> resolveByTitle(std::string_view text) const;
    std::optional<Place> resolveByParts(std::string_view text) const;
    bool isIn(std::uint32_t placeIndex, std::span<const std::string> foldedParts) const;
    Place place(std::uint32_t index) const;
    std::string_view text(const detail::TextRecord& record) const;

    void* mapping_ = nullptr;
    std::size_t size_ = 0;
    const detail::FileHeader* header_ = nullptr;
    std::span<const detail::PlaceRecord> places_;
    std::span<const detail::TextRecord> alternates_;
    std::span<const detail::RegionRecord> regions_;
    std::span<const detail::CountryRecord> countries_;
    std::span<const detail::KeyRecord> keys_;
    std::span<const std::uint32_t> grid_;
    std::string_view strings_;
};

} // namespace maps
