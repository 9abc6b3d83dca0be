#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Date.h"

namespace foundation {

/// A time zone from ICU's database, identified by its name ("Europe/Paris", "GMT"). A plain value:
/// copies are cheap and share one immutable ICU zone. Two zones are equal when their identifiers are.
class TimeZone {
public:
    /// The zone named `identifier` (names are case-sensitive), or none when ICU does not know that name (ICU
    /// answers such a request with its "Etc/Unknown" zone, which is never returned here). Custom offsets such
    /// as "GMT+2" are accepted and take ICU's normalised name ("GMT+02:00").
    static std::optional<TimeZone> named(std::string_view identifier);

    /// Greenwich Mean Time, identifier "GMT".
    static TimeZone gmt();

    /// The device's zone: the one installed with `setCurrent`, else the process's own zone as ICU
    /// detected it from TZ (or the system setting) on first use; GMT if that is unknown. Any thread.
    static TimeZone current();

    /// Makes `zone` the device's zone for everything that reads `current()` from now on, including
    /// formatters without a zone of their own. None restores the process's own zone. Any thread.
    static void setCurrent(std::optional<TimeZone> zone);

    /// The zone's name as ICU knows it.
    const std::string& identifier() const { return identifier_; }

    /// The zone's offset from GMT at `date`, daylight saving included, in seconds. A non-finite date
    /// gives the zone's standard offset.
    int secondsFromGMT(Date date) const;

    friend bool operator==(const TimeZone& a, const TimeZone& b) { return a.identifier_ == b.identifier_; }

private:
    struct Rules;
    TimeZone(std::string identifier, std::shared_ptr<const Rules> rules);

    std::string identifier_;
    std::shared_ptr<const Rules> rules_;
};

} // namespace foundation
