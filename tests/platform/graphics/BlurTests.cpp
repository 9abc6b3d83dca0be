#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Blur.h"
#include "graphics/PixelBufferPool.h"
#include "ImageTestSupport.h"

namespace {

using gfx::BlurStyle;
using gfx::Color;
using gfx::Image;
using gfx::VisualEffect;
using graphics_testing::makeImage;

double totalAlpha(const Image& image) {
    return std::accumulate(image.pixels().begin(), image.pixels().end(), 0.0,
                           [](double sum, std::uint32_t pixel) { return sum + (pixel >> 24); });
}

/// A transparent field with an opaque square in the middle.
Image square() {
    return makeImage(200, 200, [](int x, int y) {
        return (x >= 80 && x < 120 && y >= 80 && y < 120) ? Color::white() : Color::clear();
    });
}

/// Something with edges, gradients and transparency to compare blurs on.
Image scene() {
    return makeImage(240, 160, [](int x, int y) {
        if ((x / 30 + y / 30) % 3 == 0) {
            return Color::rgb(x / 240.0, y / 160.0, 0.5);
        }
        return ((x - 120) * (x - 120) + (y - 80) * (y - 80) < 2500) ? Color::orange() : Color::rgb(0, 0, 1, 0.5);
    });
}

TEST(BlurTests, PreservesTheTotalAlpha) {
    const Image source = square();
    for (const double radius : {4.0, 10.0, 40.0}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        EXPECT_NEAR(totalAlpha(gfx::blurred(source, radius)), totalAlpha(source), totalAlpha(source) * 0.01);
        EXPECT_NEAR(totalAlpha(gfx::detail::blurredFullResolution(source, radius)), totalAlpha(source),
                    totalAlpha(source) * 0.01);
    }
    std::vector<float> plane(50 * 50, 0.0F);
    plane[25 * 50 + 25] = 1000.0F;
    gfx::detail::threeBoxBlur(plane, 50, 50, 1, 4.0, gfx::BlurEdges::transparent);
    EXPECT_NEAR(std::accumulate(plane.begin(), plane.end(), 0.0), 1000.0, 0.01);
    EXPECT_LT(plane[25 * 50 + 25], 20.0F);
}

TEST(BlurTests, RadiusIsTwiceTheGaussianSigma) {
    // A black-to-white step at x = 100, sigma 10 px: pixel 109's centre is 0.95 sigma past the edge.
    const Image step = makeImage(200, 24, [](int x, int) { return x < 100 ? Color::black() : Color::white(); });
    for (const Image& result : {gfx::blurred(step, 20), gfx::detail::blurredFullResolution(step, 20)}) {
        EXPECT_NEAR(result.pixelAt(109, 12).redComponent(), 0.829, 0.015);
        EXPECT_NEAR(result.pixelAt(90, 12).redComponent(), 0.171, 0.015);
        EXPECT_NEAR(result.pixelAt(100, 12).redComponent(), 0.520, 0.015);
        // The picture's edges extend outwards, so it stays opaque and flat there.
        EXPECT_EQ(result.alphaAt(0, 0), 1.0);
        EXPECT_NEAR(result.pixelAt(199, 23).redComponent(), 1.0, 0.005);
    }
    // Radius is in points: at scale 2, 10 points are the same 10 px of sigma.
    const Image wide = makeImage(400, 24, [](int x, int) { return x < 200 ? Color::black() : Color::white(); }, 2);
    EXPECT_NEAR(gfx::blurred(wide, 10).pixelAt(209, 12).redComponent(), 0.829, 0.015);
}

/// How far two pictures of one size differ, per channel out of 1: the worst, the worst farther than
/// `margin` pixels from the edges, and the mean.
struct Difference {
    double worst = 0.0;
    double worstInside = 0.0;
    double mean = 0.0;
};

Difference difference(const Image& first, const Image& second, int margin) {
    EXPECT_EQ(first.pixelWidth(), second.pixelWidth());
    EXPECT_EQ(first.pixelHeight(), second.pixelHeight());
    Difference result;
    const int width = first.pixelWidth(), height = first.pixelHeight();
    if (width != second.pixelWidth() || height != second.pixelHeight()) {
        return {1.0, 1.0, 1.0};
    }
    double total = 0.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = first.pixels()[y * width + x], b = second.pixels()[y * width + x];
            for (int shift = 0; shift < 32; shift += 8) {
                const double d =
                    std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu)) / 255.0;
                result.worst = std::max(result.worst, d);
                total += d;
                if (x >= margin && x < width - margin && y >= margin && y < height - margin) {
                    result.worstInside = std::max(result.worstInside, d);
                }
            }
        }
    }
    result.mean = total / (first.pixels().size() * 4);
    return result;
}

TEST(BlurTests, ReducedResolutionAgreesWithFullResolution) {
    const Image source = scene();
    // Shrunk by 2, 4 and 8.
    for (const double radius : {20.0, 40.0, 80.0}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        // The resampled edge rows differ most; inside the picture the two agree within a few levels.
        const Difference d = difference(gfx::detail::blurredUncached(source, radius),
                                        gfx::detail::blurredFullResolution(source, radius), 20);
        EXPECT_LT(d.worstInside, 0.02);
        EXPECT_LT(d.worst, 0.06);
        EXPECT_LT(d.mean, 0.005);
    }
}

/// FNV-1a over a picture's pixel bytes.
std::uint64_t pixelHash(const Image& image) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const std::uint32_t pixel : image.pixels()) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((pixel >> shift) & 0xFFu)) * 1099511628211ULL;
        }
    }
    return hash;
}

// The reduced path's bytes, pinned: a faster shrink, blur or growth must give exactly these. Odd sizes run
// the loops' tails; the radii shrink by 2, 4 and 8, with and without a tint.
TEST(BlurTests, TheReducedPathGivesPinnedBytes) {
    const Image odd = makeImage(243, 157, [](int x, int y) {
        return (x / 7 + y / 11) % 3 ? Color::rgb(x / 243.0, 0.3, y / 157.0, 0.8) : Color::rgb(1, 0.5, 0);
    });
    struct Case {
        double radius;
        BlurStyle style;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {20.0, BlurStyle::none, 15107854112180077511ULL},
        {40.0, BlurStyle::none, 17800909659326654291ULL},
        {80.0, BlurStyle::none, 6243874908606543102ULL},
        {27.0, BlurStyle::light, 15676345450185709269ULL},
        {27.0, BlurStyle::dark, 3616845775603021798ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " style " << static_cast<int>(c.style));
        const Image result = c.style == BlurStyle::none
                                 ? gfx::detail::blurredUncached(odd, c.radius)
                                 : VisualEffect::apply(odd, c.style, c.radius / VisualEffect::maximumRadius);
        EXPECT_EQ(pixelHash(result), c.hash);
    }
}

/// FNV-1a over the bits of float channels.
std::uint64_t valueHash(const std::vector<float>& values) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ULL;
    }
    return hash;
}

// The full-resolution passes, pinned bit for bit: a pass working in place must give exactly what one
// reading an untouched copy gave, at both edges, with a radius past the picture's height, and for one
// channel (shadows) as for four.
TEST(BlurTests, TheFullResolutionPassesGivePinnedValues) {
    struct Case {
        int width, height, channels;
        double sigma;
        gfx::BlurEdges edges;
        std::uint64_t hash;
    };
    const Case cases[] = {
        {61, 47, 4, 3.5, gfx::BlurEdges::clamp, 10198436760288880469ULL},
        {61, 47, 4, 3.5, gfx::BlurEdges::transparent, 13002072214928956775ULL},
        {33, 5, 4, 9.0, gfx::BlurEdges::clamp, 9831835864512910990ULL},
        {40, 3, 1, 6.0, gfx::BlurEdges::transparent, 11765104547789806177ULL},
        {29, 31, 1, 1.2, gfx::BlurEdges::clamp, 7717826321252033658ULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "x" << c.channels << " sigma " << c.sigma);
        std::vector<float> values(static_cast<std::size_t>(c.width) * c.height * c.channels);
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = static_cast<float>((i * 37 + i / 7 * 11) % 256);
        }
        gfx::detail::threeBoxBlur(values, c.width, c.height, c.channels, c.sigma, c.edges);
        EXPECT_EQ(valueHash(values), c.hash);
    }
}

/// Hard edges, gradients and partial transparency, shifted by `seed`: enough variety that rounding ties
/// and the clamps to alpha all occur.
Image patchwork(int width, int height, int seed, double scale = 1.0) {
    return makeImage(width, height, [=](int x, int y) {
        const int cell = (x / 5 + y / 3 + seed) % 4;
        if (cell == 0) {
            return Color::rgb((x * 7 + seed) % 256 / 255.0, (y * 13) % 256 / 255.0, 0.5, ((x + y) % 9) / 8.0);
        }
        if (cell == 1) {
            return Color::clear();
        }
        return cell == 2 ? Color::rgb(1, 0.2, 0) : Color::rgb(0.1, 0.9, (x ^ y) % 2, 0.6);
    }, scale);
}

/// The float passes over `image`'s pixels, packed as the float path packs them: the byte path's reference.
std::vector<std::uint32_t> floatPassesOf(const Image& image, double sigma, gfx::BlurEdges edges) {
    std::vector<float> values;
    for (const std::uint32_t pixel : image.pixels()) {
        for (int shift = 0; shift < 32; shift += 8) {
            values.push_back(static_cast<float>((pixel >> shift) & 0xFFu));
        }
    }
    gfx::detail::threeBoxBlur(values, image.pixelWidth(), image.pixelHeight(), 4, sigma, edges);
    std::vector<std::uint32_t> pixels;
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const float alpha = std::clamp(values[i + 3], 0.0F, 255.0F);
        std::uint32_t pixel = static_cast<std::uint32_t>(alpha + 0.5F) << 24;
        for (int c = 0; c < 3; ++c) {
            pixel |= static_cast<std::uint32_t>(std::clamp(values[i + c], 0.0F, alpha) + 0.5F) << (8 * c);
        }
        pixels.push_back(pixel);
    }
    return pixels;
}

/// The largest difference of any channel of two pixel lists of one length, in levels.
int largestLevelDifference(std::span<const std::uint32_t> first, std::span<const std::uint32_t> second) {
    EXPECT_EQ(first.size(), second.size());
    int largest = first.size() == second.size() ? 0 : 255;
    for (std::size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            largest = std::max(largest, std::abs(static_cast<int>((first[i] >> shift) & 0xFFu) -
                                                 static_cast<int>((second[i] >> shift) & 0xFFu)));
        }
    }
    return largest;
}

// The byte path rounds once, from exact sums; the float passes carry float rounding through six passes.
// The two can then part only where the exact value lies within that float error of a half level: by one
// level, never more. The two large cases, one after the other, take the same recycled output buffer, so
// a pixel left unwritten would show the first picture's blur in the second.
TEST(BlurTests, TheBytePathAgreesWithTheFloatPassesWithinALevel) {
    struct Case {
        int width, height;
        double sigma;
        gfx::BlurEdges edges;
        int seed;
    };
    const Case cases[] = {
        {61, 47, 3.75, gfx::BlurEdges::clamp, 0},
        {61, 47, 3.75, gfx::BlurEdges::transparent, 0},
        {1, 1, 2.0, gfx::BlurEdges::clamp, 1},
        {1, 1, 2.0, gfx::BlurEdges::transparent, 1},
        {1, 40, 1.2, gfx::BlurEdges::clamp, 2},
        {37, 1, 5.0, gfx::BlurEdges::transparent, 2},
        {5, 3, 9.0, gfx::BlurEdges::clamp, 3},
        {5, 3, 9.0, gfx::BlurEdges::transparent, 3},
        {33, 21, 0.4, gfx::BlurEdges::clamp, 4},
        {129, 77, 11.0, gfx::BlurEdges::clamp, 5},
        {129, 77, 11.0, gfx::BlurEdges::transparent, 5},
        {603, 517, 2.5, gfx::BlurEdges::clamp, 6},
        {603, 517, 2.5, gfx::BlurEdges::clamp, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sigma " << c.sigma << " edges "
                                        << static_cast<int>(c.edges));
        const Image source = patchwork(c.width, c.height, c.seed);
        auto bytes = gfx::detail::threeBoxBlurBytes(source.pixels(), c.width, c.height, c.sigma, c.edges);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_LE(largestLevelDifference(*bytes, floatPassesOf(source, c.sigma, c.edges)), 1);
        // Handed back as a dropped picture's storage is, for the next blur of its size to write over.
        gfx::PixelBufferPool::recycle(std::move(*bytes));
    }
    // Boxes whose sums would not fit 32 bits are left to the float passes.
    const Image wide = patchwork(20, 20, 0);
    EXPECT_FALSE(gfx::detail::threeBoxBlurBytes(wide.pixels(), 20, 20, 40.0, gfx::BlurEdges::clamp).has_value());
}

// At full resolution the blur and the effects run on bytes; the float path is their reference. A tint
// is applied to the rounded blur as the float path applies it, so where the blurs agree the effects agree
// exactly, and where a blur differs by a level the light style's saturation can stretch it to two. Two
// pictures of one size take turns, and an amount comes back once both are cached: each picture must show
// its own blur, fresh or kept.
TEST(BlurTests, TheEffectsAtFullResolutionAgreeWithTheFloatPath) {
    const std::array<Image, 2> pictures{patchwork(150, 110, 8, 2.0), patchwork(150, 110, 9, 2.0)};
    for (const double amount : {0.01, 0.06, 0.125, 0.06}) {
        for (std::size_t p = 0; p < pictures.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "amount " << amount << " picture " << p);
            const Image& source = pictures[p];
            const double radius = VisualEffect::maximumRadius * amount;
            EXPECT_LE(largestLevelDifference(gfx::blurred(source, radius).pixels(),
                                             gfx::detail::blurredFullResolution(source, radius).pixels()),
                      1);
            for (const BlurStyle style : {BlurStyle::light, BlurStyle::dark}) {
                SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(style));
                const Image reference = gfx::detail::visualEffectFullResolution(source, style, amount);
                EXPECT_LE(largestLevelDifference(VisualEffect::apply(source, style, amount).pixels(), reference.pixels()),
                          2);
            }
        }
    }
}

TEST(BlurTests, NothingToBlurReturnsTheInput) {
    const Image source = scene();
    EXPECT_EQ(gfx::blurred(source, 0).identity(), source.identity());
    EXPECT_EQ(gfx::blurred(source, -3).identity(), source.identity());
    EXPECT_TRUE(gfx::blurred(Image(), 10).isEmpty());
}

TEST(BlurTests, ResultsAreCachedUntilTheInputsChange) {
    const Image source = scene();
    const Image first = gfx::blurred(source, 12);
    EXPECT_EQ(gfx::blurred(source, 12).identity(), first.identity());
    EXPECT_NE(gfx::blurred(source, 13).identity(), first.identity());
    EXPECT_NE(gfx::blurred(source.withScale(2), 12).identity(), first.identity());
    EXPECT_NE(gfx::blurred(scene(), 12).identity(), first.identity());
    const Image light = VisualEffect::apply(source, BlurStyle::light, 0.5);
    EXPECT_EQ(VisualEffect::apply(source, BlurStyle::light, 0.5).identity(), light.identity());
    EXPECT_NE(VisualEffect::apply(source, BlurStyle::dark, 0.5).identity(), light.identity());
    EXPECT_NE(VisualEffect::apply(source, BlurStyle::light, 0.6).identity(), light.identity());
    // Amounts beyond 1 are 1.
    EXPECT_EQ(VisualEffect::apply(source, BlurStyle::dark, 4).identity(),
              VisualEffect::apply(source, BlurStyle::dark, 1).identity());
}

// A page's blur fades in through sixteen stepped amounts and back out through the same ones: coming back,
// every amount is the kept result, not blurred again.
TEST(BlurTests, AFadeAndItsReturnBlurEachAmountOnce) {
    const Image source = scene().withScale(2);
    constexpr int steps = 16;
    std::vector<std::uint64_t> fadingIn;
    for (int step = 1; step <= steps; ++step) {
        fadingIn.push_back(VisualEffect::apply(source, BlurStyle::dark, 0.125 * step / steps).identity());
    }
    for (int step = steps; step >= 1; --step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        EXPECT_EQ(VisualEffect::apply(source, BlurStyle::dark, 0.125 * step / steps).identity(),
                  fadingIn[step - 1]);
    }
}

// A panel's effects are worked out ahead on the pool while the main thread may ask for one of them: both
// get the same pixels, and the cache keeps one result, whichever thread made it.
TEST(BlurTests, AnEffectMadeOnTwoThreadsAtOnceIsKeptOnce) {
    const Image source = scene().withScale(2);
    std::array<Image, 4> made;
    {
        std::vector<std::jthread> threads;
        for (Image& result : made) {
            threads.emplace_back([&] { result = VisualEffect::apply(source, BlurStyle::dark, 0.3); });
        }
    }
    for (const Image& result : made) {
        EXPECT_EQ(result.identity(), made[0].identity());
    }
    EXPECT_EQ(VisualEffect::apply(source, BlurStyle::dark, 0.3).identity(), made[0].identity());
    const Image alone = VisualEffect::apply(scene().withScale(2), BlurStyle::dark, 0.3);
    EXPECT_TRUE(std::ranges::equal(alone.pixels(), made[0].pixels()));
}

// Large pictures are kept by the bytes they hold, not only by count: three blurs of 48 MiB leave the
// oldest out, and the newest is kept.
TEST(BlurTests, LargeResultsAreKeptWithinTheCachesBytes) {
    const auto large = [](std::uint32_t pixel) {
        return Image::fromPremultipliedPixels(4096, 3072,
                                              std::vector<std::uint32_t>(std::size_t{4096} * 3072, pixel));
    };
    const std::array<Image, 3> pictures{large(0xff102030), large(0xff203040), large(0xff304050)};
    std::vector<std::uint64_t> first;
    for (const Image& picture : pictures) {
        first.push_back(gfx::blurred(picture, 40).identity());
    }
    EXPECT_EQ(gfx::blurred(pictures[2], 40).identity(), first[2]);
    EXPECT_NE(gfx::blurred(pictures[0], 40).identity(), first[0]);
}

// The shrunk copy a blur keeps for its picture serves other amounts of the same picture, never another
// picture: each result is what a blur from scratch gives.
TEST(BlurTests, AKeptShrunkCopyServesOnlyItsOwnPicture) {
    const auto stripes = [](Color first, Color second) {
        return makeImage(480, 320, [=](int x, int) { return x / 40 % 2 ? first : second; }, 2);
    };
    const Image before = stripes(Color::orange(), Color::red());
    const Image after = stripes(Color::white(), Color::black());
    for (const double amount : {0.9, 0.85, 0.95}) {
        SCOPED_TRACE(testing::Message() << "amount " << amount);
        const Image first = VisualEffect::apply(before, BlurStyle::light, amount);
        const Image second = VisualEffect::apply(after, BlurStyle::light, amount);
        EXPECT_EQ(first.pixels().size(), before.pixels().size());
        const auto fresh = gfx::detail::blurredUncached(after, VisualEffect::maximumRadius * amount);
        EXPECT_TRUE(std::ranges::equal(gfx::blurred(after, VisualEffect::maximumRadius * amount).pixels(), fresh.pixels()));
        // The second picture is black and white: its blur shows grey, not the first picture's reds.
        const Color middle = second.pixelAt(240, 160);
        EXPECT_NEAR(middle.redComponent(), middle.blueComponent(), 0.02);
        EXPECT_GT(first.pixelAt(240, 160).redComponent(), first.pixelAt(240, 160).blueComponent() + 0.05);
    }
}

TEST(BlurTests, VisualEffectStyles) {
    const Image grey = makeImage(60, 60, [](int x, int) { return x < 30 ? Color::rgb(0.6, 0.4, 0.4) : Color::gray(); });
    EXPECT_EQ(VisualEffect::apply(grey, BlurStyle::none, 1).identity(), grey.identity());
    EXPECT_EQ(VisualEffect::apply(grey, BlurStyle::light, 0).identity(), grey.identity());
    const Color plain = gfx::blurred(grey, VisualEffect::maximumRadius).pixelAt(5, 30);
    const Color light = VisualEffect::apply(grey, BlurStyle::light, 1).pixelAt(5, 30);
    const Color dark = VisualEffect::apply(grey, BlurStyle::dark, 1).pixelAt(5, 30);
    EXPECT_GT(light.redComponent(), plain.redComponent() + 0.1);
    EXPECT_LT(dark.redComponent(), plain.redComponent() - 0.2);
    // Light also saturates: red leads green by more than the white tint alone would leave.
    EXPECT_GT(light.redComponent() - light.greenComponent(), 0.7 * (plain.redComponent() - plain.greenComponent()));
    EXPECT_EQ(light.alphaComponent(), 1.0);
    // Half the amount blurs and tints less.
    const Color halfDark = VisualEffect::apply(grey, BlurStyle::dark, 0.5).pixelAt(5, 30);
    EXPECT_GT(halfDark.redComponent(), dark.redComponent());
}

} // namespace
