/*
 * Drives OpenMeteoWeatherService against a LoopbackServer that records each request and replays
 * fixtures, literal bodies, gzip bodies, broken or endless streams, or silence. The test class
 * points each service's baseURL at that server. Each test can therefore check both what was sent
 * (path, query parameters, headers) and how the reply decodes into current, hourly, daily and
 * minute forecasts. Further tests map HTTP statuses, unreadable bodies, size and time limits,
 * refused endpoints and refused locations to WeatherServiceError codes, and check that error texts
 * carry no address, query or key. One test runs six threads against a single service instance.
 */
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/WeatherServiceError.h"

#include "support/LoopbackServer.h"

using foundation::Date;
using foundation::UnitLength;
using foundation::UnitSpeed;
using foundation::UnitTemperature;
using weather::OpenMeteoWeatherService;
using weather::WeatherServiceError;
using testing_support::LoopbackServer;
using namespace std::chrono_literals;

namespace {

// The request test expects exactly these decimal texts as the latitude and longitude parameters.
const weather::Location berlin{52.52, 13.42};

class OpenMeteoWeatherServiceTest : public ::testing::Test {
protected:
    // Settings is taken by value, so the caller's copy stays untouched. Only baseURL is
    // overwritten, so every other chosen setting is kept while requests still go to the loopback
    // server.
    std::shared_ptr<OpenMeteoWeatherService> service(OpenMeteoWeatherService::Settings settings) {
        settings.baseURL = server.baseURL();
        return OpenMeteoWeatherService::create(std::move(settings));
    }
    std::shared_ptr<OpenMeteoWeatherService> service() {
        return service(OpenMeteoWeatherService::Settings());
    }

    // The requests are stored in the member seen so that the returned reference outlives the call.
    // A count other than one is reported without stopping the test, but if nothing arrived, at()
    // throws and that fails the test.
    const testing_support::SeenRequest& onlyRequest() {
        seen = server.requests();
        EXPECT_EQ(seen.size(), 1u);
        return seen.at(0);
    }

    // gtest builds a new fixture object for each TEST_F, so every test starts with its own server
    // and an empty request log.
    LoopbackServer server{"open-meteo"};
    std::vector<testing_support::SeenRequest> seen;
};

// Designated initialisers would leave members out, which the warnings reject.
OpenMeteoWeatherService::Settings settings(std::function<void(OpenMeteoWeatherService::Settings&)> change) {
    // Starts from default Settings and lets the lambda set only the fields a test cares about.
    OpenMeteoWeatherService::Settings result;
    change(result);
    return result;
}

Date unix(double seconds) {
    return Date::fromTimeIntervalSince1970(seconds);
}

// Reads the error's integer code as a WeatherServiceError::Code, so it must only be called on a
// failed result.
WeatherServiceError::Code codeOf(const foundation::ErrorPtr& error) {
    return static_cast<WeatherServiceError::Code>(error->code());
}

} // namespace

TEST_F(OpenMeteoWeatherServiceTest, RequestsCarryLocationUnitsTimeSettingsVariablesAndUserAgent) {
    server.respondWithFixture("current.json");
    // The key is set so that it can be checked as the apikey query parameter.
    auto svc = service(settings([](auto& s) { s.apiKey = "k3y"; }));
    ASSERT_TRUE(svc->current(berlin));
    const auto& request = onlyRequest();
    EXPECT_EQ(request.path, "/v1/forecast");
    const std::multimap<std::string, std::string> expected{
        {"latitude", "52.52"},
        {"longitude", "13.42"},
        {"timezone", "auto"},
        {"timeformat", "unixtime"},
        {"temperature_unit", "celsius"},
        {"wind_speed_unit", "kmh"},
        {"precipitation_unit", "mm"},
        {"apikey", "k3y"},
    };
    for (const auto& [name, value] : expected) {
        // Requiring a count of exactly one fails a duplicated parameter as well as a missing one.
        ASSERT_EQ(request.params.count(name), 1u) << name;
        EXPECT_EQ(request.params.find(name)->second, value) << name;
    }
    // Commas around the list and around each searched name make only whole entries match, so
    // temperature_2m cannot be found inside a longer name such as temperature_2m_max.
    const std::string current = "," + request.params.find("current")->second + ",";
    for (const char* variable :
         {"temperature_2m", "apparent_temperature", "relative_humidity_2m", "wind_speed_10m",
          "wind_direction_10m", "wind_gusts_10m", "weather_code", "is_day"}) {
        EXPECT_NE(current.find("," + std::string(variable) + ","), std::string::npos) << variable;
    }
    // Headers are looked up by the lowercase name given here. A missing header yields an empty
    // string, so the checks below fail instead of reading past the map.
    const auto header = [&](const char* name) {
        const auto found = request.headers.find(name);
        return found == request.headers.end() ? std::string() : found->second;
    };
    const std::string agent = header("user-agent");
    // rfind at position 0 only matches at the start, so this is a prefix test. The next two checks
    // then require at least one character after the seven-character prefix, and only digits and
    // dots there.
    EXPECT_EQ(agent.rfind("Vayuna/", 0), 0u) << agent;
    EXPECT_GT(agent.size(), 7u) << "names the version";
    EXPECT_EQ(agent.find_first_not_of("0123456789.", 7), std::string::npos) << agent;
    // The request must offer gzip. The inflation test further down relies on this.
    EXPECT_NE(header("accept-encoding").find("gzip"), std::string::npos);
}

TEST_F(OpenMeteoWeatherServiceTest, EachKindAsksForItsOwnSeriesVariablesAndLength) {
    // Each case names the query to run, the parameter holding its variable list, and the parameter
    // that sets how many steps are requested together with its expected text.
    struct Case {
        const char* fixture;
        std::function<bool(OpenMeteoWeatherService&)> query;
        const char* block;
        std::vector<const char*> variables;
        const char* lengthName;
        const char* length;
    };
    const Case cases[] = {
        {"minutely.json",
         [](auto& s) { return bool(s.minute(berlin)); },
         "minutely_15",
         {"precipitation", "rain", "snowfall", "precipitation_probability", "weather_code"},
         "forecast_minutely_15",
         "5"},
        {"hourly.json",
         [](auto& s) { return bool(s.hourly(berlin)); },
         "hourly",
         {"temperature_2m", "apparent_temperature", "precipitation_probability", "wind_speed_10m",
          "wind_direction_10m", "weather_code", "is_day"},
         "forecast_hours",
         "25"},
        {"daily.json",
         [](auto& s) { return bool(s.daily(berlin)); },
         "daily",
         {"weather_code", "temperature_2m_max", "temperature_2m_min", "sunrise", "sunset",
          "precipitation_sum", "rain_sum", "precipitation_probability_max", "wind_speed_10m_max",
          "wind_direction_10m_dominant"},
         "forecast_days",
         "10"},
    };
    for (const auto& c : cases) {
        // A fresh server per case keeps each request log to that one query. The fixture's own
        // server stays unused in this test.
        LoopbackServer fresh{"open-meteo"};
        fresh.respondWithFixture(c.fixture);
        auto scoped =
            OpenMeteoWeatherService::create(settings([&](auto& s) { s.baseURL = fresh.baseURL(); }));
        ASSERT_TRUE(c.query(*scoped)) << c.fixture;
        const auto requests = fresh.requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& params = requests[0].params;
        ASSERT_EQ(params.count(c.block), 1u) << c.block;
        const std::string list = "," + params.find(c.block)->second + ",";
        for (const char* variable : c.variables) {
            EXPECT_NE(list.find("," + std::string(variable) + ","), std::string::npos)
                << c.block << " " << variable;
        }
        // A series query must not also ask for current conditions.
        EXPECT_EQ(params.count("current"), 0u) << c.block;
        ASSERT_EQ(params.count(c.lengthName), 1u) << c.lengthName;
        EXPECT_EQ(params.find(c.lengthName)->second, c.length);
        EXPECT_EQ(params.find("timezone")->second, "auto");
        EXPECT_EQ(params.find("timeformat")->second, "unixtime");
        EXPECT_EQ(params.find("temperature_unit")->second, "celsius");
    }
}

TEST_F(OpenMeteoWeatherServiceTest, DecodesTheCurrentConditions) {
    server.respondWithFixture("current.json");
    // service() creates a new instance on every call, and all of them point at the same server.
    const auto now = service()->current(berlin);
    ASSERT_TRUE(now) << now.error()->localizedDescription();
    EXPECT_EQ(now->date, unix(1706184900));
    EXPECT_EQ(now->temperature, (foundation::Temperature{4.3, UnitTemperature::celsius}));
    EXPECT_EQ(now->apparentTemperature.value, 0.9);
    EXPECT_EQ(now->dewPoint, (foundation::Temperature{1.3, UnitTemperature::celsius}));
    EXPECT_DOUBLE_EQ(now->humidity, 0.81);
    EXPECT_EQ(now->pressure, 1021.4);
    EXPECT_DOUBLE_EQ(now->cloudCover, 0.75);
    EXPECT_EQ(now->visibility, (foundation::Length{24140, UnitLength::meters}));
    EXPECT_EQ(now->uvIndex.value, 1);
    EXPECT_EQ(now->wind.speed, (foundation::Speed{14.8, UnitSpeed::kilometersPerHour}));
    EXPECT_EQ(now->wind.direction.value, 247);
    // 247 degrees lies in the west-southwest sector, which spans 22.5 degrees centred on 247.5 in
    // a 16-point compass.
    EXPECT_EQ(now->wind.compassDirection, weather::CompassDirection::westSouthwest);
    EXPECT_EQ(now->wind.gust, (foundation::Speed{31.3, UnitSpeed::kilometersPerHour}));
    EXPECT_EQ(now->condition, weather::WeatherCondition::partlyCloudy);
    EXPECT_EQ(now->symbolName, "cloud.sun");
    EXPECT_TRUE(now->isDaylight);
    // 0.2 mm in the 15-minute step is 0.8 mm/h.
    EXPECT_NEAR(now->precipitationIntensity.value * 3.6e6, 0.8, 1e-9);
    EXPECT_EQ(now->precipitationIntensity.unit, UnitSpeed::metersPerSecond);
}

TEST_F(OpenMeteoWeatherServiceTest, CurrentNullsFallBackOrStayAbsent) {
    server.respondWithFixture("current-nulls.json");
    const auto now = service()->current(berlin);
    ASSERT_TRUE(now) << now.error()->localizedDescription();
    // A null apparent temperature falls back to the temperature. Nullable measurements become
    // empty optionals, while humidity and the UV index default to zero, isDaylight to true and the
    // condition to undefined.
    EXPECT_EQ(now->apparentTemperature, now->temperature);
    EXPECT_FALSE(now->dewPoint);
    EXPECT_FALSE(now->pressure);
    EXPECT_FALSE(now->visibility);
    EXPECT_FALSE(now->wind.gust);
    EXPECT_EQ(now->humidity, 0);
    EXPECT_EQ(now->uvIndex.value, 0);
    EXPECT_TRUE(now->isDaylight);
    EXPECT_EQ(now->condition, weather::WeatherCondition::undefined);
}

TEST_F(OpenMeteoWeatherServiceTest, DecodesTwentyFiveHoursWithDayAndNightSymbols) {
    server.respondWithFixture("hourly.json");
    const auto hours = service()->hourly(berlin);
    ASSERT_TRUE(hours) << hours.error()->localizedDescription();
    // There are 25 steps, matching the forecast_hours value asked for, and each lies one hour
    // after the one before.
    ASSERT_EQ(hours->size(), 25u);
    for (std::size_t i = 0; i < hours->size(); ++i) {
        EXPECT_EQ((*hours)[i].date, unix(1706184000 + 3600.0 * static_cast<double>(i)));
    }
    const auto& first = (*hours)[0];
    EXPECT_EQ(first.symbolName, "cloud.sun");
    EXPECT_DOUBLE_EQ(first.precipitationChance, 0.05);
    EXPECT_EQ(first.temperature.value, 4.1);
    const auto& rainy = (*hours)[5]; // code 63 with 30.2 km/h: rain wins over wind
    EXPECT_EQ(rainy.condition, weather::WeatherCondition::rain);
    EXPECT_EQ(rainy.precipitation, weather::Precipitation::rain);
    EXPECT_EQ(rainy.precipitationAmount, (foundation::Length{1.8, UnitLength::millimeters}));
    EXPECT_EQ((*hours)[7].condition, weather::WeatherCondition::cloudy); // 27.4 km/h is below breezy
    // Night hours take moon symbols, as hours 11 and 17 show, while daytime hours use sun symbols.
    EXPECT_EQ((*hours)[11].symbolName, "moon.stars");
    EXPECT_FALSE((*hours)[11].isDaylight);
    EXPECT_EQ((*hours)[17].symbolName, "cloud.moon");
    EXPECT_EQ((*hours)[24].symbolName, "sun.max");
}

TEST_F(OpenMeteoWeatherServiceTest, HourlyNullsAreOptionalButHoursWithoutTimeOrTemperatureAreLeftOut) {
    server.respondWithFixture("hourly-nulls.json");
    const auto hours = service()->hourly(berlin);
    ASSERT_TRUE(hours) << hours.error()->localizedDescription();
    ASSERT_EQ(hours->size(), 2u); // the third lacks a temperature, the fourth a time
    const auto& sparse = (*hours)[1];
    EXPECT_EQ(sparse.date, unix(1706187600));
    // An hour that is kept despite its nulls gets the same fallbacks as the current conditions.
    EXPECT_EQ(sparse.apparentTemperature, sparse.temperature);
    EXPECT_FALSE(sparse.dewPoint);
    EXPECT_FALSE(sparse.visibility);
    EXPECT_FALSE(sparse.wind.gust);
    EXPECT_EQ(sparse.precipitationChance, 0);
    EXPECT_EQ(sparse.condition, weather::WeatherCondition::undefined);
    EXPECT_TRUE(sparse.isDaylight);
}

TEST_F(OpenMeteoWeatherServiceTest, DecodesTenDaysWithSunMoonAndAmounts) {
    server.respondWithFixture("daily.json");
    const auto days = service()->daily(berlin);
    ASSERT_TRUE(days) << days.error()->localizedDescription();
    ASSERT_EQ(days->size(), 10u);
    const auto& today = (*days)[0];
    // Sunrise and sunset are checked as offsets from the day's start. For example, 25320 s is 7 h
    // 2 min and 56280 s is 15 h 38 min after it.
    EXPECT_EQ(today.date, unix(1706137200));
    EXPECT_EQ(today.highTemperature.value, 4.8);
    EXPECT_EQ(today.lowTemperature.value, 0.9);
    EXPECT_EQ(today.condition, weather::WeatherCondition::rain);
    EXPECT_EQ(today.symbolName, "cloud.rain");
    EXPECT_EQ(today.precipitation, weather::Precipitation::rain);
    EXPECT_DOUBLE_EQ(today.precipitationChance, 0.85);
    EXPECT_EQ(today.precipitationAmount, (foundation::Length{3.3, UnitLength::millimeters}));
    EXPECT_EQ(today.rainfallAmount.value, 3.3);
    EXPECT_EQ(today.sun.sunrise, unix(1706137200 + 25320));
    EXPECT_EQ(today.sun.sunset, unix(1706137200 + 56280));
    EXPECT_EQ(today.wind.speed.value, 33.1);
    EXPECT_EQ(today.wind.gust->value, 69.5);
    EXPECT_EQ(today.moon.moonrise, unix(1706137200 + 14 * 3600));
    // Snowfall is reported in centimetres, while precipitation is in millimetres.
    EXPECT_EQ((*days)[4].snowfallAmount, (foundation::Length{6.16, UnitLength::centimeters}));
    EXPECT_EQ((*days)[4].symbolName, "cloud.snow");
    // A day without a moonrise leaves the moonrise optional empty.
    EXPECT_FALSE((*days)[7].moon.moonrise);
    // Computed where the service sends no phase (full moon 2024-01-25 18:54 in Berlin), taken from the
    // service's fraction where it sends one.
    const weather::MoonPhase expected[] = {
        weather::MoonPhase::full,          weather::MoonPhase::waningGibbous,
        weather::MoonPhase::waningGibbous, weather::MoonPhase::waningGibbous,
        weather::MoonPhase::waningGibbous, weather::MoonPhase::waningGibbous,
        weather::MoonPhase::waningGibbous, weather::MoonPhase::waningGibbous,
        weather::MoonPhase::waningGibbous, weather::MoonPhase::lastQuarter,
    };
    for (std::size_t i = 0; i < days->size(); ++i) {
        EXPECT_EQ((*days)[i].moon.phase, expected[i]) << "day " << i;
    }
}

TEST_F(OpenMeteoWeatherServiceTest, PolarNightAndPolarDayHaveNoSunEvents) {
    for (const char* name : {"daily-polar-night.json", "daily-polar-day.json"}) {
        server.respondWithFixture(name);
        // These coordinates do not choose the reply, because the server replays whichever fixture
        // was named.
        const auto days = service()->daily({69.65, 18.96});
        ASSERT_TRUE(days) << name;
        ASSERT_EQ(days->size(), 2u) << name;
        for (const auto& day : *days) {
            // With the sun never rising or never setting, both events stay absent on every day.
            EXPECT_FALSE(day.sun.sunrise) << name;
            EXPECT_FALSE(day.sun.sunset) << name;
        }
    }
}

TEST_F(OpenMeteoWeatherServiceTest, MinuteForecastSpreadsQuarterHoursOverMinutesWithASummary) {
    server.respondWithFixture("minutely.json");
    const auto minutes = service()->minute(berlin);
    ASSERT_TRUE(minutes) << minutes.error()->localizedDescription();
    ASSERT_TRUE(minutes->has_value());
    // The result wraps an optional: the outer test is success, the inner one whether any minute
    // data exists.
    const auto& forecast = **minutes;
    // 60 minutes follow the first quarter-hour time. Indices 14 and 15 sit on either side of the
    // second step's start, so each minute takes the chance and type of the step it falls in.
    ASSERT_EQ(forecast.size(), 60u);
    EXPECT_EQ(forecast[0].date, unix(1706184900));
    EXPECT_EQ(forecast[59].date, unix(1706184900 + 59 * 60));
    EXPECT_EQ(forecast[14].precipitation, weather::Precipitation::none);
    EXPECT_DOUBLE_EQ(forecast[14].precipitationChance, 0.1);
    EXPECT_EQ(forecast[15].precipitation, weather::Precipitation::rain);
    EXPECT_DOUBLE_EQ(forecast[15].precipitationChance, 0.6);
    EXPECT_NEAR(forecast[15].precipitationIntensity.value * 3.6e6, 1.2, 1e-9); // 0.3 mm in 15 min
    // The sentence comes from the same rules the minute-summary tests check, because fifteen dry
    // minutes are followed by rain.
    EXPECT_EQ(forecast.summary(), "Rain starting in 15 min.");
}

TEST_F(OpenMeteoWeatherServiceTest, MinuteForecastReadsOnlyTheStepsItAskedFor) {
    // Thousands of steps an hour apart would make a minute for every one of their hours.
    std::string times;
    std::string amounts;
    // 5000 times an hour apart; the first amount is 0 and every later one is 1.
    for (int step = 0; step < 5000; ++step) {
        times += (step == 0 ? "" : ",") + std::to_string(1706184000 + step * 3600);
        amounts += step == 0 ? "0" : ",1";
    }
    server.respond(200, R"({"minutely_15":{"time":[)" + times + R"(],"precipitation":[)" + amounts + "]}}");
    const auto minutes = service()->minute(berlin);
    ASSERT_TRUE(minutes) << minutes.error()->localizedDescription();
    ASSERT_TRUE(minutes->has_value());
    const auto& forecast = **minutes;
    // The five steps asked for: four spans after the first time, here of an hour each.
    ASSERT_EQ(forecast.size(), 4u * 60u);
    // Minutes are spread over each step's actual span rather than a fixed 15 minutes, so the last
    // one lies 4·3600 − 60 seconds after the first time.
    EXPECT_EQ(forecast[forecast.size() - 1].date, unix(1706184000 + 4 * 3600 - 60));
}

TEST_F(OpenMeteoWeatherServiceTest, MinuteForecastIsNoneWithoutPrecipitationData) {
    server.respondWithFixture("minutely-nulls.json");
    const auto minutes = service()->minute(berlin);
    ASSERT_TRUE(minutes);
    EXPECT_FALSE(minutes->has_value());
    // A reply with no minutely_15 block at all also gives success with no value, not an error.
    server.respond(200, R"({"latitude":52.52,"longitude":13.42,"utc_offset_seconds":3600})");
    const auto absent = service()->minute(berlin);
    ASSERT_TRUE(absent);
    EXPECT_FALSE(absent->has_value());
}

TEST_F(OpenMeteoWeatherServiceTest, EverySeriesCarriesThePlacesTimeZone) {
    server.respondWithFixture("hourly.json");
    // The second fixture names a zone other than the one of the queried location, so the
    // identifier comes from the reply, not from the coordinates.
    EXPECT_EQ(service()->hourly(berlin)->timeZoneIdentifier(), "Europe/Berlin");
    server.respondWithFixture("daily-polar-day.json");
    EXPECT_EQ(service()->daily(berlin)->timeZoneIdentifier(), "Europe/Oslo");
    server.respondWithFixture("minutely.json");
    EXPECT_EQ((*service()->minute(berlin))->timeZoneIdentifier(), "Europe/Berlin");

    // An answer that names no zone leaves the reader to choose one.
    for (const char* zone : {"", R"("timezone":null,)", R"("timezone":"",)"}) {
        server.respond(200, std::string("{") + zone + R"("daily":{"time":[1706137200],"temperature_2m_max":[4.8],)" +
                                R"("temperature_2m_min":[0.9]}})");
        const auto days = service()->daily(berlin);
        ASSERT_TRUE(days) << zone;
        EXPECT_EQ(days->size(), 1u) << zone;
        EXPECT_EQ(days->timeZoneIdentifier(), std::nullopt) << zone;
    }
}

TEST_F(OpenMeteoWeatherServiceTest, ErrorStatusesBecomeReadableErrors) {
    using Code = WeatherServiceError::Code;
    struct Case {
        int status;
        const char* fixture;
        Code code;
        const char* text;
    };
    // The text is a fixed sentence per code, followed by the service's reason where the body gives
    // one. The with-url fixture and an unreadable body get only the sentence. A 302 puts its
    // status in the text, and a 200 whose body is an error object still becomes rejected.
    const Case cases[] = {
        {400, "error-400.json", Code::rejected,
         "The weather service rejected the request. Latitude must be in range of -90 to 90°. Given: 91.0."},
        {400, "error-400-with-url.json", Code::rejected, "The weather service rejected the request."},
        {401, "error-401.json", Code::accessDenied, "The weather service refused access."},
        {403, "error-403.json", Code::accessDenied,
         "The weather service refused access. The supplied API key is invalid."},
        {429, "error-429.json", Code::rateLimited,
         "The weather service has had too many requests. Please try again later. Minutely API request limit "
         "exceeded. Please try again in one minute."},
        {500, "error-500.json", Code::serviceUnavailable,
         "The weather service is unavailable at the moment. Something went wrong."},
        {503, "error-503.json", Code::serviceUnavailable,
         "The weather service is unavailable at the moment. The service is overloaded."},
        {503, "invalid.json", Code::serviceUnavailable, "The weather service is unavailable at the moment."},
        {302, "invalid.json", Code::unexpectedStatus,
         "The weather service gave an unexpected answer (status 302)."},
        {200, "error-400.json", Code::rejected,
         "The weather service rejected the request. Latitude must be in range of -90 to 90°. Given: 91.0."},
    };
    // One service instance, holding a key, answers every case in turn.
    auto svc = service(settings([](auto& s) { s.apiKey = "SECRET-KEY-123"; }));
    for (const auto& c : cases) {
        server.respondWithFixture(c.fixture, c.status);
        const auto result = svc->hourly(berlin);
        ASSERT_FALSE(result) << c.status << " " << c.fixture;
        EXPECT_EQ(codeOf(result.error()), c.code) << c.status << " " << c.fixture;
        EXPECT_EQ(result.error()->domain(), "weather");
        EXPECT_EQ(result.error()->localizedDescription(), c.text) << c.status << " " << c.fixture;
    }
}

TEST_F(OpenMeteoWeatherServiceTest, UnreadableAnswersFailAsInvalidResponses) {
    struct Case {
        const char* name;
        std::string body;
    };
    // Each body either fails to parse or breaks a rule of the decoder. The rules cover a wrong
    // JSON shape, a column shorter than time, a fractional time, a unit other than the one
    // requested, a number beyond double range, a zone given as a number, and an empty body. All of
    // them end in the same code and text.
    const Case cases[] = {
        {"truncated", testing_support::fixture("open-meteo/truncated.json")},
        {"html", testing_support::fixture("open-meteo/invalid.json")},
        {"string temperature", testing_support::fixture("open-meteo/wrong-type.json")},
        {"array is not an object", "[1,2,3]"},
        {"hourly is a number", R"({"hourly":5})"},
        {"column shorter than time", R"({"hourly":{"time":[1706184000,1706187600],"temperature_2m":[4.1]}})"},
        {"fractional time", R"({"hourly":{"time":[1706184000.5],"temperature_2m":[4.1]}})"},
        {"fahrenheit although celsius was asked",
         R"({"hourly_units":{"temperature_2m":"°F"},"hourly":{"time":[1706184000],"temperature_2m":[39.4]}})"},
        {"overflowing number", R"({"hourly":{"time":[1706184000],"temperature_2m":[1e999]}})"},
        {"zone not text", R"({"timezone":3600,"hourly":{"time":[1706184000],"temperature_2m":[4.1]}})"},
        {"empty body", ""},
    };
    for (const auto& c : cases) {
        server.respond(200, c.body);
        const auto result = service()->hourly(berlin);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(codeOf(result.error()), WeatherServiceError::Code::invalidResponse) << c.name;
        EXPECT_EQ(result.error()->localizedDescription(),
                  "The weather service sent an answer that could not be read.");
    }
    // A null temperature fails the whole current answer, while in the hourly series it only drops
    // that hour.
    server.respond(200, R"({"current":{"time":1706184900,"temperature_2m":null}})");
    EXPECT_FALSE(service()->current(berlin)) << "a current answer needs a temperature";
}

TEST_F(OpenMeteoWeatherServiceTest, AnswersPastTheSizeLimitAreCutOffWhileArriving) {
    auto svc = service(settings([](auto& s) {
        s.maximumResponseBytes = 256 * 1024;
        s.totalTimeout = 5s; // the endless stream must end by the limit, long before this
    }));
    // 300 KiB of spaces against a 256 KiB limit: the announced length already exceeds the limit.
    server.respond(200, std::string(300 * 1024, ' '));
    const auto announced = svc->daily(berlin);
    ASSERT_FALSE(announced);
    EXPECT_EQ(codeOf(announced.error()), WeatherServiceError::Code::responseTooLarge);
    server.streamForever(); // chunked, so no length to judge up front
    const auto streamed = svc->daily(berlin);
    ASSERT_FALSE(streamed);
    EXPECT_EQ(codeOf(streamed.error()), WeatherServiceError::Code::responseTooLarge);
    EXPECT_EQ(streamed.error()->localizedDescription(), "The weather service's answer was too large.");
}

TEST_F(OpenMeteoWeatherServiceTest, GzipAnswersAreInflatedAndTheLimitCountsInflatedBytes) {
    server.respondGzipped("current.json.gz");
    // The limit counts inflated bytes, so a small compressed body can still fail as too large.
    const auto now = service()->current(berlin);
    ASSERT_TRUE(now) << now.error()->localizedDescription();
    EXPECT_EQ(now->temperature.value, 4.3);
    server.respondGzipped("oversized.json.gz"); // 8 KiB on the wire, 8 MiB inflated
    const auto bomb = service()->current(berlin);
    ASSERT_FALSE(bomb);
    EXPECT_EQ(codeOf(bomb.error()), WeatherServiceError::Code::responseTooLarge);
}

TEST_F(OpenMeteoWeatherServiceTest, AConnectionThatBreaksOffFails) {
    const std::string body = testing_support::fixture("open-meteo/current.json");
    // The server gets the first 100 bytes of the body along with its full size, so the transfer
    // ends short. That reads as unreachable, not as an invalid response.
    server.breakOff(body.substr(0, 100), body.size());
    const auto result = service()->current(berlin);
    ASSERT_FALSE(result);
    EXPECT_EQ(codeOf(result.error()), WeatherServiceError::Code::unreachable);
}

TEST_F(OpenMeteoWeatherServiceTest, AServerThatNeverAnswersTimesOut) {
    server.hang();
    const auto started = std::chrono::steady_clock::now();
    const auto result = service(settings([](auto& s) { s.totalTimeout = 1s; }))->current(berlin);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(result);
    EXPECT_EQ(codeOf(result.error()), WeatherServiceError::Code::timedOut);
    EXPECT_EQ(result.error()->localizedDescription(), "The weather service did not answer in time.");
    // At least 900 ms shows that the one-second limit was actually waited out, and the upper bound
    // catches a wait that never ends.
    EXPECT_GE(elapsed, 900ms);
    EXPECT_LT(elapsed, 10s);
}

TEST_F(OpenMeteoWeatherServiceTest, RefusesInsecureEndpointsAndInvalidLocationsWithoutARequest) {
    using Code = WeatherServiceError::Code;
    // Every base URL here is refused before any request is sent. The refused forms are plain http
    // to a public host, other schemes, credentials in the authority, a query or fragment in the
    // base, unparsable text, and hosts that only resemble 127.x addresses.
    const std::pair<const char*, Code> endpoints[] = {
        {"http://api.open-meteo.com", Code::insecureEndpoint},
        {"http://127.evil.example", Code::insecureEndpoint},
        {"ftp://127.0.0.1", Code::insecureEndpoint},
        {"file:///etc/passwd", Code::insecureEndpoint},
        {"https://user:pw@api.open-meteo.com", Code::insecureEndpoint},
        {"https://api.open-meteo.com/?apikey=x", Code::insecureEndpoint},
        // A bare "#" or "?" would cut the path and query off the request.
        {"https://api.open-meteo.com/#", Code::insecureEndpoint},
        {"https://api.open-meteo.com/?", Code::insecureEndpoint},
        // Names that only look like loopback addresses: the resolver would look them up.
        {"http://127./", Code::insecureEndpoint},
        {"http://127.999.1.1/", Code::insecureEndpoint},
        {"http://127..1/", Code::insecureEndpoint},
        {"http://127.0.0.1.5/", Code::insecureEndpoint},
        {"not a url", Code::insecureEndpoint},
    };
    for (const auto& [url, code] : endpoints) {
        const std::string base = url; // clang 14 cannot capture a structured binding
        const auto result =
            OpenMeteoWeatherService::create(settings([&](auto& s) { s.baseURL = base; }))->current(berlin);
        ASSERT_FALSE(result) << url;
        EXPECT_EQ(codeOf(result.error()), code) << url;
    }
    // Latitude above 90, longitude below -180 and NaN are each refused. NaN needs its own case
    // because every comparison with it is false.
    for (const weather::Location location :
         {weather::Location{91, 0}, weather::Location{0, -180.5}, weather::Location{std::nan(""), 0}}) {
        const auto result = service()->daily(location);
        ASSERT_FALSE(result);
        EXPECT_EQ(codeOf(result.error()), Code::invalidLocation);
    }
    // No case reached the server, so the checks run before any connection is made.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OpenMeteoWeatherServiceTest, ErrorTextsNeverContainAddressesQueriesOrKeys) {
    const std::string key = "SECRET-KEY-123";
    std::vector<std::string> texts;
    // The texts come from rejections, an unreadable body, a timeout and an unreachable endpoint,
    // all with the key set. None of them may contain URL syntax, the loopback address, parameter
    // names or the key.
    auto svc = service(settings([&](auto& s) { s.apiKey = key; }));
    for (const char* name : {"error-400-with-url.json", "error-401.json", "error-403.json", "invalid.json"}) {
        server.respondWithFixture(name, 400);
        texts.push_back(svc->current(berlin).error()->localizedDescription());
    }
    // This reason quotes the key itself, and the resulting text must still not contain it.
    server.respond(400, R"({"error":true,"reason":"Bad key SECRET-KEY-123 given"})");
    texts.push_back(svc->current(berlin).error()->localizedDescription());
    server.hang();
    texts.push_back(service(settings([&](auto& s) {
                        s.apiKey = key;
                        s.totalTimeout = 300ms;
                    }))
                        ->current(berlin)
                        .error()
                        ->localizedDescription());
    texts.push_back(OpenMeteoWeatherService::create(settings([&](auto& s) {
                        // An https loopback endpoint that nothing answers on yields an error whose
                        // text must not name the host.
                        s.baseURL = "https://127.0.0.1:1";
                        s.apiKey = key;
                    }))
                        ->current(berlin)
                        .error()
                        ->localizedDescription());
    for (const auto& text : texts) {
        for (const char* forbidden :
             {"http", "://", "127.0.0.1", "?", "&", "=", "latitude", "apikey", "SECRET"}) {
            EXPECT_EQ(text.find(forbidden), std::string::npos) << text;
        }
    }
}

TEST_F(OpenMeteoWeatherServiceTest, ConcurrentQueriesFromSeveralThreadsEachGetTheirAnswer) {
    server.respondWithFixture("hourly.json");
    auto svc = service();
    // The counter is atomic because all six threads increment it concurrently.
    std::atomic<int> succeeded{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 6; ++i) {
        threads.emplace_back([&] {
            const auto hours = svc->hourly(berlin);
            if (hours && hours->size() == 25) {
                ++succeeded;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(succeeded.load(), 6);
    // Six requests at the server show that every thread made its own request rather than sharing
    // one answer.
    EXPECT_EQ(server.requests().size(), 6u);
}

TEST(OpenMeteoAttribution, CreditsOpenMeteoWithLocalMarks) {
    // create() is called with default settings and no loopback server.
    const auto attribution = OpenMeteoWeatherService::create()->attribution();
    ASSERT_TRUE(attribution);
    EXPECT_EQ(attribution->serviceName, "Open-Meteo");
    EXPECT_EQ(attribution->legalPageURL, "https://open-meteo.com/en/licence");
    EXPECT_EQ(attribution->combinedMarkDarkURL, "asset:attribution/open-meteo-dark");
    EXPECT_EQ(attribution->combinedMarkLightURL, "asset:attribution/open-meteo-light");
    EXPECT_NE(attribution->legalAttributionText.find("CC BY 4.0"), std::string::npos);
}
