#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/JSONDecoder.h"
#include "support/JSONParity.h"

using foundation::JSONDecoder;

namespace {

std::string nested(std::size_t depth, std::string_view inner) {
    return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

} // namespace

// Odd and damaged texts are refused or read exactly as nlohmann, the reference, refuses or reads them:
// whichever parser reads a text, numbers keep every bit and their kind, text every character, and an
// object its last value of each key.
TEST(JSONParsing, OddAndDamagedTextsReadAsTheReferenceReadsThem) {
    using namespace std::string_literals;
    const std::vector<std::string> texts = {
        // Numbers: signs of zero, the edges of a double and of 64-bit integers, exponents, bad forms.
        "[-0,-0.0,0,0.0,-0e0,1e-400,4.9e-324,2.2250738585072011e-308,1.7976931348623157e308]",
        "[1e400]", "[-1e400]", "[1.7976931348623159e308]", "[1e99999999999999999999]", "[0.1e-999999999999]",
        "[9223372036854775807,9223372036854775808,18446744073709551615,-9223372036854775808]",
        "[18446744073709551616]", "[-9223372036854775809]", "[123456789012345678901234567890]",
        "[0.30000000000000004,0.1,1e5,1E+2,1e-2,123.456e-7]", "[01]", "[1.]", "[.5]", "[+1]", "[-]", "[1e]",
        "[nan]", "[Infinity]",
        // Text: escapes, surrogate pairs and lone halves, non-ASCII, invalid UTF-8, control characters.
        R"(["\"\\\/\b\f\n\r\t\u0000\u00e9\u6771\ud83d\ude00"])", R"(["\ud800"])", R"(["\udc00"])",
        R"(["\ud800\u0041"])", R"(["\x"])", "[\"Z\xc3\xbcrich \xe6\x9d\xb1 \xf0\x9f\x98\x80\"]", "[\"\xff\"]",
        "[\"\xc0\x80\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]", "[\"a\x01\"]", "[\"\t\"]", "[\"cut",
        // Structure: whitespace, byte-order mark, trailing bytes, commas, keys given twice, nesting.
        "", "  ", " \t\r\n[1] \n", "\xef\xbb\xbf[1,18446744073709551616]", "[1] x", "[1]\x0c", "\x0c[1]",
        "[1]\0"s, "[1,]", "[,1]", "{\"a\":1,}", "{\"a\" 1}", "{1:2}", "[tru]", "[nul]", "[true,false,null]",
        R"({"a":1,"b":{"c":[1,{"a":2,"a":3}]},"a":"last"})", R"({"":0,"":1})", nested(1500, "1"),
        nested(1500, "1") + "]", nested(3000, "18446744073709551616"), "\xef\xbb\xbf" + nested(3000, "{}"),
        "\xef\xbb[1]", "\xef\xbb\xbf", nested(3, R"({"x":[]})"), "\"top\"", "12", "null"};
    for (const auto& text : texts) {
        EXPECT_EQ(testing_support::jsonParityProblem(text), "") << text.substr(0, 80);
    }
    // No text with no storage behind it (an empty file's bytes) is refused as the empty text is.
    EXPECT_FALSE(foundation::JSONDocument::parse(std::string_view{}));
}

// Decoding through the faster parser keeps the coder's choices: of a key given twice the last value
// counts, in a record and in a map; a map fails at its first bad value in key order; integers past 64
// bits, which only the fallback reads, and literals like 3.0 decode as whole numbers.
TEST(JSONParsing, DecodingKeepsItsChoicesWhicheverParserReadTheText) {
    EXPECT_EQ((*JSONDecoder{}.decode<std::map<std::string, int>>(R"({"b":1,"a":2,"b":3})")),
              (std::map<std::string, int>{{"a", 2}, {"b", 3}}));
    const auto bad = JSONDecoder{}.decode<std::map<std::string, int>>(R"({"z":"no","b":1.5,"a":true})");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error()->localizedDescription(), "The data couldn't be read because the value at a is not a number.");

    EXPECT_EQ(*JSONDecoder{}.decode<std::vector<double>>("\xef\xbb\xbf[18446744073709551616, -0.0]"),
              (std::vector<double>{18446744073709551616.0, -0.0}));
    EXPECT_EQ(*JSONDecoder{}.decode<std::vector<long long>>("[3.0, 1e2, -9223372036854775808]"),
              (std::vector<long long>{3, 100, -9223372036854775807LL - 1}));
    EXPECT_FALSE(JSONDecoder{}.decode<std::vector<unsigned>>("[-1]"));
    EXPECT_EQ(*JSONDecoder{}.decode<std::vector<unsigned long long>>("[18446744073709551615]"),
              (std::vector<unsigned long long>{18446744073709551615ULL}));
    EXPECT_FALSE(JSONDecoder{}.decode<std::vector<long long>>("[9223372036854775808]"));

    // Past the faster parser's nesting bound, read all the same, also where only the fallback reads it.
    EXPECT_EQ(JSONDecoder{}.decodeEach<double>("[" + nested(50000, "18446744073709551616") + ",2]").elements.size(), 2u);
    const auto deep = JSONDecoder{}.decodeEach<double>("[1," + nested(2000, "") + "]");
    EXPECT_FALSE(deep.damage);
    ASSERT_EQ(deep.elements.size(), 2u);
    EXPECT_EQ(*deep.elements[0], 1.0);
}

// Of a damaged list the elements complete before the damage are read, as before.
TEST(JSONParsing, ADamagedListYieldsTheElementsBeforeTheDamage) {
    struct Case {
        std::string text;
        std::size_t elements;
    };
    for (const auto& c : {Case{"[1,2,tru", 2}, Case{"[1,[2,3],4] x", 3}, Case{"[\"a\",\"\xff\"]", 1},
                          Case{"{\"a\":1", 0}, Case{"[18446744073709551616,1e400]", 1}}) {
        const auto decoded = JSONDecoder{}.decodeEach<double>(c.text);
        EXPECT_TRUE(decoded.damage) << c.text;
        EXPECT_EQ(decoded.elements.size(), c.elements) << c.text;
    }
}

namespace {

// A record asking for one long key, to tell apart keys that differ in one byte only.
struct LongKeyProbe {
    static inline std::string wanted;
    std::optional<int> value;
    static LongKeyProbe decode(foundation::KeyedDecoder& d) { return {d.optional<int>(wanted)}; }
};

// The text of a list of `count` objects, each with a string and a number telling it apart.
std::string numberedObjects(std::size_t count, std::string_view tag) {
    std::string text = "[";
    for (std::size_t index = 0; index < count; ++index) {
        text += (index == 0 ? "" : ",");
        text += R"({"tag":")" + std::string(tag) + std::to_string(index) + R"(","n":)" + std::to_string(index) + "}";
    }
    return text + "]";
}

} // namespace

// Keys are found by their every byte: a key that differs from the one asked for in one byte, wherever that
// byte is and whatever the key's length, reads as absent.
TEST(JSONParsing, AKeyDifferingInOneByteIsAnotherKey) {
    for (const std::size_t size : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 31u}) {
        const std::string key(size, 'k');
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = key;
            other[at] = 'x';
            LongKeyProbe::wanted = key;
            const auto text = R"({")" + other + R"(":1})";
            EXPECT_EQ(JSONDecoder{}.decode<LongKeyProbe>(text)->value, std::nullopt) << other;
            EXPECT_EQ(JSONDecoder{}.decode<LongKeyProbe>(R"({")" + key + R"(":2})")->value, 2) << key;
        }
    }
}

// Large documents read one after another, or both alive at once, each show their own values: a parser
// kept from an earlier read never shows that read's numbers or strings.
TEST(JSONParsing, LargeDocumentsReadAfterEachOtherKeepTheirOwnValues) {
    constexpr std::size_t count = 20000; // well over a megabyte of text
    const auto first = numberedObjects(count, "first");
    const auto second = numberedObjects(count / 2, "second");
    const auto expectElements = [](const foundation::JSONDocument& document, std::size_t size, std::string_view tag) {
        const auto elements = document.root().elements();
        ASSERT_EQ(elements.size(), size);
        for (const std::size_t index : {std::size_t{0}, size / 2, size - 1}) {
            const auto members = elements[index].members();
            ASSERT_EQ(members.size(), 2u);
            EXPECT_EQ(members[0].second.string(), std::string(tag) + std::to_string(index));
            EXPECT_EQ(members[1].second.signedInteger(), static_cast<std::int64_t>(index));
        }
    };
    {
        const auto one = foundation::JSONDocument::parse(first);
        const auto two = foundation::JSONDocument::parse(second);
        ASSERT_TRUE(one && two);
        expectElements(*one, count, "first");
        expectElements(*two, count / 2, "second");
    }
    for (const auto& [text, size, tag] : {std::tuple{&first, count, "first"}, std::tuple{&second, count / 2, "second"},
                                          std::tuple{&first, count, "first"}}) {
        const auto document = foundation::JSONDocument::parse(*text);
        ASSERT_TRUE(document);
        expectElements(*document, size, tag);
    }
}
