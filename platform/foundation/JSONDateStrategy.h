#pragma once

namespace foundation {

/// How `JSONEncoder` writes and `JSONDecoder` reads a `Date`: always as a JSON number of seconds, with
/// a fractional part; only the epoch differs.
enum class DateStrategy {
    /// Seconds since 2001-01-01T00:00:00Z, the platform coder's default.
    secondsSinceReferenceDate,
    /// Seconds since 1970-01-01T00:00:00Z.
    secondsSince1970,
};

} // namespace foundation
