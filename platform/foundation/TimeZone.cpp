/*
 * Wraps an ICU zone in an immutable `Rules` shared by every copy of a `TimeZone`. `named` asks ICU
 * for the zone, rejects ICU's unknown zone, and keeps ICU's own spelling of the identifier.
 * `current` returns the zone installed in the `DeviceSetting`, and otherwise a host zone that is
 * worked out once and cached. `secondsFromGMT` asks ICU for the offset at a UTC instant.
 */
#include "foundation/TimeZone.h"

#include <algorithm>
#include <cmath>

#include <unicode/timezone.h>

#include "foundation/DeviceSetting.h"
#include "foundation/IcuText.h"

namespace foundation {

struct TimeZone::Rules {
    std::unique_ptr<icu::TimeZone> zone;
};

namespace {

bool isUnknown(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    return id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID);
}

DeviceSetting<TimeZone>& deviceZone() {
    static DeviceSetting<TimeZone> setting;
    return setting;
}

} // namespace

TimeZone::TimeZone(std::string identifier, std::shared_ptr<const Rules> rules)
    : identifier_(std::move(identifier)), rules_(std::move(rules)) {}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    if (identifier.empty()) {
        return std::nullopt;
    }
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icutext::fromUtf8(identifier)));
    if (!zone || isUnknown(*zone)) {
        return std::nullopt;
    }
    icu::UnicodeString id;
    zone->getID(id);
    // The identifier comes from ICU, not from the caller, so "GMT+2" is stored (and compared) as
    // ICU's normalised name.
    return TimeZone(icutext::toUtf8(id), std::make_shared<const Rules>(Rules{std::move(zone)}));
}

TimeZone TimeZone::gmt() {
    // Computed once; each call returns a copy that shares the same rules.
    static const TimeZone zone = *named("GMT");
    return zone;
}

TimeZone TimeZone::current() {
    return deviceZone().valueOr([] {
        // ICU reads the host's zone once, on first use, and keeps it for the process.
        static const TimeZone system = [] {
            std::unique_ptr<icu::TimeZone> host(icu::TimeZone::createDefault());
            icu::UnicodeString id;
            if (host) {
                host->getID(id);
            }
            // An empty or unknown host identifier makes `named` return none, and the zone falls
            // back to GMT.
            return named(icutext::toUtf8(id)).value_or(gmt());
        }();
        return system;
    });
}

void TimeZone::setCurrent(std::optional<TimeZone> zone) {
    deviceZone().set(std::move(zone));
}

int TimeZone::secondsFromGMT(Date date) const {
    const double milliseconds = date.timeIntervalSince1970() * 1000.0;
    if (!std::isfinite(milliseconds)) {
        // The standard offset alone, in milliseconds, truncated toward zero into seconds.
        return rules_->zone->getRawOffset() / 1000;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0;
    int32_t daylight = 0;
    // Beyond ICU's calendar range the offset is the one at the range's end.
    const double limit = icutext::calendarLimitMilliseconds;
    // `false` marks the time as UTC; ICU returns the standard and daylight parts separately.
    rules_->zone->getOffset(std::clamp(milliseconds, -limit, limit), false, raw, daylight, status);
    if (U_FAILURE(status)) {
        return rules_->zone->getRawOffset() / 1000;
    }
    // For Paris in summer, 3600000 + 3600000 milliseconds gives 7200 seconds.
    return (raw + daylight) / 1000;
}

} // namespace foundation
