#include "services/maps/NameFolding.h"

#include <memory>

#include <unicode/translit.h>
#include <unicode/uchar.h>

#include "foundation/IcuText.h"

namespace maps {
namespace {

// Building the rules takes ICU about 50 ms, once per process; copies are cheap. Transliterators are not
// safe to share between threads, so each thread folds with its own copy.
const icu::Transliterator* folder() {
    static const std::unique_ptr<icu::Transliterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "NFD; [:Nonspacing Mark:] Remove; NFC; Latin-ASCII", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    thread_local const std::unique_ptr<icu::Transliterator> instance(prototype ? prototype->clone() : nullptr);
    return instance.get();
}

// Trims and collapses white space, so "  new   york " compares as "new york".
icu::UnicodeString collapsedSpaces(const icu::UnicodeString& text) {
    icu::UnicodeString out;
    bool pendingSpace = false;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        if (u_isUWhiteSpace(c)) {
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace) {
            out.append(static_cast<UChar>(u' '));
            pendingSpace = false;
        }
        out.append(c);
    }
    return out;
}

} // namespace

std::string foldedName(std::string_view text) {
    auto unicode = foundation::icutext::fromUtf8(text);
    unicode.foldCase();
    if (const auto* transliterator = folder()) {
        transliterator->transliterate(unicode);
    }
    // Latin-ASCII can bring capitals back ("Æ" -> "AE" before folding made it "æ" -> "ae"); fold again.
    unicode.foldCase();
    return foundation::icutext::toUtf8(collapsedSpaces(unicode));
}

} // namespace maps
