/*
 * Seeds a shuffled lattice hash in the constructor, which every sample then reads. `at` hashes the
 * four corners of the unit cell around a point, gives each corner one of eight gradient directions
 * and blends their dot products with a quintic curve. `fractal` adds octaves of `at`, and `warped`
 * and `layered` first move the sample point by low-octave `fractal` values.
 */
#include "Noise.h"

#include <cmath>
#include <numeric>

#include "Random.h"

namespace artwork {
namespace {

// Quintic curve with zero slope and curvature at 0 and 1, so cell borders leave no creases;
// fade(0.5) = 0.5.
double fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

Noise::Noise(std::uint64_t seed) {
    std::array<std::uint8_t, 256> values{};
    std::iota(values.begin(), values.end(), 0);
    Random random(seed);
    // Fisher–Yates shuffle: each slot swaps with one in [0, i], so the permutation depends only on
    // the seed.
    for (int i = 255; i > 0; --i) {
        std::swap(values[i], values[random.next() % static_cast<std::uint64_t>(i + 1)]);
    }
    // Doubled so that p[xi + 1] + yi + 1, at most 255 + 255 + 1 = 511, never needs wrapping.
    for (int i = 0; i < 512; ++i) {
        permutation_[i] = values[i & 255];
    }
}

double Noise::gradient(int hash, double dx, double dy) const {
    // Eight directions spread around the circle.
    static constexpr double directions[8][2] = {{1, 0},      {0.7071, 0.7071}, {0, 1},  {-0.7071, 0.7071},
                                                {-1, 0},     {-0.7071, -0.7071}, {0, -1}, {0.7071, -0.7071}};
    const auto& d = directions[hash & 7];
    return d[0] * dx + d[1] * dy;
}

double Noise::at(double x, double y) const {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    // Masking wraps the lattice every 256 units, negatives included (-1 & 255 = 255); dx and dy
    // stay in [0, 1) because they are measured from the floor.
    const int xi = static_cast<int>(fx) & 255;
    const int yi = static_cast<int>(fy) & 255;
    const double dx = x - fx;
    const double dy = y - fy;
    const auto& p = permutation_;
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1], ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const double u = fade(dx);
    const double v = fade(dy);
    const double bottom = lerp(gradient(aa, dx, dy), gradient(ba, dx - 1, dy), u);
    const double top = lerp(gradient(ab, dx, dy - 1), gradient(bb, dx - 1, dy - 1), u);
    return lerp(bottom, top, v) * 1.414;
}

double Noise::fractal(double x, double y, int octaves, double gain) const {
    double sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so that the lattices do not line up.
        sum += amplitude * at(x * frequency + 17.3 * i, y * frequency - 9.1 * i);
        total += amplitude;
        amplitude *= gain;
        frequency *= 2.0;
    }
    // With three octaves at gain 0.5, total is 1 + 0.5 + 0.25 = 1.75; `octaves` must be at least 1
    // because total is the divisor.
    return sum / total;
}

double Noise::warped(double x, double y, int octaves, double warp) const {
    const double wx = fractal(x + 5.2, y + 1.3, 3);
    const double wy = fractal(x - 3.7, y + 8.9, 3);
    return fractal(x + warp * wx, y + warp * wy, octaves);
}

Noise::Layers Noise::layered(double x, double y, int coarseOctaves, int octaves, double warp) const {
    const double wx = x + warp * fractal(x + 5.2, y + 1.3, 2);
    const double wy = y + warp * fractal(x - 3.7, y + 8.9, 2);
    double sum = 0, amplitude = 1, total = 0, frequency = 1;
    Layers layers{0, 0};
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * at(wx * frequency + 17.3 * i, wy * frequency - 9.1 * i);
        total += amplitude;
        // A `coarseOctaves` outside 1..octaves is never reached, so `coarse` keeps its initial 0.
        if (i + 1 == coarseOctaves) {
            layers.coarse = sum / total;
        }
        amplitude *= 0.5;
        frequency *= 2.0;
    }
    layers.all = sum / total;
    return layers;
}

} // namespace artwork
