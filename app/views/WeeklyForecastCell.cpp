/*
 * Builds one weekly row and its expandable detail panel. body stacks the day row, an untitled
 * button whose tap calls toggle, and, while selected is true, a WeeklySection between spacers;
 * appeared runs when the row appears. toggle writes the first-tap key to the standard defaults and
 * flips selected inside a 0.3 s ease-out. appeared, for a row built with selectAfterDelay,
 * schedules the same animated opening one second later unless that key is already true.
 */
#include "views/WeeklyForecastCell.h"

#include <limits>

#include "declarative/AsyncImage.h"
#include "declarative/Button.h"
#include "declarative/List.h"
#include "declarative/Picker.h"
#include "declarative/ProgressView.h"
#include "dispatch/Queue.h"
#include "foundation/Strings.h"
#include "foundation/UserDefaults.h"
#include "observation/Transaction.h"

#include "shell/Display.h"
#include "views/SharedViews.h"
#include "views/WeeklySection.h"

namespace vayuna {

using namespace declarative;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// One animation serves both opening and closing, so the panel moves the same way whether it is
// tapped or opened after the delay.
observation::Animation panelAnimation() {
    return observation::Animation::easeOut(0.3);
}

} // namespace

AnyView WeeklyForecastCell::body() const {
    // The button and appearance closures capture this copy of the cell instead of this.
    const WeeklyForecastCell cell = *this;
    Children parts{
        dayRow(),
        Button("", [cell] { cell.toggle(); }),
    };
    if (*selected) {
        parts.push_back(
            HStack(VerticalAlignment::center, std::nullopt, {Spacer(0), WeeklySection{data}, Spacer(0)}));
    }
    return VStack(HorizontalAlignment::center, std::nullopt, std::move(parts))
        .frame(FlexibleFrame{.maxWidth = infinity})
        .onAppear([cell] { cell.appeared(); });
}

AnyView WeeklyForecastCell::dayRow() const {
    // On the smallest phones the icon column narrows from 60 to 40 points, and the row's font
    // drops from headline to subheadline.
    const bool small = smallestPhone();
    return HStack(VerticalAlignment::center, 10,
                  {
                      HStack(VerticalAlignment::center, 10,
                             {
                                 Text(foundation::uppercased(data.dayShort))
                                     .frame(FlexibleFrame{.maxWidth = infinity}),
                                 AnyView(WeatherIcon{data.iconName})
                                     .padding(Edges::leading, 10)
                                     .frame(FlexibleFrame{.maxWidth = small ? 40.0 : 60.0}),
                             }),
                      AnyView(Label{"umbrella", 12, data.precipitationProbability + "%"})
                          .frame(FlexibleFrame{.maxWidth = infinity})
                          .opacity(0.9),
                      HStack(VerticalAlignment::center, std::nullopt,
                             {
                                 Text(data.temperatureMax + "↑").frame(FlexibleFrame{.maxWidth = infinity}),
                                 Spacer(0),
                                 Text(data.temperatureMin + "↓").frame(FlexibleFrame{.maxWidth = infinity}),
                             })
                          .frame(FlexibleFrame{.maxWidth = infinity}),
                  })
        .font(small ? Font::subheadline() : Font::headline())
        // The row stays put while its panel opens or closes below it.
        .animation(std::nullopt);
}

void WeeklyForecastCell::toggle() const {
    (void)foundation::UserDefaults::standard()->set(weeklyTapToHideLabelKey, true);
    observation::withAnimation(panelAnimation(), [&] { selected.set(!*selected); });
}

void WeeklyForecastCell::appeared() const {
    // WeeklyForecastView gives selectAfterDelay only to the row at index 0. Once any row has been
    // tapped the key is true, so no later appearance schedules an opening.
    if (!selectAfterDelay || foundation::UserDefaults::standard()->boolean(weeklyTapToHideLabelKey)) {
        return;
    }
    // Not cancelled when the row goes away, and it sets rather than toggles: a row the user opened in the
    // meantime stays open.
    const WeeklyForecastCell cell = *this;
    dispatch::main().asyncAfter(
        1.0, [cell] { observation::withAnimation(panelAnimation(), [&] { cell.selected.set(true); }); });
}

} // namespace vayuna
