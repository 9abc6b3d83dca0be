/*
 * Checks that Measurement converts temperature, speed, length and angle values exactly at known
 * landmark values. It also checks that infinities and NaN pass through, that a finite input does
 * not become infinite through a large intermediate product, and that converting to the same unit
 * returns the input unchanged. Table rows go through expectConversions, which compares results
 * exactly. Results that cannot be exact are checked with EXPECT_DOUBLE_EQ or EXPECT_NEAR instead.
 * The last test pins the text that symbol returns for every unit.
 */
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "foundation/Measurement.h"

using namespace foundation;

namespace {

// NaN never compares equal to itself, so rows that expect it are checked with std::isnan rather
// than EXPECT_EQ.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// One table row: convert `value` from `from` to `to` and expect exactly `expected`. A NaN in
// `expected` accepts any NaN.
template <typename Unit>
struct ConversionCase {
    double value;
    Unit from;
    Unit to;
    double expected;
};

// Exact comparison, with NaN equal to NaN: the conversions promise exact results, not near ones.
template <typename Unit>
void expectConversions(std::initializer_list<ConversionCase<Unit>> cases) {
    for (const ConversionCase<Unit>& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << symbol(c.from) << " -> " << symbol(c.to));
        const Measurement<Unit> converted = Measurement<Unit>{c.value, c.from}.converted(c.to);
        // The unit is checked as well, so the right number under the wrong unit still fails.
        EXPECT_EQ(converted.unit, c.to);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(converted.value)) << converted.value;
        } else {
            // EXPECT_EQ compares doubles with ==, so a result off by one rounding, such as
            // 98.60000000000001 for 98.6, fails here.
            EXPECT_EQ(converted.value, c.expected);
        }
    }
}

} // namespace

// Each landmark has a short decimal answer, so any drift in the formula shows up as a failure.
// Infinities keep their sign, and NaN stays NaN whichever units are involved.
TEST(Measurement, TemperatureConversionsAreExactAtTheirLandmarks) {
    using enum UnitTemperature;
    expectConversions<UnitTemperature>({
        {0, celsius, fahrenheit, 32},
        {100, celsius, fahrenheit, 212},
        {-40, celsius, fahrenheit, -40},
        {-40, fahrenheit, celsius, -40},
        {32, fahrenheit, celsius, 0},
        {212, fahrenheit, celsius, 100},
        {37, celsius, fahrenheit, 98.6}, // C × 1.8 + 32 would give 98.60000000000001
        {0, celsius, kelvin, 273.15},
        {273.15, kelvin, celsius, 0},
        {273.15, kelvin, fahrenheit, 32},
        {373.15, kelvin, fahrenheit, 212},
        {0, kelvin, celsius, -273.15},
        {1e307, celsius, fahrenheit, 1.8e307}, // 9 × 1e307 alone would overflow
        {infinity, celsius, fahrenheit, infinity},
        {-infinity, fahrenheit, kelvin, -infinity},
        {notANumber, celsius, fahrenheit, notANumber},
        {notANumber, kelvin, celsius, notANumber},
    });
}

// The factors are exact definitions: 1 mph is 0.44704 m/s, 1 inch is 25.4 mm and 1 knot is 1852 m
// per hour. So 1852 m/s is 1852 × 3600 m per hour, which is 3600 knots. A true overflow still
// gives infinity: 1e308 m/s is 3.6e308 km/h, which lies beyond the double range.
TEST(Measurement, SpeedAndLengthConversionsUseExactFactors) {
    using enum UnitSpeed;
    using enum UnitLength;
    expectConversions<UnitSpeed>({
        {0.44704, metersPerSecond, milesPerHour, 1},
        {1, milesPerHour, metersPerSecond, 0.44704},
        {10, metersPerSecond, kilometersPerHour, 36},
        {36, kilometersPerHour, metersPerSecond, 10},
        {1.609344, kilometersPerHour, milesPerHour, 1},
        {1852, metersPerSecond, knots, 3600},
        {1, knots, kilometersPerHour, 1.852},
        {1e308, metersPerSecond, kilometersPerHour, infinity},
        {-infinity, knots, metersPerSecond, -infinity},
        {notANumber, knots, milesPerHour, notANumber},
    });
    // 1e307 × 3125 overflows on its own; the result must not.
    const Speed huge{1e307, metersPerSecond};
    // This check is near rather than exact because dividing by 0.44704 is inexact in binary. What
    // matters is that the result stays finite, at about 2.24e307.
    EXPECT_DOUBLE_EQ(huge.converted(milesPerHour).value, 1e307 / 0.44704);
    expectConversions<UnitLength>({
        {1, inches, millimeters, 25.4},
        {25.4, millimeters, inches, 1},
        {2.54, centimeters, inches, 1},
        {0.0254, meters, inches, 1},
        {1, meters, millimeters, 1000},
        {12.7, millimeters, inches, 0.5},
        {1e308, inches, millimeters, infinity},
        {notANumber, meters, centimeters, notANumber},
    });
}

// Pi has no exact double, so these checks use EXPECT_DOUBLE_EQ rather than exact equality.
TEST(Measurement, AngleConversions) {
    const Angle halfTurn{180, UnitAngle::degrees};
    const Angle quarterTurn{std::numbers::pi / 2, UnitAngle::radians};
    const Angle unknown{notANumber, UnitAngle::degrees};
    EXPECT_DOUBLE_EQ(halfTurn.converted(UnitAngle::radians).value, std::numbers::pi);
    EXPECT_DOUBLE_EQ(quarterTurn.converted(UnitAngle::degrees).value, 90);
    EXPECT_TRUE(std::isnan(unknown.converted(UnitAngle::radians).value));
}

// Comparing whole Measurements with == checks the unit as well as the value.
TEST(Measurement, TheSameUnitReturnsTheValueUntouched) {
    // -0 and a NaN's payload survive: nothing is computed.
    for (double value : {0.1, -0.0, 1e308, -infinity}) {
        const Temperature temperature{value, UnitTemperature::kelvin};
        const Speed speed{value, UnitSpeed::knots};
        const Length length{value, UnitLength::inches};
        EXPECT_EQ(temperature.converted(UnitTemperature::kelvin), temperature);
        EXPECT_EQ(speed.converted(UnitSpeed::knots), speed);
        EXPECT_EQ(length.converted(UnitLength::inches), length);
    }
    const Length negativeZero{-0.0, UnitLength::meters};
    // -0.0 == 0.0 is true, so only signbit shows whether the sign came through.
    EXPECT_TRUE(std::signbit(negativeZero.converted(UnitLength::meters).value));
    const Temperature unknown{notANumber, UnitTemperature::celsius};
    // NaN fails ==, so it is left out of the loop above and checked with isnan instead.
    EXPECT_TRUE(std::isnan(unknown.converted(UnitTemperature::celsius).value));
}

// Temperature gets an absolute tolerance of 1e-12 because adding and removing offsets such as
// 273.15 loses low bits. Speed and length only multiply and divide, so EXPECT_DOUBLE_EQ's
// tolerance of four units in the last place is enough.
TEST(Measurement, RoundTripsComeBackWithinOneRounding) {
    for (double value : {-89.2, -40.0, 0.1, 21.5, 56.7, 1234.5678}) {
        SCOPED_TRACE(value);
        const double temperature = Temperature{value, UnitTemperature::celsius}
                                       .converted(UnitTemperature::fahrenheit)
                                       .converted(UnitTemperature::kelvin)
                                       .converted(UnitTemperature::celsius)
                                       .value;
        EXPECT_NEAR(temperature, value, 1e-12);
        const double speed = Speed{value, UnitSpeed::metersPerSecond}
                                 .converted(UnitSpeed::knots)
                                 .converted(UnitSpeed::milesPerHour)
                                 .converted(UnitSpeed::metersPerSecond)
                                 .value;
        EXPECT_DOUBLE_EQ(speed, value);
        const Length length{value, UnitLength::millimeters};
        EXPECT_DOUBLE_EQ(length.converted(UnitLength::inches).converted(UnitLength::millimeters).value,
                         value);
    }
}

TEST(Measurement, Symbols) {
    EXPECT_EQ(symbol(UnitTemperature::celsius) + symbol(UnitTemperature::fahrenheit) +
                  symbol(UnitTemperature::kelvin),
              "°C°FK");
    EXPECT_EQ(symbol(UnitSpeed::metersPerSecond) + " " + symbol(UnitSpeed::kilometersPerHour) + " " +
                  symbol(UnitSpeed::milesPerHour) + " " + symbol(UnitSpeed::knots),
              "m/s km/h mph kn");
    EXPECT_EQ(symbol(UnitLength::millimeters) + " " + symbol(UnitLength::centimeters) + " " +
                  symbol(UnitLength::meters) + " " + symbol(UnitLength::inches),
              "mm cm m in");
    EXPECT_EQ(symbol(UnitAngle::degrees) + " " + symbol(UnitAngle::radians), "° rad");
}
