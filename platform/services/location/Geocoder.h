#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/Error.h"
#include "foundation/Result.h"
#include "services/location/Placemark.h"
#include "services/maps/Coordinate.h"
#include "services/maps/Gazetteer.h"

namespace location {

/// Turns coordinates into placemarks from the offline gazetteer: the nearest town within
/// `maps::Gazetteer::localityRadiusMeters` is the locality.
///
/// The lookup runs on the global pool and the answer comes on the main queue. One request at a time:
/// a new one, `cancelGeocode()` or the geocoder's destruction drops the pending answer, which is then
/// never delivered. Main thread only.
///
///     auto geocoder = location::Geocoder::create();
///     geocoder->reverseGeocodeLocation({48.85, 2.35}, [](auto placemarks, auto error) { ... });
class Geocoder {
public:
    using GazetteerSource = std::function<foundation::Result<std::shared_ptr<const maps::Gazetteer>>()>;
    /// The placemarks found (one, possibly without a locality) and no error; or none and the error
    /// that prevented an answer (an invalid coordinate, or no gazetteer to read).
    using Completion = std::function<void(std::vector<Placemark> placemarks, foundation::ErrorPtr error)>;

    enum class ErrorCode { invalidCoordinate = 1 };
    static constexpr const char* errorDomain = "location.geocoder";

    /// A geocoder over the bundle's gazetteer (`maps::Gazetteer::shared`), or over `source`'s.
    static std::shared_ptr<Geocoder> create(GazetteerSource source = &maps::Gazetteer::shared);
    ~Geocoder();
    Geocoder(const Geocoder&) = delete;
    Geocoder& operator=(const Geocoder&) = delete;

    /// Looks `coordinate` up; `completion` runs once on the main queue unless the request is dropped.
    void reverseGeocodeLocation(maps::Coordinate coordinate, Completion completion);
    /// Drops the pending request, if any: its completion never runs.
    void cancelGeocode();
    /// True from a request until its answer is delivered or dropped.
    bool isGeocoding() const;

private:
    struct Request;
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    Geocoder(Passkey, GazetteerSource source);

private:
    static foundation::Result<Placemark> lookUp(const GazetteerSource& source, maps::Coordinate coordinate);

    GazetteerSource source_;
    std::shared_ptr<Request> pending_;
};

} // namespace location
