#pragma once

#include <compare>
#include <string>

namespace foundation {

/// An absolute point in time: seconds since 2001-01-01T00:00:00Z, as a double.
///
/// A plain value with no time zone or calendar. `description()` prints it in UTC on the hybrid
/// Julian/Gregorian calendar (the Julian calendar before 1582-10-15), as the default date
/// description does, so `distantPast()` prints "0001-01-01 00:00:00 +0000".
class Date {
public:
    /// Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double timeIntervalBetween1970AndReferenceDate = 978307200.0;

    constexpr Date() = default;
    constexpr explicit Date(double timeIntervalSinceReferenceDate) : seconds_(timeIntervalSinceReferenceDate) {}

    static constexpr Date fromTimeIntervalSince1970(double seconds) {
        return Date(seconds - timeIntervalBetween1970AndReferenceDate);
    }

    /// The current time read from the process clock (the virtual clock under test).
    static Date now();

    /// 0001-01-01 00:00:00 UTC and 4001-01-01 00:00:00 UTC.
    static constexpr Date distantPast() { return Date(-63114076800.0); }
    static constexpr Date distantFuture() { return Date(63113904000.0); }

    constexpr double timeIntervalSinceReferenceDate() const { return seconds_; }
    constexpr double timeIntervalSince1970() const { return seconds_ + timeIntervalBetween1970AndReferenceDate; }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    /// "yyyy-MM-dd HH:mm:ss +0000" in UTC; whole seconds, rounded down. Non-finite dates print as
    /// "invalid date".
    std::string description() const;

    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0.0;
};

} // namespace foundation
