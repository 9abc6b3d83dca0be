/*
 * Serves every weather query from a recorded sample response, converted into the weather service's
 * value types and moved in time so the recording appears to start now. Each query reads only the
 * immutable `sample_`. Current, minute and hourly answers add `hourShift`, which places the
 * sample's first hourly entry on the start of the device's current hour. Daily answers instead
 * place each recorded day, by its index, on a local midnight counted from today. The helpers
 * convert units, map symbol names to conditions by substring, and read enum values back from their
 * text descriptions.
 */
#include "shell/SampleWeatherService.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/TimeZone.h"
#include "services/weather/CompassDirection.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "stratocore/WeatherData.h"

namespace vayuna {
namespace {

using foundation::Date;
using Response = stratocore::WeatherResponse;
using weather::WeatherCondition;

// Lengths in seconds for `startOnTheDevicesClock`; `day` is a flat 24 hours, so local days of 23
// or 25 hours rely on the second offset lookup there and on `daily`'s noon step.
constexpr double hour = 3600;
constexpr double day = 86400;

// The start of the hour or day (`length` seconds) that `date` lies in on the device's clock. The zone's
// offset is taken again at the start itself, so a day that begins before a clock change starts right.
Date startOnTheDevicesClock(Date date, double length) {
    const auto zone = foundation::TimeZone::current();
    // Moves to local wall-clock seconds so flooring lands on local boundaries; e.g. 23:30 UTC
    // (84600) in a +3600 zone gives 88200, and flooring by 86400 gives 86400.
    const double local = date.timeIntervalSince1970() + zone.secondsFromGMT(date);
    const double start = std::floor(local / length) * length;
    // This first guess converts back with the offset in force at `date`, which is wrong when a
    // clock change falls between the start and `date`; in the example it gives 82800, local
    // midnight.
    const auto guess = Date::fromTimeIntervalSince1970(start - zone.secondsFromGMT(date));
    // Reading the offset again at the guess uses the offset in force at the start itself, which
    // corrects the guess across a clock change.
    return Date::fromTimeIntervalSince1970(start - zone.secondsFromGMT(guess));
}

foundation::Temperature fahrenheit(double value) {
    return {value, foundation::UnitTemperature::fahrenheit};
}

foundation::Length inches(double value) {
    return {value, foundation::UnitLength::inches};
}

// A missing speed or bearing becomes 0, so such an entry reads as 0 mph from 0 degrees, and the
// compass direction is derived from that bearing.
weather::Wind wind(std::optional<double> milesPerHour, std::optional<double> bearing) {
    weather::Wind result;
    result.speed = {milesPerHour.value_or(0), foundation::UnitSpeed::milesPerHour};
    result.direction = {bearing.value_or(0), foundation::UnitAngle::degrees};
    result.compassDirection = weather::compassDirection(result.direction);
    return result;
}

// The condition the service gives with a symbol: the first rule whose part the symbol holds.
WeatherCondition conditionOf(std::string_view symbol) {
    // Order matters because the first hit wins: "cloud.sun.rain" matches "rain" before
    // "cloud.sun", "cloud.drizzle" gives drizzle rather than rain, and "cloud.sun" is tried before
    // the plain "cloud" it contains.
    static constexpr std::pair<std::string_view, WeatherCondition> rules[] = {
        {"bolt", WeatherCondition::thunderstorms},   {"snow", WeatherCondition::snow},
        {"sleet", WeatherCondition::sleet},          {"drizzle", WeatherCondition::drizzle},
        {"rain", WeatherCondition::rain},            {"fog", WeatherCondition::foggy},
        {"wind", WeatherCondition::windy},           {"cloud.sun", WeatherCondition::partlyCloudy},
        {"cloud.moon", WeatherCondition::partlyCloudy}, {"cloud", WeatherCondition::cloudy},
    };
    for (const auto& [part, condition] : rules) {
        if (symbol.find(part) != std::string_view::npos) {
            return condition;
        }
    }
    // A symbol matching no part, such as the "sun.max" default, counts as clear.
    return WeatherCondition::clear;
}

bool isDaylight(std::string_view symbol) {
    // Night is read from the symbol alone: any symbol naming the moon is night, and every other
    // symbol is day.
    return symbol.find("moon") == std::string_view::npos;
}

// The value whose description is `text`, as the conversion into the stored forecast wrote it.
template <typename Value, std::size_t count>
std::optional<Value> described(const std::optional<std::string>& text, const std::array<Value, count>& values) {
    // Linear search comparing each candidate's description with the text; an absent text never
    // matches, so the caller's fallback applies.
    for (const auto value : values) {
        if (text && weather::description(value) == *text) {
            return value;
        }
    }
    return std::nullopt;
}

weather::Precipitation precipitationOf(const std::optional<std::string>& text) {
    using weather::Precipitation;
    static constexpr std::array kinds{Precipitation::hail, Precipitation::mixed, Precipitation::rain,
                                      Precipitation::sleet, Precipitation::snow};
    // An absent or unrecognised precipitation type becomes none.
    return described(text, kinds).value_or(Precipitation::none);
}

weather::MoonPhase moonPhaseOf(const std::optional<std::string>& text) {
    using weather::MoonPhase;
    static constexpr std::array phases{MoonPhase::newMoon,       MoonPhase::waxingCrescent, MoonPhase::firstQuarter,
                                       MoonPhase::waxingGibbous, MoonPhase::full,           MoonPhase::waningGibbous,
                                       MoonPhase::lastQuarter,   MoonPhase::waningCrescent};
    // An absent or unrecognised phase becomes newMoon.
    return described(text, phases).value_or(MoonPhase::newMoon);
}

// An absent sunrise or sunset stays absent instead of being shifted.
std::optional<Date> shifted(const std::optional<Date>& date, double seconds) {
    if (!date) {
        return std::nullopt;
    }
    return date->addingTimeInterval(seconds);
}

weather::HourWeather makeHour(const Response::Hourly::HourlyData& recorded, double shift) {
    weather::HourWeather result;
    result.date = recorded.time.addingTimeInterval(shift);
    // A missing icon becomes "sun.max", which maps to clear and to daylight.
    result.symbolName = recorded.icon.value_or("sun.max");
    result.condition = conditionOf(result.symbolName);
    result.isDaylight = isDaylight(result.symbolName);
    result.temperature = fahrenheit(*recorded.temperature);
    // A missing apparent temperature falls back to the actual temperature.
    result.apparentTemperature = fahrenheit(recorded.apparentTemperature.value_or(*recorded.temperature));
    result.wind = wind(recorded.windSpeed, recorded.windBearing);
    result.precipitationChance = recorded.precipProbability.value_or(0);
    return result;
}

// A recorded day moved to begin at `start`; its sunrise and sunset keep their time of day.
weather::DayWeather makeDay(const Response::Daily::DailyData& recorded, Date start) {
    // The gap between the target local midnight and the recorded day's time; adding it to sunrise
    // and sunset keeps their place within the day, so a sunrise 6 hours after the recorded time
    // lands 6 hours after `start`.
    const double shift = start.timeIntervalSince(recorded.time);
    weather::DayWeather result;
    result.date = start;
    result.symbolName = recorded.icon.value_or("sun.max");
    result.condition = conditionOf(result.symbolName);
    // Both temperatures are dereferenced unchecked; `daily` skips days missing either one.
    result.highTemperature = fahrenheit(*recorded.temperatureMax);
    result.lowTemperature = fahrenheit(*recorded.temperatureMin);
    result.precipitation = precipitationOf(recorded.precipType);
    // Passed through as optional, unlike the hourly and minute chances, which default to 0.
    result.precipitationChance = recorded.precipProbability;
    result.precipitationAmount = inches(recorded.precipAccumulation.value_or(0));
    // Only rain copies the accumulation into `rainfallAmount`; for every other kind that field
    // stays at its default.
    if (result.precipitation == weather::Precipitation::rain) {
        result.rainfallAmount = result.precipitationAmount;
    }
    result.sun = {shifted(recorded.sunriseTime, shift), shifted(recorded.sunsetTime, shift)};
    result.moon.phase = moonPhaseOf(recorded.moonPhase);
    result.wind = wind(recorded.windSpeed, recorded.windBearing);
    return result;
}

} // namespace

std::shared_ptr<SampleWeatherService> SampleWeatherService::create() {
    // Loads the imperial sample, so its numbers are already in the °F, inches and mph that the
    // helpers attach.
    return std::make_shared<SampleWeatherService>(
        Passkey{}, stratocore::WeatherData::getSample(stratocore::WeatherData::Units::imperial).response());
}

// The private `Passkey` limits construction to `create` while still letting `make_shared` call
// this public constructor.
SampleWeatherService::SampleWeatherService(Passkey, stratocore::WeatherResponse sample) : sample_(std::move(sample)) {}

// Worked out again on each call from `Date::now()`, so answers follow the clock; missing or empty
// hourly data means no shift.
double SampleWeatherService::hourShift() const {
    if (!sample_.hourly || sample_.hourly->data.empty()) {
        return 0;
    }
    const auto currentHour = startOnTheDevicesClock(Date::now(), hour);
    // E.g. if the current local hour starts at 14:00 and the sample's first hour was 09:00 on an
    // earlier day, every recorded time moves forward by that whole gap.
    return currentHour.timeIntervalSince(sample_.hourly->data.front().time);
}

foundation::Result<weather::CurrentWeather> SampleWeatherService::current(weather::Location) {
    // A missing block is replaced by a default `Currently`, so temperature, humidity and wind then
    // come out as 0.
    const auto recorded = sample_.currently.value_or(Response::Currently{});
    weather::CurrentWeather result;
    // Uses the hourly shift so current conditions line up with the shifted hours.
    result.date = recorded.time.addingTimeInterval(hourShift());
    result.symbolName = recorded.icon.value_or("sun.max");
    result.condition = conditionOf(result.symbolName);
    result.isDaylight = isDaylight(result.symbolName);
    result.temperature = fahrenheit(recorded.temperature.value_or(0));
    result.apparentTemperature = fahrenheit(recorded.apparentTemperature.value_or(recorded.temperature.value_or(0)));
    result.humidity = recorded.humidity.value_or(0);
    result.wind = wind(recorded.windSpeed, recorded.windBearing);
    return result;
}

foundation::Result<std::optional<weather::Forecast<weather::MinuteWeather>>>
SampleWeatherService::minute(weather::Location) {
    if (!sample_.minutely) {
        // No minutely data is answered with an empty optional, not a failure.
        return std::optional<weather::Forecast<weather::MinuteWeather>>();
    }
    // Taken once so every minute gets the same shift even if the hour turns during the loop;
    // `hourly` does the same.
    const double shift = hourShift();
    std::vector<weather::MinuteWeather> minutes;
    for (const auto& recorded : sample_.minutely->data) {
        weather::MinuteWeather minute;
        minute.date = recorded.time.addingTimeInterval(shift);
        minute.precipitation = precipitationOf(recorded.precipType);
        minute.precipitationChance = recorded.precipProbability.value_or(0);
        minutes.push_back(minute);
    }
    return std::optional(weather::Forecast<weather::MinuteWeather>(std::move(minutes),
                                                                   sample_.minutely->summary.value_or("")));
}

foundation::Result<weather::Forecast<weather::HourWeather>> SampleWeatherService::hourly(weather::Location) {
    std::vector<weather::HourWeather> hours;
    const double shift = hourShift();
    for (const auto& recorded : sample_.hourly.value_or(Response::Hourly{}).data) {
        // As the service does, an hour without a temperature is left out.
        if (recorded.temperature) {
            hours.push_back(makeHour(recorded, shift));
        }
    }
    return weather::Forecast<weather::HourWeather>(std::move(hours));
}

foundation::Result<weather::Forecast<weather::DayWeather>> SampleWeatherService::daily(weather::Location) {
    std::vector<weather::DayWeather> days;
    // Today's local midnight is taken once for all days.
    const auto today = startOnTheDevicesClock(Date::now(), day);
    const auto recordedDays = sample_.daily.value_or(Response::Daily{}).data;
    // `index` counts every recorded day, skipped ones included, so a dropped day leaves a gap
    // instead of moving later days earlier.
    for (std::size_t index = 0; index < recordedDays.size(); ++index) {
        const auto& recorded = recordedDays[index];
        // As the service does, a day without its high and low is left out.
        if (!recorded.temperatureMax || !recorded.temperatureMin) {
            continue;
        }
        // Noon of the day, so that a 23- or 25-hour day still finds its own midnight.
        const auto noon = today.addingTimeInterval(static_cast<double>(index) * day + day / 2);
        days.push_back(makeDay(recorded, startOnTheDevicesClock(noon, day)));
    }
    return weather::Forecast<weather::DayWeather>(std::move(days));
}

foundation::Result<weather::WeatherAttribution> SampleWeatherService::attribution() {
    // Reports the real service's attribution.
    return weather::OpenMeteoWeatherService::openMeteoAttribution();
}

} // namespace vayuna
