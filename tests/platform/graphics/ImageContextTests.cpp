#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "graphics/Color.h"
#include "graphics/Image.h"
#include "graphics/ImageContext.h"

namespace {

using gfx::Color;
using gfx::Image;
using gfx::ImageContext;
using gfx::Rect;

// Large enough (1.6 MB) that its storage is kept for the next picture of about its size.
constexpr gfx::Size keptPicture{1000, 400};

constexpr std::uint32_t clearPixel = 0x00000000u;
constexpr std::uint32_t blackPixel = 0xFF000000u;
constexpr std::uint32_t redPixel = 0xFFFF0000u;
constexpr std::uint32_t bluePixel = 0xFF0000FFu;

bool allPixelsAre(const Image& image, std::uint32_t value) {
    const auto pixels = image.pixels();
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [value](auto pixel) { return pixel == value; });
}

// Both ways of taking the picture, on kept storage and on a small context's fresh one: a copy must not follow
// the context's later drawing, and the taken pixels must not either (a spent context draws nothing).
TEST(ImageContextPixels, APictureTakenKeepsWhatWasDrawnThen) {
    for (const gfx::Size size : {keptPicture, gfx::Size{40, 20}}) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << (opaque ? " opaque" : ""));
            ImageContext context(size, {.scale = 1, .opaque = opaque});
            context.canvas().fillRect(Rect(0, 0, 10, 10), Color::red());
            const Image copied = context.image();
            context.canvas().fillRect(Rect({}, size), Color::blue());
            context.canvas().clearRect(Rect(size.width - 10, size.height - 10, 10, 10));
            Image taken = std::move(context).image();
            context.canvas().fillRect(Rect({}, size), Color::green());

            EXPECT_EQ(copied.pixels()[0], redPixel);
            EXPECT_EQ(copied.pixels()[500], opaque ? blackPixel : clearPixel);
            EXPECT_EQ(taken.pixels()[0], bluePixel);
            EXPECT_EQ(taken.pixels().back(), opaque ? blackPixel : clearPixel) << "an opaque picture has no holes";
            EXPECT_NE(taken.identity(), copied.identity());
            EXPECT_TRUE(std::move(context).image().isEmpty());
            EXPECT_TRUE(context.image().isEmpty());
        }
    }
}

// Pictures freed hand their storage to the next context: it must start clear (or black) all over, at the
// same size and at a slightly smaller one that fits the kept storage.
TEST(ImageContextPixels, AFreshContextNeverShowsAFreedPicturesPixels) {
    for (const gfx::Size size : {keptPicture, gfx::Size{990, 390}}) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height << (opaque ? " opaque" : ""));
            std::uint64_t freed = 0;
            {
                ImageContext painted(keptPicture, {.scale = 1, .opaque = !opaque});
                painted.canvas().fillRect(Rect({}, keptPicture), Color::red());
                const Image red = std::move(painted).image();
                freed = red.identity();
                const Image filled = Image::filled(keptPicture, 1, Color::red());
            }
            ImageContext fresh(size, {.scale = 1, .opaque = opaque});
            EXPECT_TRUE(allPixelsAre(fresh.image(), opaque ? blackPixel : clearPixel));
            const Image picture = std::move(fresh).image();
            EXPECT_TRUE(allPixelsAre(picture, opaque ? blackPixel : clearPixel));
            EXPECT_NE(picture.identity(), freed) << "caches keyed by identity would serve the old picture";
        }
    }
}

// A window draws each frame over an earlier one: only the last copy of a picture may be drawn over, and
// what is not drawn over keeps the earlier pixels.
TEST(ImageContextPixels, AnEarlierPictureIsDrawnOverOnlyOnceNoOtherCopyOfItIsLeft) {
    ImageContext first(keptPicture, {.scale = 1});
    first.canvas().fillRect(Rect({}, keptPicture), Color::red());
    Image earlier = std::move(first).image();
    const std::uint64_t earlierIdentity = earlier.identity();
    Image held = earlier;
    EXPECT_FALSE(Image::reclaimPixels(earlier));
    EXPECT_EQ(earlier.identity(), earlierIdentity) << "a refused reclaim leaves the image as it was";
    EXPECT_TRUE(allPixelsAre(held, redPixel));

    held = Image();
    auto pixels = Image::reclaimPixels(earlier);
    ASSERT_TRUE(pixels);
    EXPECT_TRUE(earlier.isEmpty());
    EXPECT_FALSE(Image::reclaimPixels(earlier));
    ImageContext over(keptPicture, {.scale = 1}, std::move(*pixels));
    over.canvas().fillRect(Rect(0, 0, 10, 10), Color::blue());
    const Image next = std::move(over).image();
    EXPECT_EQ(next.pixels()[0], bluePixel);
    EXPECT_EQ(next.pixels()[500], redPixel) << "what was not drawn over stays";
    EXPECT_NE(next.identity(), earlierIdentity) << "caches keyed by identity would serve the old picture";

    ImageContext wrongSize(keptPicture, {.scale = 1}, std::vector<std::uint32_t>(10, redPixel));
    EXPECT_TRUE(allPixelsAre(wrongSize.image(), clearPixel)) << "pixels that do not fit give a fresh context";
}

} // namespace
