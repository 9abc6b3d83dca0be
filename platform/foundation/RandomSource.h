#pragma once

#include <cstdint>

namespace foundation {

/// A seedable stream of random numbers (SplitMix64): the same seed gives the same numbers on every
/// machine, so tests and pictures that draw at random repeat exactly.
///
/// `shared()` is the process's own, seeded from the system's entropy at first use; a test reseeds it.
/// Main thread only for `shared()`; a source of one's own may live anywhere.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : state_(seed) {}
    static RandomSource& shared();

    void seed(std::uint64_t seed) { state_ = seed; }
    /// 64 random bits.
    std::uint64_t next();
    /// A number drawn uniformly from the closed range [low, high] (low when high is not above it).
    double uniform(double low, double high);
    /// True or false with equal chance.
    bool nextBool() { return (next() >> 63) != 0; }

private:
    std::uint64_t state_;
};

} // namespace foundation
