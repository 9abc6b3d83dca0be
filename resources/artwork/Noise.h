#pragma once

#include <array>
#include <cstdint>

namespace artwork {

/// Seeded 2-D gradient noise and fractal sums of it, the raw material of clouds, fog and haze.
class Noise {
public:
    explicit Noise(std::uint64_t seed);

    /// Gradient noise in about [-1, 1], smooth, with features about 1 unit apart.
    double at(double x, double y) const;
    /// A sum of `octaves` layers of noise, each twice the frequency and `gain` the amplitude of the
    /// last, normalised to about [-1, 1].
    double fractal(double x, double y, int octaves, double gain = 0.5) const;
    /// `fractal` sampled at a point displaced by noise: billowing, less grid-like shapes.
    double warped(double x, double y, int octaves, double warp) const;

    /// A warped fractal sum and the same sum cut after its first `coarseOctaves`: the broad shape and
    /// the shape with its detail.
    struct Layers {
        double coarse;
        double all;
    };
    Layers layered(double x, double y, int coarseOctaves, int octaves, double warp = 0.35) const;

private:
    double gradient(int hash, double dx, double dy) const;

    std::array<std::uint8_t, 512> permutation_{};
};

} // namespace artwork
