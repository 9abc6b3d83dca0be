#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/DeviceState.h"
#include "dispatch/TestDriver.h"
#include "services/location/DeviceLocationSource.h"
#include "services/location/LocationError.h"
#include "services/location/LocationManager.h"
#include "services/location/ScriptedLocationSource.h"

namespace {

using location::AuthorizationStatus;
using location::Location;
using ::testing::ElementsAre;

/// Writes down what it hears; may stop the updates from inside a callback, as the application does.
class RecordingDelegate final : public location::LocationManagerDelegate {
public:
    void didUpdateLocations(location::LocationManager& manager, const std::vector<Location>& locations) override {
        batches.push_back(locations);
        if (stopOnFirstBatch) {
            manager.setDelegate({});
            manager.stopUpdatingLocation();
        }
    }
    void didFailWithError(location::LocationManager& /*manager*/, const foundation::ErrorPtr& error) override {
        failures.push_back(error->code());
    }

    bool stopOnFirstBatch = false;
    std::vector<std::vector<Location>> batches;
    std::vector<int> failures;
};

Location fix(double latitude, double accuracy, double time = 0) {
    return Location{{latitude, 8.5}, accuracy, foundation::Date(time)};
}

/// The device's position for one test.
class ScopedDeviceLocation {
public:
    explicit ScopedDeviceLocation(std::optional<location::Coordinate> position)
        : previous_(device::DeviceState::shared().location()) {
        device::DeviceState::shared().setLocation(position);
    }
    ~ScopedDeviceLocation() { device::DeviceState::shared().setLocation(previous_); }

private:
    std::optional<location::Coordinate> previous_;
};

struct Started {
    std::shared_ptr<location::LocationManager> manager;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

Started start(std::shared_ptr<location::LocationSource> source) {
    Started started{location::LocationManager::create(std::move(source))};
    started.manager->setDesiredAccuracy(location::accuracyHundredMeters);
    started.manager->requestWhenInUseAuthorization();
    started.manager->setDelegate(started.delegate);
    started.manager->startUpdatingLocation();
    return started;
}

TEST(DeviceLocationSource, GrantsAccessOnlyWhenTheDeviceHasAPositionAndThenGivesThatFix) {
    dispatch::TestDriver driver;
    {
        ScopedDeviceLocation zurich(location::Coordinate{47.37689, 8.54169});
        auto started = start(location::DeviceLocationSource::create());
        EXPECT_EQ(started.manager->authorizationStatus(), AuthorizationStatus::notDetermined);
        driver.runPending();
        EXPECT_EQ(started.manager->authorizationStatus(), AuthorizationStatus::authorizedWhenInUse);
        ASSERT_EQ(started.delegate->batches.size(), 1u);
        EXPECT_THAT(started.delegate->batches[0],
                    ElementsAre(Location{{47.37689, 8.54169}, location::DeviceLocationSource::fixAccuracy,
                                         foundation::Date::now()}));
        EXPECT_TRUE(started.delegate->failures.empty());
    }
    {
        ScopedDeviceLocation nowhere(std::nullopt);
        auto started = start(location::DeviceLocationSource::create());
        driver.runPending();
        EXPECT_EQ(started.manager->authorizationStatus(), AuthorizationStatus::denied);
        EXPECT_TRUE(started.delegate->batches.empty());
        EXPECT_THAT(started.delegate->failures, ElementsAre(static_cast<int>(location::LocationErrorCode::denied)));
    }
}

TEST(LocationManager, AsksTheUserOnceAndStartsTheWaitingUpdatesWhenTheAnswerComes) {
    dispatch::TestDriver driver;
    auto source = location::ScriptedLocationSource::create();
    auto first = start(source);
    auto second = start(source);
    first.manager->requestWhenInUseAuthorization();
    EXPECT_EQ(source->runningSessions(), 0u);
    source->deliver({fix(1, 10)});
    driver.runPending();
    // The batch went out before access was granted: no session was running to receive it.
    EXPECT_TRUE(first.delegate->batches.empty());
    EXPECT_EQ(source->timesAsked(), 1);
    EXPECT_EQ(source->runningSessions(), 2u);
    EXPECT_EQ(source->lastDesiredAccuracy(), location::accuracyHundredMeters);

    source->deliver({fix(2, 10)});
    driver.runPending();
    EXPECT_EQ(first.delegate->batches.size(), 1u);
    EXPECT_EQ(second.delegate->batches.size(), 1u);

    // Denied after the fact: a later manager on the same source gets the failure, not a question.
    auto denied = location::ScriptedLocationSource::create();
    denied->setAllowsAccess(false);
    auto refused = start(denied);
    driver.runPending();
    auto later = start(denied);
    driver.runPending();
    EXPECT_EQ(denied->timesAsked(), 1);
    for (const auto* delegate : {refused.delegate.get(), later.delegate.get()}) {
        EXPECT_THAT(delegate->failures, ElementsAre(static_cast<int>(location::LocationErrorCode::denied)));
        EXPECT_TRUE(delegate->batches.empty());
    }
}

TEST(LocationManager, DeliversBatchesAndFailuresInOrderUntilStoppedOrTheDelegateIsCleared) {
    dispatch::TestDriver driver;
    auto source = location::ScriptedLocationSource::create();
    auto started = start(source);
    driver.runPending();

    source->deliver({fix(1, -1, 1), fix(2, 65, 2)});
    source->fail(location::makeLocationError(location::LocationErrorCode::locationUnknown));
    source->deliver({fix(3, 0, 3)});
    EXPECT_TRUE(started.delegate->batches.empty()) << "deliveries go through the main queue";
    driver.runPending();
    ASSERT_EQ(started.delegate->batches.size(), 2u);
    EXPECT_THAT(started.delegate->batches[0], ElementsAre(fix(1, -1, 1), fix(2, 65, 2)));
    EXPECT_THAT(started.delegate->batches[1], ElementsAre(fix(3, 0, 3)));
    EXPECT_THAT(started.delegate->failures, ElementsAre(0));

    // Already on its way when the delegate is cleared: dropped.
    source->deliver({fix(4, 5)});
    started.manager->setDelegate({});
    driver.runPending();
    started.manager->setDelegate(started.delegate);
    // Stopped: nothing, and the session is gone from the source.
    source->deliver({fix(5, 5)});
    started.manager->stopUpdatingLocation();
    driver.runPending();
    EXPECT_EQ(started.delegate->batches.size(), 2u);
    EXPECT_EQ(source->runningSessions(), 0u);

    // A delegate that stops inside its callback hears the first batch only; a released manager nothing.
    started.delegate->stopOnFirstBatch = true;
    started.manager->startUpdatingLocation();
    source->deliver({fix(6, 5)});
    source->deliver({fix(7, 5)});
    driver.runPending();
    EXPECT_EQ(started.delegate->batches.size(), 3u);
    auto released = start(source);
    source->deliver({fix(8, 5)});
    released.manager.reset();
    driver.runPending();
    EXPECT_TRUE(released.delegate->batches.empty());
}

TEST(Location, DescribesItsCoordinateAccuracyAndTimeForLogLines) {
    EXPECT_EQ((Location{{47.37689, -8.5}, 100, foundation::Date(0)}).description(),
              "<+47.37689000,-8.50000000> +/- 100.00m @ 2001-01-01 00:00:00 +0000");
}

} // namespace
