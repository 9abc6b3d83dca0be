#include "graphics/ImageResampler.h"

#include <algorithm>
#include <array>
#include <cmath>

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

} // namespace gfx
