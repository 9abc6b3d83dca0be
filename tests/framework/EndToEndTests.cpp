/*
 * Serves recorded Open-Meteo answers from a local HTTP server, points the Open-Meteo weather
 * service at it, and asks Stratocore for Berlin's weather end to end. The server has to exist
 * before the service is made from its URL. The service must be shared before `requestWeatherFor`,
 * and the shared slot is cleared once the answer arrives. The test then checks the delivered
 * metric values and the values after switching the stored data to imperial.
 */
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "StratocoreTestSupport.h"
#include "dispatch/TestDriver.h"
#include "services/weather/OpenMeteoWeatherService.h"
#include "stratocore/Stratocore.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

namespace {

using namespace stratocore_test;
using stratocore::Stratocore;

// Reads the whole file in binary mode, so the JSON reaches the response byte for byte.
std::string fixture(const std::string& name) {
    std::ifstream file(testing_support::fixturesDirectory() / "open-meteo" / name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Open-Meteo's forecast endpoint on 127.0.0.1, answering each kind of query with its recorded answer,
/// and a query for several kinds with their answers combined.
class OpenMeteoFixtureServer {
public:
    OpenMeteoFixtureServer() {
        // Every request is counted, including ones later rejected with 400.
        server_.Get("/v1/forecast", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests_;
            std::vector<std::string> answers;
            // Answers are gathered in this fixed order, whatever order the query lists its
            // parameters in.
            for (const char* kind : {"current", "minutely_15", "hourly", "daily"}) {
                if (request.has_param(kind)) {
                    // The `minutely_15` parameter is served from `minutely.json`, and each other
                    // kind from a file of its own name.
                    const std::string name = std::string(kind) == "minutely_15" ? "minutely" : kind;
                    answers.push_back(fixture(name + ".json"));
                }
            }
            // A query naming none of the four kinds gets a 400 with no body.
            if (answers.empty()) {
                response.status = 400;
                return;
            }
            response.set_content(testing_support::combinedAnswer(answers), "application/json");
        });
        // Binding to a free port lets tests run side by side, and `baseURL` reads the chosen port.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket is bound and listening already, so requests made before the loop starts wait in its backlog.
    }
    // `stop` must come before `join`, because the listen loop blocks until stopped and joining
    // first would hang.
    ~OpenMeteoFixtureServer() {
        server_.stop();
        thread_.join();
    }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }

private:
    httplib::Server server_;
    int port_ = 0;
    // Atomic because the server thread increments it while the test thread reads it.
    std::atomic<int> requests_ = 0;
    std::thread thread_;
};

using EndToEndTest = StorageTest;

TEST_F(EndToEndTest, StratocoreDeliversTheFixturesValuesInBothUnits) {
    const OpenMeteoFixtureServer server;
    weather::OpenMeteoWeatherService::Settings settings;
    settings.baseURL = server.baseURL();
    auto service = weather::OpenMeteoWeatherService::create(settings);
    weather::WeatherService::setShared(service);
    dispatch::TestDriver driver;
    const auto manager = Stratocore::create(WeatherData(Units::metric, "N/A", WeatherResponse{}));

    std::optional<foundation::Result<WeatherData>> delivered;
    manager->requestWeatherFor(52.52, 13.42, "Berlin", stratocore::InterfaceType::app,
                               [&](foundation::Result<WeatherData> result) { delivered.emplace(std::move(result)); });
    // Drives the dispatch loop until the callback has stored a result, or the limit of 30 is
    // reached.
    ASSERT_TRUE(driver.runUntil([&] { return delivered.has_value(); }, 30));
    ASSERT_TRUE(*delivered) << delivered->error()->localizedDescription();
    // Cleared so that no shared service keeps pointing at this server after it is destroyed at the
    // end of the test.
    weather::WeatherService::setShared(nullptr);
    // A count of 1 means all the kinds came in a single combined query.
    EXPECT_EQ(server.requests(), 1) << "one refresh, one request";

    const WeatherData& metric = manager->data.get();
    EXPECT_EQ(metric.city(), "Berlin");
    EXPECT_EQ(metric.response().latitude, 52.52);
    EXPECT_EQ(metric.timeZoneIdentifier(), "Europe/Berlin");
    EXPECT_EQ(metric.currentTemperature(), 4);
    EXPECT_EQ(metric.currentFeelsLikeTemperature(), 0);
    EXPECT_EQ(metric.todayMaxTemperature(), 4);
    EXPECT_EQ(metric.todayMinTemperature(), 0);
    EXPECT_EQ(metric.currentHumidity(), 81);
    EXPECT_EQ(metric.currentWindDirection(), "↙");
    EXPECT_EQ(metric.currentWindSpeed(), "14 km/h ↙");
    EXPECT_EQ(metric.precipChance(), 10);
    EXPECT_EQ(metric.currentSFIcon(), "cloud.sun");
    EXPECT_EQ(metric.currentLegacyIcon(), "cloudy2");
    // This direct call hits the server again, but only after the count check above, so it does not
    // change that check.
    const auto minutes = service->minute({52.52, 13.42});
    ASSERT_TRUE(minutes && *minutes);
    EXPECT_EQ(metric.minutelySummary(), (*minutes)->summary());
    EXPECT_FALSE(metric.minutelySummary().empty());
    EXPECT_EQ(metric.weeklyData().size(), 7u);
    EXPECT_EQ(metric.weeklyData().at(0).temperatureMax, "4");
    std::size_t hours = 0;
    for (const auto& day : metric.dailyData().data) {
        hours += day.size();
    }
    EXPECT_EQ(hours, 25u);

    // The metric figures are rounded, so the imperial ones come from unrounded values. For
    // example, a feels-like of 0 °C reads 33 °F here, not 32.
    manager->data.modify([](WeatherData& data) { data.setUnits(Units::imperial); });
    const WeatherData& imperial = manager->data.get();
    EXPECT_EQ(imperial.currentTemperature(), 39);
    EXPECT_EQ(imperial.currentFeelsLikeTemperature(), 33);
    EXPECT_EQ(imperial.todayMaxTemperature(), 40);
    EXPECT_EQ(imperial.todayMinTemperature(), 33);
    EXPECT_EQ(imperial.currentWindSpeed(), "9 mph ↙");
    EXPECT_EQ(imperial.weeklyData().at(0).temperatureMax, "40");
    EXPECT_EQ(imperial.currentHumidity(), 81);
    // Switching units is also written to group storage, where imperial reads as 1.
    EXPECT_EQ(groupSuite().integer("tempScale"), 1);
}

} // namespace
