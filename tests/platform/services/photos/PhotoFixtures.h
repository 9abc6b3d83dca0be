#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Data.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "platform/graphics/ImageTestSupport.h"
#include "support/TestEnvironment.h"

// Small photos made in the test, hostile ones with headers that claim more, and a pictures folder of
// the test's own.
namespace photo_testing {

inline gfx::Image plain(gfx::Color colour, double width = 40, double height = 30) {
    return gfx::Image::filled({width, height}, 1, colour);
}
inline foundation::Data png(gfx::Color colour, double width = 40, double height = 30) {
    return *plain(colour, width, height).pngData();
}
inline foundation::Data jpeg(gfx::Color colour, double width = 40, double height = 30) {
    return *plain(colour, width, height).jpegData(0.9);
}

/// Files whose headers claim a size the decoders refuse: a 50 Mpx photo, a decompression bomb.
using graphics_testing::jpegClaiming;
using graphics_testing::pngClaiming;

inline void write(const std::filesystem::path& path, const foundation::Data& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    if (!bytes.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    }
    std::fclose(file);
}

/// Points the user's pictures folder at a fresh folder for the test's lifetime.
class PicturesFolder {
public:
    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path album() const { return folder_.path() / "Vayuna"; }

private:
    testing_support::TemporaryDirectory folder_;
    testing_support::ScopedEnvironment environment_{"XDG_PICTURES_DIR", folder_.path().c_str()};
};

} // namespace photo_testing
