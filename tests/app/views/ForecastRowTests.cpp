/*
 * Renders single forecast rows and the weekly detail panel in a hosting controller at a fixed
 * phone width, then checks which texts appear and where pixels are drawn. Hosted builds and lays
 * out a view once. A test then either searches its text tree or takes a scale-1 snapshot and
 * counts non-transparent pixels inside a rectangle. The fixture clears the weekly tap-to-hide flag
 * before and after each test and resets the formatters' time zone afterwards, because both are
 * global and change what the views print.
 */
#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "foundation/UserDefaults.h"
#include "shell/Formatters.h"
#include "stratocore/WeatherData.h"
#include "ui/Snapshot.h"
#include "ui/View.h"
#include "views/DailyForecastCell.h"
#include "views/SharedViews.h"
#include "views/WeeklySection.h"

namespace {

using declarative::HostingController;

// 2026-12-15 15:00 UTC: 7 AM in Los Angeles; the sunrise twelve minutes before it.
constexpr foundation::Date hour(819039600);
// Twelve minutes before the hour, so while the hour reads 7 AM the sun event reads 6:48 AM.
constexpr foundation::Date sunrise(819039600 - 12 * 60);

// The driver is declared before the host, so it is built before the host and destroyed after it.
// Layout runs only in the constructor.
struct Hosted {
    dispatch::TestDriver driver;
    std::shared_ptr<HostingController> host;

    explicit Hosted(declarative::AnyView root) : host(HostingController::create(std::move(root))) {
        // The icon test works out its centred 40-point frame from this 393 by 400 size.
        host->view()->setFrame({0, 0, 393, 400});
        host->view()->layoutIfNeeded();
    }
    bool shows(std::string_view text) const { return host->findText(text) != nullptr; }
};

// How many pixels of `picture` (at scale 1) inside `area` are drawn at all.
int drawnPixels(const gfx::Image& picture, const gfx::Rect& area) {
    // Columns and rows run from the truncated minimum up to, but not including, the truncated
    // maximum. For example, a 40-point square at (176.5, 180) covers x 176 to 215 and y 180 to
    // 219.
    int drawn = 0;
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y) {
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
            drawn += picture.pixelAt(x, y).alphaComponent() > 0 ? 1 : 0;
        }
    }
    return drawn;
}

stratocore::DailyDatum hourRow() {
    stratocore::DailyDatum row;
    row.date = hour;
    row.day = "Tuesday, Dec 15";
    row.iconName = "cloud.rain";
    row.temperature = "12";
    row.precipitation = "40";
    row.windSpeed = "16 km/h →";
    return row;
}

class ForecastRowTest : public ::testing::Test {
protected:
    // The tap-to-hide flag decides whether the detail panel shows its hint, so every test starts
    // without it.
    ForecastRowTest() { (void)foundation::UserDefaults::standard()->removeObject(vayuna::weeklyTapToHideLabelKey); }
    ~ForecastRowTest() override {
        // The formatters' zone is process-wide and HourTextsFollowTheZoneTheMainPageSets changes
        // it, so it is reset here even if the test stops early.
        vayuna::setFormatterTimeZones("");
        (void)foundation::UserDefaults::standard()->removeObject(vayuna::weeklyTapToHideLabelKey);
    }
};

TEST_F(ForecastRowTest, AnHourShowsItsTextsAndTheSunEventLineOnlyWhenTheSunTurns) {
    Hosted plain(vayuna::DailyForecastCell{hourRow()});
    for (const char* text : {"7 AM", "40%", "16 km/h →", "12°"}) {
        EXPECT_TRUE(plain.shows(text)) << text;
    }
    // With no sun status set, neither event word appears, so the event line belongs only to hours
    // where the sun turns.
    EXPECT_FALSE(plain.shows("SUNRISE"));
    EXPECT_FALSE(plain.shows("SUNSET"));

    struct Case {
        stratocore::DailyDatum::SunStatus event;
        const char* word;
    };
    // Both events carry the same time, so the two cases differ only in the word shown.
    for (const Case c : {Case{stratocore::DailyDatum::SunStatus::sunrise(sunrise), "SUNRISE"},
                         Case{stratocore::DailyDatum::SunStatus::sunset(sunrise), "SUNSET"}}) {
        auto row = hourRow();
        row.sunStatus = c.event;
        Hosted marked(vayuna::DailyForecastCell{row});
        ASSERT_TRUE(marked.shows(c.word)) << c.word;
        ASSERT_TRUE(marked.shows("6:48 AM")) << c.word; // the event's time, in the formatters' zone
        // The event line stands above the hour row.
        EXPECT_LT(marked.host->frameInHost(*marked.host->findText(c.word)).maxY(),
                  marked.host->frameInHost(*marked.host->findText("7 AM")).minY());
    }
}

TEST_F(ForecastRowTest, IconsDrawInsideTheirFramesAndNowhereElse) {
    struct Case {
        const char* what;
        declarative::AnyView icon;
    };
    for (const Case& c : {
             Case{"a condition symbol", vayuna::WeatherIcon{"cloud.rain"}},
             Case{"an asset by the icon's name", vayuna::WeatherIcon{"umbrella"}},
             Case{"the sun mark", vayuna::ResizableImage{"sunrise", vayuna::assetAspectRatio("sunrise")}},
         }) {
        Hosted hosted(c.icon.frame(40, 40));
        const auto picture = ui::snapshot(*hosted.host->view(), {.scale = 1});
        const gfx::Rect frame{(393 - 40) / 2.0, (400 - 40) / 2.0, 40, 40}; // the root is centred
        // More than an eighth of the 1,600 frame pixels, that is over 200, must be drawn, so an
        // icon that draws nothing or only a speck fails.
        EXPECT_GT(drawnPixels(picture, frame), 40 * 40 / 8) << c.what;
        // Equal counts over the whole view and over the frame mean that not one pixel was drawn
        // outside the 40 by 40 frame.
        EXPECT_EQ(drawnPixels(picture, {0, 0, 393, 400}), drawnPixels(picture, frame)) << c.what;
    }
}

TEST_F(ForecastRowTest, AnHourDrawsItsIconAndItsSunMarkBesideTheirTexts) {
    auto row = hourRow();
    row.sunStatus = stratocore::DailyDatum::SunStatus::sunrise(sunrise);
    Hosted hosted(vayuna::DailyForecastCell{row});
    const auto picture = ui::snapshot(*hosted.host->view(), {.scale = 1});
    for (const char* text : {"7 AM", "6:48 AM"}) { // the condition icon, the sun mark
        const auto label = hosted.host->findText(text);
        ASSERT_NE(label, nullptr) << text;
        const auto frame = hosted.host->frameInHost(*label);
        // The rectangle runs from the view's left edge to the label's left side, at the label's
        // height. More than 40 drawn pixels there shows that an image sits beside the text.
        EXPECT_GT(drawnPixels(picture, {0, frame.minY(), frame.minX(), frame.height()}), 40) << text;
    }
}

TEST_F(ForecastRowTest, HourTextsFollowTheZoneTheMainPageSets) {
    // Tokyo is nine hours ahead of UTC, so the hour that reads 7 AM in Los Angeles reads 12 AM
    // here.
    vayuna::setFormatterTimeZones("Asia/Tokyo");
    Hosted hosted(vayuna::DailyForecastCell{hourRow()});
    EXPECT_TRUE(hosted.shows("12 AM"));
    EXPECT_FALSE(hosted.shows("7 AM"));
}

TEST_F(ForecastRowTest, TheDetailPanelShowsOnlyThePresentFactsAndItsHintUntilTheFirstTap) {
    stratocore::WeeklyDatum full;
    full.moon = "Waxing Gibbous";
    full.sunrise = sunrise;
    full.sunset = hour;
    full.windSpeed = "9 km/h ↗";
    full.precipType = "light rain";
    full.precipitationAmount = "6 mm";
    {
        Hosted hosted(vayuna::WeeklySection{full});
        // The sunset is set to the hour itself and reads 7:00 AM. The precipitation type is shown
        // capitalised and followed by its amount.
        for (const char* text : {"Moon: Waxing Gibbous", "Sunrise: 6:48 AM", "Sunset: 7:00 AM", "9 km/h ↗",
                                 "Light Rain 6 mm", "(Tap to close)"}) {
            EXPECT_TRUE(hosted.shows(text)) << text;
        }
    }

    stratocore::WeeklyDatum sparse;
    sparse.windSpeed = "";
    sparse.precipType = "snow";
    {
        Hosted hosted(vayuna::WeeklySection{sparse});
        EXPECT_TRUE(hosted.shows("Snow ")); // a type without an amount keeps its blank
        // Each label is searched on its own, with no value after it, and none is found, so an
        // absent fact leaves no line at all rather than a label with nothing after it.
        for (const char* text : {"Moon: ", "Sunrise: ", "Sunset: "}) {
            EXPECT_EQ(hosted.host->findText(text), nullptr) << text;
        }
    }
    // With the type gone as well and the hint marked as already seen, the panel shows neither the
    // type line nor the hint.
    sparse.precipType.reset();
    (void)foundation::UserDefaults::standard()->set(vayuna::weeklyTapToHideLabelKey, true);
    {
        Hosted hosted(vayuna::WeeklySection{sparse});
        EXPECT_FALSE(hosted.shows("Snow "));
        EXPECT_FALSE(hosted.shows("(Tap to close)"));
    }
}

} // namespace
