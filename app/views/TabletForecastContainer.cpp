/*
 * Builds the tablet's forecast box: a segmented picker bound to selectedForecast, above whichever
 * forecast list the current choice picks, with both lists sharing one manager. Picking writes the
 * state through its binding, and the body is then rebuilt with the other list.
 */
#include "views/TabletForecastContainer.h"

#include "declarative/AsyncImage.h"
#include "declarative/Button.h"
#include "declarative/List.h"
#include "declarative/Picker.h"
#include "declarative/ProgressView.h"

#include "views/DailyForecastView.h"
#include "views/SharedViews.h"
#include "views/WeeklyForecastView.h"

namespace vayuna {

using namespace declarative;

AnyView TabletForecastContainer::body() const {
    // Only 0 shows the daily list; 1, and any other value, shows the weekly one.
    AnyView list =
        *selectedForecast == 0 ? AnyView(DailyForecastView{manager}) : AnyView(WeeklyForecastView{manager});
    return VStack(HorizontalAlignment::center, std::nullopt,
                  {
                      Picker("Forecast Type", selectedForecast.binding(),
                             {{"Daily Forecast", 0}, {"Weekly Forecast", 1}})
                          .pickerStyle(PickerStyle::segmented)
                          .colorScheme(ColorScheme::dark)
                          .fixedSize(),
                      std::move(list),
                  })
        .frame(FlexibleFrame{.maxWidth = 500})
        .padding(Edges::top | Edges::leading | Edges::trailing)
        .background(Color(gfx::Color::black().withAlphaComponent(0.3)), true)
        .clipShape(RoundedRectangle{8, gfx::RoundedCornerStyle::continuous})
        .padding(Edges::bottom);
}

} // namespace vayuna
