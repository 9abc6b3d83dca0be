/*
 * Checks that selecting units through the unit-selection helpers changes the shared forecast
 * manager, stores the choice in the app-group suite and announces it only when the units really
 * change. Also checks that a view observing the manager redraws in the new units. The fixture
 * starts from imperial sample data, counts every objectWillChange announcement and removes the
 * stored tempScale around each test.
 */
#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "foundation/UserDefaults.h"
#include "stratocore/DataPersistor.h"
#include "stratocore/Stratocore.h"
#include "ui/View.h"
#include "views/DailyForecastCell.h"
#include "views/UnitSelection.h"

namespace {

using Units = stratocore::WeatherData::Units;

foundation::UserDefaults& groupSuite() {
    (void)stratocore::DataPersistor::preferredUnits();
    return *foundation::UserDefaults::suite(stratocore::DataPersistor::appGroupIdentifier());
}

/// The first hour of the forecast, as the hour list shows it.
struct FirstHour {
    declarative::ObservedObject<stratocore::Stratocore> manager;
    declarative::AnyView body() const { return vayuna::DailyForecastCell{manager->data->dailyData().data.at(0).at(0)}; }
};

class UnitSelectionTest : public ::testing::Test {
protected:
    UnitSelectionTest() { (void)groupSuite().removeObject("tempScale"); }
    ~UnitSelectionTest() override { (void)groupSuite().removeObject("tempScale"); }

    dispatch::TestDriver driver;
    std::shared_ptr<stratocore::Stratocore> manager =
        stratocore::Stratocore::create(stratocore::WeatherData::getSample(Units::imperial));
    int announcements = 0;
    // The subscription lives as long as the fixture, so every announcement made during a test is
    // counted.
    observation::Subscription counting = manager->objectWillChange().subscribe([this] { ++announcements; });
};

TEST_F(UnitSelectionTest, OnlyAChangeOfUnitsWritesStoresAndAnnounces) {
    // Imperial sample data reads as selection 1.
    EXPECT_EQ(vayuna::unitSelection(*manager), 1);
    // 1 is already in effect, and 2 and -1 are outside the choices. None of them may change the
    // data, store a value or announce.
    for (int ignored : {1, 2, -1}) {
        vayuna::selectUnits(*manager, ignored);
    }
    EXPECT_EQ(announcements, 0);
    EXPECT_FALSE(groupSuite().object("tempScale"));

    vayuna::selectUnits(*manager, 0);
    EXPECT_EQ(manager->data->units(), Units::metric);
    EXPECT_EQ(vayuna::unitSelection(*manager), 0);
    EXPECT_EQ(groupSuite().integer("tempScale"), 0);
    EXPECT_EQ(announcements, 1);

    (void)groupSuite().removeObject("tempScale");
    vayuna::selectUnits(*manager, 0);
    EXPECT_FALSE(groupSuite().object("tempScale"));
    EXPECT_EQ(announcements, 1);
}

TEST_F(UnitSelectionTest, ObservingViewsRedrawInTheNewUnits) {
    auto host = declarative::HostingController::create(FirstHour{manager});
    host->view()->setFrame({0, 0, 393, 200});
    host->view()->layoutIfNeeded();
    const auto fahrenheit = manager->data->dailyData().data[0][0].temperature + "°";
    ASSERT_NE(host->findText(fahrenheit), nullptr);

    vayuna::selectUnits(*manager, 0);
    // Pending work runs before layout so the observing view has rebuilt before its texts are
    // searched.
    driver.runPending();
    host->view()->layoutIfNeeded();
    const auto celsius = manager->data->dailyData().data[0][0].temperature + "°";
    ASSERT_NE(celsius, fahrenheit);
    EXPECT_NE(host->findText(celsius), nullptr);
    EXPECT_EQ(host->findText(fahrenheit), nullptr);
}

} // namespace
