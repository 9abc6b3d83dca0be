#include "graphics/ImageResampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VAYUNA_SAMPLER_AVX2 1
#endif

namespace gfx {

namespace {

struct Tap {
    int index = 0;
    float weight = 0.0F;
};

/// The source taps of every target coordinate along one axis, flattened, with each target's range.
struct AxisTaps {
    std::vector<Tap> taps;
    std::vector<std::size_t> begin;  // target i uses taps[begin[i], begin[i + 1])
};

void addAreaTaps(AxisTaps& axis, int target, int sourceCount, int targetCount) {
    const double footprint = static_cast<double>(sourceCount) / targetCount;
    const double start = target * footprint;
    const double end = start + footprint;
    for (auto index = static_cast<int>(std::floor(start)); index < sourceCount && index < end; ++index) {
        const double overlap = std::min(end, index + 1.0) - std::max(start, static_cast<double>(index));
        if (overlap > 0.0) {
            axis.taps.push_back({index, static_cast<float>(overlap / footprint)});
        }
    }
}

void addBilinearTaps(AxisTaps& axis, int target, int sourceCount, int targetCount) {
    const double position = (target + 0.5) * sourceCount / targetCount - 0.5;
    const double lower = std::floor(position);
    const auto fraction = static_cast<float>(position - lower);
    const auto clampIndex = [&](double index) { return std::clamp(static_cast<int>(index), 0, sourceCount - 1); };
    axis.taps.push_back({clampIndex(lower), 1.0F - fraction});
    axis.taps.push_back({clampIndex(lower + 1.0), fraction});
}

AxisTaps axisTaps(int sourceCount, int targetCount) {
    AxisTaps axis;
    for (int target = 0; target < targetCount; ++target) {
        axis.begin.push_back(axis.taps.size());
        if (targetCount < sourceCount) {
            addAreaTaps(axis, target, sourceCount, targetCount);
        } else {
            addBilinearTaps(axis, target, sourceCount, targetCount);
        }
    }
    axis.begin.push_back(axis.taps.size());
    return axis;
}

std::array<float, 4> channels(std::uint32_t pixel) {
    return {static_cast<float>(pixel >> 24), static_cast<float>((pixel >> 16) & 0xFFu),
            static_cast<float>((pixel >> 8) & 0xFFu), static_cast<float>(pixel & 0xFFu)};
}

std::vector<float> resampleRows(std::span<const std::uint32_t> source, int sourceWidth, int height,
                                const AxisTaps& columns, int targetWidth) {
    std::vector<float> out(static_cast<std::size_t>(targetWidth) * height * 4, 0.0F);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = source.data() + static_cast<std::size_t>(y) * sourceWidth;
        float* target = out.data() + static_cast<std::size_t>(y) * targetWidth * 4;
        for (int x = 0; x < targetWidth; ++x) {
            for (std::size_t t = columns.begin[x]; t < columns.begin[x + 1]; ++t) {
                const auto value = channels(row[columns.taps[t].index]);
                for (int channel = 0; channel < 4; ++channel) {
                    target[x * 4 + channel] += columns.taps[t].weight * value[channel];
                }
            }
        }
    }
    return out;
}

} // namespace

std::vector<std::uint32_t> resamplePremultiplied(std::span<const std::uint32_t> source, int sourceWidth,
                                                 int sourceHeight, int targetWidth, int targetHeight) {
    const AxisTaps columns = axisTaps(sourceWidth, targetWidth);
    const AxisTaps rows = axisTaps(sourceHeight, targetHeight);
    const std::vector<float> horizontal = resampleRows(source, sourceWidth, sourceHeight, columns, targetWidth);
    const std::size_t rowLength = static_cast<std::size_t>(targetWidth) * 4;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(targetWidth) * targetHeight);
    std::vector<float> accumulator(rowLength);
    for (int y = 0; y < targetHeight; ++y) {
        const auto rowOf = [&](std::size_t t) {
            return horizontal.data() + static_cast<std::size_t>(rows.taps[t].index) * rowLength;
        };
        const float* first = rowOf(rows.begin[y]);
        const float firstWeight = rows.taps[rows.begin[y]].weight;
        for (std::size_t i = 0; i < rowLength; ++i) {
            accumulator[i] = firstWeight * first[i];
        }
        for (std::size_t t = rows.begin[y] + 1; t < rows.begin[y + 1]; ++t) {
            const float* row = rowOf(t);
            const float weight = rows.taps[t].weight;
            for (std::size_t i = 0; i < rowLength; ++i) {
                accumulator[i] += weight * row[i];
            }
        }
        for (int x = 0; x < targetWidth; ++x) {
            out[static_cast<std::size_t>(y) * targetWidth + x] = packPremultiplied(accumulator.data() + x * 4);
        }
    }
    return out;
}

namespace {

/// One pixel sampled at (x, y) in 16.16: each channel the four neighbours weighted by sevenths of a bit,
/// first down the columns, then across, truncated.
std::uint32_t samplePixel(const std::uint32_t* source, int width, int height, std::int32_t x, std::int32_t y) {
    const int column = x >> 16, line = y >> 16;
    const auto across = static_cast<std::uint32_t>((x >> 9) & 0x7F), down = static_cast<std::uint32_t>((y >> 9) & 0x7F);
    const int left = std::clamp(column, 0, width - 1), right = std::clamp(column + 1, 0, width - 1);
    const std::uint32_t* upper = source + static_cast<std::size_t>(std::clamp(line, 0, height - 1)) * width;
    const std::uint32_t* lower = source + static_cast<std::size_t>(std::clamp(line + 1, 0, height - 1)) * width;
    std::uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [&](const std::uint32_t* row, int at) { return (row[at] >> shift) & 0xFFu; };
        const std::uint32_t first = channel(upper, left) * (128 - down) + channel(lower, left) * down;
        const std::uint32_t second = channel(upper, right) * (128 - down) + channel(lower, right) * down;
        pixel |= ((first * (128 - across) + second * across) >> 14) << shift;
    }
    return pixel;
}

#ifdef VAYUNA_SAMPLER_AVX2
#define VAYUNA_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

VAYUNA_AVX2_INLINE __m256i clampLanes(__m256i value, __m256i last) {
    return _mm256_min_epi32(_mm256_max_epi32(value, _mm256_setzero_si256()), last);
}

/// Each pixel's weight as four 16-bit copies, laid as unpacking the low (or high) pixels' bytes lays
/// their channels.
VAYUNA_AVX2_INLINE __m256i spreadWeight(__m256i weight, bool high) {
    const __m256i pair = _mm256_or_si256(weight, _mm256_slli_epi32(weight, 16));
    return high ? _mm256_unpackhi_epi32(pair, pair) : _mm256_unpacklo_epi32(pair, pair);
}

VAYUNA_AVX2_INLINE __m256i widenBytes(__m256i pixels, bool high) {
    return high ? _mm256_unpackhi_epi8(pixels, _mm256_setzero_si256())
                : _mm256_unpacklo_epi8(pixels, _mm256_setzero_si256());
}

/// Half of eight pixels' channels (the low or high pixels of each 128-bit lane) blended down by `down`
/// and across by `across`, as 32-bit lanes: the low four channels and the high four.
VAYUNA_AVX2_INLINE void blendHalf(const __m256i (&corners)[4], __m256i across, __m256i down, bool high,
                                  __m256i* result) {
    const __m256i whole = _mm256_set1_epi16(128);
    const __m256i downWeight = spreadWeight(down, high), acrossWeight = spreadWeight(across, high);
    const __m256i downInverse = _mm256_sub_epi16(whole, downWeight);
    const __m256i first = _mm256_add_epi16(_mm256_mullo_epi16(widenBytes(corners[0], high), downInverse),
                                           _mm256_mullo_epi16(widenBytes(corners[2], high), downWeight));
    const __m256i second = _mm256_add_epi16(_mm256_mullo_epi16(widenBytes(corners[1], high), downInverse),
                                            _mm256_mullo_epi16(widenBytes(corners[3], high), downWeight));
    const __m256i inverse = _mm256_sub_epi16(whole, acrossWeight);
    result[0] = _mm256_srli_epi32(
        _mm256_madd_epi16(_mm256_unpacklo_epi16(first, second), _mm256_unpacklo_epi16(inverse, acrossWeight)), 14);
    result[1] = _mm256_srli_epi32(
        _mm256_madd_epi16(_mm256_unpackhi_epi16(first, second), _mm256_unpackhi_epi16(inverse, acrossWeight)), 14);
}

/// The left and right neighbours of eight pixels whose pairs start at `starts` (in the row that `rows`
/// begins): each pair is one 64-bit load, as the two sit side by side, then the pairs are split. Plain
/// loads: the processor's gathers are slower than these on the machines we run on.
VAYUNA_AVX2_INLINE void gatherPairs(const std::uint32_t* source, __m256i rows, __m256i starts, __m256i& left,
                                    __m256i& right) {
    alignas(32) std::int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(rows, starts));
    const auto pair = [&](int lane) {
        long long both;
        std::memcpy(&both, source + at[lane], sizeof both);
        return both;
    };
    const __m256 low = _mm256_castsi256_ps(_mm256_set_epi64x(pair(3), pair(2), pair(1), pair(0)));
    const __m256 high = _mm256_castsi256_ps(_mm256_set_epi64x(pair(7), pair(6), pair(5), pair(4)));
    left = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, 0x88)), 0xD8);
    right = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(low, high, 0xDD)), 0xD8);
}

/// The pixels `at` (0 to 15) of sixteen, the first eight in `low`, the rest in `high`.
VAYUNA_AVX2_INLINE __m256i pickOfSixteen(__m256i low, __m256i high, __m256i at) {
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, at), _mm256_permutevar8x32_epi32(high, at),
                              _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7)));
}

/// The left and right neighbours of eight pixels whose pairs start `offsets` (0 to 8) pixels after
/// `row`: sixteen pixels read at once and picked from. For a row stepping about one source pixel a pixel.
VAYUNA_AVX2_INLINE void pickPairs(const std::uint32_t* row, __m256i offsets, __m256i& left, __m256i& right) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 8));
    left = pickOfSixteen(low, high, offsets);
    right = pickOfSixteen(low, high, _mm256_add_epi32(offsets, _mm256_set1_epi32(1)));
}

/// The same as `samplePixel` for eight pixels at once: each pixel's two pairs of neighbours gathered,
/// blended down in 16 bits and across with a multiply-add into 32 bits. A pair is read from where it fits
/// in the row; a pixel past either end takes the end pixel whole (a weight of 0 or 128), as clamping
/// gives; eight pixels that lie inside the picture within two lines pick their pairs from sixteen pixels
/// of each line read at once instead. Needs two columns; returns how many pixels it did (a multiple of
/// eight).
__attribute__((target("avx2"))) std::size_t sampleEight(const std::uint32_t* source, int width, int height,
                                                         SampledRow row, std::uint32_t* out, std::size_t count) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(row.x), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.stepX)));
    __m256i y = _mm256_add_epi32(_mm256_set1_epi32(row.y), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(row.stepY)));
    const __m256i stepX = _mm256_set1_epi32(row.stepX * 8), stepY = _mm256_set1_epi32(row.stepY * 8);
    const __m256i one = _mm256_set1_epi32(1), sevenBits = _mm256_set1_epi32(0x7F), whole = _mm256_set1_epi32(128);
    const __m256i lastStart = _mm256_set1_epi32(width - 2), lastLine = _mm256_set1_epi32(height - 1);
    const __m256i stride = _mm256_set1_epi32(width);
    std::size_t done = 0;
    for (; done + 8 <= count; done += 8) {
        const __m256i column = _mm256_srai_epi32(x, 16), line = _mm256_srai_epi32(y, 16);
        const __m256i starts = clampLanes(column, lastStart);
        __m256i corners[4];
        // Eight pixels inside the picture over at most nine columns (sixteen readable) and two lines (the
        // ends are the extremes: positions step evenly): their pairs lie in sixteen pixels of each line.
        const auto [left, right] =
            std::minmax({_mm256_extract_epi32(column, 0), _mm256_extract_epi32(column, 7)});
        const auto [top, bottom] =
            std::minmax({_mm256_extract_epi32(line, 0), _mm256_extract_epi32(line, 7)});
        if (left >= 0 && right - left <= 8 && left + 16 <= width && top >= 0 && bottom - top <= 1 &&
            bottom + 1 < height) {
            const __m256i offsets = _mm256_sub_epi32(column, _mm256_set1_epi32(left));
            const std::uint32_t* first = source + static_cast<std::size_t>(top) * width + left;
            pickPairs(first, offsets, corners[0], corners[1]);
            pickPairs(first + width, offsets, corners[2], corners[3]);
            if (bottom > top) {
                // The pixels a line down take the next pair of lines.
                __m256i third[2];
                pickPairs(first + 2 * static_cast<std::size_t>(width), offsets, third[0], third[1]);
                const __m256i down = _mm256_cmpgt_epi32(line, _mm256_set1_epi32(top));
                corners[0] = _mm256_blendv_epi8(corners[0], corners[2], down);
                corners[1] = _mm256_blendv_epi8(corners[1], corners[3], down);
                corners[2] = _mm256_blendv_epi8(corners[2], third[0], down);
                corners[3] = _mm256_blendv_epi8(corners[3], third[1], down);
            }
        } else {
            const __m256i upper = _mm256_mullo_epi32(clampLanes(line, lastLine), stride);
            const __m256i lower =
                _mm256_mullo_epi32(clampLanes(_mm256_add_epi32(line, one), lastLine), stride);
            gatherPairs(source, upper, starts, corners[0], corners[1]);
            gatherPairs(source, lower, starts, corners[2], corners[3]);
        }
        __m256i across = _mm256_and_si256(_mm256_srai_epi32(x, 9), sevenBits);
        across = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), column), across);
        across = _mm256_blendv_epi8(across, whole, _mm256_cmpgt_epi32(column, lastStart));
        const __m256i down = _mm256_and_si256(_mm256_srai_epi32(y, 9), sevenBits);
        __m256i channels[4];
        blendHalf(corners, across, down, false, channels);
        blendHalf(corners, across, down, true, channels + 2);
        const __m256i pixels = _mm256_packus_epi16(_mm256_packus_epi32(channels[0], channels[1]),
                                                   _mm256_packus_epi32(channels[2], channels[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), pixels);
        x = _mm256_add_epi32(x, stepX);
        y = _mm256_add_epi32(y, stepY);
    }
    return done;
}

bool hasAVX2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

} // namespace

void sampleBilinearRow(std::span<const std::uint32_t> source, int sourceWidth, int sourceHeight, SampledRow row,
                       std::span<std::uint32_t> out) {
    if (sourceWidth <= 0 || sourceHeight <= 0 || source.size() < static_cast<std::size_t>(sourceWidth) * sourceHeight) {
        return;
    }
    std::size_t done = 0;
#ifdef VAYUNA_SAMPLER_AVX2
    if (hasAVX2() && sourceWidth >= 2) {
        done = sampleEight(source.data(), sourceWidth, sourceHeight, row, out.data(), out.size());
    }
#endif
    auto x = static_cast<std::int32_t>(row.x + static_cast<std::int64_t>(row.stepX) * static_cast<std::int64_t>(done));
    auto y = static_cast<std::int32_t>(row.y + static_cast<std::int64_t>(row.stepY) * static_cast<std::int64_t>(done));
    for (; done < out.size(); ++done) {
        out[done] = samplePixel(source.data(), sourceWidth, sourceHeight, x, y);
        x += row.stepX;
        y += row.stepY;
    }
}

} // namespace gfx
