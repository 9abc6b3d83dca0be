#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text operations over UTF-8 strings. Invalid UTF-8 never fails: each
// bad byte sequence reads as U+FFFD REPLACEMENT CHARACTER. Comparisons work on characters (extended
// grapheme clusters) of the canonically composed (NFC) text, so "é" typed as e + U+0301 matches "é",
// and a match never splits a character ("🇫🇷" does not contain "🇫"). All functions are safe from any
// thread and independent of the process locale.
namespace foundation {

/// True when `needle` occurs in `haystack`. Case-sensitive. An empty needle is contained in nothing,
/// not even in an empty haystack.
bool contains(std::string_view haystack, std::string_view needle);

/// True when `text` begins with `prefix`; every text begins with the empty prefix.
bool hasPrefix(std::string_view text, std::string_view prefix);

/// True when `text` ends with `suffix`; every text ends with the empty suffix.
bool hasSuffix(std::string_view text, std::string_view suffix);

/// Full Unicode upper-casing in the root locale: "ß" becomes "SS", "i" becomes "I" (never the Turkish
/// dotted "İ"). The result may be longer than the input.
std::string uppercased(std::string_view text);

/// Full Unicode lower-casing in the root locale: "İ" becomes "i" + U+0307, "I" becomes "i" (never the
/// Turkish dotless "ı"); a final Greek sigma becomes "ς".
std::string lowercased(std::string_view text);

/// Each word's first letter in title case, every other letter in lower case, root locale.
///
/// A word is a run of letters, marks, numbers and apostrophes (U+0027, U+2019, U+02BC); everything else
/// (white space, hyphens, other punctuation, symbols) separates words. So "rio-de-janeiro" gives
/// "Rio-De-Janeiro", "o'neill" gives "O'neill", "SÃO PAULO" gives "São Paulo". The letter that is
/// title-cased is the word's first letter or number, so "3RD" gives "3rd".
std::string capitalized(std::string_view text);

/// The number of characters as people count them: extended grapheme clusters ("🇫🇷" is 1, "e" + U+0301
/// is 1, a family emoji joined by ZWJ is 1).
std::size_t graphemeCount(std::string_view text);

/// True for code points of the Unicode decimal-digit class (Nd): "0"-"9", Arabic-Indic "٣",
/// Devanagari "३", fullwidth "７". Not for other numbers such as "½" or "Ⅻ". False for values that are
/// not code points.
bool isDecimalDigit(char32_t codePoint);

/// True when any code point of `text` is a decimal digit as `isDecimalDigit` decides.
bool containsDecimalDigit(std::string_view text);

} // namespace foundation
