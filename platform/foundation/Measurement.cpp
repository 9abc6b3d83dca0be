#include "foundation/Measurement.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <numeric>

#include "foundation/Console.h"

namespace foundation {
namespace {

// A unit's size as an exact fraction of its dimension's reference unit.
struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

// Per-unit tables are in the order of the unit's enumerators.
template <typename Entry, std::size_t count, typename Unit>
const Entry& entry(const std::array<Entry, count>& table, Unit unit) {
    const auto index = static_cast<std::size_t>(unit);
    if (index >= count) {
        fatalError("A unit outside its enumeration was used in a measurement.");
    }
    return table[index];
}

// In metres per second: 1 km/h = 5/18, 1 mph = 0.44704 = 1397/3125, 1 kn = 1852/3600 = 463/900.
constexpr std::array<Fraction, 4> speedFractions = {{{1, 1}, {5, 18}, {1397, 3125}, {463, 900}}};
// In millimetres: 1 in = 25.4 mm = 127/5.
constexpr std::array<Fraction, 4> lengthFractions = {{{1, 1}, {10, 1}, {1000, 1}, {127, 5}}};

constexpr std::array<const char*, 3> temperatureSymbols = {"°C", "°F", "K"};
constexpr std::array<const char*, 4> speedSymbols = {"m/s", "km/h", "mph", "kn"};
constexpr std::array<const char*, 4> lengthSymbols = {"mm", "cm", "m", "in"};
constexpr std::array<const char*, 2> angleSymbols = {"°", "rad"};

// value × numerator / denominator. Multiplying first keeps small integer-valued inputs exact; when the
// product alone would overflow, dividing first still gives the finite answer.
double scaled(double value, double numerator, double denominator) {
    const double product = value * numerator;
    if (std::isfinite(product) || !std::isfinite(value)) {
        return product / denominator;
    }
    return value / denominator * numerator;
}

// Converts between two units given as exact fractions of the same reference, with one reduced factor
// so that each pair has its own direct formula rather than a trip through the reference unit.
double convertLinear(double value, Fraction from, Fraction to) {
    std::int64_t numerator = from.numerator * to.denominator;
    std::int64_t denominator = from.denominator * to.numerator;
    const std::int64_t common = std::gcd(numerator, denominator);
    return scaled(value, static_cast<double>(numerator / common), static_cast<double>(denominator / common));
}

constexpr double kelvinAtZeroCelsius = 273.15;

// Temperatures are affine, so they go through Celsius, where both formulas have exact constants.
double celsius(double value, UnitTemperature unit) {
    switch (unit) {
    case UnitTemperature::celsius:
        return value;
    case UnitTemperature::fahrenheit:
        return scaled(value - 32.0, 5.0, 9.0);
    case UnitTemperature::kelvin:
        return value - kelvinAtZeroCelsius;
    }
    fatalError("A unit outside its enumeration was used in a measurement.");
}

double fromCelsius(double value, UnitTemperature unit) {
    switch (unit) {
    case UnitTemperature::celsius:
        return value;
    case UnitTemperature::fahrenheit:
        return scaled(value, 9.0, 5.0) + 32.0;
    case UnitTemperature::kelvin:
        return value + kelvinAtZeroCelsius;
    }
    fatalError("A unit outside its enumeration was used in a measurement.");
}

} // namespace

template <>
Temperature Temperature::converted(UnitTemperature to) const {
    if (to == unit) {
        return *this;
    }
    return {fromCelsius(celsius(value, unit), to), to};
}

template <>
Speed Speed::converted(UnitSpeed to) const {
    if (to == unit) {
        return *this;
    }
    return {convertLinear(value, entry(speedFractions, unit), entry(speedFractions, to)), to};
}

template <>
Length Length::converted(UnitLength to) const {
    if (to == unit) {
        return *this;
    }
    return {convertLinear(value, entry(lengthFractions, unit), entry(lengthFractions, to)), to};
}

template <>
Angle Angle::converted(UnitAngle to) const {
    if (to == unit) {
        return *this;
    }
    return to == UnitAngle::radians ? Angle{scaled(value, std::numbers::pi, 180.0), to}
                                    : Angle{scaled(value, 180.0, std::numbers::pi), to};
}

std::string symbol(UnitTemperature unit) {
    return entry(temperatureSymbols, unit);
}

std::string symbol(UnitSpeed unit) {
    return entry(speedSymbols, unit);
}

std::string symbol(UnitLength unit) {
    return entry(lengthSymbols, unit);
}

std::string symbol(UnitAngle unit) {
    return entry(angleSymbols, unit);
}

} // namespace foundation
