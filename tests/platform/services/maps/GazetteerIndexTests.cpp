// The index file on a small world laid out by the writer: what the real data lacks (alternate names,
// places at the antimeridian and the pole) and damaged files.
#include <cstring>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/maps/GazetteerFormat.h"
#include "support/TestEnvironment.h"
#include "GazetteerFixture.h"

namespace {

using maps::Gazetteer;
using ::testing::ElementsAre;

// Collects the titles in the order the lookup returned them, so ElementsAre checks the ranking as
// well as the contents.
std::vector<std::string> titlesOf(const std::vector<maps::Place>& places) {
    std::vector<std::string> titles;
    for (const auto& place : places) {
        titles.push_back(place.title);
    }
    return titles;
}

class GazetteerIndex : public ::testing::Test {
protected:
    // Rewrites fixture.index from the small world in this test's folder on each call, then opens
    // it. On failure it yields null, so the caller's ASSERT_TRUE stops the test.
    std::shared_ptr<const Gazetteer> open() {
        auto opened = Gazetteer::open(testing_support::writeIndex(testing_support::smallWorld(), folder_.path()));
        EXPECT_TRUE(opened);
        return opened ? *opened : nullptr;
    }

    testing_support::TemporaryDirectory folder_;
};

TEST_F(GazetteerIndex, AlternateNamesFindThePlaceOnce) {
    const auto gazetteer = open();
    ASSERT_TRUE(gazetteer);
    // "kie" and "KIEV" reach Kyiv only through the alternate name Kiev, and "ky" matches both Kyiv
    // and Kyyiv. Each still gives exactly one result, so a place matched by several of its names
    // is listed once.
    for (const char* prefix : {"kie", "KIEV", "kyi", "ky"}) {
        EXPECT_THAT(titlesOf(gazetteer->placesWithPrefix(prefix, 5)), ElementsAre("Kyiv, Kyiv City, Ukraine")) << prefix;
    }
    // An alternate name in the name slot, with the country after it, still resolves to the place.
    const auto kyiv = gazetteer->resolve("Kiev, Ukraine");
    ASSERT_TRUE(kyiv);
    EXPECT_THAT(kyiv->alternateNames, ElementsAre("Kiev", "Kyyiv"));
    EXPECT_EQ(kyiv->regionName, "Kyiv City");
}

// A place found by another name ranks at a twentieth of its population, by its own name at the whole,
// also when the other name's key comes first in key order ("kiev" before "kyiv").
TEST_F(GazetteerIndex, OtherNamesRankBelowOwnNamesOfLikeTowns) {
    // Kievka (200,000) sits between Kyiv's rank under "Kiev" (2,797,553 / 20, about 140,000) and
    // its rank under its own name. Kyivtown (150,000) is the next town for "k", and the limit of 2
    // cuts it.
    auto source = testing_support::smallWorld();
    source.places.push_back({"Kievka", {}, "UA", "12", 200'000, {50.1, 30.1}, true});
    source.places.push_back({"Kyivtown", {}, "UA", "12", 150'000, {50.2, 30.2}, true});
    const auto opened = Gazetteer::open(testing_support::writeIndex(source, folder_.path()));
    ASSERT_TRUE(opened);
    const auto& gazetteer = **opened;
    // Kyiv's 2.8 million rank as 140,000 under "Kiev": below Kievka, above nothing else of that start.
    EXPECT_THAT(titlesOf(gazetteer.placesWithPrefix("kie", 5)),
                ElementsAre("Kievka, Kyiv City, Ukraine", "Kyiv, Kyiv City, Ukraine"));
    // Under "k", Kyiv matches by its own name, so it ranks at its full 2.8 million and comes
    // first, even though its "kiev" key sorts before "kyiv".
    EXPECT_THAT(titlesOf(gazetteer.placesWithPrefix("k", 2)),
                ElementsAre("Kyiv, Kyiv City, Ukraine", "Kievka, Kyiv City, Ukraine"));
    // resolve takes whole names, not prefixes, so "Kiev" can only name Kyiv and never Kievka.
    EXPECT_EQ(gazetteer.resolve("Kiev")->name, "Kyiv");
}

TEST_F(GazetteerIndex, SharedTitlesCarryTheCoordinateAndDuplicatesGo) {
    const auto gazetteer = open();
    ASSERT_TRUE(gazetteer);
    const auto springfields = gazetteer->placesWithPrefix("springfield", 10);
    EXPECT_THAT(titlesOf(springfields), ElementsAre("Springfield, Missouri, United States (37.22°N 93.30°W)",
                                                    "Springfield, Illinois, United States",
                                                    "Springfield, Missouri, United States (39.45°N 92.10°W)"));
    // The coordinate in a shared title is what lets resolve pick the right Missouri place again.
    for (const auto& place : springfields) {
        const auto resolved = gazetteer->resolve(place.title);
        ASSERT_TRUE(resolved) << place.title;
        EXPECT_EQ(*resolved, place);
    }
    // Without the coordinate, the text means the most populous of them.
    EXPECT_EQ(gazetteer->resolve("Springfield, MO, United States")->population, 166'810u);
    // Ten places are listed and one duplicate is dropped, which leaves 9.
    EXPECT_EQ(gazetteer->placeCount(), 9u);
}

TEST_F(GazetteerIndex, NearestLocalityAcrossTheAntimeridianAndAtThePole) {
    const auto gazetteer = open();
    ASSERT_TRUE(gazetteer);
    struct Case {
        maps::Coordinate coordinate;
        const char* locality;
    };
    // The longitude difference wraps across ±180, so -179.9 is near 179.95. At latitude 89.9 every
    // longitude lies within the same 0.1° of the pole. The Zürich case stands almost on Kreis 1,
    // whose last field is false, so the town is found instead.
    const Case cases[] = {
        {{-16.5, -179.9}, "Seam West"}, // 15 km east across the seam
        {{-16.5, 180.0}, "Seam West"},
        {{65.0, 179.8}, "Seam East"},
        {{90.0, 123.0}, "Polar Camp"},  // 11 km, at any longitude
        {{89.95, -170.0}, "Polar Camp"},
        {{47.3706, 8.5418}, "Zürich"},  // on a section of the town, which never counts
    };
    for (const auto& test : cases) {
        const auto place = gazetteer->nearestLocality(test.coordinate);
        ASSERT_TRUE(place) << test.locality;
        EXPECT_EQ(place->name, test.locality);
    }
    // About one degree of longitude from Seam West is beyond the default search reach. A radius of
    // -1 finds nothing, even when the point sits on the place itself.
    EXPECT_FALSE(gazetteer->nearestLocality({-16.5, 179.0}));
    EXPECT_FALSE(gazetteer->nearestLocality({-16.5, 179.95}, -1));
}

std::vector<char> bytesOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void writeBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Shortens the file (erase, not resize: the compiler cannot tell resize here never grows it).
void cutTo(std::vector<char>& bytes, std::size_t size) {
    // min keeps a cut past the end from making an iterator beyond end().
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())), bytes.end());
}

// Rewrites the checksum, so that only the structural checks stand between the change and a lookup.
void resign(std::vector<char>& bytes) {
    // The header is copied out and back with memcpy, not cast in place. The checksum is recomputed
    // over every byte after the header.
    maps::detail::FileHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    header.checksum = maps::detail::indexChecksum(
        std::as_bytes(std::span(bytes)).subspan(sizeof(maps::detail::FileHeader)));
    std::memcpy(bytes.data(), &header, sizeof header);
}

TEST_F(GazetteerIndex, DamagedFilesAreErrors) {
    const auto path = testing_support::writeIndex(testing_support::smallWorld(), folder_.path());
    const auto good = bytesOf(path);
    ASSERT_TRUE(Gazetteer::open(path));
    // The first place record starts right after the header, so the damage cases index the record's
    // fields from here.
    const auto placesAt = sizeof(maps::detail::FileHeader);
    struct Case {
        const char* label;
        std::function<void(std::vector<char>&)> damage;
    };
    // Unsigned damage is caught by the checksum; the flipped byte shows this. Cases that call
    // resign pass the checksum, so only the structural checks can reject them. Byte 32 is treated
    // as the high part of a count, and 0x70 as a country index far above the six countries.
    const Case cases[] = {
        {"empty", [](auto& bytes) { bytes.clear(); }},
        {"header cut short", [](auto& bytes) { cutTo(bytes, 40); }},
        {"truncated body", [](auto& bytes) { cutTo(bytes, bytes.size() - 1); }},
        {"half the file", [](auto& bytes) { cutTo(bytes, bytes.size() / 2); }},
        {"trailing bytes", [](auto& bytes) { bytes.push_back(0); }},
        {"wrong magic", [](auto& bytes) { bytes[0] = 'X'; }},
        {"newer version", [](auto& bytes) { bytes[8] = maps::detail::indexVersion + 1; }},
        {"a flipped byte", [&](auto& bytes) { bytes[placesAt + 3] ^= 0x40; }},
        {"a count past the file", [](auto& bytes) { bytes[32] = 0x7F; resign(bytes); }},
        {"a country index out of range", [&](auto& bytes) {
             bytes[placesAt + offsetof(maps::detail::PlaceRecord, countryIndex)] = 0x70;
             resign(bytes);
         }},
        {"a name past the strings", [&](auto& bytes) {
             bytes[placesAt + offsetof(maps::detail::PlaceRecord, nameOffset) + 3] = 0x10;
             resign(bytes);
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        // Each case starts from an undamaged copy, so one case's damage never carries into the
        // next.
        auto bytes = good;
        test.damage(bytes);
        writeBytes(path, bytes);
        const auto opened = Gazetteer::open(path);
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error()->code(), static_cast<int>(Gazetteer::ErrorCode::damaged));
    }
    const auto missing = Gazetteer::open(folder_.path() / "none.index");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error()->code(), static_cast<int>(Gazetteer::ErrorCode::missing));
    // A folder in place of a file must fail too. Its error code is not pinned.
    EXPECT_FALSE(Gazetteer::open(folder_.path()));
}

// Each change below should make the writer fail: a country code missing from the countries, an
// empty name, latitude 95, and a country code that is not two letters.
TEST(GazetteerWriter, RefusesPlacesItCannotIndex) {
    const std::pair<const char*, std::function<void(maps::GazetteerSource&)>> cases[] = {
        {"an unknown country", [](auto& source) { source.places[0].countryCode = "ZZ"; }},
        {"no name", [](auto& source) { source.places[0].name.clear(); }},
        {"an invalid coordinate", [](auto& source) { source.places[0].coordinate.latitude = 95; }},
        {"a three-letter country code", [](auto& source) { source.countries[0].code = "CHE"; }},
    };
    for (const auto& [label, change] : cases) {
        auto source = testing_support::smallWorld();
        change(source);
        EXPECT_FALSE(maps::writeGazetteerIndex(source)) << label;
    }
}

} // namespace
