/*
 * Tests the JSON encoder and decoder on records, top-level scalars and dates. A sample record has
 * one field of each supported kind. A table of cases changes one key at a time in a valid
 * document, and each case names either the error code decoding must give or the text the default
 * encoder writes back for that field. Further tests cover top-level values and null, how the date
 * strategy picks the epoch when writing, and the write failures for non-finite numbers, enum
 * values outside their table and invalid UTF-8.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

using foundation::Data;
using foundation::Date;
using foundation::DateStrategy;
using foundation::JSONDecoder;
using foundation::JSONEncoder;
using foundation::JSONError;
using foundation::JSONErrorCode;

namespace {

enum class Units { metric, imperial };
// The enum's cases paired with their integer raw values, which are written and accepted in place
// of the cases; the table below shows 2 failing with invalidValue and the string "1" with
// typeMismatch.
constexpr auto rawValues(Units) {
    return std::to_array<std::pair<Units, int>>({{Units::metric, 0}, {Units::imperial, 1}});
}

enum class Precipitation { rain, snow };
// Raw values here are strings matched exactly, so "Snow" is invalidValue and a number is
// typeMismatch.
constexpr auto rawValues(Precipitation) {
    return std::to_array<std::pair<Precipitation, std::string_view>>(
        {{Precipitation::rain, "rain"}, {Precipitation::snow, "snow"}});
}

// One field of every supported kind; the table below changes one key at a time in a valid document.
struct Sample {
    double number = 0;
    std::optional<double> maybeNumber;
    int count = 0;
    // A 64-bit integer field, used to test both signed 64-bit limits and values one past them.
    std::optional<std::int64_t> bigCount;
    bool flag = false;
    std::optional<bool> maybeFlag;
    std::string text;
    // Read and written as a Base64 string; a malformed string is invalidValue, while a non-string
    // is typeMismatch.
    std::optional<Data> bytes;
    Date when;
    Units units = Units::metric;
    std::optional<Precipitation> precipitation;
    std::optional<std::vector<int>> items;
    std::optional<std::map<std::string, int>> tallies;

    // Writes each field under the key decode reads; the absent write-backs in the table show that
    // empty optionals are left out of the output.
    void encode(foundation::KeyedEncoder& e) const {
        e("number", number);
        e("maybeNumber", maybeNumber);
        e("count", count);
        e("bigCount", bigCount);
        e("flag", flag);
        e("maybeFlag", maybeFlag);
        e("text", text);
        e("bytes", bytes);
        e("when", when);
        e("units", units);
        e("precipitation", precipitation);
        e("items", items);
        e("tallies", tallies);
    }
    // Brace initialisation takes these values in member order, so the reads must stay in the order
    // the fields are declared; when a read fails, the table expects an error whose path starts
    // with that key.
    static Sample decode(foundation::KeyedDecoder& d) {
        return {d.required<double>("number"),        d.optional<double>("maybeNumber"),
                d.required<int>("count"),            d.optional<std::int64_t>("bigCount"),
                d.required<bool>("flag"),            d.optional<bool>("maybeFlag"),
                d.required<std::string>("text"),     d.optional<Data>("bytes"),
                d.required<Date>("when"),            d.required<Units>("units"),
                d.optional<Precipitation>("precipitation"), d.optional<std::vector<int>>("items"),
                d.optional<std::map<std::string, int>>("tallies")};
    }
};

// The smallest document that decodes, with only the required keys. Each case works from this, so
// its key is the only difference from a valid document.
const nlohmann::json validSample = {{"number", 1.5}, {"count", 1}, {"flag", true},
                                    {"text", "a"},   {"when", 10}, {"units", 1}};

// One table row: the key to change, the raw JSON put under it, and either the expected write-back
// text or the expected error code; dates sets only the decoder's strategy, since write-back always
// uses the default encoder.
struct Case {
    std::string_view key;
    std::optional<std::string_view> input;      // nothing: the key is removed
    std::optional<std::string_view> writtenBack; // nothing: the key is not written back
    std::optional<JSONErrorCode> failure;
    DateStrategy dates = DateStrategy::secondsSinceReferenceDate;
};

// Two names for nullopt so the table reads clearly: missing is an input whose key is removed, and
// absent is a field that is not written back.
constexpr std::nullopt_t missing = std::nullopt;
constexpr std::nullopt_t absent = std::nullopt;

// A case that must decode; writtenBack is compared with the field's text after the whole record is
// re-encoded.
Case reads(std::string_view key, std::optional<std::string_view> input, std::optional<std::string_view> writtenBack,
           DateStrategy dates = DateStrategy::secondsSinceReferenceDate) {
    return {key, input, writtenBack, std::nullopt, dates};
}

// A case that must fail with the given code; no write-back is expected.
Case fails(std::string_view key, std::optional<std::string_view> input, JSONErrorCode failure) {
    return {key, input, std::nullopt, failure};
}

// Spliced as text, so that inputs the parser rejects reach the decoder too.
std::string documentFor(const Case& c) {
    // The key is erased before splicing so the document never holds it twice, which would let the
    // last value win.
    nlohmann::json others = validSample;
    others.erase(std::string(c.key));
    const std::string rest = others.dump();
    if (!c.input) {
        return rest;
    }
    // rest is an object dump starting with '{', so dropping that brace and prefixing the new
    // member gives e.g. {"count":3.5,"flag":true,...}; rest keeps at least five of the six sample
    // keys, so the added comma never meets a closing brace.
    return "{\"" + std::string(c.key) + "\":" + std::string(*c.input) + "," + rest.substr(1);
}

// The field as the default encoder writes it back, or nothing when it is left out.
std::optional<std::string> writtenField(const Sample& sample, std::string_view key) {
    // The record is encoded and then parsed back with nlohmann, so the field comes out as nlohmann
    // dumps it: 3.0 for a double read from 3, and 1e-07 for 1e-7.
    const auto text = JSONEncoder{}.encode(sample);
    EXPECT_TRUE(text.hasValue());
    const auto object = nlohmann::json::parse(*text);
    const auto found = object.find(key);
    // A key missing from the encoded object gives nullopt, which matches cases whose write-back is
    // absent.
    return found == object.end() ? std::nullopt : std::optional(found->dump());
}

} // namespace

TEST(JSONCoding, ReadsAndWritesEachKindOfFieldByTheRules) {
    using enum JSONErrorCode;
    // The expectations state the rules: an integer accepts whole numbers written with a fraction
    // or exponent (4.0, 2e3) but not 3.5 or a value past its range, a double accepts any integer
    // literal even past 64 bits, and 1e400, too large for a double, is invalidFormat rather than a
    // value error.
    const Case cases[] = {
        // required × missing / null / wrong type / present; an integer literal passes for a double
        fails("number", missing, missingValue),
        fails("number", "null", nullValue),
        fails("number", R"("1.5")", typeMismatch),
        fails("number", "true", typeMismatch),
        fails("number", "[1]", typeMismatch),
        fails("number", "1e400", invalidFormat),
        reads("number", "-0.25", "-0.25"),
        reads("number", "3", "3.0"),
        reads("number", "18446744073709551616", "1.8446744073709552e+19"),
        // optional × missing / null / wrong type / present
        reads("maybeNumber", missing, absent),
        reads("maybeNumber", "null", absent),
        fails("maybeNumber", R"("x")", typeMismatch),
        fails("maybeNumber", "false", typeMismatch),
        reads("maybeNumber", "1e-7", "1e-07"),
        // integers: whole and in range only
        reads("count", "-2147483648", "-2147483648"),
        reads("count", "4.0", "4"),
        reads("count", "2e3", "2000"),
        fails("count", "3.5", invalidValue),
        fails("count", "2147483648", invalidValue),
        fails("count", "true", typeMismatch),
        fails("count", "null", nullValue),
        reads("bigCount", "9223372036854775807", "9223372036854775807"),
        reads("bigCount", "-9223372036854775808", "-9223372036854775808"),
        fails("bigCount", "9223372036854775808", invalidValue),
        fails("bigCount", "1e19", invalidValue),
        fails("bigCount", "0.5", invalidValue),
        reads("bigCount", "null", absent),
        // bools: true and false only
        reads("flag", "false", "false"),
        fails("flag", "1", typeMismatch),
        fails("flag", R"("true")", typeMismatch),
        fails("maybeFlag", "0", typeMismatch),
        reads("maybeFlag", "null", absent),
        // text
        reads("text", R"("é\u0000\"")", R"("é\u0000\"")"),
        fails("text", "1", typeMismatch),
        fails("text", "null", nullValue),
        // data: strict Base64
        reads("bytes", R"("AAEC/w==")", R"("AAEC/w==")"),
        reads("bytes", R"("")", R"("")"),
        reads("bytes", "null", absent),
        fails("bytes", R"("AAEC/w")", invalidValue),
        fails("bytes", R"("AAEC_w==")", invalidValue),
        fails("bytes", R"("AAEC /w=")", invalidValue),
        fails("bytes", R"("AAEC/x==")", invalidValue),
        fails("bytes", "[0,1]", typeMismatch),
        // dates: numbers of seconds, epoch by strategy (written back against 2001)
        reads("when", "0", "0.0"),
        reads("when", "-0.5", "-0.5"),
        reads("when", "978307200", "0.0", DateStrategy::secondsSince1970),
        reads("when", "0", "-978307200.0", DateStrategy::secondsSince1970),
        fails("when", R"("2001-01-01T00:00:00Z")", typeMismatch),
        fails("when", "null", nullValue),
        fails("when", missing, missingValue),
        // enums by raw value
        reads("units", "0", "0"),
        fails("units", "2", invalidValue),
        fails("units", R"("1")", typeMismatch),
        fails("units", "1.5", invalidValue),
        reads("precipitation", R"("snow")", R"("snow")"),
        fails("precipitation", R"("Snow")", invalidValue),
        fails("precipitation", "0", typeMismatch),
        // containers
        reads("items", "[]", "[]"),
        reads("items", "[3,1,2]", "[3,1,2]"),
        fails("items", "[1,null]", nullValue),
        fails("items", "[1,2.5]", invalidValue),
        fails("items", "{}", typeMismatch),
        reads("tallies", R"({"b":2,"a":1})", R"({"a":1,"b":2})"),
        fails("tallies", R"({"a":"1"})", typeMismatch),
        fails("tallies", "[]", typeMismatch),
        // keys the record does not know are ignored, whatever they hold
        reads("unknown", R"({"deep":[null,true]})", absent),
        reads("Number", "null", absent),
    };
    for (const auto& c : cases) {
        const auto document = documentFor(c);
        SCOPED_TRACE(document);
        // Under secondsSince1970, 978307200 is the reference date itself, so the default encoder
        // writes it back as 0.0; reading 0 that way writes back -978307200.0.
        const auto decoded = JSONDecoder{c.dates}.decode<Sample>(document);
        if (c.failure) {
            ASSERT_FALSE(decoded.hasValue());
            // Each failure is expected to be a JSONError, which carries the JSON code and the
            // coding path; any other error type makes the reference cast throw std::bad_cast.
            const auto& error = dynamic_cast<const JSONError&>(*decoded.error());
            EXPECT_EQ(error.jsonCode(), *c.failure);
            // Elements and map values add to the key ("items[1]"); their paths are checked on their own.
            if (*c.failure == invalidFormat) {
                EXPECT_EQ(error.codingPath(), "");
            } else {
                EXPECT_TRUE(error.codingPath().starts_with(c.key)) << error.codingPath();
            }
        } else {
            ASSERT_TRUE(decoded.hasValue()) << decoded.error()->localizedDescription();
            // Unknown keys are never stored in the record, so nothing is written back for them, as
            // absent expects.
            EXPECT_EQ(writtenField(*decoded, c.key), c.writtenBack);
        }
    }
}

// Values other than records decode at the top level too. Null fails unless the target is optional,
// and malformed text (empty text, comments, NaN, single quotes, trailing values) gives the format
// error.
TEST(JSONCoding, TopLevelScalarsAndNull) {
    const JSONDecoder decoder;
    // Whitespace around a top-level value is accepted.
    EXPECT_EQ(decoder.decode<int>(" 42 ").valueOr(0), 42);
    EXPECT_EQ(decoder.decode<std::string>(R"("hi")").valueOr(""), "hi");
    EXPECT_EQ(decoder.decode<bool>("true").valueOr(false), true);
    EXPECT_EQ(decoder.decode<Date>("12.5").valueOr(Date()), Date(12.5));
    // A failure would yield the fallback 7, so getting nullopt proves that null decoded
    // successfully as an empty optional.
    EXPECT_EQ(decoder.decode<std::optional<int>>("null").valueOr(7), std::nullopt);
    EXPECT_EQ(decoder.decode<std::optional<int>>("3").valueOr(std::nullopt), 3);
    using OptionalInts = std::vector<std::optional<int>>;
    EXPECT_EQ(decoder.decode<OptionalInts>("[1,null]").valueOr(OptionalInts()), (OptionalInts{1, std::nullopt}));

    EXPECT_EQ(decoder.decode<int>("null").error()->localizedDescription(),
              "The data couldn't be read because the top-level value is null.");
    // code() gives the JSONErrorCode as an int; a null top-level date is nullValue like a null
    // field.
    EXPECT_EQ(decoder.decode<Date>("null").error()->code(), static_cast<int>(JSONErrorCode::nullValue));
    EXPECT_EQ(decoder.decode<Sample>("[]").error()->localizedDescription(),
              "The data couldn't be read because the top-level value is not an object.");
    // The target is optional, so null would succeed; every text here fails only for its form.
    for (const char* invalid : {"", "  ", "nul", "[1,]", "{\"a\":1", "1 2", "NaN", "'a'", "{a:1}", "[1] // note"}) {
        EXPECT_EQ(decoder.decode<std::optional<int>>(invalid).error()->localizedDescription(),
                  "The data couldn't be read because it isn't in the correct format.")
            << invalid;
    }

    const JSONEncoder encoder;
    // At the top level an empty optional is written as null, whereas inside a record its key is
    // left out.
    EXPECT_EQ(encoder.encode(std::optional<Date>()).valueOr(""), "null");
    EXPECT_EQ(encoder.encode(std::optional<Date>(Date(-1.25))).valueOr(""), "-1.25");
    EXPECT_EQ(encoder.encode(std::string("a\"b")).valueOr(""), R"("a\"b")");
    // The double is written as 0.1, not as a longer decimal expansion.
    EXPECT_EQ(encoder.encode(0.1).valueOr(""), "0.1");
    EXPECT_EQ(encoder.encode(std::vector<bool>{true, false}).valueOr(""), "[true,false]");
    // Two bytes make three Base64 characters plus one '='; these two bytes use the '+' and '/'
    // characters.
    EXPECT_EQ(encoder.encode(Data{0xFB, 0xFF}).valueOr(""), R"("+/8=")");
}

TEST(JSONCoding, DateStrategyChoosesTheEpochForWriting) {
    // The date is 1735689600.25 seconds after the Unix epoch; less the 978307200 seconds between
    // the two epochs, the default strategy writes 757382400.25.
    const Date date = Date::fromTimeIntervalSince1970(1735689600.25);
    EXPECT_EQ(JSONEncoder{}.encode(date).valueOr(""), "757382400.25");
    EXPECT_EQ(JSONEncoder{DateStrategy::secondsSince1970}.encode(date).valueOr(""), "1735689600.25");
    // Date(0) is the reference date itself, so secondsSince1970 writes it as the epoch gap.
    EXPECT_EQ(JSONEncoder{DateStrategy::secondsSince1970}.encode(Date(0)).valueOr(""), "978307200.0");
    // Decoding with the same strategy adds the gap back and gives the same date.
    EXPECT_EQ(JSONDecoder{DateStrategy::secondsSince1970}.decode<Date>("1735689600.25").valueOr(Date()), date);
}

// Non-finite doubles (in a field, an optional, a date or a list element) and enum values outside
// their table stop encoding with an error naming the path; invalid UTF-8 stops it with a sentence
// that names no path.
TEST(JSONCoding, NonFiniteNumbersAndUnknownEnumValuesAreNotWritten) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    Sample sample;
    // NaN in a required field makes the whole encode fail.
    sample.number = nan;
    const auto required = JSONEncoder{}.encode(sample);
    ASSERT_FALSE(required.hasValue());
    EXPECT_EQ(required.error()->localizedDescription(),
              "The data couldn't be written because the value at number is not a finite number.");
    // Errors from this coder report the domain foundation.json.
    EXPECT_EQ(required.error()->domain(), "foundation.json");

    sample.number = 0;
    sample.maybeNumber = -infinity;
    // An optional that holds -infinity is refused too, and the path names the optional's key.
    EXPECT_EQ(dynamic_cast<const JSONError&>(*JSONEncoder{}.encode(sample).error()).codingPath(), "maybeNumber");
    sample.maybeNumber.reset();
    // A date holding infinity is refused as well, since it is written as a number.
    sample.when = Date(infinity);
    EXPECT_EQ(dynamic_cast<const JSONError&>(*JSONEncoder{}.encode(sample).error()).codingPath(), "when");
    sample.when = Date();
    // 7 matches no pair in the Units table, so the encoder has no raw value to write.
    sample.units = static_cast<Units>(7);
    const auto unknown = JSONEncoder{}.encode(sample);
    ASSERT_FALSE(unknown.hasValue());
    EXPECT_EQ(unknown.error()->localizedDescription(),
              "The data couldn't be written because the value at units is not one of the known values.");

    // In a top-level list the path is just the element index, [1].
    EXPECT_EQ(JSONEncoder{}.encode(std::vector<double>{1, nan}).error()->localizedDescription(),
              "The data couldn't be written because the value at [1] is not a finite number.");
    // units is reset so that only the text can fail.
    sample.units = Units::metric;
    // 0xC3 starts a two-byte UTF-8 sequence that the string ends before completing.
    sample.text = "caf\xC3";
    // Wrapping the record in a list shows that the UTF-8 error carries no path, unlike the value
    // errors above.
    EXPECT_EQ(JSONEncoder{}.encode(std::vector<Sample>{sample}).error()->localizedDescription(),
              "The data couldn't be written because it contains text that isn't valid UTF-8.");
}
