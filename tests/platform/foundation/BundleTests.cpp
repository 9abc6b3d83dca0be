/*
 * Checks how the main Bundle resolves resource names and reads its information dictionary. The
 * fixture builds a temporary resources folder with decoys, one a folder with a resource-like name
 * and others placed outside it, then points the shared main bundle at that folder. TearDown
 * restores the bundle's original resources path and dictionary, because the bundle is process-wide
 * and later tests see it.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Bundle.h"

#include "support/TestEnvironment.h"

using foundation::Bundle;
using foundation::PropertyList;

namespace {

// Points the main bundle at a small resources folder and puts everything back afterwards.
class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder named like a json resource, which pathForResource must not return.
        std::filesystem::create_directories(resources() / "folder.json");
        // The files outside resources can only be reached by climbing out with "..", which lookups
        // must refuse.
        std::filesystem::create_directories(folder_.path() / "outside");
        for (const auto& file : {resources() / "DarkSkySample1.json", resources() / "LICENSE",
                                 folder_.path() / "outside" / "secret.txt", folder_.path() / "x.json"}) {
            std::ofstream(file) << "{}";
        }
        bundle_->setResourcesPath(resources());
    }

    void TearDown() override {
        bundle_->setResourcesPath(originalResources_);
        bundle_->setInfoDictionary(originalInfo_);
    }

    std::filesystem::path resources() const { return folder_.path() / "resources"; }

    // Members initialise in declaration order, so bundle_ must come before the two originals that
    // read from it.
    std::shared_ptr<Bundle> bundle_ = Bundle::main();
    std::filesystem::path originalResources_ = bundle_->resourcesPath();
    PropertyList::Dictionary originalInfo_ = bundle_->infoDictionary();
    testing_support::TemporaryDirectory folder_;
};

} // namespace

TEST_F(BundleTest, FindsOnlyPlainFileNamesThatExist) {
    // Only the first three cases find a file. The rest cover a missing file, a wrong type, a
    // folder, empty and dot-only names, paths that climb out, a trailing separator, a doubled dot
    // and an embedded NUL.
    const struct {
        std::string name;
        std::string type;
        std::optional<std::string> found;
    } cases[] = {
        {"DarkSkySample1", "json", "DarkSkySample1.json"},
        {"DarkSkySample1.json", "", "DarkSkySample1.json"},
        {"LICENSE", "", "LICENSE"},
        {"DarkSkySample2", "json", std::nullopt},
        {"DarkSkySample1", "png", std::nullopt},
        {"folder", "json", std::nullopt},
        {"", "json", std::nullopt},
        {"", "", std::nullopt},
        {".", "", std::nullopt},
        {"..", "", std::nullopt},
        {"../x", "json", std::nullopt},
        {"..", "/x.json", std::nullopt},
        {"x", "./../x.json", std::nullopt},
        {"../outside/secret", "txt", std::nullopt},
        {"DarkSkySample1", "json/", std::nullopt},
        {"DarkSkySample1.", ".json", std::nullopt},
        {std::string("DarkSkySample1.json\0.png", 24), "", std::nullopt},
        {"DarkSkySample1", std::string("json\0", 5), std::nullopt},
    };
    // The strings built with an explicit length keep their embedded NUL, so a lookup that stopped
    // at the NUL would match the existing file.
    for (const auto& c : cases) {
        const auto found = bundle_->pathForResource(c.name, c.type);
        // An expected hit is the full path under resources(), not just the file name.
        const auto expected = c.found ? std::optional(resources() / *c.found) : std::nullopt;
        EXPECT_EQ(found, expected) << "name \"" << c.name << "\" type \"" << c.type << "\"";
    }
}

TEST_F(BundleTest, TheInformationDictionaryCarriesTheVersion) {
    EXPECT_EQ(Bundle::main(), bundle_);
    const auto version = bundle_->shortVersionString();
    ASSERT_TRUE(version.has_value());
    // The version must be three numeric parts, checked as exactly two dots and nothing but digits
    // and dots.
    EXPECT_EQ(std::count(version->begin(), version->end(), '.'), 2) << *version;
    EXPECT_TRUE(std::all_of(version->begin(), version->end(), [](char c) { return c == '.' || std::isdigit(c); }))
        << *version;
    EXPECT_EQ(bundle_->infoDictionary().at("CFBundleShortVersionString"), PropertyList(*version));

    // A value under the key that is not a string counts as missing.
    bundle_->setInfoDictionary({{"CFBundleShortVersionString", 2}});
    EXPECT_EQ(bundle_->shortVersionString(), std::nullopt) << "present but not a string";
    bundle_->setInfoDictionary({});
    EXPECT_EQ(bundle_->shortVersionString(), std::nullopt);
}

TEST(BundleDefaults, ResourcesComeFromTheBuildTreeWhenNotInstalled) {
    // The test program lives in the build tree, where no share/vayuna/resources sits beside it.
    EXPECT_EQ(Bundle::main()->resourcesPath().filename(), "resources");
    EXPECT_TRUE(Bundle::main()->resourcesPath().is_absolute());
}
