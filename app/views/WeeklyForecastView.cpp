/*
 * Builds the weekly list: a headline row with the manager's date range, then one section per day
 * of weeklyData. Each section holds a WeeklyForecastCell with a fresh closed state, and only the
 * cell at index 0 gets selectAfterDelay. Sections are identified by their day index.
 */
#include "views/WeeklyForecastView.h"

#include "declarative/AsyncImage.h"
#include "declarative/Button.h"
#include "declarative/List.h"
#include "declarative/Picker.h"
#include "declarative/ProgressView.h"

#include "views/SharedViews.h"
#include "views/WeeklyForecastCell.h"

namespace vayuna {

using namespace declarative;

AnyView WeeklyForecastView::body() const {
    // The days are held by value, so the loop's count and its rows come from a single read.
    const auto days = manager->data->weeklyData();
    Children sections;
    for (std::size_t day = 0; day < days.size(); ++day) {
        sections.push_back(
            Section(
                {AnyView(WeeklyForecastCell{days[day], State<bool>(false), day == 0}).padding(Edges::bottom)})
                .id(day));
    }
    return List({
                    AnyView(CenteredText{manager->data->weeklyDates()})
                        .font(Font::headline())
                        .listRowBackground(gfx::Color::clear())
                        .listRowSeparator(Visibility::hidden),
                    Group(std::move(sections))
                        .listRowBackground(gfx::Color::clear())
                        .listRowSeparator(Visibility::hidden),
                })
        .frame(FlexibleFrame{.maxWidth = 550})
        .foregroundColor(manager->textColor.get())
        .listStyle(ListStyle::plain);
}

} // namespace vayuna
