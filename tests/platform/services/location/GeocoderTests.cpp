#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "dispatch/Queue.h"
#include "dispatch/TestDriver.h"
#include "services/location/Geocoder.h"

namespace {

using location::Geocoder;
using location::Placemark;

struct Answer {
    std::vector<Placemark> placemarks;
    foundation::ErrorPtr error;
    bool onMainThread = false;
};

// Starts a lookup and pumps the main queue until it is answered.
std::optional<Answer> geocode(dispatch::TestDriver& driver, Geocoder& geocoder, maps::Coordinate coordinate) {
    std::optional<Answer> answer;
    geocoder.reverseGeocodeLocation(coordinate, [&](std::vector<Placemark> placemarks, foundation::ErrorPtr error) {
        answer = Answer{std::move(placemarks), std::move(error), dispatch::isMainThread()};
    });
    EXPECT_TRUE(geocoder.isGeocoding());
    driver.runUntil([&] { return answer.has_value(); }, 10);
    return answer;
}

TEST(Geocoder, AnswersWithTheLocalityOnTheMainQueue) {
    dispatch::TestDriver driver;
    const auto geocoder = Geocoder::create();
    struct Case {
        maps::Coordinate coordinate;
        std::optional<std::string> locality;
        std::optional<std::string> country;
    };
    const Case cases[] = {
        {{48.8566, 2.3522}, "Paris", "France"},
        {{47.3769, 8.5417}, "Zürich", "Switzerland"},
        {{30.0, -40.0}, std::nullopt, std::nullopt},
        {{-90.0, 0.0}, std::nullopt, std::nullopt},
    };
    for (const auto& test : cases) {
        const auto answer = geocode(driver, *geocoder, test.coordinate);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->onMainThread);
        EXPECT_EQ(answer->error, nullptr);
        ASSERT_EQ(answer->placemarks.size(), 1u);
        EXPECT_EQ(answer->placemarks[0].locality, test.locality);
        EXPECT_EQ(answer->placemarks[0].country, test.country);
        EXPECT_EQ(answer->placemarks[0].coordinate, test.coordinate);
        EXPECT_FALSE(geocoder->isGeocoding());
    }
}

TEST(Geocoder, NoAnswerIsAnError) {
    dispatch::TestDriver driver;
    const auto invalid = geocode(driver, *Geocoder::create(), {std::nan(""), 0});
    ASSERT_TRUE(invalid);
    EXPECT_TRUE(invalid->placemarks.empty());
    ASSERT_NE(invalid->error, nullptr);
    EXPECT_EQ(invalid->error->domain(), Geocoder::errorDomain);

    const auto noIndex = Geocoder::create([]() -> foundation::Result<std::shared_ptr<const maps::Gazetteer>> {
        return foundation::SimpleError::make("test", 1, "No list of places.");
    });
    const auto missing = geocode(driver, *noIndex, {48.8566, 2.3522});
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->placemarks.empty());
    ASSERT_NE(missing->error, nullptr);
    EXPECT_EQ(missing->error->localizedDescription(), "No list of places.");
}

// A dropped request never answers, whichever way it was dropped; a later request on another geocoder
// answering shows the pool and the main queue have had their turn.
TEST(Geocoder, DroppedRequestsDeliverNothing) {
    dispatch::TestDriver driver;
    int dropped = 0;
    const auto count = [&](std::vector<Placemark>, foundation::ErrorPtr) { ++dropped; };

    const auto cancelled = Geocoder::create();
    cancelled->reverseGeocodeLocation({48.8566, 2.3522}, count);
    cancelled->cancelGeocode();
    EXPECT_FALSE(cancelled->isGeocoding());

    const auto replaced = Geocoder::create();
    replaced->reverseGeocodeLocation({48.8566, 2.3522}, count);
    std::optional<std::string> replacement;
    replaced->reverseGeocodeLocation({47.3769, 8.5417}, [&](std::vector<Placemark> placemarks, foundation::ErrorPtr) {
        replacement = placemarks.at(0).locality.value_or("");
    });

    auto destroyed = Geocoder::create();
    destroyed->reverseGeocodeLocation({48.8566, 2.3522}, count);
    destroyed.reset();

    const auto later = Geocoder::create();
    const auto answer = geocode(driver, *later, {48.8566, 2.3522});
    ASSERT_TRUE(answer);
    driver.runUntil([&] { return replacement.has_value(); }, 10);
    driver.runUntil([] { return false; }, 0.2);
    EXPECT_EQ(replacement, "Zürich");
    EXPECT_EQ(dropped, 0);
}

} // namespace
