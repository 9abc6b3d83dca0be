#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/Date.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"

namespace foundation {

/// Turns dates into text with ICU, either by an explicit pattern ("EEEE, MMM d") or by the locale's
/// date and time styles.
///
///     auto formatter = DateFormatter::create();
///     formatter->setDateFormat("h:mm a");
///     formatter->string(date); // "10:30 AM" in the device's zone and locale
///
/// A reference type because formatters are shared process-wide and reconfigured later (their zone
/// changes while others hold them). Every member is safe from any thread. The ICU formatter is built on
/// first use and rebuilt only when the pattern, a style, the locale or the zone in effect changes.
class DateFormatter {
public:
    /// The locale's predefined formats, shortest first.
    enum class Style { none, shortStyle, mediumStyle, longStyle, fullStyle };

    /// A formatter with no pattern and both styles none: it formats every date as "". Device locale and
    /// device zone.
    static std::shared_ptr<DateFormatter> create();
    /// A formatter with `pattern` as its date format (see `setDateFormat`).
    static std::shared_ptr<DateFormatter> withFormat(std::string pattern);

    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    /// Formats by `pattern` (ICU/Unicode date-field symbols, quoted literals); the pattern's own spaces
    /// and punctuation are printed as written. Replaces any styles: the last of `setDateFormat` and
    /// `setDateStyle`/`setTimeStyle` decides how dates are formatted.
    void setDateFormat(std::string pattern);

    /// The explicit pattern; with styles, the pattern the styles give in the locale in effect (with plain
    /// spaces, see `string`); "" when neither is set.
    std::string dateFormat() const;

    /// Formats by the locale's styles instead of a pattern; `none` leaves that half out.
    void setDateStyle(Style style);
    void setTimeStyle(Style style);
    Style dateStyle() const;
    Style timeStyle() const;

    /// The locale to format in; none (the default) means `Locale::current()` read at each `string` call.
    void setLocale(std::optional<Locale> locale);
    std::optional<Locale> locale() const;

    /// The zone to format in; none (the default) means `TimeZone::current()` read at each `string` call,
    /// so a later `TimeZone::setCurrent` is honoured.
    void setTimeZone(std::optional<TimeZone> zone);
    std::optional<TimeZone> timeZone() const;

    /// `date` as text. A non-finite date, or one beyond ICU's calendar (about 5.8 million years from
    /// 1970), gives "". With styles, the NARROW NO-BREAK SPACE (U+202F) that ICU 72 puts before
    /// "AM"/"PM" is printed as a plain space, so texts compare as users expect; an explicit pattern is
    /// never altered. Medium date and short time in en_US print "Dec 15, 2026, 10:30 AM".
    std::string string(Date date) const;

    ~DateFormatter();

private:
    DateFormatter();

    struct Cache;

    // The cache holding the ICU formatter for the settings and the device's locale and zone as they
    // are now, rebuilt only when one of them changed. Call with `mutex_` held.
    Cache& currentCache() const;

    mutable std::mutex mutex_;
    std::string pattern_;
    Style dateStyle_ = Style::none;
    Style timeStyle_ = Style::none;
    bool usesStyles_ = false;
    std::optional<Locale> locale_;
    std::optional<TimeZone> timeZone_;
    std::unique_ptr<Cache> cache_;
};

} // namespace foundation
