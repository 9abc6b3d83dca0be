/*
 * Implements the text functions with ICU: UTF-8 input becomes a UTF-16 `icu::UnicodeString`
 * through `icutext`, and results go back to UTF-8. The search functions normalise both sides to
 * NFC, find a raw code-unit match, and then accept it only if it starts and ends on a character
 * boundary. A per-thread character break iterator serves both these checks and `graphemeCount`.
 * Case mapping always uses the root locale. Missing ICU data stops the process through
 * `fatalError`.
 */
#include "foundation/Strings.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "foundation/Console.h"
#include "foundation/IcuText.h"

namespace foundation {
namespace {

// Character boundaries; one iterator per thread because an ICU iterator holds its text.
icu::BreakIterator& characterBreaks() {
    // The iterator is built once per thread, on that thread's first call, and a failure to build
    // it is fatal instead of giving null.
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) {
            fatalError("ICU's character break rules are missing");
        }
        return made;
    }();
    return *iterator;
}

icu::UnicodeString composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns the returned normaliser, so it is not deleted here.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        fatalError("ICU's normalisation data is missing");
    }
    icu::UnicodeString result = nfc->normalize(icutext::fromUtf8(text), status);
    if (U_FAILURE(status)) {
        fatalError("ICU could not normalise a string");
    }
    return result;
}

// Whether `length` code units of `text` from `start` form whole characters.
bool isWholeCharacters(const icu::UnicodeString& text, int32_t start, int32_t length) {
    icu::BreakIterator& breaks = characterBreaks();
    breaks.setText(text);
    // A match that begins or ends inside a cluster fails here: for the flag "🇫🇷" (four code units)
    // and a match of "🇫" at 0 with length 2, `isBoundary(2)` is false.
    return breaks.isBoundary(start) && breaks.isBoundary(start + length);
}

bool isWordCharacter(UChar32 c) {
    // Any letter, mark or number, plus the three apostrophes, so "o'neill" stays one run.
    constexpr uint32_t letterMarkOrNumber = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
    return (U_GET_GC_MASK(c) & letterMarkOrNumber) != 0 || c == 0x0027 || c == 0x2019 || c == 0x02BC;
}

// Title-cases one word: its first letter or number in title case, the rest lower case.
icu::UnicodeString titleWord(icu::UnicodeString word) {
    // The whole run is one title-casing segment, so only its start is title-cased and the rest is
    // lower-cased.
    return word.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING);
}

} // namespace

bool contains(std::string_view haystack, std::string_view needle) {
    // Without this check, `indexOf` would find an empty needle at 0.
    if (needle.empty()) {
        return false;
    }
    const icu::UnicodeString text = composed(haystack);
    const icu::UnicodeString wanted = composed(needle);
    // Each search restarts one unit past the last hit, so a match rejected for splitting a
    // character does not hide a later, whole one.
    for (int32_t at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + 1)) {
        if (isWholeCharacters(text, at, wanted.length())) {
            return true;
        }
    }
    return false;
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
    const icu::UnicodeString whole = composed(text);
    const icu::UnicodeString start = composed(prefix);
    // An empty prefix passes both tests because 0 is always a boundary.
    return whole.startsWith(start) && isWholeCharacters(whole, 0, start.length());
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
    const icu::UnicodeString whole = composed(text);
    const icu::UnicodeString end = composed(suffix);
    // `endsWith` is tested first, so the start index is never negative when `isWholeCharacters`
    // runs.
    return whole.endsWith(end) && isWholeCharacters(whole, whole.length() - end.length(), end.length());
}

std::string uppercased(std::string_view text) {
    return icutext::toUtf8(icutext::fromUtf8(text).toUpper(icu::Locale::getRoot()));
}

std::string lowercased(std::string_view text) {
    return icutext::toUtf8(icutext::fromUtf8(text).toLower(icu::Locale::getRoot()));
}

std::string capitalized(std::string_view text) {
    const icu::UnicodeString source = icutext::fromUtf8(text);
    icu::UnicodeString result;
    int32_t runStart = 0;
    // The text is cut into alternating maximal runs of word and non-word code points: "rio-de"
    // gives "rio", "-" and "de", which become "Rio", "-" and "De".
    while (runStart < source.length()) {
        const bool inWord = isWordCharacter(source.char32At(runStart));
        int32_t runEnd = runStart;
        while (runEnd < source.length() && isWordCharacter(source.char32At(runEnd)) == inWord) {
            // `moveIndex32` steps over a surrogate pair as one code point.
            runEnd = source.moveIndex32(runEnd, 1);
        }
        icu::UnicodeString run(source, runStart, runEnd - runStart);
        result += inWord ? titleWord(std::move(run)) : run.toLower(icu::Locale::getRoot());
        runStart = runEnd;
    }
    return icutext::toUtf8(result);
}

std::size_t graphemeCount(std::string_view text) {
    const icu::UnicodeString source = icutext::fromUtf8(text);
    icu::BreakIterator& breaks = characterBreaks();
    breaks.setText(source);
    breaks.first();
    std::size_t count = 0;
    // Each boundary after the start ends one character, so empty text gives 0.
    while (breaks.next() != icu::BreakIterator::DONE) {
        ++count;
    }
    return count;
}

bool isDecimalDigit(char32_t codePoint) {
    // Values above U+10FFFF are rejected before the cast, where they could turn negative as a
    // `UChar32`.
    return codePoint <= 0x10FFFF && u_isdigit(static_cast<UChar32>(codePoint));
}

bool containsDecimalDigit(std::string_view text) {
    const icu::UnicodeString source = icutext::fromUtf8(text);
    for (int32_t at = 0; at < source.length(); at = source.moveIndex32(at, 1)) {
        if (u_isdigit(source.char32At(at))) {
            return true;
        }
    }
    return false;
}

} // namespace foundation
