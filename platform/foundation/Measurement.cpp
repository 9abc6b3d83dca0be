#include "foundation/Measurement.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>

namespace foundation {
namespace {

// A unit's size as an exact fraction of its dimension's reference unit.
struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator;
};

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
    numerator /= common;
    denominator /= common;
    if (numerator == denominator) {
        return value;
    }
    return scaled(value, static_cast<double>(numerator), static_cast<double>(denominator));
}

// In metres per second: 1 km/h = 5/18, 1 mph = 0.44704 = 1397/3125, 1 kn = 1852/3600 = 463/900.
Fraction fraction(UnitSpeed unit) {
    switch (unit) {
    case UnitSpeed::metersPerSecond: return {1, 1};
    case UnitSpeed::kilometersPerHour: return {5, 18};
    case UnitSpeed::milesPerHour: return {1397, 3125};
    case UnitSpeed::knots: return {463, 900};
    }
    return {1, 1};
}

// In millimetres: 1 in = 25.4 mm = 127/5.
Fraction fraction(UnitLength unit) {
    switch (unit) {
    case UnitLength::millimeters: return {1, 1};
    case UnitLength::centimeters: return {10, 1};
    case UnitLength::meters: return {1000, 1};
    case UnitLength::inches: return {127, 5};
    }
    return {1, 1};
}

constexpr double kelvinAtZeroCelsius = 273.15;

double celsius(double value, UnitTemperature unit) {
    switch (unit) {
    case UnitTemperature::celsius: return value;
    case UnitTemperature::fahrenheit: return scaled(value - 32.0, 5.0, 9.0);
    case UnitTemperature::kelvin: return value - kelvinAtZeroCelsius;
    }
    return value;
}

double fromCelsius(double value, UnitTemperature unit) {
    switch (unit) {
    case UnitTemperature::celsius: return value;
    case UnitTemperature::fahrenheit: return scaled(value, 9.0, 5.0) + 32.0;
    case UnitTemperature::kelvin: return value + kelvinAtZeroCelsius;
    }
    return value;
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
    return {convertLinear(value, fraction(unit), fraction(to)), to};
}

template <>
Length Length::converted(UnitLength to) const {
    if (to == unit) {
        return *this;
    }
    return {convertLinear(value, fraction(unit), fraction(to)), to};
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
    switch (unit) {
    case UnitTemperature::celsius: return "°C";
    case UnitTemperature::fahrenheit: return "°F";
    case UnitTemperature::kelvin: return "K";
    }
    return {};
}

std::string symbol(UnitSpeed unit) {
    switch (unit) {
    case UnitSpeed::metersPerSecond: return "m/s";
    case UnitSpeed::kilometersPerHour: return "km/h";
    case UnitSpeed::milesPerHour: return "mph";
    case UnitSpeed::knots: return "kn";
    }
    return {};
}

std::string symbol(UnitLength unit) {
    switch (unit) {
    case UnitLength::millimeters: return "mm";
    case UnitLength::centimeters: return "cm";
    case UnitLength::meters: return "m";
    case UnitLength::inches: return "in";
    }
    return {};
}

std::string symbol(UnitAngle unit) {
    switch (unit) {
    case UnitAngle::degrees: return "°";
    case UnitAngle::radians: return "rad";
    }
    return {};
}

} // namespace foundation
