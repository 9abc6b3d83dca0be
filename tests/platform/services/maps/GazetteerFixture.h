#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "services/maps/Gazetteer.h"
#include "services/maps/GazetteerWriter.h"

namespace testing_support {

/// A small world laid out by the index writer: a few places with alternate names, a title two places
/// share, places either side of the antimeridian and one near the north pole.
inline maps::GazetteerSource smallWorld() {
    maps::GazetteerSource source;
    source.countries = {{"CH", "Switzerland"}, {"UA", "Ukraine"}, {"US", "United States"}, {"FJ", "Fiji"},
                        {"RU", "Russia"}, {"GL", "Greenland"}};
    source.regions = {{"CH", "ZH", "Zurich"}, {"UA", "12", "Kyiv City"}, {"US", "MO", "Missouri"},
                      {"US", "IL", "Illinois"}};
    source.places = {
        {"Zürich", {}, "CH", "ZH", 341'730, {47.36667, 8.55}, true},
        {"Zürich (Kreis 1)", {}, "CH", "ZH", 6'185, {47.37055, 8.54177}, false},
        {"Kyiv", {"Kiev", "Kyyiv"}, "UA", "12", 2'797'553, {50.45466, 30.5238}, true},
        {"Springfield", {}, "US", "MO", 166'810, {37.21533, -93.29824}, true},
        {"Springfield", {}, "US", "MO", 2'000, {39.45, -92.1}, true},
        // The same place listed twice: only the more populous entry stays.
        {"Springfield", {}, "US", "MO", 10, {39.45001, -92.10001}, true},
        {"Springfield", {}, "US", "IL", 116'250, {39.80172, -89.64371}, true},
        {"Seam West", {}, "FJ", "", 5'000, {-16.5, 179.95}, true},
        {"Seam East", {}, "RU", "", 1'000, {65.0, -179.95}, true},
        {"Polar Camp", {}, "GL", "", 100, {89.9, 0.0}, true},
    };
    return source;
}

/// Lays out `source` into a file in `folder` and returns its path.
inline std::filesystem::path writeIndex(const maps::GazetteerSource& source, const std::filesystem::path& folder) {
    auto index = maps::writeGazetteerIndex(source);
    EXPECT_TRUE(index) << (index ? "" : index.error()->localizedDescription());
    const auto path = folder / "fixture.index";
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (index) {
        file.write(reinterpret_cast<const char*>(index->bytes.data()), static_cast<std::streamsize>(index->bytes.size()));
    }
    return path;
}

} // namespace testing_support
