/*
 * A SplitMix64 generator: each draw advances a 64-bit state by a fixed step and scrambles a copy
 * of it, so a seed fixes the whole sequence.
 */
#include "foundation/RandomSource.h"

#include <random>

namespace foundation {

RandomSource& RandomSource::shared() {
    // The seed is built from two `std::random_device` draws, the first shifted into the high half
    // and the second XORed in.
    static RandomSource source{(static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
    return source;
}

std::uint64_t RandomSource::next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double RandomSource::uniform(double low, double high) {
    // The negated comparison also returns `low` when `high` is NaN.
    if (!(high > low)) {
        return low;
    }
    // 53 bits over 2^53 - 1 reach both ends of the range.
    constexpr double top = static_cast<double>((std::uint64_t{1} << 53) - 1);
    const double unit = static_cast<double>(next() >> 11) / top;
    return low + unit * (high - low);
}

} // namespace foundation
