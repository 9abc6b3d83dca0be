/*
 * Reverse-geocodes one coordinate at a time. A new request first drops any pending one and is then
 * tagged with a fresh `Request` record. The lookup runs on the global queue, and the answer is
 * delivered on the main queue unless that record was dropped meanwhile. The record's two flags are
 * the only state the geocoder shares with its queued tasks.
 */
#include "services/location/Geocoder.h"

#include "dispatch/Queue.h"
#include "foundation/Console.h"

namespace location {

// `dropped` stops delivery; `delivered` ends `isGeocoding`.
struct Geocoder::Request {
    // Written and read on the main thread only.
    bool dropped = false;
    bool delivered = false;
};

std::shared_ptr<Geocoder> Geocoder::create(GazetteerSource source) {
    return std::make_shared<Geocoder>(Passkey(), std::move(source));
}

Geocoder::Geocoder(Passkey, GazetteerSource source) : source_(std::move(source)) {}

Geocoder::~Geocoder() {
    cancelGeocode();
}

void Geocoder::reverseGeocodeLocation(maps::Coordinate coordinate, Completion completion) {
    if (!dispatch::isMainThread()) {
        foundation::fatalError("Reverse geocoding is started on the main thread.");
    }
    // Dropping first discards an earlier answer even if it is already queued on the main queue.
    cancelGeocode();
    auto request = std::make_shared<Request>();
    pending_ = request;
    // The source is copied into the task, so the lookup never touches the geocoder, which may be
    // destroyed before the task runs.
    dispatch::global().async([request, source = source_, coordinate, completion = std::move(completion)]() mutable {
        auto answer = lookUp(source, coordinate);
        dispatch::main().async([request, answer = std::move(answer), completion = std::move(completion)] {
            // This check runs on the main thread, where `cancelGeocode` sets the flag, so the two
            // never race.
            if (request->dropped) {
                return;
            }
            // Set before the callback, so `isGeocoding` already reads false inside it.
            request->delivered = true;
            if (answer) {
                completion({*answer}, nullptr);
            } else {
                completion({}, answer.error());
            }
        });
    });
}

void Geocoder::cancelGeocode() {
    if (pending_) {
        pending_->dropped = true;
        pending_.reset();
    }
}

bool Geocoder::isGeocoding() const {
    return pending_ && !pending_->delivered;
}

// Fails only on an invalid coordinate or a missing gazetteer. With no town in range, the placemark
// carries just the coordinate.
foundation::Result<Placemark> Geocoder::lookUp(const GazetteerSource& source, maps::Coordinate coordinate) {
    if (!coordinate.isValid()) {
        return foundation::SimpleError::make(errorDomain, static_cast<int>(ErrorCode::invalidCoordinate),
                                             "The location is not a place on Earth.");
    }
    auto gazetteer = source();
    if (!gazetteer) {
        return gazetteer.error();
    }
    Placemark placemark;
    placemark.coordinate = coordinate;
    if (auto place = (*gazetteer)->nearestLocality(coordinate)) {
        placemark.locality = place->name;
        // An empty region name leaves `administrativeArea` at its default.
        if (!place->regionName.empty()) {
            placemark.administrativeArea = place->regionName;
        }
        placemark.country = place->countryName;
        placemark.isoCountryCode = place->countryCode;
    }
    return placemark;
}

} // namespace location
