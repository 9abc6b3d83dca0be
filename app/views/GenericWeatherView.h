#pragma once

#include <concepts>

#include "declarative/Declarative.h"
#include "stratocore/Stratocore.h"

namespace vayuna {

/// The shape the three weather views share: a readable and writable `manager`, the shared weather
/// source they observe. Nothing works through it; each view states that it has the shape.
template <typename View>
concept GenericWeatherView = requires(View view) {
    { view.manager } -> std::convertible_to<declarative::ObservedObject<stratocore::Stratocore>>;
    view.manager = declarative::ObservedObject<stratocore::Stratocore>(stratocore::Stratocore::shared());
};

} // namespace vayuna
