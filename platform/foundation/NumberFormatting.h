#pragma once

#include <string>

namespace foundation {

/// The most fraction digits `formatFixed` accepts: the smallest double, 2^-1074, has that many.
inline constexpr int maximumFractionDigits = 1074;

/// `value` with exactly `fractionDigits` digits after the point, as C's printf("%.*f") prints it in the
/// "C" locale, whatever the process locale is: a "." point, no grouping, the exact binary value rounded
/// half to even ("%.f" of 0.5 is "0", of 1.5 and 2.5 "2"; 0.125 to two digits is "0.12"). No point when
/// `fractionDigits` is 0. Negative zero keeps its sign ("-0"); NaN prints "nan" (or "-nan"), infinities
/// "inf" and "-inf". `fractionDigits` outside 0...`maximumFractionDigits` is a programming error.
///
/// The product prints its fixed-point numbers with this (two digits, or none); the format is always
/// fixed in code, never taken from data.
std::string formatFixed(double value, int fractionDigits);

} // namespace foundation
