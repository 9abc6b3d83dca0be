#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/FileLocations.h"
#include "graphics/Image.h"
#include "graphics/ImageAssetCatalogue.h"
#include "ui/Device.h"

#include "backgrounds/BackgroundImageStore.h"
#include "support/TestEnvironment.h"

namespace background_testing {

/// A device of its own for each test (settings, documents), an empty picture cache, and built-in
/// pictures that are small plain colours, one per asset name, so a test can tell which one shows.
/// "bgsleet" is left out, as a name without an asset.
class BackgroundTest : public ::testing::Test {
protected:
    BackgroundTest() {
        foundation::FileLocations::setStorageRoot(device_.path());
        previousAssets_ = gfx::ImageAssetCatalogue::shared().rootDirectory();
        gfx::ImageAssetCatalogue::shared().setRootDirectory(assets().path());
        vayuna::resetBackgroundImageStore();
    }
    ~BackgroundTest() override {
        vayuna::resetBackgroundImageStore();
        gfx::ImageAssetCatalogue::shared().setRootDirectory(previousAssets_);
        foundation::FileLocations::setStorageRoot(std::nullopt);
        ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::phone);
    }

    static void writeFile(const std::filesystem::path& path, const foundation::Data& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    static std::filesystem::path documents() { return foundation::FileLocations::documentsDirectory(); }

    /// The colour of the built-in picture `name`.
    static gfx::Color assetColour(const std::string& name) { return colours().at(name); }
    /// The colour in the middle of `image`.
    static gfx::Color middle(const gfx::Image& image) {
        return image.pixelAt(image.pixelWidth() / 2, image.pixelHeight() / 2);
    }
    /// Whether `image` is the built-in picture `name` (or a reduced copy of it).
    static bool isAsset(const std::optional<gfx::Image>& image, const std::string& name) {
        if (!image || image->isEmpty()) {
            return false;
        }
        const auto shown = middle(*image);
        const auto expected = assetColour(name);
        return std::abs(shown.redComponent() - expected.redComponent()) < 0.01 &&
               std::abs(shown.greenComponent() - expected.greenComponent()) < 0.01;
    }

    testing_support::TemporaryDirectory device_;
    std::filesystem::path previousAssets_;

private:
    // Drawn once for the whole program.
    static std::map<std::string, gfx::Color>& colours() {
        static std::map<std::string, gfx::Color> table;
        return table;
    }
    static const testing_support::TemporaryDirectory& assets() {
        static const testing_support::TemporaryDirectory folder;
        if (!colours().empty()) {
            return folder;
        }
        std::filesystem::create_directories(folder.path() / "images");
        int index = 0;
        for (const auto& asset : gfx::ImageAssetCatalogue::registry()) {
            if (asset.name == "bgsleet") {
                continue;
            }
            const auto colour = gfx::Color::rgb((index % 7) / 7.0, (index / 7 % 7) / 7.0, 0.5);
            colours()[std::string(asset.name)] = colour;
            writeFile(folder.path() / asset.file, *gfx::Image::filled({200, 500}, 1, colour).pngData());
            ++index;
        }
        return folder;
    }
};

/// A photo of one colour, as the picker would hand it over.
inline gfx::Image photo(gfx::Color colour, gfx::Size size = {600, 300}) {
    return gfx::Image::filled(size, 1, colour);
}

} // namespace background_testing
