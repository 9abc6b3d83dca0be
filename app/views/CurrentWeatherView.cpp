/*
 * Builds the current-conditions panel's view tree from the manager's data each time `body` is
 * evaluated. `body` stacks the controls, a spacer, a details row and the last-updated caption, and
 * applies the manager's text colour to all of it. The details row holds two columns of two blocks
 * each. Each block is passed through `block`, so all four share `blockHeight`.
 */
#include "views/CurrentWeatherView.h"

#include <string>

#include "declarative/AsyncImage.h"
#include "declarative/Button.h"
#include "declarative/List.h"
#include "declarative/Picker.h"
#include "declarative/ProgressView.h"

#include "views/SharedViews.h"
#include "views/TabletForecastContainer.h"
#include "views/UnitSelection.h"

namespace vayuna {

using namespace declarative;

namespace {

// Appends the degree sign to the integer: 21 becomes "21°" and -3 becomes "-3°".
std::string degrees(int value) {
    return std::to_string(value) + "°";
}

// Fixes only the height; the width is left free by passing no value.
AnyView block(AnyView content, double height) {
    return content.frame(std::nullopt, height);
}

} // namespace

AnyView CurrentWeatherView::body() const {
    // The details are capped at 400 points on a tablet and at 500 otherwise. On a tablet, the
    // forecast container joins the same horizontal row.
    Children row{AnyView(details()).frame(FlexibleFrame{.maxWidth = adaptForiPad ? 400.0 : 500.0})};
    if (adaptForiPad) {
        row.push_back(TabletForecastContainer(manager));
    }
    // The spacer pushes the controls to the top and the details and caption to the bottom, with 10
    // points between the items.
    return VStack(HorizontalAlignment::center, 10,
                  {
                      controls(),
                      Spacer(),
                      HStack(VerticalAlignment::center, std::nullopt, std::move(row)),
                      Text("Last updated: " + manager->data->currentDate())
                          .font(Font::caption())
                          .opacity(0.7)
                          .padding(Edges::top, 15),
                  })
        .padding()
        .foregroundColor(manager->textColor.get());
}

AnyView CurrentWeatherView::controls() const {
    // The weak delegate is copied into the button's closure, so a tap after the host is gone does
    // nothing.
    const auto weatherDelegate = delegate;
    // The binding reads and writes the unit selection through the manager. The picker tags map °C
    // to 0 and °F to 1.
    auto source = manager.get();
    const Binding<int> units([source] { return unitSelection(*source); },
                             [source](int selection) { selectUnits(*source, selection); });
    return HStack(VerticalAlignment::center, std::nullopt,
                  {
                      Spacer(),
                      VStack(HorizontalAlignment::center, std::nullopt,
                             {
                                 Button("Change City",
                                        [weatherDelegate] {
                                            if (const auto host = weatherDelegate.lock()) {
                                                host->presentChangeCity();
                                            }
                                        }),
                                 Picker("Temperature Units", units, {{"°C", 0}, {"°F", 1}})
                                     .pickerStyle(PickerStyle::segmented)
                                     .colorScheme(ColorScheme::dark),
                             })
                          .fixedSize(),
                  });
}

AnyView CurrentWeatherView::details() const {
    AnyView columns =
        HStack(VerticalAlignment::center, std::nullopt,
               {
                   VStack(HorizontalAlignment::center, std::nullopt, {conditionsBlock(), iconBlock()}),
                   VStack(HorizontalAlignment::center, 10, {temperatureBlock(), summaryBlock()}),
               });
    // Extra padding is added only in the tablet layout.
    return adaptForiPad ? columns.padding() : columns;
}

AnyView CurrentWeatherView::conditionsBlock() const {
    const auto& data = manager->data.get();
    Children lines{
        Text("Humidity " + std::to_string(data.currentHumidity()) + "%").fixedSize(),
        AnyView(Label{"wind", 20, data.currentWindSpeed()}).fixedSize(),
    };
    // The umbrella line appears only for a chance of 1 or more, so 0 hides it and 30 shows "30%".
    if (data.precipChance() >= 1) {
        lines.push_back(
            AnyView(Label{"umbrella", 20, std::to_string(data.precipChance()) + "%"}).fixedSize());
    }
    // The spacer pushes the lines to the bottom of the block, leaving 5 points of padding below
    // them.
    return block(
        VStack(HorizontalAlignment::center, std::nullopt,
               {
                   Spacer(),
                   VStack(HorizontalAlignment::leading, 10, std::move(lines)).padding(Edges::bottom, 5),
               }),
        blockHeight);
}

AnyView CurrentWeatherView::iconBlock() const {
    const auto& data = manager->data.get();
    return block(VStack(HorizontalAlignment::center, 10,
                        {
                            CurrentWeatherIcon{data.currentSFIcon()},
                            AnyView(CenteredText{data.city()}).multilineTextAlignment(TextAlignment::center),
                        }),
                 blockHeight);
}

AnyView CurrentWeatherView::temperatureBlock() const {
    const auto& data = manager->data.get();
    // The feels-like line is pulled 5 points up toward the large temperature, and the high/low
    // line sits 20 points below it.
    return block(VStack(HorizontalAlignment::center, std::nullopt,
                        {
                            Text(degrees(data.currentTemperature())).font(Font::system(70)).fixedSize(),
                            Text("Feels like " + degrees(data.currentFeelsLikeTemperature()))
                                .font(Font::system(20))
                                .fixedSize()
                                .opacity(0.8)
                                .padding(Edges::top, -5),
                            Text("↑" + degrees(data.todayMaxTemperature()) + " ↓" +
                                 degrees(data.todayMinTemperature()))
                                .font(Font::system(20))
                                .padding(Edges::top, 20)
                                .fixedSize(),
                        }),
                 blockHeight);
}

AnyView CurrentWeatherView::summaryBlock() const {
    // A long minute summary wraps and stays centred within the block's fixed height.
    return block(
        AnyView(CenteredText{manager->data->minutelySummary()}).multilineTextAlignment(TextAlignment::center),
        blockHeight);
}

} // namespace vayuna
