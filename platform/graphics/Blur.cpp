#include "graphics/Blur.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

#include "graphics/ImageResampler.h"
#include "graphics/LruCache.h"
#include "graphics/PixelBufferPool.h"

namespace gfx {

namespace {

// The box width a reduced-resolution blur runs with: an effective radius (2 sigma) of about 9 pixels.
constexpr double reducedBoxWidth = 9.0;
// A page's stepped blur fades through sixteen amounts and back over one backdrop: all of them stay, so
// swiping to and fro blurs each once. The bytes bound what a tablet's or a dragged slider's screens hold.
constexpr std::size_t cacheCapacity = 20;
constexpr std::size_t cacheBytes = std::size_t{128} << 20;
// A shrunk copy has a quarter of the picture's pixels or fewer, held as floats.
constexpr std::size_t shrunkCacheCapacity = 4;

/// The three box widths whose succession best approximates a gaussian of sigma.
std::array<int, 3> boxSizes(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double lowerCount = (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
                              (-4.0 * lower - 4.0);
    const auto m = static_cast<int>(std::lround(lowerCount));
    return {m > 0 ? lower : upper, m > 1 ? lower : upper, m > 2 ? lower : upper};
}

int edgeIndex(int index, int count) { return std::clamp(index, 0, count - 1); }

// Four float lanes: one pixel's channels, or four values of a row. The compiler keeps them in one SSE
// register, so the passes below run a pixel (or four values) an instruction.
using Float4 = float __attribute__((vector_size(16)));

Float4 load4(const float* from) {
    Float4 lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

void store4(float* to, Float4 lanes) { std::memcpy(to, &lanes, sizeof lanes); }

/// `row` laid into `padded` with `pad` values beyond each end, read as the edges say.
void padLine(const float* row, std::vector<float>& padded, int width, int channels, int pad, BlurEdges edges) {
    padded.resize(static_cast<std::size_t>(width + 2 * pad) * channels);
    for (int x = -pad; x < width + pad; ++x) {
        float* to = padded.data() + static_cast<std::size_t>(x + pad) * channels;
        if ((x < 0 || x >= width) && edges == BlurEdges::transparent) {
            std::fill(to, to + channels, 0.0F);
        } else {
            std::copy_n(row + static_cast<std::size_t>(edgeIndex(x, width)) * channels, channels, to);
        }
    }
}

/// The box mean along a padded line, `Lane` values a step: each output is the mean of the 2r+1 around it.
template <typename Lane, typename Load, typename Store>
void runningMean(const float* padded, float* row, int width, int step, int radius, Load load, Store store) {
    const float scale = 1.0F / static_cast<float>(2 * radius + 1);
    Lane sum{};
    for (int k = 1; k <= 2 * radius + 1; ++k) {
        sum += load(padded + static_cast<std::size_t>(k) * step);
    }
    for (int x = 0; x < width; ++x) {
        store(row + static_cast<std::size_t>(x) * step, sum * scale);
        sum += load(padded + static_cast<std::size_t>(x + 2 * radius + 2) * step) -
               load(padded + static_cast<std::size_t>(x + 1) * step);
    }
}

/// One box pass along rows. Four channels run as one vector; other counts a channel at a time.
void horizontalBox(std::vector<float>& values, std::vector<float>& padded, int width, int height, int channels,
                   int radius, BlurEdges edges) {
    for (int y = 0; y < height; ++y) {
        float* row = values.data() + static_cast<std::size_t>(y) * width * channels;
        padLine(row, padded, width, channels, radius + 1, edges);
        if (channels == 4) {
            runningMean<Float4>(padded.data(), row, width, 4, radius, load4, store4);
            continue;
        }
        for (int c = 0; c < channels; ++c) {
            runningMean<float>(
                padded.data() + c, row + c, width, channels, radius, [](const float* at) { return *at; },
                [](float* at, float value) { *at = value; });
        }
    }
}

/// One box pass along columns, a whole row at a time so memory is read in order, four values a step.
/// Written in place: the rows a step still needs after writing over them (the radius above it, and the
/// edges the clamp repeats) are kept in `kept`, a ring of rows, rather than copying the whole picture.
void verticalBox(std::vector<float>& values, std::vector<float>& kept, int width, int height, int channels,
                 int radius, BlurEdges edges) {
    const std::size_t rowLength = static_cast<std::size_t>(width) * channels;
    const auto ringRows = static_cast<std::size_t>(radius) + 1;
    kept.resize((ringRows + 2) * rowLength);
    float* const firstRow = kept.data() + ringRows * rowLength;
    float* const lastRow = firstRow + rowLength;
    std::copy_n(values.data(), rowLength, firstRow);
    std::copy_n(values.data() + static_cast<std::size_t>(height - 1) * rowLength, rowLength, lastRow);
    const std::vector<float> zeros(rowLength, 0.0F);
    // Rows not yet written come from the picture; rows written over, from the ring.
    const auto row = [&](int y, int written) -> const float* {
        if (y < 0 || y >= height) {
            if (edges == BlurEdges::transparent) {
                return zeros.data();
            }
            return y < 0 ? firstRow : lastRow;
        }
        if (y < written) {
            return kept.data() + (static_cast<std::size_t>(y) % ringRows) * rowLength;
        }
        return values.data() + static_cast<std::size_t>(y) * rowLength;
    };
    std::vector<float> sums(rowLength, 0.0F);
    for (int k = -radius; k <= radius; ++k) {
        const float* r = row(k, 0);
        for (std::size_t i = 0; i < rowLength; ++i) {
            sums[i] += r[i];
        }
    }
    const float scale = 1.0F / static_cast<float>(2 * radius + 1);
    const std::size_t vectorLength = rowLength / 4 * 4;
    for (int y = 0; y < height; ++y) {
        float* out = values.data() + static_cast<std::size_t>(y) * rowLength;
        std::copy_n(out, rowLength, kept.data() + (static_cast<std::size_t>(y) % ringRows) * rowLength);
        const float* entering = row(y + radius + 1, y + 1);
        const float* leaving = row(y - radius, y + 1);
        for (std::size_t i = 0; i < vectorLength; i += 4) {
            const Float4 sum = load4(sums.data() + i);
            store4(out + i, sum * scale);
            store4(sums.data() + i, sum + load4(entering + i) - load4(leaving + i));
        }
        for (std::size_t i = vectorLength; i < rowLength; ++i) {
            out[i] = sums[i] * scale;
            sums[i] += entering[i] - leaving[i];
        }
    }
}

// The loops that touch every pixel are built twice on x86-64, for AVX2 and for the baseline, and the
// processor's kind picks one when the library loads.
#if defined(__x86_64__) && defined(__GNUC__)
#define VAYUNA_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define VAYUNA_WIDE_VECTORS
#endif

// The reduced-resolution path works on the pixels' bytes, which on a little-endian machine are blue,
// green, red and alpha.
static_assert(std::endian::native == std::endian::little, "the byte order of pixels is blue, green, red, alpha");

// Sixteen bytes of pixels, and the same widened to 16 bits for sums and blends.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Words16 = std::uint16_t __attribute__((vector_size(32)));

/// A picture shrunk by a whole factor: each pixel the mean of a factor x factor block (the last row and
/// column of blocks may be smaller), as float channels in memory order.
struct ShrunkCopy {
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

using Words4 = std::uint16_t __attribute__((vector_size(8)));
using Counts4 = std::uint32_t __attribute__((vector_size(16)));

/// Adds a row of bytes to 16-bit sums, sixteen a step; the sums of up to 257 rows fit. Built for AVX2 as
/// well, as this loop reads every pixel of the picture.
VAYUNA_WIDE_VECTORS
void addRow(std::uint16_t* sums, const std::uint8_t* row, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Bytes16 chunk;
        Words16 sum;
        std::memcpy(&chunk, row + i, sizeof chunk);
        std::memcpy(&sum, sums + i, sizeof sum);
        sum += __builtin_convertvector(chunk, Words16);
        std::memcpy(sums + i, &sum, sizeof sum);
    }
    for (; i < count; ++i) {
        sums[i] = static_cast<std::uint16_t>(sums[i] + row[i]);
    }
}

/// The picture's rows are read in order, each added to the column sums of its band of `factor` rows, so
/// memory streams once; each band's sums then give a row of block means.
ShrunkCopy shrink(std::span<const std::uint32_t> pixels, int width, int height, int factor) {
    ShrunkCopy copy{(width + factor - 1) / factor, (height + factor - 1) / factor, {}};
    copy.values.resize(static_cast<std::size_t>(copy.width) * copy.height * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels.data());
    std::vector<std::uint16_t> sums(rowBytes);
    for (int sy = 0; sy < copy.height; ++sy) {
        const int top = sy * factor, bottom = std::min(height, top + factor);
        std::ranges::fill(sums, std::uint16_t{0});
        for (int y = top; y < bottom; ++y) {
            addRow(sums.data(), bytes + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        }
        float* out = copy.values.data() + static_cast<std::size_t>(sy) * copy.width * 4;
        for (int sx = 0; sx < copy.width; ++sx) {
            const int left = sx * factor, right = std::min(width, left + factor);
            Counts4 total{};
            for (int x = left; x < right; ++x) {
                Words4 pixel;
                std::memcpy(&pixel, sums.data() + static_cast<std::size_t>(x) * 4, sizeof pixel);
                total += __builtin_convertvector(pixel, Counts4);
            }
            const float scale = 1.0F / static_cast<float>((right - left) * (bottom - top));
            for (int c = 0; c < 4; ++c) {
                out[sx * 4 + c] = static_cast<float>(total[c]) * scale;
            }
        }
    }
    return copy;
}

/// Float channels in memory order (alpha last) into premultiplied bytes, each colour clamped to its alpha.
void packBytes(const std::vector<float>& values, std::uint8_t* bytes) {
    const auto level = [](float value, float limit) {
        return static_cast<std::uint8_t>(std::clamp(value, 0.0F, limit) + 0.5F);
    };
    for (std::size_t i = 0; i < values.size(); i += 4) {
        const std::uint8_t alpha = level(values[i + 3], 255.0F);
        for (int c = 0; c < 3; ++c) {
            bytes[i + c] = level(values[i + c], alpha);
        }
        bytes[i + 3] = alpha;
    }
}

/// Where each of `count` targets reads a source `factor` times smaller, bilinearly: two indices and the
/// second's weight out of 256, the edges clamped.
struct BilinearTap {
    int first = 0;
    int second = 0;
    std::uint16_t weight = 0;
};

std::vector<BilinearTap> bilinearTaps(int count, int sourceCount, int factor) {
    std::vector<BilinearTap> taps(static_cast<std::size_t>(count));
    for (int target = 0; target < count; ++target) {
        const double position = (target + 0.5) / factor - 0.5;
        const double lower = std::floor(position);
        taps[target] = {std::clamp(static_cast<int>(lower), 0, sourceCount - 1),
                        std::clamp(static_cast<int>(lower) + 1, 0, sourceCount - 1),
                        static_cast<std::uint16_t>(std::lround((position - lower) * 256.0))};
    }
    return taps;
}

/// Sixteen bytes blended, `weight` (a lane a byte) of 256 of the second: a (256 - w) + b w as
/// 256 a + (b - a) w, one multiply. The lanes wrap in between, but the sum is under 2^16, so it comes out
/// exact: (a (256 - w) + b w + 128) / 256, as `blendPixels` rounds.
inline Bytes16 blend16(const Bytes16& a, const Bytes16& b, const Words16& weight) {
    const Words16 first = __builtin_convertvector(a, Words16);
    const Words16 blend = ((first << 8) + (__builtin_convertvector(b, Words16) - first) * weight + 128) >> 8;
    return __builtin_convertvector(blend, Bytes16);
}

/// Two rows of bytes blended into `out`, `weight` of 256 of the second, sixteen bytes a step. Built for
/// AVX2 as well where the processor has it, as this loop writes every pixel of a grown picture.
VAYUNA_WIDE_VECTORS
void blendRows(std::uint8_t* out, const std::uint8_t* upper, const std::uint8_t* lower, std::size_t count,
               std::uint16_t weight) {
    const auto inverse = static_cast<std::uint16_t>(256 - weight);
    const Words16 weights = Words16{} + weight;
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, upper + i, sizeof a);
        std::memcpy(&b, lower + i, sizeof b);
        const Bytes16 result = blend16(a, b, weights);
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < count; ++i) {
        out[i] = static_cast<std::uint8_t>((upper[i] * inverse + lower[i] * weight + 128) >> 8);
    }
}

/// Two pixels blended, `weight` of 256 of the second, each byte rounded as (a (256 - w) + b w + 128) / 256:
/// two bytes a multiply, as neither lane's sum can carry into the next.
std::uint32_t blendPixels(std::uint32_t first, std::uint32_t second, std::uint32_t weight) {
    constexpr std::uint32_t evenBytes = 0x00FF00FFu;
    const std::uint32_t inverse = 256 - weight;
    const std::uint32_t even =
        (((first & evenBytes) * inverse + (second & evenBytes) * weight + 0x00800080u) >> 8) & evenBytes;
    const std::uint32_t odd =
        (((first >> 8) & evenBytes) * inverse + ((second >> 8) & evenBytes) * weight + 0x00800080u) & ~evenBytes;
    return even | odd;
}

/// How a small row grows along x by `factor`: each target column's taps, and for the columns between the
/// first and last small pixels' centres, where each pair of neighbours gives `factor` columns with the same
/// weights every time, those weights once a byte of a pixel.
struct ColumnGrowth {
    std::vector<BilinearTap> taps;
    std::vector<std::uint16_t> pairWeights;
};

ColumnGrowth columnGrowth(int count, int sourceCount, int factor) {
    ColumnGrowth growth{bilinearTaps(count, sourceCount, factor), {}};
    for (int k = 0; k < factor; ++k) {
        const auto weight = static_cast<std::uint16_t>(std::lround((k + 0.5) / factor * 256.0));
        growth.pairWeights.insert(growth.pairWeights.end(), 4, weight);
    }
    return growth;
}

/// One target column of a small row grown along x, from its taps.
void growPixel(const std::uint8_t* in, std::uint8_t* out, const BilinearTap& tap) {
    std::uint32_t first, second;
    std::memcpy(&first, in + tap.first * 4, 4);
    std::memcpy(&second, in + tap.second * 4, 4);
    const std::uint32_t blend = blendPixels(first, second, tap.weight);
    std::memcpy(out, &blend, 4);
}

/// A small row of `smallWidth` pixels grown along x. Between the end pixels' centres each pair of
/// neighbours fills `factor` columns, four a step, from the two pixels repeated across a vector (built
/// for AVX2 as well); the ends, and a factor of 2, a column at a time. The same bytes either way.
VAYUNA_WIDE_VECTORS
void growRow(const std::uint8_t* in, std::uint8_t* out, const ColumnGrowth& growth, int smallWidth, int factor) {
    const std::size_t count = growth.taps.size();
    std::size_t x = 0;
    if (factor % 4 == 0) {
        for (; x < static_cast<std::size_t>(factor / 2) && x < count; ++x) {
            growPixel(in, out + x * 4, growth.taps[x]);
        }
        for (int pair = 0; pair + 1 < smallWidth && x + factor <= count; ++pair, x += factor) {
            std::array<std::uint32_t, 4> first, second;
            std::memcpy(first.data(), in + pair * 4, 4);
            std::memcpy(second.data(), in + (pair + 1) * 4, 4);
            first.fill(first[0]);
            second.fill(second[0]);
            Bytes16 a, b;
            std::memcpy(&a, first.data(), sizeof a);
            std::memcpy(&b, second.data(), sizeof b);
            for (int step = 0; step < factor; step += 4) {
                Words16 weights;
                std::memcpy(&weights, growth.pairWeights.data() + step * 4, sizeof weights);
                const Bytes16 result = blend16(a, b, weights);
                std::memcpy(out + (x + step) * 4, &result, sizeof result);
            }
        }
    }
    for (; x < count; ++x) {
        growPixel(in, out + x * 4, growth.taps[x]);
    }
}

/// `small` grown by `factor` to `width` x `height`, bilinearly in 8-bit fixed point: each target row is a
/// blend of two small rows grown along x, sixteen bytes a step. Target rows walk down the small rows in
/// order, so two grown rows, kept in cache, serve them all and each small row grows once. A blend of two
/// premultiplied pixels with one weight keeps each colour at most its alpha, so no clamp is needed.
std::vector<std::uint32_t> grow(const std::vector<std::uint8_t>& small, int smallWidth, int smallHeight, int width,
                                int height, int factor) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const ColumnGrowth columns = columnGrowth(width, smallWidth, factor);
    const auto rows = bilinearTaps(height, smallHeight, factor);
    std::array<std::vector<std::uint8_t>, 2> grown{std::vector<std::uint8_t>(rowBytes),
                                                   std::vector<std::uint8_t>(rowBytes)};
    std::array<int, 2> grownFrom{-1, -1};
    const auto grownRow = [&](int sy) -> const std::uint8_t* {
        const auto slot = static_cast<std::size_t>(sy & 1);
        if (grownFrom[slot] != sy) {
            growRow(small.data() + static_cast<std::size_t>(sy) * smallWidth * 4, grown[slot].data(), columns, smallWidth,
                    factor);
            grownFrom[slot] = sy;
        }
        return grown[slot].data();
    };
    // Each row is blended in a small buffer and appended, so the picture's memory is written once, not
    // cleared first.
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        blendRows(reinterpret_cast<std::uint8_t*>(row.data()), grownRow(rows[y].first), grownRow(rows[y].second),
                  rowBytes, rows[y].weight);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

std::vector<float> toFloats(std::span<const std::uint32_t> pixels) {
    std::vector<float> values(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            values[i * 4 + c] = static_cast<float>((pixels[i] >> (24 - 8 * c)) & 0xFFu);
        }
    }
    return values;
}

Image blurPixels(std::span<const std::uint32_t> pixels, int width, int height, double sigma, double scale) {
    std::vector<float> values = toFloats(pixels);
    detail::threeBoxBlur(values, width, height, 4, sigma, BlurEdges::clamp);
    std::vector<std::uint32_t> out(pixels.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = packPremultiplied(values.data() + i * 4);
    }
    return Image::fromPremultipliedPixels(width, height, std::move(out), scale);
}

double sigmaInPixels(const Image& image, double radiusPoints) { return radiusPoints * image.scale() / 2.0; }

/// A saturation change and a colour laid over at an opacity: how the light and dark effects finish a blur.
struct Tint {
    double saturation = 1.0;
    Color color;
    double opacity = 0.0;
};

/// `tint` applied to float channels in memory order (blue, green, red, alpha), in premultiplied space.
void applyTint(std::vector<float>& values, const Tint& tint) {
    const float t = static_cast<float>(tint.opacity * tint.color.alphaComponent());
    const auto saturation = static_cast<float>(tint.saturation);
    const std::array<float, 3> color{static_cast<float>(tint.color.blueComponent() * 255.0),
                                     static_cast<float>(tint.color.greenComponent() * 255.0),
                                     static_cast<float>(tint.color.redComponent() * 255.0)};
    for (std::size_t i = 0; i < values.size(); i += 4) {
        float* p = values.data() + i;
        const float luminance = 0.0722F * p[0] + 0.7152F * p[1] + 0.2126F * p[2];
        for (int c = 0; c < 3; ++c) {
            const float saturated = std::clamp(luminance + saturation * (p[c] - luminance), 0.0F, p[3]);
            p[c] = color[c] * t + saturated * (1.0F - t);
        }
        p[3] = 255.0F * t + p[3] * (1.0F - t);
    }
}

/// A full-resolution picture with `tint` applied.
Image tinted(const Image& image, const Tint& tint) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(image.pixels().data());
    std::vector<float> values(bytes, bytes + image.pixels().size() * 4);
    applyTint(values, tint);
    std::vector<std::uint32_t> out(image.pixels().size());
    packBytes(values, reinterpret_cast<std::uint8_t*>(out.data()));
    return Image::fromPremultipliedPixels(image.pixelWidth(), image.pixelHeight(), std::move(out), image.scale());
}

// The full-resolution blur on the pixels' bytes: the same boxes as `threeBoxBlur`, but as integer running
// sums that are never divided between passes but once, exactly enough, so the result is rounded once, at
// the end. The vertical passes run first, straight off the picture's rows, each a row at a time into a ring
// of rows the next one reads; the rows they give are then summed along x, two at a time, and packed into
// the output. No copy of the picture is made, and the memory the passes touch stays in cache.

// Eight 32-bit lanes: two pixels' channels.
using Lanes8 = std::uint32_t __attribute__((vector_size(32)));

// The widest boxes the byte path takes, as the product of a direction's three widths: the vertical sums of
// bytes stay exact in a float (255 x 32767 < 2^24), and the horizontal sums of 1/256 levels fit 31 bits
// (65280 x 32767 < 2^31), so they convert as signed. Wider blurs run through the float passes.
constexpr long widestByteBoxes = 32767;

/// Sums down the columns of bytes, in 16-bit lanes (the first box is at most 257 rows, so they hold
/// it), each step widened into `out` for the next pass; sixteen values a step.
VAYUNA_WIDE_VECTORS
void stepColumnsOfBytes(std::uint16_t* sums, std::uint32_t* out, const std::uint8_t* entering,
                        const std::uint8_t* leaving, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Bytes16 arriving, departing;
        Words16 sum;
        std::memcpy(&arriving, entering + i, sizeof arriving);
        std::memcpy(&departing, leaving + i, sizeof departing);
        std::memcpy(&sum, sums + i, sizeof sum);
        sum += __builtin_convertvector(arriving, Words16) - __builtin_convertvector(departing, Words16);
        std::memcpy(sums + i, &sum, sizeof sum);
        const Lanes8 low = __builtin_convertvector(__builtin_shufflevector(sum, sum, 0, 1, 2, 3, 4, 5, 6, 7), Lanes8);
        const Lanes8 high =
            __builtin_convertvector(__builtin_shufflevector(sum, sum, 8, 9, 10, 11, 12, 13, 14, 15), Lanes8);
        std::memcpy(out + i, &low, sizeof low);
        std::memcpy(out + i + 8, &high, sizeof high);
    }
    for (; i < count; ++i) {
        sums[i] = static_cast<std::uint16_t>(sums[i] + entering[i] - leaving[i]);
        out[i] = sums[i];
    }
}

/// Sums down the columns of the sums a pass gave, eight values a step (two pixels). The lanes are unsigned
/// and wrap, but every sum they end with is in range.
VAYUNA_WIDE_VECTORS
void stepColumnsOfSums(std::uint32_t* sums, std::uint32_t* out, const std::uint32_t* entering,
                       const std::uint32_t* leaving, std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Lanes8 sum, arriving, departing;
        std::memcpy(&sum, sums + i, sizeof sum);
        std::memcpy(&arriving, entering + i, sizeof arriving);
        std::memcpy(&departing, leaving + i, sizeof departing);
        sum += arriving - departing;
        std::memcpy(sums + i, &sum, sizeof sum);
        std::memcpy(out + i, &sum, sizeof sum);
    }
    for (; i < count; ++i) {
        sums[i] += entering[i] - leaving[i];
        out[i] = sums[i];
    }
}

/// Scratch rows the byte path keeps between blurs on a thread, by slot: its rings and rows come to a few
/// hundred kilobytes, which fresh each blur cost page faults and a zero-fill. Their values are unspecified.
template <typename Value = std::uint32_t>
std::span<Value> scratchRows(std::size_t slot, std::size_t count) {
    thread_local std::vector<std::vector<Value>> kept;
    if (kept.size() <= slot) {
        kept.resize(slot + 1);
    }
    if (kept[slot].size() < count) {
        kept[slot].resize(count);
    }
    return {kept[slot].data(), count};
}

/// The vertical passes: pass 0 sums the picture's rows, each later pass the rows the one before it gave,
/// kept in its own ring of 2 radius + 2 rows (all the rows a step reads: the entering row, the leaving one,
/// and the rows between). Rows are asked for in order, from the top.
class ColumnPasses {
public:
    ColumnPasses(const std::uint8_t* picture, int width, int height, const std::vector<int>& radii, BlurEdges edges)
        : picture_(picture), height_(height), length_(static_cast<std::size_t>(width) * 4), edges_(edges),
          zeros_(scratchRows(0, length_)), byteSums_(scratchRows<std::uint16_t>(0, length_)) {
        std::ranges::fill(zeros_, 0U);
        std::ranges::fill(byteSums_, std::uint16_t{0});
        for (const int radius : radii) {
            const std::size_t ringRows = passes_.empty() ? 0 : 2 * static_cast<std::size_t>(radius) + 2;
            const std::size_t slot = 1 + 2 * passes_.size();
            const std::size_t sums = passes_.empty() ? 0 : length_;
            passes_.push_back({radius, scratchRows(slot, ringRows * length_), scratchRows(slot + 1, sums), 0, 0});
            std::ranges::fill(passes_.back().sums, 0U);
        }
    }

    /// The last pass's sums for the next row.
    void next(std::uint32_t* out) { produce(passes_.size() - 1, out); }

private:
    struct Pass {
        int radius = 0;
        std::span<std::uint32_t> ring;
        std::span<std::uint32_t> sums;
        int arrived = 0;
        int y = 0;
    };

    std::uint32_t* ringRow(Pass& pass, int row) {
        return pass.ring.data() + static_cast<std::size_t>(row) % (2 * static_cast<std::size_t>(pass.radius) + 2) * length_;
    }

    /// Input row `row` of pass `index`, beyond the edges as the edges say; null for a transparent one.
    const void* input(std::size_t index, int row) {
        if (row < 0 || row >= height_) {
            if (edges_ == BlurEdges::transparent) {
                return nullptr;
            }
            row = std::clamp(row, 0, height_ - 1);
        }
        if (index == 0) {
            return picture_ + static_cast<std::size_t>(row) * length_;
        }
        return ringRow(passes_[index], row);
    }

    void step(std::size_t index, std::uint32_t* out, const void* entering, const void* leaving) {
        if (index == 0) {
            const auto* zeros = reinterpret_cast<const std::uint8_t*>(zeros_.data());
            stepColumnsOfBytes(byteSums_.data(), out, entering ? static_cast<const std::uint8_t*>(entering) : zeros,
                               leaving ? static_cast<const std::uint8_t*>(leaving) : zeros, length_);
        } else {
            stepColumnsOfSums(passes_[index].sums.data(), out,
                              entering ? static_cast<const std::uint32_t*>(entering) : zeros_.data(),
                              leaving ? static_cast<const std::uint32_t*>(leaving) : zeros_.data(), length_);
        }
    }

    /// The next row of pass `index` into `out`: its first row sums rows -radius ... radius; each next one
    /// adds the row entering below and takes the one leaving above.
    void produce(std::size_t index, std::uint32_t* out) {
        Pass& pass = passes_[index];
        if (index > 0) {
            for (const int last = std::min(height_ - 1, pass.y + pass.radius); pass.arrived <= last; ++pass.arrived) {
                produce(index - 1, ringRow(pass, pass.arrived));
            }
        }
        if (pass.y == 0) {
            for (int row = -pass.radius; row <= pass.radius; ++row) {
                step(index, out, input(index, row), nullptr);
            }
        } else {
            step(index, out, input(index, pass.y + pass.radius), input(index, pass.y - pass.radius - 1));
        }
        ++pass.y;
    }

    const std::uint8_t* picture_;
    int height_;
    std::size_t length_;
    BlurEdges edges_;
    std::span<std::uint32_t> zeros_;
    // The first pass's sums, of bytes.
    std::span<std::uint16_t> byteSums_;
    std::vector<Pass> passes_;
};

// The horizontal passes run over two rows at once, a pixel of each side by side in eight lanes: a
// running sum along a row waits on its last step, and two rows give each step twice the work.
using Float8 = float __attribute__((vector_size(32)));
using Ints8 = std::int32_t __attribute__((vector_size(32)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

/// Two rows' pixels as a box of `radius` reads them: `pad` = radius + 1 pixel pairs beyond each end, as the
/// edges say, around the `width` pairs already in place.
void padRows(std::uint32_t* padded, int width, std::size_t pad, BlurEdges edges) {
    const std::size_t first = pad * 8, last = (pad + static_cast<std::size_t>(width) - 1) * 8;
    const bool clamp = edges == BlurEdges::clamp;
    for (std::size_t k = 0; k < pad; ++k) {
        for (std::size_t c = 0; c < 8; ++c) {
            padded[k * 8 + c] = clamp ? padded[first + c] : 0U;
            padded[last + (k + 1) * 8 + c] = clamp ? padded[last + c] : 0U;
        }
    }
}

/// One box of 2 radius + 1 pixels summed along two padded rows, a pixel pair a step, into `out`. Each
/// step waits on the one before, so the left and right halves of the rows run side by side, the one's
/// steps filling the other's waits.
inline __attribute__((always_inline)) void sumAlongRow(const std::uint32_t* padded, std::uint32_t* out, int width,
                                                       int radius) {
    const auto window = static_cast<std::size_t>(2 * radius + 1);
    const auto load = [&](std::size_t at, Lanes8& pair) { std::memcpy(&pair, padded + at * 8, sizeof pair); };
    const auto startAt = [&](std::size_t x, Lanes8& sum) {
        sum = Lanes8{};
        for (std::size_t k = x + 1; k <= x + window; ++k) {
            Lanes8 pair;
            load(k, pair);
            sum += pair;
        }
    };
    const auto step = [&](std::size_t x, Lanes8& sum) {
        std::memcpy(out + x * 8, &sum, sizeof sum);
        Lanes8 entering, leaving;
        load(x + window + 1, entering);
        load(x + 1, leaving);
        sum += entering - leaving;
    };
    const std::size_t half = static_cast<std::size_t>(width) / 2;
    Lanes8 left, right;
    startAt(0, left);
    startAt(half, right);
    for (std::size_t x = 0; x < half; ++x) {
        step(x, left);
        step(half + x, right);
    }
    if (static_cast<std::size_t>(width) % 2 != 0) {
        step(static_cast<std::size_t>(width) - 1, right);
    }
}

/// The horizontal passes over two rows of the vertical sums, `upper` and `lower`: scaled to 1/256 levels
/// (exact in a float, and the sums of these fit 31 bits) and laid side by side, then each box summed along
/// them, into `out` as pixel pairs. `rows` are two scratch rows of pairs, long enough for the widest pad.
VAYUNA_WIDE_VECTORS
void sumAlongRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* out,
                  std::array<std::span<std::uint32_t>, 2> rows, int width, const std::vector<int>& radii,
                  float toSixteenths, BlurEdges edges) {
    std::size_t pad = static_cast<std::size_t>(radii.front()) + 1;
    std::uint32_t* into = rows[0].data() + pad * 8;
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        Ints4 above, below;
        std::memcpy(&above, upper + x * 4, sizeof above);
        std::memcpy(&below, lower + x * 4, sizeof below);
        const Ints8 sums = __builtin_shufflevector(above, below, 0, 1, 2, 3, 4, 5, 6, 7);
        const Ints8 scaled = __builtin_convertvector(__builtin_convertvector(sums, Float8) * toSixteenths + 0.5F, Ints8);
        std::memcpy(into + x * 8, &scaled, sizeof scaled);
    }
    for (std::size_t k = 0; k < radii.size(); ++k) {
        padRows(rows[k % 2].data(), width, pad, edges);
        const bool last = k + 1 == radii.size();
        const std::size_t nextPad = last ? 0 : static_cast<std::size_t>(radii[k + 1]) + 1;
        sumAlongRow(rows[k % 2].data(), last ? out : rows[(k + 1) % 2].data() + nextPad * 8, width, radii[k]);
        pad = nextPad;
    }
}

/// How the byte path finishes its pixels: the horizontal sums scaled to levels, rounded as
/// `packPremultiplied` rounds; then, with a tint, the tint applied to those levels as `applyTint` and
/// `packBytes` apply it, so a tinted blur is the plain blur's bytes tinted, as the float path gives it.
struct PixelFinish {
    PixelFinish(long boxes, const std::optional<Tint>& tint)
        : scale(static_cast<float>(1.0 / (256.0 * static_cast<double>(boxes)))) {
        if (tint) {
            const float t = static_cast<float>(tint->opacity * tint->color.alphaComponent());
            tinted = true;
            saturation = static_cast<float>(tint->saturation);
            over = {static_cast<float>(tint->color.blueComponent() * 255.0) * t,
                    static_cast<float>(tint->color.greenComponent() * 255.0) * t,
                    static_cast<float>(tint->color.redComponent() * 255.0) * t, 255.0F * t};
            under = 1.0F - t;
        }
    }

    float scale;
    bool tinted = false;
    float saturation = 1.0F;
    // The colour laid over, times its opacity: blue, green, red, alpha.
    std::array<float, 4> over{};
    float under = 1.0F;
};

/// A channel's horizontal sums scaled to levels and rounded, in place.
inline __attribute__((always_inline)) void roundToLevels(Ints8& channel, float scale) {
    channel = __builtin_convertvector(__builtin_convertvector(channel, Float8) * scale + 0.5F, Ints8);
}

/// A colour channel's levels tinted as `applyTint` and `packBytes` tint them, in place: saturated about
/// `luminance` within `alpha`, the colour laid `over`, and kept within the rounded new alpha `limit`.
inline __attribute__((always_inline)) void tintChannel(Ints8& channel, const Float8& luminance, const Float8& alpha,
                                                       const Float8& limit, float over, const PixelFinish& finish) {
    const Float8 zero{};
    const Float8 level = __builtin_convertvector(channel, Float8);
    const Float8 spread = luminance + finish.saturation * (level - luminance);
    Float8 saturated = spread < alpha ? spread : alpha;
    saturated = saturated > zero ? saturated : zero;
    const Float8 colour = over + saturated * finish.under;
    channel = __builtin_convertvector((colour < limit ? colour : limit) + 0.5F, Ints8);
}

/// Four pixel pairs finished, a channel of all eight pixels a vector: laid out so, the luminance and the
/// alpha need no shuffles. Each channel is its own variable, so they all stay in registers. The sums keep
/// each colour within its alpha and the alpha within 255 x the boxes (the passes only add, and the one
/// scaling between them rounds alike), so the clamps `packPremultiplied` makes change nothing here and are
/// left out; the tint's are kept where they bite.
inline __attribute__((always_inline)) void finishFourPairs(const std::uint32_t* sums, std::uint32_t* upper,
                                                           std::uint32_t* lower, const PixelFinish& finish) {
    Ints8 q0, q1, q2, q3;
    std::memcpy(&q0, sums, sizeof q0);
    std::memcpy(&q1, sums + 8, sizeof q1);
    std::memcpy(&q2, sums + 16, sizeof q2);
    std::memcpy(&q3, sums + 24, sizeof q3);
    // Each half of a pair is a pixel's blue, green, red and alpha; four of them turned into one channel each.
    const Ints8 t0 = __builtin_shufflevector(q0, q1, 0, 8, 1, 9, 4, 12, 5, 13);
    const Ints8 t1 = __builtin_shufflevector(q0, q1, 2, 10, 3, 11, 6, 14, 7, 15);
    const Ints8 t2 = __builtin_shufflevector(q2, q3, 0, 8, 1, 9, 4, 12, 5, 13);
    const Ints8 t3 = __builtin_shufflevector(q2, q3, 2, 10, 3, 11, 6, 14, 7, 15);
    Ints8 blue = __builtin_shufflevector(t0, t2, 0, 1, 8, 9, 4, 5, 12, 13);
    Ints8 green = __builtin_shufflevector(t0, t2, 2, 3, 10, 11, 6, 7, 14, 15);
    Ints8 red = __builtin_shufflevector(t1, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    Ints8 alpha = __builtin_shufflevector(t1, t3, 2, 3, 10, 11, 6, 7, 14, 15);
    roundToLevels(blue, finish.scale);
    roundToLevels(green, finish.scale);
    roundToLevels(red, finish.scale);
    roundToLevels(alpha, finish.scale);
    if (finish.tinted) {
        const Float8 a = __builtin_convertvector(alpha, Float8);
        const Float8 luminance = 0.0722F * __builtin_convertvector(blue, Float8) +
                                 0.7152F * __builtin_convertvector(green, Float8) +
                                 0.2126F * __builtin_convertvector(red, Float8);
        alpha = __builtin_convertvector(finish.over[3] + a * finish.under + 0.5F, Ints8);
        const Float8 limit = __builtin_convertvector(alpha, Float8);
        tintChannel(blue, luminance, a, limit, finish.over[0], finish);
        tintChannel(green, luminance, a, limit, finish.over[1], finish);
        tintChannel(red, luminance, a, limit, finish.over[2], finish);
    }
    // Unsigned, so the alpha shifts into the top byte without overflow.
    const Lanes8 pixels = __builtin_convertvector(blue, Lanes8) | __builtin_convertvector(green, Lanes8) << 8 |
                          __builtin_convertvector(red, Lanes8) << 16 | __builtin_convertvector(alpha, Lanes8) << 24;
    std::memcpy(upper, &pixels, 16);
    std::memcpy(lower, reinterpret_cast<const std::uint8_t*>(&pixels) + 16, 16);
}

/// Two rows of horizontal sums, as pixel pairs, finished into the output's rows `upper` and `lower`.
VAYUNA_WIDE_VECTORS
void finishRows(const std::uint32_t* sums, std::uint32_t* upper, std::uint32_t* lower, int width,
                const PixelFinish& finish) {
    std::size_t x = 0;
    for (; x + 4 <= static_cast<std::size_t>(width); x += 4) {
        finishFourPairs(sums + x * 8, upper + x, lower + x, finish);
    }
    // The last pairs the same way, from four padded with zeros.
    if (const std::size_t left = static_cast<std::size_t>(width) - x; left > 0) {
        std::array<std::uint32_t, 32> tail{};
        std::copy_n(sums + x * 8, left * 8, tail.begin());
        std::array<std::uint32_t, 4> upperTail{}, lowerTail{};
        finishFourPairs(tail.data(), upperTail.data(), lowerTail.data(), finish);
        std::copy_n(upperTail.begin(), left, upper + x);
        std::copy_n(lowerTail.begin(), left, lower + x);
    }
}

/// The byte path's blur of `pixels`, or none when its boxes are too wide for it.
std::optional<std::vector<std::uint32_t>> blurBytes(std::span<const std::uint32_t> pixels, int width, int height,
                                                    double sigma, BlurEdges edges, const std::optional<Tint>& tint) {
    std::vector<int> radii;
    long boxes = 1;
    for (const int size : boxSizes(sigma)) {
        if (size > 1) {
            radii.push_back(size / 2);
            boxes *= size;
        }
    }
    if (boxes > widestByteBoxes) {
        return std::nullopt;
    }
    if (radii.empty()) {
        radii.push_back(0);
    }
    ColumnPasses columns(reinterpret_cast<const std::uint8_t*>(pixels.data()), width, height, radii, edges);
    const std::size_t length = static_cast<std::size_t>(width) * 4;
    const std::size_t widest = 2 * (length + (static_cast<std::size_t>(*std::ranges::max_element(radii)) + 1) * 8);
    // Slots past the column passes' (at most 7).
    const std::span<std::uint32_t> upper = scratchRows(8, length), lower = scratchRows(9, length),
                                   pairs = scratchRows(10, 2 * length), spare = scratchRows(11, length);
    const std::array<std::span<std::uint32_t>, 2> rows{scratchRows(12, widest), scratchRows(13, widest)};
    const auto toSixteenths = static_cast<float>(256.0 / static_cast<double>(boxes));
    const PixelFinish finish(boxes, tint);
    std::vector<std::uint32_t> out = PixelBufferPool::unfilled(pixels.size());
    for (int y = 0; y < height; y += 2) {
        // A last row on its own is paired with itself, its twin finished into a spare row.
        const bool twin = y + 1 < height;
        columns.next(upper.data());
        if (twin) {
            columns.next(lower.data());
        }
        sumAlongRows(upper.data(), twin ? lower.data() : upper.data(), pairs.data(), rows, width, radii, toSixteenths,
                     edges);
        std::uint32_t* target = out.data() + static_cast<std::size_t>(y) * width;
        finishRows(pairs.data(), target, twin ? target + width : spare.data(), width, finish);
    }
    return out;
}

/// Recent results by (pixels, scale, radius, style, amount). Safe from any thread.
class BlurCache {
public:
    struct Key {
        std::uint64_t identity = 0;
        double scale = 0.0;
        double radius = 0.0;
        int style = 0;
        double amount = 0.0;
        bool operator==(const Key&) const = default;
    };

    template <typename Make>
    Image lookup(const Key& key, Make&& make) {
        {
            std::lock_guard lock(mutex_);
            if (const Image* kept = recent(key)) {
                return *kept;
            }
        }
        Image result = make();
        std::lock_guard lock(mutex_);
        // Made meanwhile on another thread (a panel's effects worked out ahead): the same pixels, kept once.
        if (const Image* made = recent(key)) {
            return *made;
        }
        entries_.emplace_front(key, result);
        bytes_ += result.pixels().size_bytes();
        // The newest entry stays, however large.
        while (entries_.size() > 1 && (entries_.size() > cacheCapacity || bytes_ > cacheBytes)) {
            bytes_ -= entries_.back().second.pixels().size_bytes();
            entries_.pop_back();
        }
        return result;
    }

private:
    /// The entry for `key`, now the most recent; null when there is none. Under the lock.
    const Image* recent(const Key& key) {
        const auto found =
            std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
        if (found == entries_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, found);
        return &found->second;
    }

    std::mutex mutex_;
    std::list<std::pair<Key, Image>> entries_;
    std::size_t bytes_ = 0;
};

BlurCache& cache() {
    static BlurCache instance;
    return instance;
}

// The cache's style slot for a plain blur.
constexpr int plainBlur = -1;

/// Recent shrunk copies by (pixels, factor), so blurs of one picture at several amounts shrink it once.
/// Shrinking runs under the lock: it is quick, and two threads never shrink the same picture twice.
class ShrunkCopies {
public:
    std::shared_ptr<const ShrunkCopy> lookup(const Image& image, int factor) {
        std::lock_guard lock(mutex_);
        return copies_.get({image.identity(), factor}, [&] {
            return std::make_shared<const ShrunkCopy>(
                shrink(image.pixels(), image.pixelWidth(), image.pixelHeight(), factor));
        });
    }

private:
    using Key = std::pair<std::uint64_t, int>;
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            std::size_t hash = std::hash<std::uint64_t>{}(key.first);
            detail::hashCombine(hash, static_cast<std::size_t>(key.second));
            return hash;
        }
    };

    std::mutex mutex_;
    detail::LruCache<Key, std::shared_ptr<const ShrunkCopy>, KeyHash> copies_{shrunkCacheCapacity};
};

std::shared_ptr<const ShrunkCopy> cachedShrunkCopy(const Image& image, int factor) {
    static ShrunkCopies copies;
    return copies.lookup(image, factor);
}

/// The factor a blur of `sigma` pixels over a picture of `width` x `height` works at: the reduced factor,
/// or 1 (full resolution) when the shrunk copy would have fewer than 3 pixels a side.
int reductionFor(int width, int height, double sigma) {
    const int factor = detail::reducedBlurFactor(sigma);
    const bool tooSmall = (width + factor - 1) / factor < 3 || (height + factor - 1) / factor < 3;
    return factor < 2 || tooSmall ? 1 : factor;
}

/// The blur of a picture of `width` x `height` pixels at `scale`, shrunk by `factor` into `copy`: the
/// small copy blurred and grown back.
/// A `tint`, when given, finishes the blur; on the small copy, as blending and tinting commute but for
/// the tint's clamps, so the whole picture is written once.
Image blurShrunk(const ShrunkCopy& copy, int factor, double sigma, int width, int height, double scale,
                 const std::optional<Tint>& tint) {
    std::vector<float> values = copy.values;
    detail::threeBoxBlur(values, copy.width, copy.height, 4, detail::reducedSigma(sigma, factor), BlurEdges::clamp);
    if (tint) {
        applyTint(values, *tint);
    }
    std::vector<std::uint8_t> small(values.size());
    packBytes(values, small.data());
    return Image::fromPremultipliedPixels(width, height, grow(small, copy.width, copy.height, width, height, factor),
                                          scale);
}

/// The full-resolution blur through the float passes, then `tint` when given.
Image blurredInFloats(const Image& image, double radiusPoints, const std::optional<Tint>& tint) {
    const Image soft = detail::blurredFullResolution(image, radiusPoints);
    return tint ? tinted(soft, *tint) : soft;
}

/// The blur of `image`: at full resolution for small radii, otherwise on the shrunk copy `shrunk` gives.
template <typename Shrunk>
Image blurredWith(const Image& image, double radiusPoints, Shrunk&& shrunk, const std::optional<Tint>& tint = {}) {
    if (image.isEmpty() || !(radiusPoints > 0.0)) {
        return image;
    }
    const double sigma = sigmaInPixels(image, radiusPoints);
    const int width = image.pixelWidth(), height = image.pixelHeight();
    const int factor = reductionFor(width, height, sigma);
    if (factor == 1) {
        if (auto bytes = blurBytes(image.pixels(), width, height, sigma, BlurEdges::clamp, tint)) {
            return Image::fromPremultipliedPixels(width, height, std::move(*bytes), image.scale());
        }
        return blurredInFloats(image, radiusPoints, tint);
    }
    return blurShrunk(*shrunk(image, factor), factor, sigma, width, height, image.scale(), tint);
}

Tint tintFor(BlurStyle style, double amount) {
    return style == BlurStyle::light ? Tint{1.0 + 0.8 * amount, Color::white(), 0.3 * amount}
                                     : Tint{1.0, Color::white(0.1, 1.0), 0.5 * amount};
}

double clampedAmount(double amount) { return std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0); }

} // namespace

void detail::threeBoxBlur(std::vector<float>& values, int width, int height, int channels, double sigma,
                          BlurEdges edges) {
    if (!(sigma > 0.0) || width <= 0 || height <= 0) {
        return;
    }
    std::vector<float> scratch;
    for (int size : boxSizes(sigma)) {
        if (size > 1) {
            horizontalBox(values, scratch, width, height, channels, size / 2, edges);
        }
    }
    for (int size : boxSizes(sigma)) {
        if (size > 1) {
            verticalBox(values, scratch, width, height, channels, size / 2, edges);
        }
    }
}

// Nearby radii, as a dragged amount gives, share one factor and so one shrunk copy.
int detail::reducedBlurFactor(double sigma) {
    int factor = 1;
    while (factor * 2 <= 2.0 * sigma / reducedBoxWidth) {
        factor *= 2;
    }
    return factor;
}

// Shrinking by block means and growing bilinearly add a quarter of a small pixel squared.
double detail::reducedSigma(double sigma, int factor) {
    const double smallSigma = sigma / factor;
    return std::sqrt(std::max(smallSigma * smallSigma - 0.25, 0.0));
}

Image detail::blurredFullResolution(const Image& image, double radiusPoints) {
    if (image.isEmpty() || !(radiusPoints > 0.0)) {
        return image;
    }
    return blurPixels(image.pixels(), image.pixelWidth(), image.pixelHeight(), sigmaInPixels(image, radiusPoints),
                      image.scale());
}

Image detail::blurredUncached(const Image& image, double radiusPoints) {
    return blurredWith(image, radiusPoints, [](const Image& source, int factor) {
        return std::make_shared<const ShrunkCopy>(shrink(source.pixels(), source.pixelWidth(), source.pixelHeight(), factor));
    });
}

std::optional<std::vector<std::uint32_t>> detail::threeBoxBlurBytes(std::span<const std::uint32_t> pixels, int width,
                                                                     int height, double sigma, BlurEdges edges) {
    return blurBytes(pixels, width, height, sigma, edges, std::nullopt);
}

Image detail::visualEffectFullResolution(const Image& image, BlurStyle style, double amount) {
    amount = clampedAmount(amount);
    if (style == BlurStyle::none || amount == 0.0 || image.isEmpty()) {
        return image;
    }
    return blurredInFloats(image, VisualEffect::maximumRadius * amount, tintFor(style, amount));
}

Image blurred(const Image& image, double radiusPoints) {
    if (image.isEmpty() || !(radiusPoints > 0.0)) {
        return image;
    }
    const BlurCache::Key key{image.identity(), image.scale(), radiusPoints, plainBlur, 0.0};
    return cache().lookup(key, [&] { return blurredWith(image, radiusPoints, cachedShrunkCopy); });
}

Image VisualEffect::apply(const Image& image, BlurStyle style, double amount) {
    amount = clampedAmount(amount);
    if (style == BlurStyle::none || amount == 0.0 || image.isEmpty()) {
        return image;
    }
    const BlurCache::Key key{image.identity(), image.scale(), maximumRadius, static_cast<int>(style), amount};
    return cache().lookup(key, [&] {
        return blurredWith(image, maximumRadius * amount, cachedShrunkCopy, tintFor(style, amount));
    });
}

} // namespace gfx
