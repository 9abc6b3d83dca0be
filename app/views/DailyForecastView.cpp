/*
 * Builds the hour-by-hour list from the manager's daily data. body reads the days once and turns
 * each one into a section through daySection. The sections go into a plain list after an invisible
 * first row; the list is capped at 550 points wide and tinted with the manager's text colour. Each
 * section holds a title row and one DailyForecastCell per hour, and sections are identified by
 * their day index.
 */
#include "views/DailyForecastView.h"

#include "declarative/AsyncImage.h"
#include "declarative/Button.h"
#include "declarative/List.h"
#include "declarative/Picker.h"
#include "declarative/ProgressView.h"
#include "foundation/Strings.h"
#include "ui/Device.h"

#include "views/DailyForecastCell.h"
#include "views/SharedViews.h"

namespace vayuna {

using namespace declarative;

namespace {

AnyView daySection(const std::vector<stratocore::DailyDatum>& hours) {
    // The title is the day of the section's first hour; a day without hours has an empty one.
    const std::string title = hours.empty() ? std::string() : foundation::uppercased(hours.front().day);
    AnyView titleRow = CenteredText{title};
    // Only on a pad does the title get top padding; other idioms leave it flush against the
    // previous day's rows.
    if (ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::pad) {
        titleRow = titleRow.padding(Edges::top);
    }
    Children rows{std::move(titleRow)};
    for (std::size_t hour = 0; hour < hours.size(); ++hour) {
        // The id is the hour's position within this day, 0 for its first hour, so it starts again
        // at 0 in every section.
        rows.push_back(AnyView(DailyForecastCell{hours[hour]}).padding(Edges::bottom).id(hour));
    }
    return Section(std::move(rows)).background(Color(gfx::Color::clear()), true);
}

} // namespace

AnyView DailyForecastView::body() const {
    // One read of the rows per evaluation: titles, counts and rows all come from the same value.
    const auto days = manager->data->dailyData().data;
    Children sections;
    for (std::size_t day = 0; day < days.size(); ++day) {
        sections.push_back(daySection(days[day]).id(day));
    }
    // The first row is an empty text that is hidden and has no row or section separator, so the
    // day sections begin below a blank row.
    return List({
                    AnyView(CenteredText{""})
                        .listRowBackground(gfx::Color::clear())
                        .hidden()
                        .listSectionSeparator(Visibility::hidden)
                        .listRowSeparator(Visibility::hidden),
                    Group(std::move(sections))
                        .listRowBackground(gfx::Color::clear())
                        .listRowSeparator(Visibility::hidden),
                })
        .listRowBackground(gfx::Color::clear())
        .listStyle(ListStyle::plain)
        .frame(FlexibleFrame{.maxWidth = 550})
        .foregroundColor(manager->textColor.get());
}

} // namespace vayuna
