/*
 * Builds the stored forecast records from the weather service's current, minute, hour and day
 * answers. Each measurement goes through one of the four helpers below, which convert it before
 * taking its number. Dates, symbol names, chances and humidity are copied unchanged, and
 * precipitation kind and moon phase become their description text. Every record is built
 * positionally, so each argument list must follow the order of that record's fields.
 */
#include "WeatherKitConversion.h"

namespace stratocore::detail {
namespace {

using foundation::UnitAngle;
using foundation::UnitLength;
using foundation::UnitSpeed;
using foundation::UnitTemperature;

// Converting first means the stored number no longer depends on the source unit: 20 °C comes out
// as 68.
double fahrenheit(const foundation::Temperature& temperature) {
    return temperature.converted(UnitTemperature::fahrenheit).value;
}

double milesPerHour(const foundation::Speed& speed) {
    return speed.converted(UnitSpeed::milesPerHour).value;
}

// An angle given in radians is converted as well, so π radians is stored as 180.
double degrees(const foundation::Angle& angle) {
    return angle.converted(UnitAngle::degrees).value;
}

double inches(const foundation::Length& length) {
    return length.converted(UnitLength::inches).value;
}

} // namespace

// The arguments follow Currently's fields: time, icon, temperature, apparent temperature,
// humidity, wind speed and bearing. Humidity is passed through as given.
WeatherResponse::Currently makeCurrently(const weather::CurrentWeather& current) {
    return {current.date,
            current.symbolName,
            fahrenheit(current.temperature),
            fahrenheit(current.apparentTemperature),
            current.humidity,
            milesPerHour(current.wind.speed),
            degrees(current.wind.direction)};
}

// The summary comes from the forecast as a whole. Each minute keeps only its date, its chance and
// the text of its precipitation kind.
WeatherResponse::Minutely makeMinutely(const weather::Forecast<weather::MinuteWeather>& minutes) {
    WeatherResponse::Minutely result{minutes.summary(), {}};
    result.data.reserve(minutes.size());
    for (const auto& minute : minutes) {
        result.data.push_back({minute.date, minute.precipitationChance, weather::description(minute.precipitation)});
    }
    return result;
}

// The arguments follow HourlyData's field order: time, icon, chance, temperature, apparent
// temperature, wind speed and bearing.
WeatherResponse::Hourly makeHourly(const weather::Forecast<weather::HourWeather>& hours) {
    WeatherResponse::Hourly result;
    result.data.reserve(hours.size());
    for (const auto& hour : hours) {
        result.data.push_back({hour.date, hour.symbolName, hour.precipitationChance, fahrenheit(hour.temperature),
                               fahrenheit(hour.apparentTemperature), milesPerHour(hour.wind.speed),
                               degrees(hour.wind.direction)});
    }
    return result;
}

// The low temperature comes before the high one because DailyData holds temperatureMin before
// temperatureMax. Swapping them would silently swap the stored values.
WeatherResponse::Daily makeDaily(const weather::Forecast<weather::DayWeather>& days) {
    WeatherResponse::Daily result;
    result.data.reserve(days.size());
    for (const auto& day : days) {
        result.data.push_back({day.date,
                               day.symbolName,
                               day.sun.sunrise,
                               day.sun.sunset,
                               weather::description(day.moon.phase),
                               inches(day.precipitationAmount),
                               day.precipitationChance,
                               weather::description(day.precipitation),
                               milesPerHour(day.wind.speed),
                               degrees(day.wind.direction),
                               fahrenheit(day.lowTemperature),
                               fahrenheit(day.highTemperature)});
    }
    return result;
}

} // namespace stratocore::detail
