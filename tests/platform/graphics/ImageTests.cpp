/*
 * Tests for gfx::Image and its codecs. They cover construction and scale, PNG and JPEG round
 * trips, and rejection of truncated, corrupt and oversized files. They also include a seeded
 * mutation loop and Exif orientation parsing and application. The last tests cover box-averaged
 * shrinking, bilinear growing and flattening onto black. Helpers in this file build the inputs the
 * decoders are tested against: an Exif APP1 block with one orientation entry, a splice that puts
 * such a block after the JPEG start marker, and progressive JPEGs with a chosen scan script built
 * directly with libjpeg. Decode results are foundation::Result values whose errors carry
 * gfx::imageErrorDomain and an ImageError code.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "graphics/Image.h"
#include "graphics/ImageCodec.h"
#include "ImageTestSupport.h"

namespace {

using foundation::Data;
using gfx::Color;
using gfx::Image;
using gfx::ImageError;
using graphics_testing::expectColorNear;
using graphics_testing::appendBigEndian;
using graphics_testing::appendChunk;
using graphics_testing::crc32;
using graphics_testing::jpegClaiming;
using graphics_testing::makeImage;
using graphics_testing::pngClaiming;


// Maps a successful result to 0 and a failure to its error code, so each check is a single integer
// comparison.
int errorCode(const foundation::Result<Image>& result) {
    return result ? 0 : result.error()->code();
}

/// An APP1 Exif block holding one orientation entry, little- or big-endian.
Data exifBlock(std::uint16_t orientation, bool bigEndian) {
    // Writes a 16-bit value in the block's byte order.
    const auto u16 = [&](std::uint16_t v) {
        return bigEndian ? Data{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}
                         : Data{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    };
    // Splits the 32-bit value into two halves written by u16, high half first for big-endian and
    // low half first otherwise.
    const auto u32 = [&](std::uint32_t v) {
        Data out = u16(static_cast<std::uint16_t>(bigEndian ? v >> 16 : v));
        const Data rest = u16(static_cast<std::uint16_t>(bigEndian ? v : v >> 16));
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    };
    Data block{'E', 'x', 'i', 'f', 0, 0};
    // The block holds a TIFF header (byte order, 42, first directory at offset 8), then one entry.
    // The entry has the orientation tag, type 3, a count of 1, and the value padded to four bytes,
    // followed by a next-directory offset of 0.
    for (const Data& part : {bigEndian ? Data{'M', 'M'} : Data{'I', 'I'}, u16(42), u32(8), u16(1), u16(0x0112), u16(3),
                             u32(1), u16(orientation), u16(0), u32(0)}) {
        block.insert(block.end(), part.begin(), part.end());
    }
    return block;
}

Data withApp1(const Data& jpeg, const Data& app1) {
    // The first two bytes are the JPEG start marker; the APP1 segment is inserted right after it.
    Data out(jpeg.begin(), jpeg.begin() + 2);
    // A segment's length field counts its own two bytes plus the payload, but not the marker.
    const auto length = static_cast<std::uint16_t>(app1.size() + 2);
    out.insert(out.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

/// A 16x16 grey progressive JPEG: a DC scan and one scan per AC coefficient (64 scans), or with every
/// scan split into a first pass and a refinement (128 scans).
Data progressiveJpeg(bool refined) {
    std::vector<jpeg_scan_info> scans;
    const int firstShift = refined ? 1 : 0;
    // Each entry is {component count, component list, Ss, Se, Ah, Al}. This is the DC scan, with
    // Al = 1 in the refined form, so its first pass drops the lowest bit.
    scans.push_back({1, {0}, 0, 0, 0, firstShift});
    for (int k = 1; k < 64; ++k) {
        scans.push_back({1, {0}, k, k, 0, firstShift});
    }
    if (refined) {
        for (int k = 0; k < 64; ++k) {
            // Refinement passes (Ah = 1, Al = 0) add back the dropped bit for each coefficient,
            // doubling the file to 128 scans.
            scans.push_back({1, {0}, k, k, 1, 0});
        }
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    // libjpeg allocates the output buffer; it is copied into Data and released with free at the
    // end.
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = info.image_height = 16;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // The scan script is set after jpeg_set_defaults, which resets it.
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Each row ramps from 0 to 240 in steps of 16, so pixel 15 is 240/255 red in the
            // progressive test.
            row[x] = static_cast<JSAMPLE>(x * 16);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Data out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

const Color halfRed = Color::rgb(1, 0, 0, 0.5);

Image testPattern() {
    return makeImage(6, 4, [](int x, int y) {
        const Color palette[] = {Color::red(), Color::green(), Color::blue(), halfRed, Color::clear(),
                                 Color::rgb(0.2, 0.4, 0.6, 0.8)};
        // (x + y) % 6 walks the palette along diagonals, so the 6 × 4 pattern holds every colour,
        // including half-alpha and fully clear pixels.
        return palette[(x + y) % 6];
    });
}

TEST(ImageTests, EmptyImageIsValidAndHasNoEncodedForm) {
    const Image empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.size(), gfx::Size::zero());
    // Reading a pixel of an empty image gives clear rather than failing.
    EXPECT_EQ(empty.pixelAt(0, 0), Color::clear());
    EXPECT_FALSE(empty.pngData().has_value());
    EXPECT_FALSE(empty.jpegData(0.8).has_value());
    EXPECT_TRUE(empty.resized({10, 10}, 1).isEmpty());
    // Three pixels cannot fill a 2 × 2 image (four are needed), so the factory gives an empty
    // image.
    EXPECT_TRUE(Image::fromPremultipliedPixels(2, 2, {0, 0, 0}).isEmpty());
}

TEST(ImageTests, SizeIsPixelsOverScale) {
    const Image image = Image::filled({10, 5}, 3, Color::red());
    // A point size of 10 × 5 at scale 3 stores 30 × 15 pixels; withScale(1.5) reinterprets those
    // pixels as 20 × 10 points and keeps the identity.
    EXPECT_EQ(image.pixelWidth(), 30);
    EXPECT_EQ(image.pixelHeight(), 15);
    EXPECT_EQ(image.size(), (gfx::Size{10, 5}));
    EXPECT_EQ(image.withScale(1.5).size(), (gfx::Size{20, 10}));
    EXPECT_EQ(image.withScale(1.5).identity(), image.identity());
}

TEST(ImageTests, PngRoundTripKeepsPixelsAndAlpha) {
    const Image original = testPattern();
    const auto png = original.pngData();
    ASSERT_TRUE(png.has_value());
    // The scale passed to decode is stored on the image, so 6 pixels at scale 2.0 stay 6 pixels
    // wide.
    const auto decoded = Image::decode(*png, 2.0);
    ASSERT_TRUE(decoded) << decoded.error()->localizedDescription();
    EXPECT_EQ(decoded->pixelWidth(), 6);
    EXPECT_EQ(decoded->scale(), 2.0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            // Converting between premultiplied storage and PNG's straight alpha can shift a
            // channel by one step, hence the 1/255 slack.
            expectColorNear(decoded->pixelAt(x, y), original.pixelAt(x, y), 1.0 / 255.0);
        }
    }
    EXPECT_EQ(decoded->pixels()[0], original.pixels()[0]);
}

TEST(ImageTests, JpegRoundTripIsCloseAndOpaque) {
    // Blocks aligned to the 8x8 (chroma 16x16) grid keep the colours clean.
    const Image original = makeImage(32, 16, [](int x, int) { return x < 16 ? Color::orange() : Color::rgb(0.2, 0.4, 0.8); });
    const auto jpeg = original.jpegData(1.0);
    ASSERT_TRUE(jpeg.has_value());
    const auto decoded = Image::decode(*jpeg);
    ASSERT_TRUE(decoded) << decoded.error()->localizedDescription();
    expectColorNear(decoded->pixelAt(4, 8), Color::orange(), 3.0 / 255.0);
    expectColorNear(decoded->pixelAt(27, 3), Color::rgb(0.2, 0.4, 0.8), 3.0 / 255.0);
    // Transparency becomes black.
    const auto clearJpeg = Image::filled({8, 8}, 1, halfRed).jpegData(1.0);
    // Half-alpha red premultiplied onto black encodes as opaque half red.
    expectColorNear(Image::decode(*clearJpeg)->pixelAt(3, 3), Color::rgb(0.5, 0, 0), 3.0 / 255.0);
}

// A decode of 1.2 MB is read into storage a freed picture left behind: every pixel must be the file's.
TEST(ImageTests, AJpegReadIntoKeptStorageShowsNoneOfItsOldPixels) {
    const Image original = makeImage(640, 480, [](int x, int y) { return Color::rgb(x / 640.0, y / 480.0, 0.5); });
    const auto jpeg = original.jpegData(0.9);
    ASSERT_TRUE(jpeg.has_value());
    const auto first = Image::decode(*jpeg);
    ASSERT_TRUE(first) << first.error()->localizedDescription();
    (void)Image::filled({640, 480}, 1, Color::red()); // freed at once: its red storage is kept
    const auto second = Image::decode(*jpeg);
    ASSERT_TRUE(second) << second.error()->localizedDescription();
    // The second decode must match the first byte for byte, so no red from the freed storage shows
    // through.
    EXPECT_TRUE(std::ranges::equal(second->pixels(), first->pixels()));
}

TEST(ImageTests, JpegQualityIsClampedToTheUnitInterval) {
    const Image image = testPattern().flattenedOnBlack();
    // Byte-identical output for 7.0 and 1.0, and for -3.0 and 0.0, shows the quality is clamped;
    // the encoder must be deterministic for this to hold.
    EXPECT_EQ(image.jpegData(7.0), image.jpegData(1.0));
    EXPECT_EQ(image.jpegData(-3.0), image.jpegData(0.0));
    EXPECT_NE(image.jpegData(0.0), image.jpegData(1.0));
    // Lower quality must give a smaller file, checked at a size large enough for the difference to
    // show.
    EXPECT_LT(image.resized({60, 40}, 1).jpegData(0.1)->size(), image.resized({60, 40}, 1).jpegData(0.9)->size());
}

TEST(ImageTests, TruncatedAndCorruptFilesAreRejectedCleanly) {
    const Data png = *testPattern().pngData();
    const Data jpeg = *makeImage(48, 48, [](int x, int y) { return Color::rgb(x / 48.0, y / 48.0, 0.5); }).jpegData(0.9);
    Data flippedPng = png;
    flippedPng[png.size() / 2] ^= 0xFF;
    // Each case must fail with the listed code, carry the image error domain, and have a non-empty
    // description.
    const struct {
        const char* name;
        Data bytes;
        ImageError expected;
    } cases[] = {
        {"png cut after the header", Data(png.begin(), png.begin() + 40), ImageError::corrupt},
        {"png cut in half", Data(png.begin(), png.begin() + png.size() / 2), ImageError::corrupt},
        {"png with a damaged byte", flippedPng, ImageError::corrupt},
        {"jpeg cut in half", Data(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), ImageError::corrupt},
        {"jpeg without its end marker", Data(jpeg.begin(), jpeg.end() - 2), ImageError::corrupt},
        {"jpeg signature only", Data{0xFF, 0xD8, 0xFF}, ImageError::corrupt},
        // libjpeg only warns when a scan ends early and fills the rest with grey, for seconds at this size.
        {"jpeg claiming 4096x4096 over a 16x16 scan", jpegClaiming(4096, 4096), ImageError::corrupt},
        {"jpeg claiming 7000x7000 over a 16x16 scan", jpegClaiming(7000, 7000), ImageError::corrupt},
        {"nothing", Data{}, ImageError::unknownFormat},
        {"text", Data{'h', 'e', 'l', 'l', 'o'}, ImageError::unknownFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Image::decode(c.bytes);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error()->code(), static_cast<int>(c.expected));
        EXPECT_EQ(result.error()->domain(), gfx::imageErrorDomain);
        EXPECT_FALSE(result.error()->localizedDescription().empty());
    }
}

TEST(ImageTests, MutatedFilesNeverCrashTheDecoders) {
    // Under the sanitizers this is a small fuzzer: every answer is a picture or an error, nothing else.
    const Image source = makeImage(24, 20, [](int x, int y) { return Color::rgb(x / 24.0, y / 20.0, 0.3, 0.9); });
    const Data originals[] = {*source.pngData(), *source.jpegData(0.7), progressiveJpeg(false)};
    // A fixed seed makes every round reproducible, so a failure can be replayed.
    std::mt19937 random(20261215);
    for (const Data& original : originals) {
        for (int round = 0; round < 300; ++round) {
            Data bytes = original;
            std::uniform_int_distribution<std::size_t> position(0, bytes.size() - 1);
            // Each round changes 1 to 8 random bytes, and every third round also cuts the file at
            // a random position, which may leave it empty.
            const int edits = 1 + round % 8;
            for (int edit = 0; edit < edits; ++edit) {
                bytes[position(random)] = static_cast<std::uint8_t>(random());
            }
            if (round % 3 == 0) {
                bytes.resize(position(random));
            }
            const auto result = Image::decode(bytes);
            if (result) {
                // Any decoded picture must stay within the side limit and have exactly width ×
                // height pixels.
                EXPECT_LE(result->pixelWidth(), gfx::Image::maximumSide);
                EXPECT_EQ(result->pixels().size(),
                          static_cast<std::size_t>(result->pixelWidth()) * static_cast<std::size_t>(result->pixelHeight()));
            } else {
                EXPECT_EQ(result.error()->domain(), gfx::imageErrorDomain);
            }
        }
    }
}

TEST(ImageTests, OversizedPicturesAreRejectedBeforeAllocating) {
    EXPECT_EQ(errorCode(Image::decode(pngClaiming(100000, 100000))), static_cast<int>(ImageError::tooLarge));
    // A width of 16385 is rejected even though the picture has only 16385 pixels, so the side
    // limit applies on its own.
    EXPECT_EQ(errorCode(Image::decode(pngClaiming(16385, 1))), static_cast<int>(ImageError::tooLarge));
    // Within the limits the same header reaches the pixel data (and fails there, having none to speak of).
    EXPECT_EQ(errorCode(Image::decode(pngClaiming(4, 4))), static_cast<int>(ImageError::corrupt));

    // Both sides of 0xEAEA must be refused from the frame header alone.
    EXPECT_EQ(errorCode(Image::decode(jpegClaiming(0xEAEA, 0xEAEA))), static_cast<int>(ImageError::tooLarge));

    const Data small = *Image::filled({40, 30}, 1, Color::gray()).pngData();
    // The limits are inclusive: 40 × 30 = 1200 pixels passes maxPixels 1200 but not 1199, and
    // maxSide 39 rejects a 40-wide picture.
    EXPECT_EQ(errorCode(gfx::decodePNG(small, 1, {.maxSide = 39})), static_cast<int>(ImageError::tooLarge));
    EXPECT_EQ(errorCode(gfx::decodePNG(small, 1, {.maxPixels = 1199})), static_cast<int>(ImageError::tooLarge));
    EXPECT_EQ(errorCode(gfx::decodePNG(small, 1, {.maxPixels = 1200})), 0);
}

TEST(ImageTests, ProgressiveJpegsWithEndlessScansAreRejected) {
    const auto ordinary = Image::decode(progressiveJpeg(false));
    ASSERT_TRUE(ordinary) << ordinary.error()->localizedDescription();
    EXPECT_NEAR(ordinary->pixelAt(15, 8).redComponent(), 240.0 / 255.0, 0.05);
    // The 64-scan file decodes while the 128-scan refined file is refused as corrupt.
    EXPECT_EQ(errorCode(Image::decode(progressiveJpeg(true))), static_cast<int>(ImageError::corrupt));
}

TEST(ImageTests, ExifOrientationSixTurnsThePictureClockwise) {
    // Left half red, right half blue; turned a quarter clockwise, red is on top.
    const Image landscape = makeImage(32, 16, [](int x, int) { return x < 16 ? Color::red() : Color::blue(); });
    const Data jpeg = withApp1(*landscape.jpegData(1.0), exifBlock(6, false));
    const auto decoded = Image::decode(jpeg);
    ASSERT_TRUE(decoded);
    // Orientation 6 swaps the sides: a 32 × 16 picture decodes as 16 × 32 with the left half on
    // top.
    EXPECT_EQ(decoded->pixelWidth(), 16);
    EXPECT_EQ(decoded->pixelHeight(), 32);
    expectColorNear(decoded->pixelAt(8, 6), Color::red(), 0.05);
    expectColorNear(decoded->pixelAt(8, 26), Color::blue(), 0.05);
}

TEST(ImageTests, ExifOrientationParsing) {
    const Data whole = exifBlock(6, false);
    // The last 8 bytes hold the value, its padding and the next-directory offset, so the entry
    // ends before its value.
    const Data truncated(whole.begin(), whole.end() - 8);
    Data wrongType = exifBlock(6, true);
    // The entry's type sits after 6 bytes of "Exif\0\0", 8 bytes of TIFF header, 2 bytes of count
    // and 2 bytes of tag. In the big-endian block its low byte is at offset 3 of that sum.
    wrongType[6 + 8 + 2 + 3] = 4;  // LONG instead of SHORT
    const struct {
        const char* name;
        Data block;
        int expected;
    } cases[] = {
        {"little-endian", exifBlock(6, false), 6},
        {"big-endian", exifBlock(8, true), 8},
        {"out of range", exifBlock(9, false), 1},
        {"zero", exifBlock(0, true), 1},
        {"entry cut off", truncated, 1},
        {"wrong type", wrongType, 1},
        {"not exif", Data{'J', 'F', 'I', 'F', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0}, 1},
        {"empty", Data{}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gfx::exifOrientation(c.block), c.expected);
    }
}

TEST(ImageTests, EveryExifOrientationMovesTheCornersWhereItShould) {
    // A 3x2 picture; where its top-left and top-right pixels land in the 3x2 or 2x3 result.
    const Image source = makeImage(3, 2, [](int x, int y) {
        if (y == 0 && x == 0) return Color::red();
        if (y == 0 && x == 2) return Color::blue();
        return Color::white();
    });
    struct Case {
        int orientation;
        int topLeftX, topLeftY, topRightX, topRightY;
    };
    // Each row gives where the red top-left and blue top-right pixels land. For orientation 6, a
    // clockwise quarter turn, red goes to (1, 0) and blue to (1, 2) of the 2 × 3 result.
    const Case cases[] = {{1, 0, 0, 2, 0}, {2, 2, 0, 0, 0}, {3, 2, 1, 0, 1}, {4, 0, 1, 2, 1},
                          {5, 0, 0, 0, 2}, {6, 1, 0, 1, 2}, {7, 1, 2, 1, 0}, {8, 0, 2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        const Image turned = gfx::applyingExifOrientation(source, c.orientation);
        // Orientations 5 to 8 swap width and height.
        EXPECT_EQ(turned.pixelWidth(), c.orientation >= 5 ? 2 : 3);
        EXPECT_EQ(turned.pixelAt(c.topLeftX, c.topLeftY), Color::red());
        EXPECT_EQ(turned.pixelAt(c.topRightX, c.topRightY), Color::blue());
    }
}

TEST(ImageTests, ShrinkingAveragesEverySourcePixel) {
    // A one-pixel checkerboard halves to flat grey; sampling single pixels would give black or white.
    const Image checker = makeImage(8, 8, [](int x, int y) { return (x + y) % 2 ? Color::white() : Color::black(); });
    // Each output pixel averages a 2 × 2 block of two black and two white pixels, giving 0.5 grey.
    const Image half = checker.resized({4, 4}, 1);
    ASSERT_EQ(half.pixelWidth(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            expectColorNear(half.pixelAt(x, y), Color::gray(), 1.0 / 255.0);
        }
    }
    // A ratio that is not whole keeps a flat colour flat, transparency included.
    const Image odd = Image::filled({9, 7}, 1, halfRed).resized({4, 3}, 1);
    expectColorNear(odd.pixelAt(1, 1), halfRed, 1.0 / 255.0);
    expectColorNear(odd.pixelAt(3, 2), halfRed, 1.0 / 255.0);
}

TEST(ImageTests, GrowingIsBilinearAndKeepsThePointSize) {
    const Image pair = makeImage(2, 1, [](int x, int) { return x == 0 ? Color::black() : Color::white(); });
    // A point size of 4 × 2 at scale 2 gives 8 × 4 pixels. The edge pixels stay pure black and
    // white because sampling clamps at the source borders.
    const Image grown = pair.resized({4, 2}, 2);
    ASSERT_EQ(grown.pixelWidth(), 8);
    EXPECT_EQ(grown.size(), (gfx::Size{4, 2}));
    expectColorNear(grown.pixelAt(0, 0), Color::black(), 1.0 / 255.0);
    expectColorNear(grown.pixelAt(7, 3), Color::white(), 1.0 / 255.0);
    // Pixel 3's centre, 3.5 / 4 of a source pixel in, lies 3/8 of the way between the two source centres.
    EXPECT_NEAR(grown.pixelAt(3, 0).redComponent(), 3.0 / 8.0, 1.0 / 255.0);
    // A width of 0.1 points at scale 1 rounds to no whole pixel, so the result is empty.
    EXPECT_TRUE(pair.resized({0.1, 1}, 1).isEmpty());
}

TEST(ImageTests, FlatteningOnBlackMakesEveryPixelOpaque) {
    const Image flat = testPattern().flattenedOnBlack();
    // Pixels (3, 0) and (4, 0) come from palette entries 3 and 4, half-alpha red and clear. On
    // black they become opaque half red and opaque black.
    expectColorNear(flat.pixelAt(3, 0), Color::rgb(0.5, 0, 0), 1.0 / 255.0);  // half red
    EXPECT_EQ(flat.pixelAt(4, 0), Color::black());                         // clear
    EXPECT_EQ(flat.pixelAt(0, 0), Color::red());
}

} // namespace
