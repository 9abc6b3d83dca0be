/*
 * Builds one forecast cell: an optional sun-event line above a row of icon, hour, precipitation,
 * wind and temperature. Both rows read from `data`, and the fonts shrink on the smallest phone.
 */
#include "views/DailyForecastCell.h"

#include "foundation/Strings.h"

#include "shell/Display.h"
#include "shell/Formatters.h"
#include "views/SharedViews.h"

namespace vayuna {

using namespace declarative;

AnyView DailyForecastCell::body() const {
    Children lines;
    // The sun-event line is added only when the datum carries a sun status, and it always sits
    // above the hour row.
    if (data.sunStatus) {
        lines.push_back(sunEventLine(*data.sunStatus));
    }
    lines.push_back(hourRow());
    // The cell stretches to the full width, with 8 points of padding at each side.
    return VStack(HorizontalAlignment::center, std::nullopt, std::move(lines))
        .frame(FlexibleFrame{.maxWidth = declarative::infinity})
        .font(smallestPhone() ? Font::footnote() : Font::subheadline())
        .padding(Edges::leading | Edges::trailing, 8);
}

AnyView DailyForecastCell::sunEventLine(const stratocore::DailyDatum::SunStatus& event) const {
    // The same picture marks a sunset as a sunrise.
    return HStack(VerticalAlignment::firstTextBaseline, std::nullopt,
                  {
                      AnyView(ResizableImage{"sunrise", assetAspectRatio("sunrise")})
                          .frame(FlexibleFrame{.maxWidth = 40}),
                      Text(timeFormatter().string(event.date)),
                      Text(foundation::uppercased(event.description())),
                  })
        .padding(Edges::bottom, 30);
}

// Precipitation and temperature arrive as strings with their suffixes appended here, so "40"
// becomes "40%" and "21" becomes "21°". The conditional spacers sit around the precipitation and
// wind group.
AnyView DailyForecastCell::hourRow() const {
    return HStack(VerticalAlignment::center, 15,
                  {
                      AnyView(WeatherIcon{data.iconName})
                          .frame(FlexibleFrame{.maxWidth = 40})
                          .padding(Edges::trailing, 10),
                      Text(hourFormatter().string(data.date)),
                      Group({
                                ConditionalSpacer{},
                                Label{"umbrella", 14, data.precipitation + "%"},
                                Text(data.windSpeed),
                                ConditionalSpacer{},
                            })
                          .font(smallestPhone() ? Font::caption() : Font::footnote()),
                      Text(data.temperature + "°"),
                  });
}

} // namespace vayuna
