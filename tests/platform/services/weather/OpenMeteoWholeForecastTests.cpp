/*
 * Checks that the service's whole-forecast call gets current, minute, hourly and daily weather
 * from one request, and that each part decodes just as the matching single query does. It also
 * checks that a fault in one block of the answer fails only that part, and that a failed request
 * gives its one error to every part. The helpers point a service at a loopback server and build
 * answers from recorded per-block fixtures. The last test uses a scripted service instead and
 * checks the order in which its four queries are asked when it has no combined request.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/weather/OpenMeteoWeatherService.h"
#include "services/weather/ScriptedWeatherService.h"
#include "services/weather/WeatherServiceError.h"

#include "support/LoopbackServer.h"

using testing_support::LoopbackServer;
using weather::OpenMeteoWeatherService;
using weather::WeatherServiceError;

namespace {

// Every query in these tests uses this one location, so the request parameters compared below
// differ only in which blocks are asked for.
const weather::Location berlinCentre{52.52, 13.42};

// Only the base URL is changed, so everything else the requests carry comes from the default
// settings.
std::shared_ptr<OpenMeteoWeatherService> serviceOn(const LoopbackServer& server) {
    OpenMeteoWeatherService::Settings settings;
    settings.baseURL = server.baseURL();
    return OpenMeteoWeatherService::create(settings);
}

// The server picks the fixture by which of these parameters a request carries, so the same setup
// answers the single queries and the combined request.
void answerByParameter(LoopbackServer& server) {
    server.respondByParameter({{"current", "current.json"},
                               {"minutely_15", "minutely.json"},
                               {"hourly", "hourly.json"},
                               {"daily", "daily.json"}});
}

// The recorded answers without one block, or with one block replaced by `replacement`.
std::string answerWith(const std::string& block, const std::string& replacement) {
    // Blocks are kept in the fixed order current, minute, hourly, daily. For example,
    // answerWith("daily", "") combines only the first three fixtures.
    std::vector<std::string> parts;
    for (const char* name : {"current", "minutely", "hourly", "daily"}) {
        if (name != block) {
            parts.push_back(testing_support::fixture("open-meteo/" + std::string(name) + ".json"));
        }
    }
    // An empty replacement means the block is simply left out; otherwise the replacement goes
    // first, ahead of the remaining fixtures.
    if (!replacement.empty()) {
        parts.insert(parts.begin(), replacement);
    }
    return testing_support::combinedAnswer(parts);
}

} // namespace

// One request asks for every block with the same variables and lengths the single queries ask for, and
// each part of its answer is what the single query decodes from its own answer.
TEST(OpenMeteoWholeForecast, OneRequestGivesWhatTheFourQueriesGive) {
    LoopbackServer server("open-meteo");
    answerByParameter(server);
    const auto service = serviceOn(server);
    const auto whole = service->weather(berlinCentre);
    // Exactly one request must have been made for the whole forecast, before any single query
    // runs.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& params = requests[0].params;
    // Each parameter must appear exactly once, so that the find below picks an unambiguous value.
    for (const char* name : {"current", "minutely_15", "hourly", "daily", "forecast_minutely_15", "forecast_hours",
                             "forecast_days", "latitude", "timezone", "timeformat"}) {
        EXPECT_EQ(params.count(name), 1u) << name;
    }

    const auto current = service->current(berlinCentre);
    const auto minute = service->minute(berlinCentre);
    const auto hourly = service->hourly(berlinCentre);
    const auto daily = service->daily(berlinCentre);
    // The log still holds the combined request at index 0, followed by the four single ones, so
    // the check below starts at 1.
    const auto single = server.requests();
    ASSERT_EQ(single.size(), 5u);
    // Every parameter a single query sends must be in the combined request with the same value.
    // The combined request may carry more, since the check runs only one way.
    for (std::size_t index = 1; index < single.size(); ++index) {
        for (const auto& [name, value] : single[index].params) {
            const auto asked = params.find(name);
            ASSERT_NE(asked, params.end()) << name;
            EXPECT_EQ(asked->second, value) << name;
        }
    }
    // minute is a result that holds an optional forecast, hence the double check and the double
    // dereference.
    ASSERT_TRUE(whole.current && whole.minute && *whole.minute && whole.hourly && whole.daily);
    EXPECT_EQ(*whole.current, *current);
    EXPECT_EQ(**whole.minute, **minute);
    EXPECT_EQ((*whole.minute)->summary(), (*minute)->summary());
    EXPECT_EQ(*whole.hourly, *hourly);
    // The 25 hourly entries and the Berlin zone are what the fixtures hold, so these checks pin
    // the decoded contents and not just the agreement between the two paths.
    EXPECT_EQ(whole.hourly->size(), 25u);
    EXPECT_EQ(*whole.daily, *daily);
    EXPECT_EQ(whole.daily->timeZoneIdentifier(), "Europe/Berlin");

    // The recorded combined answer (for servers that cannot combine) holds the same four.
    server.respondWithFixture("forecast.json");
    // The same service is reused, so this second call checks decoding only; the request shape was
    // checked above.
    const auto recorded = service->weather(berlinCentre);
    ASSERT_TRUE(recorded.current && recorded.minute && *recorded.minute && recorded.hourly && recorded.daily);
    EXPECT_EQ(*recorded.current, *whole.current);
    EXPECT_EQ(**recorded.minute, **whole.minute);
    EXPECT_EQ(*recorded.hourly, *whole.hourly);
    EXPECT_EQ(*recorded.daily, *whole.daily);
}

// A fault in one block costs that part only; a missing minute block is no minute forecast, as before.
TEST(OpenMeteoWholeForecast, EachPartFailsOrFallsBackOnItsOwn) {
    // Each flag says whether that part should succeed. hasMinutes is looked at only when the
    // minute part succeeded.
    struct Case {
        const char* name;
        std::string body;
        bool current, minute, hourly, daily;
        bool hasMinutes;
    };
    // "no minute block" leaves the minute part a success with no forecast in it, while "no daily
    // block" fails the daily part, so a missing block is treated differently depending on which
    // block it is.
    const Case cases[] = {
        {"no minute block", answerWith("minutely", ""), true, true, true, true, false},
        {"hourly of the wrong type", answerWith("hourly", testing_support::fixture("open-meteo/wrong-type.json")),
         true, true, false, true, true},
        {"current without a temperature", answerWith("current", R"({"current":{"time":1706184900}})"), false, true,
         true, true, true},
        {"daily in fahrenheit",
         answerWith("daily", R"({"daily_units":{"temperature_2m_max":"°F"},"daily":{"time":[1706140800],)"
                             R"("temperature_2m_max":[40],"temperature_2m_min":[33]}})"),
         true, true, true, false, true},
        {"no daily block", answerWith("daily", ""), true, true, true, false, true},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh server that answers every request with the case body, whatever
        // parameters the request carries.
        LoopbackServer server;
        server.respond(200, c.body);
        const auto whole = serviceOn(server)->weather(berlinCentre);
        EXPECT_EQ(bool(whole.current), c.current) << c.name;
        EXPECT_EQ(bool(whole.minute), c.minute) << c.name;
        EXPECT_EQ(bool(whole.hourly), c.hourly) << c.name;
        EXPECT_EQ(bool(whole.daily), c.daily) << c.name;
        if (whole.minute) {
            EXPECT_EQ(whole.minute->has_value(), c.hasMinutes) << c.name;
        }
        // The minute part is not among these. Any error that is present must carry the
        // invalid-response code, whichever block it came from.
        for (const auto* error : {&whole.current.error(), &whole.hourly.error(), &whole.daily.error()}) {
            if (*error) {
                EXPECT_EQ(static_cast<WeatherServiceError::Code>((*error)->code()),
                          WeatherServiceError::Code::invalidResponse)
                    << c.name;
            }
        }
    }
}

// A failed request fails every part with the one error it gave, after one request.
TEST(OpenMeteoWholeForecast, AFailedRequestFailsEveryPartAlike) {
    // A rate-limit status, a server error and a cut-off body under status 200 are the three
    // failing answers. Each gets its own server, so the request count starts at zero.
    for (const auto& [fixture, status] : std::vector<std::pair<std::string, int>>{
             {"error-429.json", 429}, {"error-503.json", 503}, {"truncated.json", 200}}) {
        LoopbackServer server("open-meteo");
        server.respondWithFixture(fixture, status);
        const auto whole = serviceOn(server)->weather(berlinCentre);
        EXPECT_EQ(server.requests().size(), 1u) << fixture;
        ASSERT_FALSE(whole.current) << fixture;
        // The later parts must carry an error equal to the one on the current part.
        EXPECT_EQ(whole.minute.error(), whole.current.error()) << fixture;
        EXPECT_EQ(whole.hourly.error(), whole.current.error()) << fixture;
        EXPECT_EQ(whole.daily.error(), whole.current.error()) << fixture;
    }
}

// A service without a request of its own for the whole forecast asks the four queries in order and stops
// at the first failure, whose error the later parts carry.
TEST(WholeForecastByQueries, AsksInOrderAndStopsAtTheFirstFailure) {
    using Kind = weather::ScriptedWeatherService::QueryKind;
    // The hourly query is scripted to fail, so the expected order stops there and daily is never
    // asked.
    const auto failure = WeatherServiceError::make(WeatherServiceError::Code::unreachable, "unreachable");
    const auto service = weather::ScriptedWeatherService::create();
    service->setCurrent(weather::CurrentWeather{});
    // An empty optional scripts a successful minute answer with no forecast. That does not count
    // as a failure, so it does not stop the sequence.
    service->setMinute(std::optional<weather::Forecast<weather::MinuteWeather>>{});
    service->setHourly(failure);
    service->setDaily(weather::Forecast<weather::DayWeather>{});
    const auto whole = service->weather(berlinCentre);
    std::vector<Kind> asked;
    for (const auto& query : service->queries()) {
        asked.push_back(query.kind);
        EXPECT_EQ(query.location, berlinCentre);
    }
    // daily is absent from the log, which shows that the failure at hourly ended the sequence.
    EXPECT_EQ(asked, (std::vector<Kind>{Kind::current, Kind::minute, Kind::hourly}));
    EXPECT_TRUE(whole.current && whole.minute);
    // Both the failed part and the unasked daily part carry the scripted error itself.
    EXPECT_EQ(whole.hourly.error(), failure);
    EXPECT_EQ(whole.daily.error(), failure);
}
