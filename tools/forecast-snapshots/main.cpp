// forecast-snapshots OUTDIR: renders the forecast views from the framework's sample forecast, headless, on
// a device standing where the forecast was recorded, into OUTDIR (panel-phone.png, hourly-phone.png,
// hourly-phone-sunset.png, hourly-phone-sunrise.png, weekly-phone.png, panel-tablet.png) and checks the
// pictures at chosen places: texts drawn in the text colour on clear rows, icons drawn, nothing clipped,
// the weekly list's first day open, the tablet box's padding. Exits 1 when a check fails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/FileLocations.h"
#include "foundation/Strings.h"
#include "foundation/TimeZone.h"

#include "stratocore/Stratocore.h"

#include "PictureChecks.h"
#include "Rendering.h"
#include "ScratchStorage.h"
#include "shell/Formatters.h"
#include "views/CurrentWeatherView.h"
#include "views/DailyForecastView.h"
#include "views/WeeklyForecastView.h"

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using snapshots::PictureChecks;
using snapshots::Rendering;
using snapshots::Side;
using snapshots::TextLook;

/// Where the sample forecast was recorded, and its first sunrise and sunset there.
constexpr std::string_view sampleTimeZone = "America/Los_Angeles";
constexpr std::string_view sampleSunrise = "5:41 AM";
constexpr std::string_view sampleSunset = "8:08 PM";

/// The default padding.
constexpr double defaultPadding = 16;
/// The hourly rows seen on a phone before scrolling: fewer means rows went missing or grew.
constexpr int fewestHourRows = 6;

const gfx::Color windowColor = gfx::Color::rgb(0.2, 0.35, 0.6);
const gfx::Color boxColor = snapshots::over(gfx::Color::black(), 0.3, windowColor);

/// The device stands where the forecast was made; the zones then go to the formatters as the main page
/// gives them after each update.
void standWhereTheSampleWasRecorded() {
    foundation::TimeZone::setCurrent(foundation::TimeZone::named(sampleTimeZone));
    const auto zone = foundation::TimeZone::current().identifier();
    vayuna::setFormatterTimeZones(zone);
    stratocore::WeatherData::updateFormatters(zone);
}

/// The full-width band of the rows that `frame` lies in, within `list`.
gfx::Rect rowBand(const gfx::Rect& frame, const gfx::Rect& list) {
    return {list.minX(), frame.minY(), list.width(), frame.height()};
}

/// From the list's leading edge to the row's content, down to `bottom`: only the list's own background
/// may show there, no row background and no separator.
void checkClearRow(PictureChecks& checks, const gfx::Rect& list, const gfx::Rect& content, double bottom,
                   gfx::Color ground, const std::string& row) {
    checks.plain({list.minX() + 1, content.minY(), content.minX() - list.minX() - 2, bottom - content.minY()},
                 ground, "the row of " + row);
}

// One hour of the hourly list when it lies in `visible`: the frame of the row's content (icon and texts).
std::optional<gfx::Rect> checkHour(PictureChecks& checks, const Rendering& rendering,
                                   const stratocore::DailyDatum& hour, gfx::Color ground,
                                   const gfx::Rect& visible) {
    const std::string name = vayuna::hourFormatter().string(hour.date);
    const auto shown = rendering.texts(name);
    const bool inView = std::any_of(shown.begin(), shown.end(), [&](const auto& view) {
        return visible.contains(rendering.frameOf(*view));
    });
    if (!inView) {
        return std::nullopt;
    }
    auto content = *checks.text(name, ground, {}, visible);
    const auto row = rowBand(content, visible);
    if (const auto icon = checks.picture(content, Side::leading, ground, "the icon of " + name)) {
        content = content.unionWith(*icon);
    }
    if (const auto chance = checks.text(hour.precipitation + "%", ground, {}, row)) {
        checks.picture(*chance, Side::leading, ground, "the umbrella of " + name);
    }
    checks.text(hour.windSpeed, ground, {}, row);
    if (const auto temperature = checks.text(hour.temperature + "°", ground, {}, row)) {
        content = content.unionWith(*temperature);
    }
    if (hour.sunStatus) {
        // The event's line stands above its hour.
        const gfx::Rect above{visible.minX(), content.minY() - 80, visible.width(), 80};
        const auto time =
            checks.text(vayuna::timeFormatter().string(hour.sunStatus->date), ground, {}, above);
        checks.text(foundation::uppercased(hour.sunStatus->description()), ground, {}, above);
        if (time) {
            checks.picture(*time, Side::leading, ground, "the sun mark of " + name);
        }
    }
    return content;
}

// The hours of the list that lie wholly in view, and the list behind them; how many hours there were.
int checkHoursInView(PictureChecks& checks, const Rendering& rendering, const stratocore::WeatherData& data,
                     gfx::Color ground) {
    const auto list = rendering.list();
    checks.check(list != nullptr, "no list");
    if (list == nullptr) {
        return 0;
    }
    const auto visible = rendering.frameOf(*list).intersection(rendering.bounds());
    std::set<std::string> seen;
    std::vector<std::pair<std::string, gfx::Rect>> rows;
    for (const auto& day : data.dailyData().data) {
        for (const auto& hour : day) {
            // The same hour a day later lies further down, out of view.
            const auto name = vayuna::hourFormatter().string(hour.date);
            if (!seen.insert(name).second) {
                continue;
            }
            // A row cut by the list's edges is scrolled, not clipped: only rows wholly in view count.
            if (const auto content = checkHour(checks, rendering, hour, ground, visible.insetBy(0, 20))) {
                rows.emplace_back(name, *content);
            }
        }
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto& [name, content] = rows[index];
        const double bottom = index + 1 < rows.size() ? rows[index + 1].second.minY() : content.maxY();
        checkClearRow(checks, visible, content, bottom, ground, name);
    }
    return static_cast<int>(rows.size());
}

void checkPanel(const Rendering& rendering, PictureChecks& checks, const stratocore::WeatherData& data) {
    checks.text("Change City", windowColor);
    if (const auto picker = rendering.segmentedControl("°C")) {
        const auto frame = rendering.frameOf(*picker);
        checks.inside(frame, "the unit picker");
        checks.drawn(frame, windowColor, "the unit picker");
    }
    checks.text(std::to_string(data.currentTemperature()) + "°", windowColor);
    checks.text("Feels like " + std::to_string(data.currentFeelsLikeTemperature()) + "°", windowColor,
                {.opacity = 0.8});
    checks.text("Humidity " + std::to_string(data.currentHumidity()) + "%", windowColor);
    if (const auto wind = checks.text(data.currentWindSpeed(), windowColor)) {
        checks.picture(*wind, Side::leading, windowColor, "the wind mark");
    }
    if (data.precipChance() >= 1) {
        if (const auto chance = checks.text(std::to_string(data.precipChance()) + "%", windowColor)) {
            checks.picture(*chance, Side::leading, windowColor, "the umbrella");
        }
    }
    if (const auto city = checks.text(data.city(), windowColor, {.oneLine = false})) {
        checks.picture(*city, Side::above, windowColor, "the condition icon");
    }
    checks.text(data.minutelySummary(), windowColor, {.oneLine = false});
    checks.text("Last updated: " + data.currentDate(), windowColor, {.opacity = 0.7});
}

int hourlyList(dispatch::TestDriver& driver, const std::shared_ptr<stratocore::Stratocore>& manager,
               const std::filesystem::path& out) {
    const auto& data = manager->data.get();
    Rendering rendering(driver, *device::DeviceProfile::named("phone"), vayuna::DailyForecastView{manager},
                        windowColor);
    PictureChecks first(rendering, "hourly-phone.png", manager->textColor.get());
    first.check(rendering.write(out / "hourly-phone.png"), "not written");
    first.check(checkHoursInView(first, rendering, data, windowColor) >= fewestHourRows,
                "fewer than " + std::to_string(fewestHourRows) + " hour rows in view");
    int failures = 0;
    // Each sun event scrolled into view; its time as a clock in Los Angeles shows it. The recorded hours
    // hold one sunset and one sunrise.
    std::set<std::string> events;
    for (const auto& day : data.dailyData().data) {
        for (const auto& hour : day) {
            if (!hour.sunStatus) {
                continue;
            }
            const std::string event = hour.sunStatus->description();
            events.insert(event);
            const std::string file = "hourly-phone-" + event + ".png";
            const std::string local(event == "sunset" ? sampleSunset : sampleSunrise);
            PictureChecks checks(rendering, file, manager->textColor.get());
            const auto time = rendering.texts(local);
            checks.check(!time.empty(), "no " + event + " at " + local);
            if (!time.empty()) {
                rendering.scrollListTo(rendering.frameOf(*time.front()).minY() - 100);
                checks.check(rendering.write(out / file), "not written");
                checks.check(checkHour(checks, rendering, hour, windowColor, rendering.bounds()).has_value(),
                             "the hour of the " + event + " is not in view");
            }
            failures += checks.failures();
        }
    }
    first.check(events == std::set<std::string>{"sunrise", "sunset"}, "not one sunrise and one sunset");
    return first.failures() + failures;
}

int weeklyList(dispatch::TestDriver& driver, const std::shared_ptr<stratocore::Stratocore>& manager,
               const std::filesystem::path& out) {
    const auto& data = manager->data.get();
    const auto week = data.weeklyData();
    Rendering rendering(driver, *device::DeviceProfile::named("phone"), vayuna::WeeklyForecastView{manager},
                        windowColor);
    PictureChecks checks(rendering, "weekly-phone.png", manager->textColor.get());
    checks.check(rendering.write(out / "weekly-phone.png"), "not written");
    checks.text(data.weeklyDates(), windowColor);
    const auto bounds = rendering.bounds();
    std::vector<gfx::Rect> rows;
    for (const auto& day : week) {
        const auto name = foundation::uppercased(day.dayShort);
        const auto dayText = rendering.texts(name);
        if (dayText.empty() || !bounds.insetBy(0, 20).contains(rendering.frameOf(*dayText.front()))) {
            continue; // below the fold
        }
        const auto nameFrame = checks.text(name, windowColor);
        const auto row = rowBand(*nameFrame, bounds);
        rows.push_back(row);
        const auto icon = checks.picture(*nameFrame, Side::trailing, windowColor, "the icon of " + name);
        if (const auto chance =
                checks.text(day.precipitationProbability + "%", windowColor, {.opacity = 0.9}, row)) {
            checks.picture(*chance, Side::leading, windowColor, "the umbrella of " + name);
        }
        checks.text(day.temperatureMax + "↑", windowColor, {}, row);
        checks.text(day.temperatureMin + "↓", windowColor, {}, row);
        const auto content = icon ? icon->unionWith(*nameFrame) : *nameFrame;
        checkClearRow(checks, bounds, content, content.maxY(), windowColor, name);
    }
    checks.check(rows.size() >= 2, "fewer than two days in view");
    // The first day opened by itself, with its hint, and no other.
    checks.check(rendering.texts("(Tap to close)").size() == 1, "not exactly one \"(Tap to close)\"");
    const auto hint = checks.text("(Tap to close)", windowColor, {.opacity = 0.85});
    if (hint && rows.size() >= 2) {
        checks.check(hint->minY() >= rows[0].maxY() && hint->maxY() <= rows[1].minY(),
                     "the hint is not in the first day's panel");
    }
    checks.text("Sunrise: " + std::string(sampleSunrise), windowColor);
    checks.text("Sunset: " + std::string(sampleSunset), windowColor);
    if (week.at(0).moon) {
        checks.text("Moon: " + *week.at(0).moon, windowColor);
    }
    return checks.failures();
}

// The box around the forecast lists: its padding in the box's colour, the bottom padding outside it.
void checkTabletBox(PictureChecks& checks, const Rendering& rendering) {
    const auto picker = rendering.segmentedControl("Daily Forecast");
    const auto list = rendering.list();
    checks.check(picker != nullptr && list != nullptr, "no forecast box");
    if (picker == nullptr || list == nullptr) {
        return;
    }
    checks.check(picker->selectedSegmentIndex() == 0, "the box does not open on the hour list");
    const auto pickerFrame = rendering.frameOf(*picker);
    const auto listFrame = rendering.frameOf(*list);
    const gfx::Rect box{listFrame.minX() - defaultPadding, pickerFrame.minY() - defaultPadding,
                        listFrame.width() + 2 * defaultPadding,
                        listFrame.maxY() - pickerFrame.minY() + defaultPadding};
    checks.inside(box, "the forecast box");
    checks.check(listFrame.width() <= 500, "the box's content is wider than 500 points");
    checks.check(std::abs(pickerFrame.midX() - box.midX()) < 1 && pickerFrame.width() < listFrame.width(),
                 "the picker does not keep its width in the box's middle");
    const double corner = 10; // clear of the rounded corners
    checks.plain({box.minX() + corner, box.minY() + 2, box.width() - 2 * corner, defaultPadding - 4},
                 boxColor, "the box's top padding");
    for (const double x : {box.minX() + 2, listFrame.maxX() + 2}) {
        checks.plain(
            {x, pickerFrame.maxY(), defaultPadding - 4, listFrame.maxY() - corner - pickerFrame.maxY()},
            boxColor, "the box's side padding");
    }
    checks.plain({box.minX() + corner, box.maxY() + 2, box.width() - 2 * corner, defaultPadding - 4},
                 windowColor, "the padding below the box");
    checks.plain({box.minX() - 4, box.midY(), 3, 40}, windowColor, "the room before the box");
}

enum class Idiom { phone, tablet };

// The panel; on the tablet with its forecast box, which opens on the hour list.
int panel(dispatch::TestDriver& driver, const std::shared_ptr<stratocore::Stratocore>& manager,
          const std::filesystem::path& out, Idiom idiom) {
    const bool tablet = idiom == Idiom::tablet;
    const std::string file = tablet ? "panel-tablet.png" : "panel-phone.png";
    Rendering rendering(driver, *device::DeviceProfile::named(tablet ? "tablet" : "phone"),
                        vayuna::CurrentWeatherView{manager, {}, tablet, 160}, windowColor);
    PictureChecks checks(rendering, file, manager->textColor.get());
    checks.check(rendering.write(out / file), "not written");
    checkPanel(rendering, checks, manager->data.get());
    if (tablet) {
        checkTabletBox(checks, rendering);
        checks.check(checkHoursInView(checks, rendering, manager->data.get(), boxColor) >= fewestHourRows,
                     "fewer than " + std::to_string(fewestHourRows) + " hour rows in the box");
    }
    return checks.failures();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: forecast-snapshots OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    // The user's settings (a weekly row tapped before) must change nothing.
    const devtools::ScratchStorage storage("forecast-snapshots");
    dispatch::TestDriver driver;
    auto manager = stratocore::Stratocore::create(
        stratocore::WeatherData::getSample(stratocore::WeatherData::Units::imperial));
    standWhereTheSampleWasRecorded();

    int failures = panel(driver, manager, out, Idiom::phone);
    failures += hourlyList(driver, manager, out);
    failures += weeklyList(driver, manager, out);
    failures += panel(driver, manager, out, Idiom::tablet);
    std::printf("forecast-snapshots: %s (%d failed checks)\n", out.c_str(), failures);
    return failures == 0 ? 0 : 1;
}
