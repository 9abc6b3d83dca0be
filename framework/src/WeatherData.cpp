/*
 * Holds one forecast response together with its city and display units, and derives the
 * current-conditions values the screens show. Values are converted from °F and mph when read, so a
 * change of units needs no new fetch. Each getter falls back to a fixed value, such as 0, "N/A",
 * "clear" or "sun.max", when its part of the response is missing.
 */
#include "stratocore/WeatherData.h"

#include "Conversions.h"
#include "Formatters.h"
#include "foundation/JSONKeyedDecoder.h"
#include "foundation/JSONKeyedEncoder.h"
#include "foundation/JSONRawValues.h"
#include "stratocore/DataPersistor.h"

namespace stratocore {

using detail::convertTemperature;

WeatherData::WeatherData(Units units, std::string city, WeatherResponse response)
    : units_(units), city_(std::move(city)), response_(std::move(response)) {}

void WeatherData::setUnits(Units units) {
    // Choosing the same units again writes nothing to the store.
    if (units == units_) {
        return;
    }
    units_ = units;
    // The choice holds for this run even when it cannot be stored; the store prints why.
    (void)DataPersistor::setPreferredUnits(static_cast<std::int64_t>(units));
}

std::optional<WeatherData::Units> WeatherData::unitsFromRawValue(long long raw) {
    return foundation::enumFromRawValue<Units>(raw);
}

std::string WeatherData::minutelySummary() const {
    return response_.minutely ? response_.minutely->summary.value_or("") : "";
}

int WeatherData::currentTemperature() const {
    const auto& now = response_.currently;
    // A missing reading gives 0, which cannot be told apart from a real 0°.
    return now && now->temperature ? convertTemperature(*now->temperature, units_) : 0;
}

int WeatherData::currentFeelsLikeTemperature() const {
    const auto& now = response_.currently;
    return now && now->apparentTemperature ? convertTemperature(*now->apparentTemperature, units_) : 0;
}

int WeatherData::todayMaxTemperature() const {
    const auto& days = response_.daily;
    // The first daily entry is taken as today.
    if (!days || days->data.empty() || !days->data.front().temperatureMax) {
        return 0;
    }
    return convertTemperature(*days->data.front().temperatureMax, units_);
}

int WeatherData::todayMinTemperature() const {
    const auto& days = response_.daily;
    if (!days || days->data.empty() || !days->data.front().temperatureMin) {
        return 0;
    }
    return convertTemperature(*days->data.front().temperatureMin, units_);
}

int WeatherData::currentHumidity() const {
    const auto& now = response_.currently;
    return now && now->humidity ? detail::percent(*now->humidity) : 0;
}

std::string WeatherData::currentWindDirection() const {
    const auto& now = response_.currently;
    // A missing bearing counts as 0°, which gives index trunc(11.25 / 22.5) = 0, the arrow "↑".
    return detail::windArrow(now ? now->windBearing.value_or(0) : 0);
}

std::string WeatherData::currentWindSpeed() const {
    const auto& now = response_.currently;
    const double speed = now ? now->windSpeed.value_or(0) : 0;
    // For example, 10 mph at a bearing of 90° in metric becomes 16, and index trunc(101.25 / 22.5)
    // = 4 gives "→", so the text is "16 km/h →".
    return detail::windString(detail::convertWindSpeed(speed, units_), currentWindDirection(), units_);
}

int WeatherData::precipChance() const {
    const auto& minutes = response_.minutely;
    // The chance comes from the first minute entry only; hourly and daily chances are not
    // consulted. For example, 0.57 gives 57.
    if (!minutes || minutes->data.empty() || !minutes->data.front().precipProbability) {
        return 0;
    }
    return detail::percent(*minutes->data.front().precipProbability);
}

std::string WeatherData::currentSFIcon() const {
    const auto& now = response_.currently;
    // The raw symbol name, unmapped.
    return now && now->icon ? *now->icon : "sun.max";
}

std::string WeatherData::currentLegacyIcon() const {
    const auto& now = response_.currently;
    // For example, "cloud.bolt.rain" maps to "tstorm1".
    return now && now->icon ? detail::legacyIconName(*now->icon) : "clear";
}

std::string WeatherData::currentDate() const {
    const auto& now = response_.currently;
    // This uses the device's zone, not the forecast's.
    return now ? detail::currentDateFormatter().string(now->time) : "N/A";
}

void WeatherData::encode(foundation::KeyedEncoder& e) const {
    e("units", units_);
    e("city", city_);
    e("response", response_);
    // Older readers expect the key; its value never changes and is ignored on reading.
    e("MIN_DISTANCE", 2000);
}

WeatherData WeatherData::decode(foundation::KeyedDecoder& d) {
    // All three keys are required. `MIN_DISTANCE` and any other extra key are not read.
    return {d.required<Units>("units"), d.required<std::string>("city"), d.required<WeatherResponse>("response")};
}

} // namespace stratocore
