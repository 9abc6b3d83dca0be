/*
 * Evaluates a track at a point of its progress: it finds the keys around the time and blends them
 * linearly or along a cubic Hermite curve whose tangents come from neighbouring keys, and
 * contribution turns that into an offset from `to`, or for an absolute keyless track the shown
 * value.
 */
#include "ui/PropertyTrack.h"

#include <algorithm>

namespace ui {
namespace {

// The Hermite tangent at key `i`: the slope between its neighbours, one-sided at the ends.
ValueComponents tangent(const std::vector<PropertyTrack::Key>& keys, std::size_t i) {
    const std::size_t before = i == 0 ? 0 : i - 1;
    const std::size_t after = std::min(i + 1, keys.size() - 1);
    const double span = keys[after].time - keys[before].time;
    if (span <= 0.0) {
        // Keys at one time give no slope; multiplying by zero keeps the value's shape while
        // zeroing it.
        return keys[i].value * 0.0;
    }
    return (keys[after].value - keys[before].value) * (1.0 / span);
}

ValueComponents hermite(const std::vector<PropertyTrack::Key>& keys, std::size_t i, double s) {
    // Tangents are per unit of time, so h scales them to this segment's length.
    const double h = keys[i + 1].time - keys[i].time;
    const double s2 = s * s;
    const double s3 = s2 * s;
    return keys[i].value * (2 * s3 - 3 * s2 + 1) + tangent(keys, i) * ((s3 - 2 * s2 + s) * h) +
           keys[i + 1].value * (-2 * s3 + 3 * s2) + tangent(keys, i + 1) * ((s3 - s2) * h);
}

} // namespace

std::uint64_t PropertyTrack::nextSequence() {
    static std::uint64_t sequence = 0;
    return ++sequence;
}

ValueComponents PropertyTrack::keyframedValue(double time) const {
    // keys must not be empty; any time at or before the first key holds its value.
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const double start = keys[i].time;
        const double end = keys[i + 1].time;
        if (time < end) {
            // For keys at 0 and 0.5 and time 0.25, s = 0.25 / 0.5 = 0.5.
            const double s = end > start ? (time - start) / (end - start) : 1.0;
            return cubic ? hermite(keys, i, s) : ValueComponents::lerp(keys[i].value, keys[i + 1].value, s);
        }
    }
    return keys.back().value;
}

ValueComponents PropertyTrack::contribution(double progress) const {
    if (!keys.empty()) {
        return keyframedValue(progress) - to;
    }
    if (absolute) {
        return ValueComponents::lerp(from, to, progress);
    }
    // Additive: from - to at progress 0, falling linearly to zero at 1.
    return (from - to) * (1.0 - progress);
}

} // namespace ui
