/*
 * Table tests for the Unicode string helpers and for formatFixed. contains, hasPrefix, hasSuffix
 * and graphemeCount must work on whole user-perceived characters after canonical equivalence, not
 * on bytes. The case mappings are full Unicode mappings with no locale tailoring, and invalid
 * UTF-8 reads as U+FFFD. formatFixed is held to printf's "%.*f" output: ties round to even on the
 * exact binary value, inf and nan have printf's spellings, LC_NUMERIC has no effect, and a digit
 * count outside 0 to maximumFractionDigits is fatal.
 */
#include <clocale>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "foundation/NumberFormatting.h"
#include "foundation/Strings.h"

using namespace foundation;

namespace {

// One row for a two-argument relation. The containsDecimalDigit table leaves `other` empty and
// does not use it.
struct TextCase {
    const char* text;
    const char* other;
    bool expected;
};

// Checks `relation(text, other)` for each case of a table.
template <typename Relation>
void expectRelation(std::initializer_list<TextCase> cases, Relation relation, const char* name) {
    for (const TextCase& c : cases) {
        // Both strings are printed in quotes, so empty strings and whitespace stay visible when a
        // row fails.
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << name << " \"" << c.other << '"');
        EXPECT_EQ(relation(c.text, c.other), c.expected);
    }
}

// Input text and the exact string that a one-argument mapping must return.
struct MappingCase {
    const char* text;
    const char* expected;
};

template <typename Mapping>
void expectMapping(std::initializer_list<MappingCase> cases, Mapping mapping) {
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mapping(c.text), c.expected);
    }
}

} // namespace

// The empty needle is never contained, whereas hasPrefix and hasSuffix below accept it for any
// text, including the empty one.
TEST(Strings, ContainsMatchesWholeCharactersCaseSensitively) {
    expectRelation(
        {
            {"Paris, France", "Paris", true},
            {"Paris", "Paris, France", false},
            {"Paris", "", false}, // the empty needle is contained in nothing
            {"", "", false},
            {"", "a", false},
            {"cloud.rain", "rain", true},
            {"Rain", "rain", false},
            {"cafe\u0301", "café", true}, // canonically equivalent spellings match
            {"café", "cafe", false},      // and a match never takes half a character
            {"🇫🇷🇩🇪", "🇷🇩", false},        // the middle two regional indicators are no flag
            {"🇫🇷🇩🇪", "🇩🇪", true},
            {"👨‍👩‍👧", "👩", false},
            {"a\xff"
             "b",
             "\uFFFD", true}, // a bad byte reads as U+FFFD
        },
        contains, "contains");
}

// Grapheme boundaries still apply. A plain e is not a prefix of e followed by a combining accent,
// and the last regional indicator of a flag pair is not a suffix, because either match would split
// a character.
TEST(Strings, PrefixesAndSuffixes) {
    expectRelation(
        {
            {"cloud.sun.rain", "cloud.sun", true},
            {"moon.stars", "moon", true},
            {"sun.max", "moon", false},
            {"ab", "abc", false},
            {"abc", "", true},
            {"", "", true},
            {"e\u0301tude", "e", false},
            {"🇫🇷🇩🇪", "🇫🇷", true},
        },
        hasPrefix, "has prefix");
    expectRelation(
        {
            {"image_resized", "_resized", true},
            {"image", "_resized", false},
            {"abc", "", true},
            {"🇫🇷🇩🇪", "🇪", false},
            {"cafe\u0301", "é", true},
            {"cafe\u0301", "\u0301", false},
        },
        hasSuffix, "has suffix");
}

TEST(Strings, CaseMappingIsFullAndInTheRootLocale) {
    expectMapping(
        {
            {"sunrise", "SUNRISE"},
            {"dec 15 - dec 21", "DEC 15 - DEC 21"},
            {"straße", "STRASSE"},
            {"ﬁne", "FINE"},
            {"istanbul", "ISTANBUL"}, // no Turkish dotted capital I
            {"mardi 15 déc.", "MARDI 15 DÉC."},
            {"", ""},
            {"\xff", "\uFFFD"},
        },
        uppercased);
    expectMapping(
        {
            {"SUNRISE", "sunrise"},
            {"ISTANBUL", "istanbul"},       // no Turkish dotless i
            {"İSTANBUL", "i\u0307stanbul"}, // the dot stays, as a combining mark
            {"ΟΔΟΣ", "οδος"},               // a final sigma
            {"ÉCOLE", "école"},
            {"\xc3", "\uFFFD"}, // a truncated sequence
        },
        lowercased);
}

// Words start after spaces, tabs, newlines and hyphens, but not after apostrophes or digits, so
// o'neill becomes O'neill and 3RD becomes 3rd. The rest of each word is lower-cased. A
// word-initial ß becomes Ss (ßtadt gives Sstadt), while a ß inside a word stays as it is.
TEST(Strings, CapitalizedTitleCasesEachWord) {
    expectMapping(
        {
            {"new york", "New York"},
            {"SÃO PAULO", "São Paulo"},
            {"SA\u0303O PAULO", "Sa\u0303o Paulo"}, // a decomposed tilde stays inside its word
            {"rio-de-janeiro", "Rio-De-Janeiro"},
            {"o'neill", "O'neill"},
            {"o’NEILL", "O’neill"},
            {"  los\tangeles\n", "  Los\tAngeles\n"},
            {"3RD street", "3rd Street"},
            {"straße", "Straße"},
            {"ßtadt", "Sstadt"},
            {"ǆemal", "ǅemal"}, // title case, not upper case
            {"ISTANBUL", "Istanbul"},
            {"", ""},
            {"a\xff"
             "b",
             "A\uFFFD"
             "B"},
        },
        capitalized);
}

// A flag pair, a letter with a combining accent, a joined family emoji, an emoji with a skin-tone
// modifier and CR LF each count as one. Each invalid byte counts on its own, so a, two bad bytes
// and b give 4.
TEST(Strings, GraphemeCountCountsWhatPeopleCallCharacters) {
    struct Case {
        const char* text;
        std::size_t count;
    };
    const Case cases[] = {
        {"", 0},
        {"Paris", 5},
        {"🇫🇷", 1},
        {"🇫🇷🇩🇪", 2},
        {"e\u0301", 1},
        {"👨‍👩‍👧", 1},
        {"👍🏽", 1},
        {"\r\n", 1},
        {"a\xff\xfe"
         "b",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(graphemeCount(c.text), c.count);
    }
}

// Digits from other scripts, full-width digits and mathematical digits beyond U+FFFF all count.
// Fractions, superscripts and Roman numerals do not, and neither does any value at or above
// 0x110000.
TEST(Strings, DecimalDigitsAreTheUnicodeNdClass) {
    for (char32_t digit : {U'0', U'9', U'\u0663', U'\u0967', U'\uFF17', U'\U0001D7CE'}) {
        EXPECT_TRUE(isDecimalDigit(digit)) << static_cast<unsigned>(digit);
    }
    for (char32_t other :
         {U'a', U' ', U'\u00BD', U'\u00B2', U'\u216B', char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        EXPECT_FALSE(isDecimalDigit(other)) << static_cast<unsigned>(other);
    }
    // containsDecimalDigit applies the same class to decoded text. Invalid bytes decode to U+FFFD,
    // which is not a digit.
    const TextCase texts[] = {
        {"Paris, France", "", false},   {"75001 Paris", "", true}, {"شارع ٣", "", true},
        {"Route Ⅻ, ½ mile", "", false}, {"", "", false},           {"\xff\xd9", "", false},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(containsDecimalDigit(c.text), c.expected);
    }
}

// The largest double prints as 309 integer digits, a point and one fraction digit, 311 characters
// in all. -0.0 and -0.5 keep their minus sign.
TEST(FormatFixed, PrintsWhatPrintfPrints) {
    struct Case {
        double value;
        int fractionDigits;
        const char* text;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0.5, 0, "0"},          {1.5, 0, "2"},          {2.5, 0, "2"},
        {3.5, 0, "4"},          {-0.5, 0, "-0"},        {-0.0, 2, "-0.00"},
        {0.0, 2, "0.00"},       {12.3456, 2, "12.35"},  {0.125, 2, "0.12"}, // an exact half rounds to even
        {0.375, 2, "0.38"},     {1.005, 2, "1.00"},                         // just below the half in binary
        {2.675, 2, "2.67"},     {0.7 * 25.4, 0, "18"},  {1e21, 0, "1000000000000000000000"},
        {5e-324, 2, "0.00"},    {123.456, 1, "123.5"},  {infinity, 2, "inf"},
        {-infinity, 0, "-inf"}, {notANumber, 2, "nan"}, {-notANumber, 0, "-nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.fractionDigits);
        EXPECT_EQ(formatFixed(c.value, c.fractionDigits), c.text);
    }
    const std::string largest = formatFixed(std::numeric_limits<double>::max(), 1);
    EXPECT_EQ(largest.size(), 311u);
    EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
}

// Compares against the C library's snprintf for 2000 values of both signs with magnitudes between
// 1e-12 and 1e12 and 0 to 6 fraction digits. The generator is seeded with a constant, so the same
// values are drawn on every run, and ASSERT stops at the first mismatch.
TEST(FormatFixed, AgreesWithPrintfOnManyValues) {
    std::mt19937_64 generator(20261215);
    std::uniform_real_distribution<double> magnitude(-12.0, 12.0);
    std::uniform_int_distribution<int> digits(0, 6);
    char expected[512];
    for (int i = 0; i < 2000; ++i) {
        const double value = std::pow(10.0, magnitude(generator)) * (i % 2 == 0 ? 1 : -1);
        const int fractionDigits = digits(generator);
        std::snprintf(expected, sizeof expected, "%.*f", fractionDigits, value);
        ASSERT_EQ(formatFixed(value, fractionDigits), expected) << value;
    }
}

// The locale name is copied because a later setlocale call may overwrite the returned string. The
// locale is restored before any expectation runs, so a failure cannot leave it changed for later
// tests. The printf result confirms the comma locale was in effect while formatFixed still wrote a
// point.
TEST(FormatFixed, IgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", 1234.5);
    const std::string text = formatFixed(1234.5, 2);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(printed, "1234,50"); // the locale is really in effect
    EXPECT_EQ(text, "1234.50");
}

// A digit count below 0 or above maximumFractionDigits must end the process with a message that
// contains "fraction digits".
TEST(FormatFixedDeathTest, NegativeDigitsAreAProgrammingError) {
    EXPECT_DEATH((void)formatFixed(1.0, -1), "fraction digits");
    EXPECT_DEATH((void)formatFixed(1.0, maximumFractionDigits + 1), "fraction digits");
}
