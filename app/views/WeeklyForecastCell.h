#pragma once

#include <string_view>

#include "declarative/Declarative.h"
#include "stratocore/WeeklyDatum.h"
#include "views/WeeklySection.h"

namespace vayuna {

/// One day of the weekly list: its row (short day, icon, precipitation chance, highest and lowest
/// temperature) and, while `selected`, its detail panel. A tap anywhere on the row records the first-tap
/// key and toggles the panel with an ease-out animation; the row itself never animates.
struct WeeklyForecastCell {
    stratocore::WeeklyDatum data;
    /// Whether the detail panel is open; view state of the row's place in the list.
    declarative::State<bool> selected{false};
    /// Opens the panel 1.0 s after the row comes on screen, while the first-tap key is false.
    bool selectAfterDelay = false;

    declarative::AnyView body() const;

private:
    declarative::AnyView dayRow() const;
    void toggle() const;
    void appeared() const;
};

} // namespace vayuna
