/*
 * Tests the encoder and decoder on nested records shaped like a stored forecast history: an Entry
 * wraps a Forecast, which holds an optional current Hour and an optional Hourly list. Each record
 * writes itself through encode, calling the KeyedEncoder once per key in output order, and reads
 * itself through a static decode that asks the KeyedDecoder for required or optional values. The
 * tests cover key order and omission, round trips under both date strategies, error sentences with
 * dotted and indexed paths, decodeEach's per-element results and damage, and repeated, escaped and
 * near-identical keys.
 */
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/JSONDecoder.h"
#include "foundation/JSONEncoder.h"

using foundation::Date;
using foundation::DateStrategy;
using foundation::JSONDecoder;
using foundation::JSONEncoder;
using foundation::KeyedDecoder;
using foundation::KeyedEncoder;

namespace {

// A small forecast shaped like the ones the weather history stores: nested records, lists, optionals.
struct Hour {
    Date time;
    std::optional<std::string> icon = std::nullopt;
    std::optional<double> temperature = std::nullopt;

    // Defaulted equality compares every member, so a round trip that loses or alters any field,
    // dates included, fails the comparison.
    bool operator==(const Hour&) const = default;
    // Empty optionals are left out when written, as the first test's expected text shows for the
    // hours.
    void encode(KeyedEncoder& e) const { e("time", time); e("icon", icon); e("temperature", temperature); }
    // Only time is required; a missing or null icon or temperature reads as nullopt.
    static Hour decode(KeyedDecoder& d) {
        return {d.required<Date>("time"), d.optional<std::string>("icon"), d.optional<double>("temperature")};
    }
};

struct Hourly {
    std::vector<Hour> data;

    bool operator==(const Hourly&) const = default;
    void encode(KeyedEncoder& e) const { e("data", data); }
    // data is required, so an Hourly that lacks it, or holds null, fails with a path ending in
    // data.
    static Hourly decode(KeyedDecoder& d) { return {d.required<std::vector<Hour>>("data")}; }
};

struct Forecast {
    double latitude = 0;
    double longitude = 0;
    std::optional<Hour> currently;
    std::optional<Hourly> hourly;

    bool operator==(const Forecast&) const = default;
    void encode(KeyedEncoder& e) const {
        e("latitude", latitude);
        e("longitude", longitude);
        e("currently", currently);
        e("hourly", hourly);
    }
    // latitude and longitude are required; currently and hourly may be missing or null.
    static Forecast decode(KeyedDecoder& d) {
        return {d.required<double>("latitude"), d.required<double>("longitude"), d.optional<Hour>("currently"),
                d.optional<Hourly>("hourly")};
    }
};

enum class EntryUnits { metric, imperial };
// Units are written as their raw integers; 2 matches no case and is reported as not one of the
// known values.
constexpr auto rawValues(EntryUnits) {
    return std::to_array<std::pair<EntryUnits, int>>({{EntryUnits::metric, 0}, {EntryUnits::imperial, 1}});
}

struct Entry {
    EntryUnits units = EntryUnits::metric;
    std::string city;
    Forecast response;

    bool operator==(const Entry&) const = default;
    void encode(KeyedEncoder& e) const {
        e("units", units);
        e("city", city);
        e("response", response);
        // A constant is written after the fields; decode never asks for it, so reading ignores it
        // like any unknown key.
        e("MIN_DISTANCE", 2000);
    }
    static Entry decode(KeyedDecoder& d) {
        return {d.required<EntryUnits>("units"), d.required<std::string>("city"), d.required<Forecast>("response")};
    }
};

// Each hour in the list lacks a different optional, so writing must leave out icon in one and
// temperature in the other.
const Forecast sampleForecast{
    51.5, -0.125, Hour{Date(100.5), "cloud.sun", 61.25},
    Hourly{{Hour{Date(3600), std::nullopt, 60.0}, Hour{Date(7200), "sun.max", std::nullopt}}}};

// Turns an error into its sentence, or "no error" for a null pointer, so cases can expect success
// by that text and failing assertions print something readable.
std::string describe(const foundation::ErrorPtr& error) {
    return error ? error->localizedDescription() : "no error";
}

} // namespace

TEST(JSONRecords, WriteKeysInTheirOrderAndLeaveAbsentOptionalsOut) {
    const Entry entry{EntryUnits::imperial, "London", sampleForecast};
    // Keys appear in the order encode calls them, not sorted; whole doubles gain a .0 (3600.0)
    // while the int constant 2000 does not.
    EXPECT_EQ(JSONEncoder{}.encode(entry).valueOr(""),
              R"({"units":1,"city":"London","response":{"latitude":51.5,"longitude":-0.125,)"
              R"("currently":{"time":100.5,"icon":"cloud.sun","temperature":61.25},)"
              R"("hourly":{"data":[{"time":3600.0,"temperature":60.0},{"time":7200.0,"icon":"sun.max"}]}},)"
              R"("MIN_DISTANCE":2000})");
    // With both optionals empty only the two required keys remain, and the whole doubles print as
    // 1.0 and 2.0.
    EXPECT_EQ(JSONEncoder{}.encode(Forecast{1, 2, std::nullopt, std::nullopt}).valueOr(""),
              R"({"latitude":1.0,"longitude":2.0})");
}

TEST(JSONRecords, RoundTripUnderEitherDateStrategy) {
    // The history includes an empty city, an Hourly with no data, extreme coordinates and a date
    // before the reference date, so each strategy must carry them through exactly.
    const std::vector<Entry> history{{EntryUnits::metric, "Paris", sampleForecast},
                                     {EntryUnits::imperial, "", Forecast{-90, 180, std::nullopt, Hourly{}}},
                                     {EntryUnits::metric, "Reykjavík", Forecast{0.1, 1e-300, Hour{Date(-1e9)}, std::nullopt}}};
    for (const auto strategy : {DateStrategy::secondsSinceReferenceDate, DateStrategy::secondsSince1970}) {
        const auto text = JSONEncoder{strategy}.encode(history);
        ASSERT_TRUE(text.hasValue()) << describe(text.error());
        // The same strategy is used to read as to write, so the epoch offset added on writing is
        // taken off again.
        const auto decoded = JSONDecoder{strategy}.decode<std::vector<Entry>>(*text);
        ASSERT_TRUE(decoded.hasValue()) << describe(decoded.error());
        EXPECT_EQ(*decoded, history);
    }
}

TEST(JSONRecords, ErrorsNameThePathInASentence) {
    const struct {
        const char* text;
        const char* description;
    } cases[] = {
        {R"({"latitude":1,"longitude":2,"currently":{"time":0,"temperature":"warm"}})",
         "The data couldn't be read because the value at currently.temperature is not a number."},
        {R"({"latitude":1,"longitude":2,"hourly":{"data":[{"time":0},{"icon":"sun"}]}})",
         "The data couldn't be read because the value at hourly.data[1].time is missing."},
        {R"({"latitude":1,"longitude":2,"hourly":{"data":null}})",
         "The data couldn't be read because the value at hourly.data is null."},
        {R"({"latitude":1,"longitude":2,"hourly":[]})",
         "The data couldn't be read because the value at hourly is not an object."},
        {R"({"latitude":true,"longitude":2})", "The data couldn't be read because the value at latitude is not a number."},
        {R"({"longitude":2})", "The data couldn't be read because the value at latitude is missing."},
        {R"({"latitude":1,"longitude":2,"currently":{"time":0,"icon":7}})",
         "The data couldn't be read because the value at currently.icon is not text."},
        {R"({"latitude":1,"longitude":2,)", "The data couldn't be read because it isn't in the correct format."},
    };
    // Paths join record keys with dots and put list indices in brackets, as in
    // hourly.data[1].time; text that fails to parse gives the format sentence with no path.
    for (const auto& c : cases) {
        EXPECT_EQ(describe(JSONDecoder{}.decode<Forecast>(c.text).error()), c.description) << c.text;
    }
    // Inside a top-level list the path begins with the index, [0], before the key.
    EXPECT_EQ(describe(JSONDecoder{}.decode<std::vector<Entry>>(R"([{"units":2,"city":"x","response":{}}])").error()),
              "The data couldn't be read because the value at [0].units is not one of the known values.");
}

TEST(JSONRecords, DecodeEachKeepsTheGoodEntries) {
    // decodeEach decodes each element of a top-level list on its own, so a bad element becomes
    // that element's error while the others still decode.
    const auto results = JSONDecoder{}.decodeEach<Hour>(
        R"([{"time":1}, {"time":"late"}, {"time":2,"icon":"moon"}, null, 5, {"time":3,"temperature":null}])");
    // damage stays null when the list text itself parsed, even though some elements failed.
    EXPECT_EQ(results.damage, nullptr);
    const auto& elements = results.elements;
    ASSERT_EQ(elements.size(), 6u);
    EXPECT_EQ(elements[0].valueOr(Hour{}), (Hour{Date(1)}));
    EXPECT_EQ(describe(elements[1].error()), "The data couldn't be read because the value at [1].time is not a number.");
    EXPECT_EQ(elements[2].valueOr(Hour{}), (Hour{Date(2), "moon"}));
    // A null element or a non-object is an error for that element only, with its index as the
    // path.
    EXPECT_EQ(describe(elements[3].error()), "The data couldn't be read because the value at [3] is null.");
    EXPECT_EQ(describe(elements[4].error()), "The data couldn't be read because the value at [4] is not an object.");
    // temperature:null reads as an absent optional, so this equals Hour{Date(3)}.
    EXPECT_EQ(elements[5].valueOr(Hour{}), (Hour{Date(3)}));

    // An empty list gives no elements and no damage.
    const auto empty = JSONDecoder{}.decodeEach<Hour>("[]");
    EXPECT_TRUE(empty.elements.empty());
    EXPECT_EQ(empty.damage, nullptr);
}

TEST(JSONRecords, DecodeEachReadsTheCompleteElementsBeforeDamage) {
    constexpr auto notJSON = "The data couldn't be read because it isn't in the correct format.";
    const struct {
        const char* text;
        std::vector<double> times;
        const char* damage;
    } cases[] = {
        {R"([{"time":1},{"time":2},{"ti)", {1, 2}, notJSON},
        {R"([{"time":1},{"time":2,"icon":"moon"})", {1, 2}, notJSON},
        {R"([{"time":1},[{"time":9}],{"time":2}] trailing)", {1, 2}, notJSON},
        {R"([{"time":1},}{"time":2}])", {1}, notJSON},
        {"[{", {}, notJSON},
        {"\x01\x02 garbage", {}, notJSON},
        {R"({"time":1})", {}, "The data couldn't be read because the top-level value is not a list."},
        {R"({"a":{"time":1}, "b":{"time":2)", {}, notJSON},
        {R"("[{\"time\":1}]")", {}, "The data couldn't be read because the top-level value is not a list."},
    };
    // When the list text is broken, the elements completed before the break are kept and damage
    // holds the format sentence; a top-level value that is not a list gives no elements and its
    // own sentence.
    for (const auto& c : cases) {
        const auto results = JSONDecoder{}.decodeEach<Hour>(c.text);
        std::vector<double> times;
        for (const auto& element : results.elements) {
            // Failed elements, such as the nested list in the third case, are skipped, so times
            // holds only the successes in order.
            if (element) {
                // Under the default strategy this gives back the number that was read, so
                // {"time":1} yields 1.
                times.push_back(element->time.timeIntervalSinceReferenceDate());
            }
        }
        EXPECT_EQ(times, c.times) << c.text;
        EXPECT_EQ(describe(results.damage), c.damage) << c.text;
    }
}

TEST(JSONRecords, DuplicateKeysReadTheLastAndRecordsMayRejectValues) {
    // time appears twice and the later 2 wins; the icon between the two is kept.
    EXPECT_EQ(JSONDecoder{}.decode<Hour>(R"({"time":1,"icon":"a","time":2})").valueOr(Hour{}), (Hour{Date(2), "a"}));

    // A record can check a value after reading it; fail records an error at the key with the given
    // phrase, giving "the value at … is not positive".
    struct Positive {
        int value = 0;
        static Positive decode(KeyedDecoder& d) {
            const int value = d.required<int>("value");
            if (value <= 0) {
                // decode still returns a value after fail; the test expects the recorded failure
                // to be reported in place of that value.
                d.fail("value", "is not positive");
            }
            return {value};
        }
    };
    EXPECT_EQ(JSONDecoder{}.decode<Positive>(R"({"value":3})").valueOr(Positive{}).value, 3);
    // The first element passes and the second fails, so the path is [1].value.
    EXPECT_EQ(describe(JSONDecoder{}.decode<std::vector<Positive>>(R"([{"value":1},{"value":0}])").error()),
              "The data couldn't be read because the value at [1].value is not positive.");
}

// Members are found where the text has them: in any order, past values of any shape, under keys written
// with escapes, and a key given more than once reads its last value, whatever came between.
TEST(JSONRecords, KeysReadInAnyOrderAndTheLastOfARepeatedKeyCounts) {
    const struct {
        const char* text;
        Hour hour;
    } cases[] = {
        {R"({"temperature":4,"icon":"b","time":2})", Hour{Date(2), "b", 4.0}},
        {R"({"icon":"a","time":1,"icon":"b","temperature":2,"icon":"c"})", Hour{Date(1), "c", 2.0}},
        {R"({"time":{"time":[1,{"time":5}],"icon":"x"},"icon":"a","time":3})", Hour{Date(3), "a"}},
        {R"({"time":1,"extra":{"icon":"x","temperature":9},"more":[{"icon":"y"}]})", Hour{Date(1)}},
        {R"({"time":1,"icon":"a","icon":null})", Hour{Date(1)}},
        {R"({"ti\u006de":7,"\u0069con":"s\"\u00e9"})", Hour{Date(7), "s\"\u00e9"}},
        {R"({"time":1,"\u0074ime":8})", Hour{Date(8)}},
        {R"({"time":-0.0,"temperature":1.7976931348623157e308})", Hour{Date(-0.0), std::nullopt, 1.7976931348623157e308}},
        {R"({"time":18446744073709551615,"temperature":-9223372036854775808})",
         Hour{Date(18446744073709551615.0), std::nullopt, -9223372036854775808.0}},
        {R"({"time":5e-324,"temperature":1e300,"temperature":-2})", Hour{Date(5e-324), std::nullopt, -2.0}},
    };
    // The cases cover keys in any order, repeats with other keys between them, decoy keys nested
    // under other keys, escapes spelling time and icon, a later null clearing an icon, and number
    // extremes: -0.0, the largest double, 64-bit limits and the smallest subnormal.
    for (const auto& c : cases) {
        const auto hour = JSONDecoder{}.decode<Hour>(c.text);
        ASSERT_TRUE(hour) << c.text << ": " << describe(hour.error());
        EXPECT_EQ(*hour, c.hour) << c.text;
    }
    // Only the last of a repeated key is type-checked, so an earlier valid time does not rescue
    // it.
    EXPECT_EQ(describe(JSONDecoder{}.decode<Hour>(R"({"time":1,"icon":"a","time":"late"})").error()),
              "The data couldn't be read because the value at time is not a number.");
    // A time nested in another key's object does not count for the outer record.
    EXPECT_EQ(describe(JSONDecoder{}.decode<Hour>(R"({"icon":"a","extra":{"time":1}})").error()),
              "The data couldn't be read because the value at time is missing.");
    // The later null overrides the earlier number, and time is required, so the read fails as
    // null.
    EXPECT_EQ(describe(JSONDecoder{}.decode<Hour>(R"({"time":1,"time":null})").error()),
              "The data couldn't be read because the value at time is null.");
}

// Records read one after another at the same depth, and outer records read on after an inner one, each
// see only their own keys: a key one record has and the next lacks reads as absent, a failure deep in one
// entry names its own path and leaves the next entry whole.
TEST(JSONRecords, EachRecordReadsOnlyItsOwnKeys) {
    // The entries list keys in different orders and place records side by side at the same depth,
    // so a key one record has, such as hourly in A, must read as absent in B.
    const auto results = JSONDecoder{}.decodeEach<Entry>(R"([
        {"units":1,"city":"A","response":{"hourly":{"data":[{"time":1,"icon":"sun","temperature":5},{"time":2}]},
                                          "currently":{"time":9,"icon":"moon","temperature":7},
                                          "longitude":2,"latitude":1}},
        {"city":"B","units":0,"response":{"latitude":3,"longitude":4,"currently":{"temperature":8,"time":10}}},
        {"units":0,"city":"C","response":{"latitude":5,"longitude":6,"hourly":{"data":[{"time":3},{"icon":"x"}]}}},
        {"units":0,"city":"D","response":{"currently":{"time":11,"time":12},"latitude":7,"longitude":8}}
    ])");
    EXPECT_EQ(results.damage, nullptr);
    ASSERT_EQ(results.elements.size(), 4u);
    // In A's second hour the icon and temperature of the first hour must not carry over.
    const Entry first{EntryUnits::imperial, "A",
                      Forecast{1, 2, Hour{Date(9), "moon", 7.0},
                               Hourly{{Hour{Date(1), "sun", 5.0}, Hour{Date(2), std::nullopt, std::nullopt}}}}};
    EXPECT_EQ(results.elements[0].valueOr(Entry{}), first);
    EXPECT_EQ(results.elements[1].valueOr(Entry{}),
              (Entry{EntryUnits::metric, "B", Forecast{3, 4, Hour{Date(10), std::nullopt, 8.0}, std::nullopt}}));
    // Entry C fails inside its second hour, so the path holds both the entry index and the hour
    // index; entry D after it still decodes.
    EXPECT_EQ(describe(results.elements[2].error()),
              "The data couldn't be read because the value at [2].response.hourly.data[1].time is missing.");
    // currently repeats time, so 12, the last value, is read.
    EXPECT_EQ(results.elements[3].valueOr(Entry{}),
              (Entry{EntryUnits::metric, "D", Forecast{7, 8, Hour{Date(12)}, std::nullopt}}));
}

namespace {

// A record of one key, chosen by the test.
struct KeyProbe {
    // Set by the test before each decode; it is static because decode is a static function and is
    // given only the decoder.
    static inline std::string key;
    std::optional<int> value;
    std::optional<int> shorter;
    std::optional<int> longer;

    // Asks for the key, the key less its last byte, and the key plus "s"; the text has neither of
    // the latter, so both must read as absent, and for a one-byte key the shorter one is the empty
    // key.
    static KeyProbe decode(KeyedDecoder& d) {
        return {d.optional<int>(key), d.optional<int>(key.substr(0, key.size() - 1)),
                d.optional<int>(key + "s")};
    }
};

} // namespace

// Keys are compared a word at a time: at every size up to three words, a key is told from keys of its
// size differing in a single byte, wherever that byte is, and from the keys a byte shorter or longer.
TEST(JSONRecords, KeysAreToldFromKeysDifferingInOneByte) {
    // Sizes run to 25, so the longest key fills three 8-byte words and spills one byte into a
    // fourth.
    for (std::size_t size = 1; size <= 25; ++size) {
        std::string key;
        for (std::size_t at = 0; at < size; ++at) {
            // Bytes run a, b, c and so on, so no two neighbouring bytes of the key are the same.
            key += static_cast<char>('a' + at % 26);
        }
        std::string text = "{";
        for (std::size_t at = 0; at < size; ++at) {
            auto near = key;
            // Each near key swaps one lowercase byte for 'A' and is given at+2, which is never 1.
            near[at] = 'A';
            text += "\"" + near + "\":" + std::to_string(at + 2) + ",";
            // The real key sits in the middle with near keys before and after it, so taking the
            // first or the last near match would give the wrong value.
            if (at == size / 2) {
                text += "\"" + key + "\":1,";
            }
        }
        // Turns the trailing comma into the closing brace.
        text.back() = '}';
        KeyProbe::key = key;
        const auto probe = JSONDecoder{}.decode<KeyProbe>(text);
        ASSERT_TRUE(probe) << text;
        // Only the exact key holds 1; any near key would give 2 or more.
        EXPECT_EQ(probe->value, 1) << text;
        EXPECT_EQ(probe->shorter, std::nullopt) << text;
        EXPECT_EQ(probe->longer, std::nullopt) << text;
    }
}
