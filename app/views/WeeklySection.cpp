/*
 * Builds a weekly row's detail panel as two columns in footnote font. The optional moon, sunrise
 * and sunset sit on the left, and wind with the optional precipitation on the right. Below them
 * comes the "(Tap to close)" hint, shown until the first-tap key is set. Times go through the
 * shared time formatter.
 */
#include "views/WeeklySection.h"

#include "foundation/Strings.h"
#include "foundation/UserDefaults.h"
#include "shell/Formatters.h"
#include "views/SharedViews.h"

namespace vayuna {

using namespace declarative;

AnyView WeeklySection::body() const {
    Children facts;
    if (data.moon) {
        facts.push_back(Text("Moon: " + *data.moon));
    }
    if (data.sunrise) {
        facts.push_back(Text("Sunrise: " + timeFormatter().string(*data.sunrise)));
    }
    if (data.sunset) {
        facts.push_back(Text("Sunset: " + timeFormatter().string(*data.sunset)));
    }
    Children weather{Label{"wind", 20, data.windSpeed}};
    if (data.precipType) {
        // Without an amount, the line is the capitalised type followed by a trailing space; for a
        // type of "rain" it reads "Rain ".
        weather.push_back(Text(foundation::capitalized(*data.precipType) + " " + data.precipitationAmount.value_or("")));
    }
    Children panel{
        HStack(VerticalAlignment::top, 40,
               {
                   VStack(HorizontalAlignment::leading, 10, std::move(facts)),
                   VStack(HorizontalAlignment::trailing, 10, std::move(weather)),
               })
            .font(Font::footnote()),
        Spacer(0),
    };
    if (!foundation::UserDefaults::standard()->boolean(weeklyTapToHideLabelKey)) {
        panel.push_back(Text("(Tap to close)").font(Font::footnote()).opacity(0.85));
    }
    return VStack(HorizontalAlignment::center, 10, std::move(panel)).padding(Edges::top, 10);
}

} // namespace vayuna
