// Lookups over the index the build makes from the real data.
#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/maps/Gazetteer.h"
#include "services/maps/GazetteerFormat.h"
#include "services/maps/NameFolding.h"

namespace {

using maps::Coordinate;
using maps::Gazetteer;

// Every test needs the built index. A failure to load is reported through ADD_FAILURE, then the
// run aborts rather than going on with a null index.
const Gazetteer& world() {
    const auto& shared = Gazetteer::shared();
    if (!shared) {
        ADD_FAILURE() << shared.error()->localizedDescription();
        std::abort();
    }
    return **shared;
}

TEST(Gazetteer, SharedIndexHoldsTheWorldsTowns) {
    EXPECT_GT(world().placeCount(), 130'000u);
    // Repeated calls to shared() hand back the very same instance.
    EXPECT_EQ(Gazetteer::shared()->get(), Gazetteer::shared()->get());
}

TEST(Gazetteer, NearestLocalityWithinTheRadius) {
    struct Case {
        const char* label;
        Coordinate coordinate;
        std::optional<std::string> locality;
    };
    // Points far from any town, at the poles, or on either side of the antimeridian in open ocean
    // give no locality. Latitude 91 and NaN give none as well, rather than an error.
    const Case cases[] = {
        {"Paris centre", {48.8566, 2.3522}, "Paris"},
        {"a suburb of Paris", {48.8352, 2.2410}, "Boulogne-Billancourt"},
        {"São Paulo centre", {-23.5505, -46.6333}, "São Paulo"},
        {"mid-Atlantic", {30.0, -40.0}, std::nullopt},
        {"the Pacific by the antimeridian", {0.0, 180.0}, std::nullopt},
        {"the Pacific by the antimeridian, west", {0.0, -180.0}, std::nullopt},
        {"the north pole", {90.0, 0.0}, std::nullopt},
        {"the south pole", {-90.0, 45.0}, std::nullopt},
        {"not a coordinate", {91.0, 0.0}, std::nullopt},
        {"NaN", {std::nan(""), 2.0}, std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.label);
        const auto place = world().nearestLocality(test.coordinate);
        // Comparing optional names shows a wrong town and a missing one in the same failure
        // message.
        EXPECT_EQ(place ? std::optional(place->name) : std::nullopt, test.locality);
    }
}

TEST(Gazetteer, SectionsOfTownsAreNeverTheLocality) {
    // Oerlikon is a section of Zürich in the data, with its own point: the locality is a town.
    const auto place = world().nearestLocality({47.40823, 8.54258});
    ASSERT_TRUE(place);
    EXPECT_THAT(place->name, ::testing::Not(::testing::HasSubstr("Kreis")));
}

TEST(Gazetteer, FoldingIgnoresCaseAccentsAndSpacing) {
    // Folding lowercases, strips accents, expands ß to ss and Æ to ae, trims spaces and collapses
    // runs of them. Cyrillic is lowercased but stays in its own script. Empty stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"ZÜRICH", "zurich"}, {"Zürich", "zurich"}, {"Łódź", "lodz"}, {"Straße", "strasse"},
        {"Ærøskøbing", "aeroskobing"}, {"  São   Paulo ", "sao paulo"}, {"Москва", "москва"}, {"", ""},
    };
    for (const auto& [text, folded] : cases) {
        EXPECT_EQ(maps::foldedName(text), folded) << text;
    }
}

TEST(Gazetteer, PrefixesFindThePlaceWhateverTheCaseOrAccents) {
    const std::pair<const char*, const char*> cases[] = {
        {"zur", "Zürich"}, {"Zür", "Zürich"}, {"Zurich", "Zürich"}, {"ZÜRICH", "Zürich"},
        {"sao pa", "São Paulo"}, {"SÃO", "São Paulo"}, {"lodz", "Łódź"}, {"new york", "New York City"},
    };
    for (const auto& [prefix, first] : cases) {
        const auto places = world().placesWithPrefix(prefix, 5);
        ASSERT_FALSE(places.empty()) << prefix;
        EXPECT_EQ(places.front().name, first) << prefix;
    }
}

TEST(Gazetteer, PrefixResultsAreRankedDistinctAndLimited) {
    // The second of each pair is the folded prefix the results must start with. "San " and "san  "
    // share one, so runs of spaces inside a prefix count as a single space.
    const std::pair<const char*, const char*> cases[] = {
        {"s", "s"}, {"Pa", "pa"}, {"San ", "san "}, {"san  ", "san "}, {"SPRING", "spring"}};
    for (const auto& [prefix, folded] : cases) {
        SCOPED_TRACE(prefix);
        const auto places = world().placesWithPrefix(prefix, 10);
        ASSERT_EQ(places.size(), 10u);
        std::set<std::string> titles;
        // A place found by its own name ranks by its population, one found by another name by a
        // twentieth of it.
        std::uint32_t previousRank = std::numeric_limits<std::uint32_t>::max();
        for (const auto& place : places) {
            // A result is valid if either its own name or one of its alternate names starts with
            // the prefix once folded.
            const bool ownName = maps::foldedName(place.name + " ").starts_with(folded);
            const bool otherName = std::any_of(place.alternateNames.begin(), place.alternateNames.end(),
                                               [&](const std::string& name) {
                                                   return maps::foldedName(name + " ").starts_with(folded);
                                               });
            EXPECT_TRUE(ownName || otherName) << place.name;
            // This is the ranking the lookup is checked against. For a population of 100,000 found
            // only by another name, the rank is 100,000 / divisor.
            const auto rank = ownName ? place.population : place.population / maps::detail::alternateNameRankDivisor;
            EXPECT_GE(previousRank, rank) << place.title;
            previousRank = rank;
            titles.insert(place.title);
        }
        EXPECT_EQ(titles.size(), places.size());
    }
    // The limit is kept even at 1. Blank, unmatched, or very long prefixes all give an empty list,
    // not an error.
    EXPECT_EQ(world().placesWithPrefix("s", 1).size(), 1u);
    EXPECT_TRUE(world().placesWithPrefix("   ", 10).empty());
    EXPECT_TRUE(world().placesWithPrefix("", 10).empty());
    EXPECT_TRUE(world().placesWithPrefix("qqqqzz", 10).empty());
    EXPECT_TRUE(world().placesWithPrefix(std::string(10'000, 'a'), 10).empty());
}

TEST(Gazetteer, TitlesNameRegionAndCountry) {
    const auto paris = world().resolve("Paris");
    ASSERT_TRUE(paris);
    EXPECT_EQ(paris->title, "Paris, Île-de-France, France");
    EXPECT_EQ(paris->countryCode, "FR");
}

TEST(Gazetteer, ResolvesPlaceTexts) {
    struct Case {
        const char* text;
        const char* country;
        const char* regionCode;
    };
    // The parts after the name may be a region name or code, or a country name, in any case. A
    // two-part text's second part can be a US region code (KY) or a country code (CA, Canada
    // here). "Paris, United States" is expected to pick the Texas one.
    const Case cases[] = {
        {"Paris", "FR", "11"},
        {"paris", "FR", "11"},
        {"Paris, Île-de-France, France", "FR", "11"},
        {"Paris, France", "FR", "11"},
        {"Paris, TX, United States", "US", "TX"},
        {"Paris, Texas, United States", "US", "TX"},
        {"paris, tx, united states", "US", "TX"},
        {"Paris, KY", "US", "KY"},
        {"Paris, United States", "US", "TX"},
        {"Paris, CA", "CA", "08"},
        {"Zurich, Zurich, Switzerland", "CH", "ZH"},
        {"New York City, Ny, United States", "US", "NY"},
        // Other names find their city; a large city's other name does not take a town's own.
        {"Genf", "CH", "GE"},
        {"München", "DE", "02"},
        {"Salem", "IN", "25"},      // not Jerusalem
        {"Venice", "IT", "20"},     // not Dayton
        {"Hannover", "DE", "06"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        const auto place = world().resolve(test.text);
        ASSERT_TRUE(place) << place.error()->localizedDescription();
        EXPECT_EQ(place->countryCode, test.country);
        EXPECT_EQ(place->regionCode, test.regionCode);
    }
}

TEST(Gazetteer, ResolutionFailsWithoutGuessing) {
    // Whitespace-only text counts as empty. A near-miss name, a region from another country, a
    // fourth part, and bare commas all fail with notFound instead of a closest guess.
    const std::pair<const char*, Gazetteer::ErrorCode> cases[] = {
        {"", Gazetteer::ErrorCode::emptyQuery},
        {"  \t", Gazetteer::ErrorCode::emptyQuery},
        // A prefix is no name ("Pari" is one: Paris in some languages).
        {"Springfiel", Gazetteer::ErrorCode::notFound},
        {"Paris, Narnia", Gazetteer::ErrorCode::notFound},
        {"Paris, Texas, France", Gazetteer::ErrorCode::notFound},
        {"Paris, Île-de-France, France, Europe", Gazetteer::ErrorCode::notFound},
        {",,,", Gazetteer::ErrorCode::notFound},
    };
    for (const auto& [text, code] : cases) {
        const auto place = world().resolve(text);
        ASSERT_FALSE(place) << text;
        EXPECT_EQ(place.error()->domain(), Gazetteer::errorDomain);
        EXPECT_EQ(place.error()->code(), static_cast<int>(code)) << text;
    }
}

// Every place of these names, including names with a comma and several of one name in one region,
// comes back from its own title.
TEST(Gazetteer, EveryTitleResolvesToItsOwnPlace) {
    // Covers a name containing a comma and names with several places in one region. Each title
    // must be distinct and must resolve back to a place equal to the one that produced it.
    for (const char* name : {"Paris", "Springfield", "San Antonio", "Haag", "Basford, Stoke-on-Trent", "Santa Rosa"}) {
        const auto places = world().placesNamed(name);
        ASSERT_FALSE(places.empty()) << name;
        std::set<std::string> titles;
        for (const auto& place : places) {
            titles.insert(place.title);
            const auto resolved = world().resolve(place.title);
            ASSERT_TRUE(resolved) << place.title;
            EXPECT_EQ(*resolved, place);
        }
        EXPECT_EQ(titles.size(), places.size()) << name;
    }
}

} // namespace
