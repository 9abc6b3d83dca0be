/*
 * Tests the Stratocore manager end to end against the fake weather service. A request is started
 * with `requestWeatherFor`, and the dispatch TestDriver runs queued work until the completion's
 * slot is filled. The tests cover publishing order, failures, unit choice, stale answers, remote
 * configuration and the shared instance built from stored history. They finish with the raw
 * strings of VYError and the form of the constant keys.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "NetworkManager.h"
#include "StratocoreTestSupport.h"
#include "WeatherHistory.h"
#include "dispatch/TestDriver.h"
#include "observation/Transaction.h"
#include "stratocore/Constants.h"
#include "stratocore/Stratocore.h"
#include "stratocore/VYError.h"

namespace {

using namespace stratocore_test;
using stratocore::InterfaceType;
using stratocore::Stratocore;

class StratocoreTest : public StorageTest {
protected:
    // Only the current-conditions answer is set: a fixed time, the sun symbol, and 20 °C for both
    // the temperature and the apparent temperature. The other queries answer with default values.
    void SetUp() override {
        StorageTest::SetUp();
        weather::CurrentWeather now;
        now.date = foundation::Date(1000);
        now.symbolName = "sun.max";
        now.temperature = now.apparentTemperature = {20, foundation::UnitTemperature::celsius};
        service->currentAnswer = now;
    }

    /// Starts a request and returns the slot its completion fills.
    std::shared_ptr<std::optional<foundation::Result<WeatherData>>> request(double latitude, std::string city,
                                                                             InterfaceType interface = InterfaceType::app) {
        // The callback captures the shared slot by value, so the slot stays valid whenever the
        // completion runs. A test can check `has_value()` to see whether the completion has run
        // yet. The longitude is always 2, so the latitude alone selects what `hold` blocks.
        auto slot = std::make_shared<std::optional<foundation::Result<WeatherData>>>();
        manager->requestWeatherFor(latitude, 2, std::move(city), interface,
                                   [slot](foundation::Result<WeatherData> result) { slot->emplace(std::move(result)); });
        return slot;
    }

    bool waitFor(const std::shared_ptr<std::optional<foundation::Result<WeatherData>>>& slot) {
        // `runUntil` drives queued work until the predicate holds. The tests assert a true result,
        // meaning the slot was filled.
        return driver.runUntil([&] { return slot->has_value(); }, 10);
    }

    // Members are built in declaration order, so the fake is installed before the manager is
    // created, and destroyed in reverse, so the manager goes before the fake is uninstalled. The
    // manager starts from placeholder data named "N/A".
    dispatch::TestDriver driver;
    InstalledService service;
    std::shared_ptr<Stratocore> manager = Stratocore::create(WeatherData(Units::metric, "N/A", WeatherResponse{}));
};

TEST_F(StratocoreTest, DeliversPublishedDataInsideAnAnimationThenCompletes) {
    std::vector<std::string> events;
    auto subscription = manager->objectWillChange().subscribe([&] {
        // A non-null current transaction at notification time is what marks a change as animated.
        events.push_back(observation::Transaction::current() ? "animated change" : "change");
    });
    auto slot = std::make_shared<std::optional<foundation::Result<WeatherData>>>();
    manager->requestWeatherFor(48.85, 2.35, "Paris", InterfaceType::app, [&, slot](foundation::Result<WeatherData> result) {
        // The published data must already equal the delivered result when the completion runs.
        EXPECT_EQ(manager->data.get(), *result);
        events.push_back("completed");
        slot->emplace(std::move(result));
    });
    // Nothing is announced or completed during the call itself. All work waits for the driver.
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(waitFor(slot));
    ASSERT_TRUE(**slot);
    // Three animated change announcements come before the completion, and no plain change appears.
    EXPECT_EQ(events, (std::vector<std::string>{"animated change", "animated change", "animated change", "completed"}));
    EXPECT_EQ(manager->data->city(), "Paris");
    EXPECT_EQ(manager->data->units(), Units::metric);
    EXPECT_EQ(manager->data->currentTemperature(), 20);
    // A successful delivery adds one entry to the stored history. It leaves the unit preference
    // unwritten.
    EXPECT_EQ(stratocore::detail::loadWeatherHistory().size(), 1u);
    EXPECT_FALSE(groupSuite().object("tempScale"));
}

// A failure of the current query is delivered as the very error object that was injected. The
// published data stays unchanged, and no change is announced.
TEST_F(StratocoreTest, CompletionNeverRunsBeforeTheCallReturnsEvenOnAnImmediateFailure) {
    const auto error = foundation::SimpleError::make("weather", 3, "The weather service could not be reached.");
    service->failures[Query::current] = error;
    const auto before = manager->data.get();
    int announcements = 0;
    auto subscription = manager->objectWillChange().subscribe([&] { ++announcements; });
    auto slot = request(1, "Paris");
    EXPECT_FALSE(slot->has_value());
    ASSERT_TRUE(waitFor(slot));
    ASSERT_FALSE(**slot);
    EXPECT_EQ((*slot)->error(), error);
    EXPECT_EQ(manager->data.get(), before);
    EXPECT_EQ(announcements, 0);
}

TEST_F(StratocoreTest, UnitsFollowTheStoredPreference) {
    struct Case {
        std::optional<int> tempScale;
        InterfaceType interface;
        Units units;
    };
    // No stored value gives metric, 0 gives metric, and 1 and 5 give imperial. The app and the
    // widget follow the same rule.
    const Case cases[] = {{std::nullopt, InterfaceType::app, Units::metric},
                          {1, InterfaceType::app, Units::imperial},
                          {5, InterfaceType::widget, Units::imperial},
                          {0, InterfaceType::widget, Units::metric}};
    for (const auto& test : cases) {
        if (test.tempScale) {
            (void)groupSuite().set("tempScale", *test.tempScale);
        } else {
            (void)groupSuite().removeObject("tempScale");
        }
        auto slot = request(1, "Paris", test.interface);
        ASSERT_TRUE(waitFor(slot));
        EXPECT_EQ((**slot)->units(), test.units);
        EXPECT_EQ(manager->data->units(), test.units);
        // A delivery never rewrites the stored preference.
        EXPECT_EQ(groupSuite().object("tempScale"),
                  test.tempScale ? std::optional<foundation::PropertyList>(*test.tempScale) : std::nullopt);
    }
}

TEST_F(StratocoreTest, AStaleAnswerIsNotPublishedButStillCompletes) {
    // Holding latitude 1 blocks the older request inside the fake, so the newer request for
    // latitude 2 finishes first and is published.
    service->hold(1);
    auto older = request(1, "Older");
    auto newer = request(2, "Newer");
    ASSERT_TRUE(waitFor(newer));
    EXPECT_EQ(manager->data->city(), "Newer");
    service->release(1);
    // The older answer still reaches its own completion with its own city. It does not replace the
    // newer published data, yet both deliveries are saved to history.
    ASSERT_TRUE(waitFor(older));
    EXPECT_EQ((**older)->city(), "Older");
    EXPECT_EQ((**newer)->city(), "Newer");
    EXPECT_EQ(manager->data->city(), "Newer");
    EXPECT_EQ(stratocore::detail::loadWeatherHistory().size(), 2u);

    // Answers in the order they were asked for are all published, the last one staying.
    auto third = request(3, "Third");
    ASSERT_TRUE(waitFor(third));
    EXPECT_EQ(manager->data->city(), "Third");
}

TEST_F(StratocoreTest, AUnitChoiceMadeDuringARequestStands) {
    service->hold(1);
    auto slot = request(1, "Paris");
    // Changing units while the request is held writes the preference at once. The delivered result
    // then takes the current units, not the units in effect when the request began.
    manager->data.modify([](WeatherData& data) { data.setUnits(Units::imperial); });
    EXPECT_EQ(groupSuite().integer("tempScale"), 1);
    service->release(1);
    ASSERT_TRUE(waitFor(slot));
    EXPECT_EQ(manager->data->units(), Units::imperial);
    EXPECT_EQ((**slot)->units(), Units::imperial);
    EXPECT_EQ(groupSuite().integer("tempScale"), 1);
}

TEST_F(StratocoreTest, TextColourStartsWhite) {
    EXPECT_EQ(manager->textColor.get(), gfx::Color::white());
    // The second of the three values becomes NetworkManager's weatherUpdateApp.
    manager->updateRemoteConfigValues(1, 2, 3);
    EXPECT_EQ(stratocore::detail::NetworkManager::shared()->weatherUpdateApp(), 2);
}

TEST_F(StorageTest, SharedInstanceStartsFromTheStoredHistory) {
    ASSERT_TRUE(
        stratocore::detail::saveWeatherHistory({entry("Paris", 1), entry("London", 2), entry("Paris", 3), entry("Rome", 4)}));
    ASSERT_TRUE(stratocore::DataPersistor::saveCity("Paris, France"));
    // The driver exists before the first call to `shared()`. The second check shows that every
    // call returns the same instance.
    const dispatch::TestDriver driver;
    EXPECT_EQ(Stratocore::shared()->data->response().latitude, 3);
    EXPECT_EQ(Stratocore::shared(), Stratocore::shared());
}

TEST(VYError, RawValues) {
    using stratocore::VYError;
    struct Case {
        VYError error;
        const char* raw;
    };
    // Each error's raw string round-trips through `rawValue`, `vyErrorFromRawValue` and
    // `makeError`.
    const Case cases[] = {
        {VYError::invalidLocation, "This location created an invalid request. Please try again."},
        {VYError::noNetwork, "There is no network connectivity. Please try again later."},
        {VYError::unableToComplete, "Unable to complete your request. Please check your internet connection"},
        {VYError::invalidResponse, "Invalid response from the server. Please try again."},
        {VYError::invalidData, "The data received from the server was invalid. Please try again."},
        {VYError::mustReopenAppForWidget, "Error determining location. Tap to reopen app."},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(stratocore::rawValue(test.error), test.raw);
        EXPECT_EQ(stratocore::vyErrorFromRawValue(test.raw), test.error);
        EXPECT_EQ(stratocore::makeError(test.error)->localizedDescription(), test.raw);
    }
    // Lookup needs an exact match. An added final period, or a lowercase first letter, gives no
    // error.
    EXPECT_EQ(stratocore::vyErrorFromRawValue(
                  "Unable to complete your request. Please check your internet connection."),
              std::nullopt);
    EXPECT_EQ(stratocore::vyErrorFromRawValue("there is no network connectivity. Please try again later."), std::nullopt);
}

TEST(Constants, KeysHaveTheirForm) {
    // True when every character of `key` is in `allowed`. An empty key also counts as consisting
    // of them.
    auto consistsOf = [](std::string_view key, std::string_view allowed) {
        return key.find_first_not_of(allowed) == std::string_view::npos;
    };
    constexpr std::string_view hex = "0123456789abcdef";
    constexpr std::string_view alphanumeric = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Only each key's length and character set are checked, never its value. The hex set has
    // lowercase letters only.
    EXPECT_EQ(stratocore::Constants::APP_ID.size(), 32u);
    EXPECT_TRUE(consistsOf(stratocore::Constants::APP_ID, hex));
    EXPECT_EQ(stratocore::Constants::DARK_SKY.size(), 32u);
    EXPECT_TRUE(consistsOf(stratocore::Constants::DARK_SKY, hex));
    EXPECT_EQ(stratocore::Constants::TWTR_CONSUMER_KEY.size(), 25u);
    EXPECT_TRUE(consistsOf(stratocore::Constants::TWTR_CONSUMER_KEY, alphanumeric));
    EXPECT_EQ(stratocore::Constants::TWTR_API_SECRET.size(), 50u);
    EXPECT_TRUE(consistsOf(stratocore::Constants::TWTR_API_SECRET, alphanumeric));
}

} // namespace
