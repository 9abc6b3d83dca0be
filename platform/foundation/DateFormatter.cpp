/*
 * Formats dates through an ICU SimpleDateFormat built on demand. Setters only record the pattern,
 * styles, locale and zone under the mutex. dateFormat and string then call currentCache, which
 * resolves the locale and zone in effect into a FormatKey and calls buildFormat only when that key
 * differs from the cached one. buildFormat takes the styled or the pattern path according to
 * usesStyles. It gives null when nothing is to be formatted or ICU fails, and both callers turn
 * that into an empty string.
 */
#include "foundation/DateFormatter.h"

#include <cmath>
#include <utility>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "foundation/IcuText.h"

namespace foundation {

namespace {

// Everything an ICU formatter is built from, with the device's locale and zone resolved.
struct FormatKey {
    std::string pattern;
    DateFormatter::Style dateStyle = DateFormatter::Style::none;
    DateFormatter::Style timeStyle = DateFormatter::Style::none;
    // Chooses which of pattern and styles applies; the unused one stays in the key, so changing it
    // still forces a rebuild.
    bool usesStyles = false;
    std::string locale;
    std::string zone;
    bool operator==(const FormatKey&) const = default;
};

icu::DateFormat::EStyle icuStyle(DateFormatter::Style style) {
    switch (style) {
    case DateFormatter::Style::none:
        return icu::DateFormat::kNone;
    case DateFormatter::Style::shortStyle:
        return icu::DateFormat::kShort;
    case DateFormatter::Style::mediumStyle:
        return icu::DateFormat::kMedium;
    case DateFormatter::Style::longStyle:
        return icu::DateFormat::kLong;
    case DateFormatter::Style::fullStyle:
        return icu::DateFormat::kFull;
    }
    // Reached only for a value outside the enum's cases.
    return icu::DateFormat::kNone;
}

std::unique_ptr<icu::SimpleDateFormat> styledFormat(const FormatKey& key, const icu::Locale& locale) {
    std::unique_ptr<icu::DateFormat> generic(
        icu::DateFormat::createDateTimeInstance(icuStyle(key.dateStyle), icuStyle(key.timeStyle), locale));
    // The pattern is read and rewritten below, which needs a SimpleDateFormat; a null or other
    // result returns null, and generic frees it.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(generic.get());
    if (simple == nullptr) {
        return nullptr;
    }
    // Ownership passes to format; releasing first keeps the object from being deleted twice.
    generic.release();
    std::unique_ptr<icu::SimpleDateFormat> format(simple);
    // ICU 72's English time styles put U+202F before the day period; users and tests expect a space.
    icu::UnicodeString pattern;
    format->toPattern(pattern);
    // Only styled formats come through here, so a pattern set with setDateFormat is never
    // rewritten.
    pattern.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
    format->applyPattern(pattern);
    return format;
}

std::unique_ptr<icu::SimpleDateFormat> patternFormat(const std::string& pattern, const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icutext::fromUtf8(pattern), locale, status);
    // On failure the half-built formatter is freed as format goes out of scope.
    return U_SUCCESS(status) ? std::move(format) : nullptr;
}

std::unique_ptr<icu::SimpleDateFormat> buildFormat(const FormatKey& key) {
    // For example, styles with both halves none give null, and so does pattern mode with an empty
    // pattern, even when styles were set earlier.
    const bool formatsNothing = key.usesStyles ? key.dateStyle == DateFormatter::Style::none &&
                                                     key.timeStyle == DateFormatter::Style::none
                                               : key.pattern.empty();
    if (formatsNothing) {
        return nullptr;
    }
    const icu::Locale locale(key.locale.c_str());
    auto format = key.usesStyles ? styledFormat(key, locale) : patternFormat(key.pattern, locale);
    if (format) {
        // The formatter takes ownership of the created zone.
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icutext::fromUtf8(key.zone)));
    }
    return format;
}

} // namespace

struct DateFormatter::Cache {
    std::optional<FormatKey> key;
    // Null when the settings format nothing (no pattern, no styles) or ICU rejected them.
    std::unique_ptr<icu::SimpleDateFormat> format;
};

// The cache starts with no key, so the first currentCache call always builds.
DateFormatter::DateFormatter() : cache_(std::make_unique<Cache>()) {}

DateFormatter::~DateFormatter() = default;

std::shared_ptr<DateFormatter> DateFormatter::create() {
    return std::shared_ptr<DateFormatter>(new DateFormatter());
}

std::shared_ptr<DateFormatter> DateFormatter::withFormat(std::string pattern) {
    auto formatter = create();
    formatter->setDateFormat(std::move(pattern));
    return formatter;
}

void DateFormatter::setDateFormat(std::string pattern) {
    std::lock_guard lock(mutex_);
    pattern_ = std::move(pattern);
    // The styles stay stored; a later setDateStyle or setTimeStyle switches back to them.
    usesStyles_ = false;
}

void DateFormatter::setDateStyle(Style style) {
    std::lock_guard lock(mutex_);
    dateStyle_ = style;
    usesStyles_ = true;
}

void DateFormatter::setTimeStyle(Style style) {
    std::lock_guard lock(mutex_);
    timeStyle_ = style;
    usesStyles_ = true;
}

DateFormatter::Style DateFormatter::dateStyle() const {
    std::lock_guard lock(mutex_);
    return dateStyle_;
}

DateFormatter::Style DateFormatter::timeStyle() const {
    std::lock_guard lock(mutex_);
    return timeStyle_;
}

void DateFormatter::setLocale(std::optional<Locale> locale) {
    std::lock_guard lock(mutex_);
    locale_ = std::move(locale);
}

std::optional<Locale> DateFormatter::locale() const {
    std::lock_guard lock(mutex_);
    return locale_;
}

void DateFormatter::setTimeZone(std::optional<TimeZone> zone) {
    std::lock_guard lock(mutex_);
    timeZone_ = std::move(zone);
}

std::optional<TimeZone> DateFormatter::timeZone() const {
    std::lock_guard lock(mutex_);
    return timeZone_;
}

std::string DateFormatter::dateFormat() const {
    std::lock_guard lock(mutex_);
    if (!usesStyles_) {
        return pattern_;
    }
    // Building the styled formatter is the only way to learn its pattern, which already carries
    // the plain-space rewrite.
    const icu::SimpleDateFormat* format = currentCache().format.get();
    if (format == nullptr) {
        return {};
    }
    icu::UnicodeString pattern;
    format->toPattern(pattern);
    return icutext::toUtf8(pattern);
}

std::string DateFormatter::string(Date date) const {
    const double milliseconds = date.timeIntervalSince1970() * 1000.0;
    // Checked before locking, since the range test needs no shared state.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > icutext::calendarLimitMilliseconds) {
        return {};
    }
    std::lock_guard lock(mutex_);
    const icu::SimpleDateFormat* format = currentCache().format.get();
    if (format == nullptr) {
        return {};
    }
    icu::UnicodeString text;
    format->format(milliseconds, text);
    return icutext::toUtf8(text);
}

DateFormatter::Cache& DateFormatter::currentCache() const {
    // The device locale and zone are read at every call, so a changed current zone gives a new key
    // and a rebuild.
    FormatKey key{pattern_,
                  dateStyle_,
                  timeStyle_,
                  usesStyles_,
                  locale_.value_or(Locale::current()).identifier(),
                  timeZone_.value_or(TimeZone::current()).identifier()};
    if (cache_->key != key) {
        cache_->format = buildFormat(key);
        // Stored after building, so the key always matches the format it describes, null included.
        cache_->key = std::move(key);
    }
    return *cache_;
}

} // namespace foundation
