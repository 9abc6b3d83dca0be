/*
 * Writes the weather response and its nested records as JSON under fixed keys, and reads them
 * back. Each encode writes each field under its key through the encoder's call operator. Nested
 * records and their lists are written by calling their own encode, and read by calling their own
 * decode. Each decode reads the keys in the record's field order and builds the record
 * positionally from the results. Key names must match between encode and decode, or values written
 * by one cannot be read by the other.
 */
#include "stratocore/WeatherResponse.h"

#include "foundation/JSONKeyedDecoder.h"
#include "foundation/JSONKeyedEncoder.h"

namespace stratocore {

using foundation::Date;
using foundation::KeyedDecoder;
using foundation::KeyedEncoder;
using std::optional;
using std::string;

// The keys follow the stored format rather than the service's names, such as "icon" for the symbol
// name and "windBearing" for the wind direction.
void WeatherResponse::Currently::encode(KeyedEncoder& e) const {
    e("time", time);
    e("icon", icon);
    e("temperature", temperature);
    e("apparentTemperature", apparentTemperature);
    e("humidity", humidity);
    e("windSpeed", windSpeed);
    e("windBearing", windBearing);
}

// The reads are positional, so their order must follow Currently's fields, not the order of keys
// in the JSON. Only "time" is read as required.
WeatherResponse::Currently WeatherResponse::Currently::decode(KeyedDecoder& d) {
    return {d.required<Date>("time"),          d.optional<string>("icon"),
            d.optional<double>("temperature"), d.optional<double>("apparentTemperature"),
            d.optional<double>("humidity"),    d.optional<double>("windSpeed"),
            d.optional<double>("windBearing")};
}

void WeatherResponse::Minutely::MinutelyData::encode(KeyedEncoder& e) const {
    e("time", time);
    e("precipProbability", precipProbability);
    e("precipType", precipType);
}

// Only the time is required; a minute may lack a chance or a precipitation kind.
WeatherResponse::Minutely::MinutelyData WeatherResponse::Minutely::MinutelyData::decode(KeyedDecoder& d) {
    return {d.required<Date>("time"), d.optional<double>("precipProbability"), d.optional<string>("precipType")};
}

// The list of minutes is written under "data" through the same call, which encodes each element.
void WeatherResponse::Minutely::encode(KeyedEncoder& e) const {
    e("summary", summary);
    e("data", data);
}

// The summary may be absent, but "data" is read as required.
WeatherResponse::Minutely WeatherResponse::Minutely::decode(KeyedDecoder& d) {
    return {d.optional<string>("summary"), d.required<std::vector<MinutelyData>>("data")};
}

void WeatherResponse::Hourly::HourlyData::encode(KeyedEncoder& e) const {
    e("time", time);
    e("icon", icon);
    e("precipProbability", precipProbability);
    e("temperature", temperature);
    e("apparentTemperature", apparentTemperature);
    e("windSpeed", windSpeed);
    e("windBearing", windBearing);
}

// As in Currently, only "time" is required and the order of the reads must follow HourlyData's
// fields.
WeatherResponse::Hourly::HourlyData WeatherResponse::Hourly::HourlyData::decode(KeyedDecoder& d) {
    return {d.required<Date>("time"),
            d.optional<string>("icon"),
            d.optional<double>("precipProbability"),
            d.optional<double>("temperature"),
            d.optional<double>("apparentTemperature"),
            d.optional<double>("windSpeed"),
            d.optional<double>("windBearing")};
}

void WeatherResponse::Hourly::encode(KeyedEncoder& e) const {
    e("data", data);
}

// The hourly section holds nothing but its list, which is read as required.
WeatherResponse::Hourly WeatherResponse::Hourly::decode(KeyedDecoder& d) {
    return {d.required<std::vector<HourlyData>>("data")};
}

void WeatherResponse::Daily::DailyData::encode(KeyedEncoder& e) const {
    e("time", time);
    e("icon", icon);
    e("sunriseTime", sunriseTime);
    e("sunsetTime", sunsetTime);
    e("moonPhase", moonPhase);
    e("precipAccumulation", precipAccumulation);
    e("precipProbability", precipProbability);
    e("precipType", precipType);
    e("windSpeed", windSpeed);
    e("windBearing", windBearing);
    e("temperatureMin", temperatureMin);
    e("temperatureMax", temperatureMax);
}

// "precipProbability" is read as required here, unlike the optional chance of hourly and minutely
// data. Sunrise and sunset are optional dates.
WeatherResponse::Daily::DailyData WeatherResponse::Daily::DailyData::decode(KeyedDecoder& d) {
    return {d.required<Date>("time"),
            d.optional<string>("icon"),
            d.optional<Date>("sunriseTime"),
            d.optional<Date>("sunsetTime"),
            d.optional<string>("moonPhase"),
            d.optional<double>("precipAccumulation"),
            d.required<double>("precipProbability"),
            d.optional<string>("precipType"),
            d.optional<double>("windSpeed"),
            d.optional<double>("windBearing"),
            d.optional<double>("temperatureMin"),
            d.optional<double>("temperatureMax")};
}

void WeatherResponse::Daily::encode(KeyedEncoder& e) const {
    e("data", data);
}

// The daily section holds only its list of days, which is read as required.
WeatherResponse::Daily WeatherResponse::Daily::decode(KeyedDecoder& d) {
    return {d.required<std::vector<DailyData>>("data")};
}

// The sections are written through the same call as the scalar fields, each by its own encode.
void WeatherResponse::encode(KeyedEncoder& e) const {
    e("latitude", latitude);
    e("longitude", longitude);
    e("currently", currently);
    e("minutely", minutely);
    e("hourly", hourly);
    e("daily", daily);
    e("timezone", timezone);
}

// Only the coordinates are required. Every section and the timezone are read as optional, so a
// response holding just latitude and longitude can still be built.
WeatherResponse WeatherResponse::decode(KeyedDecoder& d) {
    return {d.required<double>("latitude"),          d.required<double>("longitude"),
            d.optional<Currently>("currently"),      d.optional<Minutely>("minutely"),
            d.optional<Hourly>("hourly"),            d.optional<Daily>("daily"),
            d.optional<string>("timezone")};
}

} // namespace stratocore
