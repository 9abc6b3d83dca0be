/*
 * Turns a JSON answer body into current conditions, a minute forecast, and hourly and daily
 * series. Each public decoder parses the body once and hands the root to a per-part function. That
 * function runs its reader inside decoding, so a thrown MalformedAnswer or JSON library error
 * becomes the same invalidResponse error. Readers check the declared units, then read values
 * through member, number and Columns. Missing optional values fall back to defaults, while a
 * series row lacking its time or temperatures is dropped instead of failing the part.
 * decodeWeather shares one parse among all four parts.
 */
#include "services/weather/OpenMeteoDecoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "services/weather/CompassDirection.h"
#include "services/weather/MinuteSummary.h"
#include "services/weather/MoonPhaseCalculator.h"
#include "services/weather/OpenMeteoJson.h"
#include "services/weather/WeatherCode.h"
#include "services/weather/WeatherServiceError.h"

namespace weather::detail {
namespace {

using foundation::Angle;
using foundation::Length;
using foundation::Speed;
using foundation::Temperature;
using foundation::UnitAngle;
using foundation::UnitLength;
using foundation::UnitSpeed;
using foundation::UnitTemperature;
using Units = std::vector<std::pair<std::string_view, std::string_view>>;

// Gives the expected unit for each variable whose number is read as metric. The list is built
// once, on the first call, and shared by the current block and the hourly series.
const Units& atmosphereUnits() {
    static const Units units{
        {"temperature_2m", "°C"},   {"apparent_temperature", "°C"},
        {"dew_point_2m", "°C"},     {"wind_speed_10m", "km/h"},
        {"wind_gusts_10m", "km/h"}, {"precipitation", "mm"},
        {"snowfall", "cm"},         {"visibility", "m"},
        {"pressure_msl", "hPa"},
    };
    return units;
}

const Units& dailyUnits() {
    static const Units units{
        {"temperature_2m_max", "°C"},   {"temperature_2m_min", "°C"},
        {"precipitation_sum", "mm"},    {"rain_sum", "mm"},
        {"snowfall_sum", "cm"},         {"wind_speed_10m_max", "km/h"},
        {"wind_gusts_10m_max", "km/h"},
    };
    return units;
}

// Every decoding failure here ends in this one error and message, whatever the cause.
foundation::ErrorPtr unreadable() {
    return WeatherServiceError::make(WeatherServiceError::Code::invalidResponse,
                                     "The weather service sent an answer that could not be read.");
}

// Decoders throw `MalformedAnswer` (or a JSON library error) deep inside; this turns both into the error.
template <typename Decode>
auto decoding(Decode&& decode) -> decltype(decode()) {
    try {
        return decode();
    } catch (const MalformedAnswer&) {
        // The error converts into whatever Result type decode returns.
        return unreadable();
    } catch (const nlohmann::json::exception&) {
        return unreadable();
    }
}

// Turns a percent into a share from 0 to 1: missing gives 0, 45 gives 0.45, 150 gives 1 and a
// negative value gives 0.
double fraction(std::optional<double> percent) {
    return std::clamp(percent.value_or(0) / 100.0, 0.0, 1.0);
}

// Missing and negative values both become 0.
double nonNegative(std::optional<double> value) {
    return std::max(value.value_or(0), 0.0);
}

Temperature celsius(double value) {
    return {value, UnitTemperature::celsius};
}

std::optional<Temperature> optionalCelsius(std::optional<double> value) {
    if (!value) {
        return std::nullopt;
    }
    return celsius(*value);
}

Speed kilometersPerHour(double value) {
    return {value, UnitSpeed::kilometersPerHour};
}

// Converts mm/h to m/s: 1 mm is 1e-3 m and 1 h is 3600 s, so 3.6 mm/h becomes 1e-6 m/s.
Speed intensity(double millimetersPerHour) {
    return {millimetersPerHour / 3.6e6, UnitSpeed::metersPerSecond};
}

// A missing speed becomes 0 and a missing direction 0 degrees; a gust is set only when the answer
// has one.
Wind makeWind(std::optional<double> speed, std::optional<double> direction, std::optional<double> gust) {
    Wind wind;
    wind.speed = kilometersPerHour(nonNegative(speed));
    wind.direction = Angle{direction.value_or(0), UnitAngle::degrees};
    wind.compassDirection = compassDirection(wind.direction);
    if (gust) {
        wind.gust = kilometersPerHour(std::max(*gust, 0.0));
    }
    return wind;
}

std::optional<int> weatherCode(std::optional<double> value) {
    // Only whole numbers no larger than 1000 in size pass, so the cast below stays in int range:
    // 61.0 gives 61, while 61.5, NaN or a missing value gives none.
    if (!value || std::trunc(*value) != *value || std::fabs(*value) > 1000) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Fills what the current conditions and an hour share; `read(name)` gives a variable's value or none.
template <typename Weather, typename Read>
void fillAtmosphere(Weather& weather, Temperature temperature, Read&& read) {
    weather.temperature = temperature;
    // A missing apparent temperature falls back to the air temperature; pressure stays none when
    // absent.
    weather.apparentTemperature = optionalCelsius(read("apparent_temperature")).value_or(temperature);
    weather.dewPoint = optionalCelsius(read("dew_point_2m"));
    weather.humidity = fraction(read("relative_humidity_2m"));
    weather.pressure = read("pressure_msl");
    weather.cloudCover = fraction(read("cloud_cover"));
    if (const auto visibility = read("visibility")) {
        weather.visibility = Length{std::max(*visibility, 0.0), UnitLength::meters};
    }
    weather.uvIndex = UVIndex::fromValue(read("uv_index").value_or(0));
    weather.wind = makeWind(read("wind_speed_10m"), read("wind_direction_10m"), read("wind_gusts_10m"));
    // A missing is_day counts as daylight. isDaylight must be set before the code is interpreted,
    // because the interpretation reads it.
    weather.isDaylight = read("is_day").value_or(1) != 0;
    auto meaning =
        interpretWeatherCode(weatherCode(read("weather_code")), weather.isDaylight, read("wind_speed_10m"));
    weather.condition = meaning.condition;
    weather.symbolName = std::move(meaning.symbolName);
}

CurrentWeather readCurrent(const Json& root) {
    requireUnits(root, "current_units", atmosphereUnits());
    const Json& block = requiredObject(root, "current");
    const auto read = [&](std::string_view name) { return number(member(block, name)); };
    const auto date = unixDate(member(block, "time"));
    const auto temperature = read("temperature_2m");
    // Either one missing throws, so decoding turns the whole current part into the error.
    if (!date || !temperature) {
        throw MalformedAnswer();
    }
    CurrentWeather weather;
    weather.date = *date;
    fillAtmosphere(weather, celsius(*temperature), read);
    // The value is the sum over the interval, scaled to a rate per hour: 0.5 mm over 900 s gives 2
    // mm/h. A missing interval counts as an hour, and a zero or negative one leaves the intensity
    // at its default.
    const double interval = read("interval").value_or(3600);
    if (interval > 0) {
        weather.precipitationIntensity = intensity(nonNegative(read("precipitation")) * 3600.0 / interval);
    }
    return weather;
}

std::optional<HourWeather> readHour(const Columns& columns, std::size_t index) {
    const auto date = columns.time(index);
    const auto temperature = columns.number("temperature_2m", index);
    // Returns none instead of throwing, so readSeries leaves this hour out and keeps the rest.
    if (!date || !temperature) {
        return std::nullopt;
    }
    HourWeather hour;
    hour.date = *date;
    fillAtmosphere(hour, celsius(*temperature),
                   [&](std::string_view name) { return columns.number(name, index); });
    // Only the precipitation kind of the code is used here, with daylight passed as true.
    hour.precipitation =
        interpretWeatherCode(weatherCode(columns.number("weather_code", index)), true).precipitation;
    hour.precipitationChance = fraction(columns.number("precipitation_probability", index));
    hour.precipitationAmount =
        Length{nonNegative(columns.number("precipitation", index)), UnitLength::millimeters};
    hour.snowfallAmount = Length{nonNegative(columns.number("snowfall", index)), UnitLength::centimeters};
    return hour;
}

// Open-Meteo writes polar night as sunrise = sunset and polar day as sunset 24 h after sunrise.
SunEvents readSun(const Columns& columns, std::size_t index) {
    SunEvents sun{columns.date("sunrise", index), columns.date("sunset", index)};
    if (sun.sunrise && sun.sunset) {
        const double span = sun.sunset->timeIntervalSince(*sun.sunrise);
        // Either pattern drops both events, so polar day and polar night both read as no sunrise
        // and no sunset.
        if (span == 0 || span == 86400) {
            return {};
        }
    }
    return sun;
}

MoonEvents readMoon(const Columns& columns, std::size_t index, foundation::Date dayStart) {
    MoonEvents moon{MoonPhase::newMoon, columns.date("moonrise", index), columns.date("moonset", index)};
    const auto fraction = columns.number("moon_phase", index);
    // A fraction in [0, 1] from the answer wins; otherwise the phase is computed from the day's
    // bounds.
    if (fraction && *fraction >= 0 && *fraction <= 1) {
        moon.phase = moon::phaseForFraction(*fraction);
        return moon;
    }
    auto dayEnd = dayStart.addingTimeInterval(86400);
    // The next row's time ends the day when it is after dayStart and at most 25 h (90000 s) later,
    // so a 23 h day ends at 82800 s. Otherwise 24 h is used.
    if (const auto next = columns.time(index + 1);
        next && *next > dayStart && next->timeIntervalSince(dayStart) <= 90000) {
        dayEnd = *next; // days around a clock change last 23 or 25 hours
    }
    moon.phase = moon::phaseForDay(dayStart, dayEnd);
    return moon;
}

std::optional<DayWeather> readDay(const Columns& columns, std::size_t index) {
    const auto date = columns.time(index);
    const auto high = columns.number("temperature_2m_max", index);
    const auto low = columns.number("temperature_2m_min", index);
    // A day needs its time, high and low; without any one of them, readSeries drops the day.
    if (!date || !high || !low) {
        return std::nullopt;
    }
    DayWeather day;
    day.date = *date;
    day.highTemperature = celsius(*high);
    day.lowTemperature = celsius(*low);
    auto meaning = interpretWeatherCode(weatherCode(columns.number("weather_code", index)), true);
    day.condition = meaning.condition;
    day.symbolName = std::move(meaning.symbolName);
    day.precipitation = meaning.precipitation;
    day.precipitationChance = fraction(columns.number("precipitation_probability_max", index));
    day.precipitationAmount =
        Length{nonNegative(columns.number("precipitation_sum", index)), UnitLength::millimeters};
    day.rainfallAmount = Length{nonNegative(columns.number("rain_sum", index)), UnitLength::millimeters};
    day.snowfallAmount = Length{nonNegative(columns.number("snowfall_sum", index)), UnitLength::centimeters};
    day.sun = readSun(columns, index);
    day.moon = readMoon(columns, index, *date);
    day.uvIndex = UVIndex::fromValue(columns.number("uv_index_max", index).value_or(0));
    day.wind = makeWind(columns.number("wind_speed_10m_max", index),
                        columns.number("wind_direction_10m_dominant", index),
                        columns.number("wind_gusts_10m_max", index));
    return day;
}

// The answer's "timezone" (the place's zone, as `timezone=auto` asks); none when absent, null or empty.
std::optional<std::string> timeZoneOf(const Json& root) {
    const Json* zone = member(root, "timezone");
    if (zone == nullptr) {
        return std::nullopt;
    }
    // A present value that is not a string makes the whole part fail, and an empty name is treated
    // as absent.
    if (!zone->is_string()) {
        throw MalformedAnswer();
    }
    auto name = zone->get<std::string>();
    return name.empty() ? std::nullopt : std::optional<std::string>(std::move(name));
}

// Units are checked before the block is read. Rows for which the reader returns none are skipped,
// the rest are kept in row order, and the answer's time zone is set on the forecast.
template <typename Element, typename Read>
Forecast<Element> readSeries(const Json& root, std::string_view blockKey, std::string_view unitsKey,
                             const Units& units, Read&& read) {
    requireUnits(root, unitsKey, units);
    const Columns columns(requiredObject(root, blockKey));
    std::vector<Element> elements;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (auto element = read(columns, index)) {
            elements.push_back(std::move(*element));
        }
    }
    Forecast<Element> forecast(std::move(elements));
    forecast.setTimeZoneIdentifier(timeZoneOf(root));
    return forecast;
}

Precipitation minuteKind(const Columns& columns, std::size_t step) {
    // The weather code's kind wins whenever it names one.
    const auto coded =
        interpretWeatherCode(weatherCode(columns.number("weather_code", step)), true).precipitation;
    if (coded != Precipitation::none) {
        return coded;
    }
    const bool snow = nonNegative(columns.number("snowfall", step)) > 0;
    const bool rain = nonNegative(columns.number("rain", step)) > 0;
    // Otherwise the amounts decide: snow with rain gives mixed, snow alone gives snow, and neither
    // falls back to rain, since this is only called for wet minutes.
    return snow ? (rain ? Precipitation::mixed : Precipitation::snow) : Precipitation::rain;
}

// Each 15-minute value is the sum over the step that ends at its time, so step `step` fills the minutes
// from the previous step's time up to its own.
void appendMinutes(const Columns& columns, std::size_t step, std::vector<MinuteWeather>& minutes) {
    // step must be at least 1 because this reads the previous row; readMinutes starts at 1.
    const auto start = columns.time(step - 1);
    const auto end = columns.time(step);
    // A row with a missing time, a time not after the previous one, or a gap over an hour adds no
    // minutes.
    if (!start || !end || *end <= *start || end->timeIntervalSince(*start) > 3600) {
        return;
    }
    const double span = end->timeIntervalSince(*start);
    // Turns the step's sum into an hourly rate: 0.25 mm over a 900 s step gives 1 mm/h, which is
    // wet because it reaches wetMinuteMillimetersPerHour.
    const double rate = nonNegative(columns.number("precipitation", step)) * 3600.0 / span;
    const bool wet = rate >= wetMinuteMillimetersPerHour;
    MinuteWeather minute;
    minute.precipitation = wet ? minuteKind(columns, step) : Precipitation::none;
    const auto chance = columns.number("precipitation_probability", step);
    // Without a probability, the chance follows wetness: 1 when wet and 0 when dry.
    minute.precipitationChance = chance ? fraction(chance) : (wet ? 1.0 : 0.0);
    minute.precipitationIntensity = intensity(rate);
    // Adds one copy per started minute from the step's start: 900 s gives 15 minutes, at offsets 0
    // to 840 s.
    for (double offset = 0; offset < span; offset += 60) {
        minute.date = start->addingTimeInterval(offset);
        minutes.push_back(minute);
    }
}

std::optional<Forecast<MinuteWeather>> readMinutes(const Json& root) {
    requireUnits(root, "minutely_15_units", {{"precipitation", "mm"}, {"rain", "mm"}, {"snowfall", "cm"}});
    const Json* block = member(root, "minutely_15");
    if (block == nullptr) {
        return std::nullopt;
    }
    const Columns columns(*block);
    // At most minuteSteps rows are used, however many the answer has, and row 0 only supplies the
    // start time of step 1.
    const std::size_t steps = std::min(columns.size(), minuteSteps);
    bool anyValue = false;
    // Returns none when no used row after row 0 has a precipitation value, so a series of nulls
    // reads as absent, not as dry.
    for (std::size_t step = 1; step < steps; ++step) {
        anyValue = anyValue || columns.number("precipitation", step).has_value();
    }
    if (!anyValue) {
        return std::nullopt;
    }
    std::vector<MinuteWeather> minutes;
    for (std::size_t step = 1; step < steps; ++step) {
        appendMinutes(columns, step, minutes);
    }
    // The summary is taken before the minutes are moved into the forecast.
    auto summary = minuteSummary(minutes);
    Forecast<MinuteWeather> forecast(std::move(minutes), std::move(summary));
    forecast.setTimeZoneIdentifier(timeZoneOf(root));
    return forecast;
}

// Each part decodes on its own: a fault in one block fails that part only.
foundation::Result<CurrentWeather> currentOf(const Json& root) {
    return decoding([&]() -> foundation::Result<CurrentWeather> { return readCurrent(root); });
}

foundation::Result<std::optional<Forecast<MinuteWeather>>> minuteOf(const Json& root) {
    return decoding(
        [&]() -> foundation::Result<std::optional<Forecast<MinuteWeather>>> { return readMinutes(root); });
}

foundation::Result<Forecast<HourWeather>> hourlyOf(const Json& root) {
    return decoding([&]() -> foundation::Result<Forecast<HourWeather>> {
        return readSeries<HourWeather>(root, "hourly", "hourly_units", atmosphereUnits(), readHour);
    });
}

foundation::Result<Forecast<DayWeather>> dailyOf(const Json& root) {
    return decoding([&]() -> foundation::Result<Forecast<DayWeather>> {
        return readSeries<DayWeather>(root, "daily", "daily_units", dailyUnits(), readDay);
    });
}

// The answer parsed once, then `decode` run on it; an unparsable answer fails with `unreadable`.
template <typename Decode>
auto parsedThen(std::string_view body, Decode&& decode) -> decltype(decode(std::declval<const Json&>())) {
    Json root;
    try {
        root = parseObject(body);
    } catch (const MalformedAnswer&) {
        return unreadable();
    }
    // decode gets the parsed root by const reference, and each per-part function wraps its own
    // reading in decoding.
    return decode(root);
}

} // namespace

foundation::Result<CurrentWeather> decodeCurrent(std::string_view body) {
    return parsedThen(body, currentOf);
}

foundation::Result<std::optional<Forecast<MinuteWeather>>> decodeMinute(std::string_view body) {
    return parsedThen(body, minuteOf);
}

foundation::Result<Forecast<HourWeather>> decodeHourly(std::string_view body) {
    return parsedThen(body, hourlyOf);
}

foundation::Result<Forecast<DayWeather>> decodeDaily(std::string_view body) {
    return parsedThen(body, dailyOf);
}

std::string weatherQuery() {
    std::string query;
    // Joins the four parts with "&" between them and none before the first.
    for (const auto part : {currentQuery, minuteQuery, hourlyQuery, dailyQuery}) {
        query += query.empty() ? "" : "&";
        query += part;
    }
    return query;
}

Weather decodeWeather(std::string_view body) {
    Json root;
    try {
        root = parseObject(body);
    } catch (const MalformedAnswer&) {
        // A single parse failure fails all four parts with the same error.
        const auto error = unreadable();
        return {error, error, error, error};
    }
    // Each part decodes from the shared root on its own, so one bad block leaves the other three
    // intact.
    return {currentOf(root), minuteOf(root), hourlyOf(root), dailyOf(root)};
}

std::optional<std::string> errorReason(std::string_view body) {
    // Parses with exceptions turned off, so invalid JSON yields a discarded value instead of
    // throwing.
    const Json root = Json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return std::nullopt;
    }
    const auto error = root.find("error");
    const auto reason = root.find("reason");
    // error must compare equal to true and reason must be a string; any other shape does not count
    // as a service error body.
    if (error == root.end() || *error != true || reason == root.end() || !reason->is_string()) {
        return std::nullopt;
    }
    return reason->get<std::string>();
}

} // namespace weather::detail
