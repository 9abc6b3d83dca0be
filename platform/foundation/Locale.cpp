/*
 * Keeps the installed device locale in a function-local static DeviceSetting, created on first
 * use; current falls back to ICU's default locale name when none is installed.
 */
#include "foundation/Locale.h"

#include <unicode/locid.h>

#include "foundation/DeviceSetting.h"

namespace foundation {
namespace {

DeviceSetting<Locale>& deviceLocale() {
    static DeviceSetting<Locale> setting;
    return setting;
}

} // namespace

Locale Locale::current() {
    return deviceLocale().valueOr([] { return Locale(icu::Locale::getDefault().getName()); });
}

void Locale::setCurrent(std::optional<Locale> locale) {
    deviceLocale().set(std::move(locale));
}

} // namespace foundation
