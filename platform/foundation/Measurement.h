#pragma once

#include <string>

namespace foundation {

/// Temperature units.
enum class UnitTemperature { celsius, fahrenheit, kelvin };
/// Speed units.
enum class UnitSpeed { metersPerSecond, kilometersPerHour, milesPerHour, knots };
/// Length units.
enum class UnitLength { millimeters, centimeters, meters, inches };
/// Angle units.
enum class UnitAngle { degrees, radians };

/// A number with a unit: a plain value.
///
///     Temperature boiling{100, UnitTemperature::celsius};
///     boiling.converted(UnitTemperature::fahrenheit).value; // exactly 212
///
/// Equality compares value and unit as they are; 1 m does not equal 100 cm.
template <typename Unit>
struct Measurement {
    double value = 0;
    Unit unit{};

    /// The same quantity in `to`. Each pair of units converts by one direct formula whose constants are
    /// exact (F = C × 9/5 + 32, 1 in = 25.4 mm exactly, 1 mph = 0.44704 m/s exactly), so round numbers
    /// stay round: 0 °C is exactly 32 °F, 100 °C exactly 212 °F. Converting to the same unit returns the
    /// value untouched; NaN stays NaN and infinities stay infinite. Never fails.
    [[nodiscard]] Measurement converted(Unit to) const;

    friend bool operator==(const Measurement&, const Measurement&) = default;
};

using Temperature = Measurement<UnitTemperature>;
using Speed = Measurement<UnitSpeed>;
using Length = Measurement<UnitLength>;
using Angle = Measurement<UnitAngle>;

template <>
Temperature Temperature::converted(UnitTemperature to) const;
template <>
Speed Speed::converted(UnitSpeed to) const;
template <>
Length Length::converted(UnitLength to) const;
template <>
Angle Angle::converted(UnitAngle to) const;

/// The unit's short symbol: "°C", "°F", "K".
std::string symbol(UnitTemperature unit);
/// "m/s", "km/h", "mph", "kn".
std::string symbol(UnitSpeed unit);
/// "mm", "cm", "m", "in".
std::string symbol(UnitLength unit);
/// "°", "rad".
std::string symbol(UnitAngle unit);

} // namespace foundation
