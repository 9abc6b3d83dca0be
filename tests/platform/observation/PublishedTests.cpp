#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "observation/ObservableObject.h"
#include "observation/Published.h"
#include "observation/Transaction.h"

namespace {

using Log = std::vector<std::string>;

struct Weather final : observation::ObservableObject {
    struct Reading {
        int temperature = 0;
        std::string units = "metric";
    };
    observation::Published<Reading> data{*this, Reading{}};
    observation::Published<int> count{*this, 0};
};

TEST(Published, AnnouncesBeforeEveryStoreSoObserversSeeTheOldValue) {
    Weather weather;
    Log log;
    auto subscription = weather.objectWillChange().subscribe([&] {
        log.push_back("will change, count=" + std::to_string(weather.count.get()) +
                      " units=" + weather.data->units);
    });

    weather.count.set(5);
    weather.count = 5; // unchanged: still announced
    weather.data.modify([](Weather::Reading& reading) { reading.units = "imperial"; });
    weather.objectWillChange().send();

    EXPECT_EQ(log, (Log{"will change, count=0 units=metric", "will change, count=5 units=metric",
                        "will change, count=5 units=metric", "will change, count=5 units=imperial"}));
    EXPECT_EQ(weather.count, 5);
    EXPECT_EQ(weather.data->units, "imperial");
}

TEST(Published, ItsOwnPublisherGivesTheCurrentValueThenEachNewOneBeforeItIsStored) {
    Weather weather;
    std::vector<std::pair<int, int>> seen; // (received, stored at that moment)
    auto subscription =
        weather.count.subscribe([&](const int& value) { seen.emplace_back(value, weather.count.get()); });
    weather.count = 3;
    weather.count.modify([](int& value) { value += 1; });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {3, 0}, {4, 3}}));
}

TEST(Published, SubscribersMayUnsubscribeThemselvesOrOthersInsideACallback) {
    Weather weather;
    Log log;
    observation::Subscription second;
    observation::Subscription first = weather.objectWillChange().subscribe([&] {
        log.push_back("first");
        first.cancel();
        second.cancel();
    });
    second = weather.objectWillChange().subscribe([&] { log.push_back("second"); });
    auto third = weather.objectWillChange().subscribe([&] { log.push_back("third"); });

    weather.count = 1;
    weather.count = 2;
    EXPECT_EQ(log, (Log{"first", "third", "third"}));
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(third.isActive());
    EXPECT_EQ(weather.objectWillChange().subscriberCount(), 1u);
}

TEST(Published, ACallbackMayDestroyTheObjectAndTheWriteStopsThere) {
    auto weather = std::make_unique<Weather>();
    int laterCallbacks = 0;
    auto destroyer = weather->objectWillChange().subscribe([&] { weather.reset(); });
    auto later = weather->objectWillChange().subscribe([&] { ++laterCallbacks; });
    weather->count = 7; // under ASan, any touch of the dead object fails here
    EXPECT_EQ(weather, nullptr);
    EXPECT_EQ(laterCallbacks, 0);
    EXPECT_FALSE(later.isActive());
}

TEST(Subscription, EndsOnDestructionAndSurvivesItsSignal) {
    auto weather = std::make_unique<Weather>();
    int calls = 0;
    {
        auto scoped = weather->objectWillChange().subscribe([&] { ++calls; });
        weather->count = 1;
        observation::Subscription moved = std::move(scoped);
        weather->count = 2;
    }
    weather->count = 3;
    EXPECT_EQ(calls, 2);

    auto outliving = weather->objectWillChange().subscribe([&] { ++calls; });
    weather.reset();
    EXPECT_FALSE(outliving.isActive());
    outliving.cancel();
}

TEST(Transaction, ObserversSeeTheAnimationOfTheChangeTheyAreToldAbout) {
    using observation::Animation;
    Weather weather;
    std::vector<std::optional<Animation>> seen;
    auto subscription =
        weather.objectWillChange().subscribe([&] { seen.push_back(observation::Transaction::current()); });

    weather.count = 1;
    observation::withAnimation([&] {
        weather.count = 2;
        observation::withAnimation(Animation::easeOut(0.3), [&] { weather.count = 3; });
        weather.count = 4;
    });
    const int result =
        observation::withAnimation(Animation::linear(1.0), [&] { return weather.count.get(); });
    weather.count = 5;

    const std::vector<std::optional<Animation>> expected{std::nullopt, Animation::defaultAnimation(),
                                                         Animation::easeOut(0.3),
                                                         Animation::defaultAnimation(), std::nullopt};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(result, 4);
    EXPECT_EQ(Animation::defaultAnimation().curve(), Animation::Curve::easeInOut);
    EXPECT_EQ(Animation::defaultAnimation().duration(), 0.35);
}

TEST(Animation, CurvesRunFromZeroToOneWithTheirCharacteristicShape) {
    using observation::Animation;
    struct Case {
        Animation animation;
        double atQuarter; // progress at a quarter and at half of the duration
        double atHalf;
    };
    const Case cases[] = {
        {Animation::linear(2.0), 0.25, 0.5},
        {Animation::easeIn(2.0), 0.0935, 0.3154},
        {Animation::easeOut(2.0), 0.3781, 0.6846},
        {Animation::easeInOut(2.0), 0.1292, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.animation.progress(0), 0.0);
        EXPECT_NEAR(c.animation.progress(0.5), c.atQuarter, 1e-4);
        EXPECT_NEAR(c.animation.progress(1.0), c.atHalf, 1e-4);
        EXPECT_EQ(c.animation.progress(2.0), 1.0);
        EXPECT_EQ(c.animation.progress(5.0), 1.0);
    }
    const auto spring = Animation::spring(0.5, 0.5);
    EXPECT_GT(spring.progress(0.3), 1.0) << "an underdamped spring overshoots";
    EXPECT_EQ(spring.progress(spring.settlingDuration()), 1.0);
    EXPECT_EQ(Animation::linear(0).progress(0), 1.0);
}

} // namespace
