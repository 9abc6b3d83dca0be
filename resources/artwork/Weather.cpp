/*
 * Builds weather pieces from seeded noise and seeded random draws, so each seed gives the same
 * picture every time. Clouds and fog are computed pixel by pixel into a Layer and returned as
 * images. Stars, moon, rain, snow, trees and lightning are drawn straight onto a canvas as paths.
 * Soft, out-of-focus parts go through drawSoftLayer, which renders them at reduced resolution and
 * lays a blurred copy over the canvas. The clouds run in two passes: cloudField first turns
 * Noise::layered into detail and body coverage, then `clouds` shades each pixel from the body it
 * finds towards the light.
 */
#include "Weather.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/Blur.h"
#include "graphics/ImageContext.h"
#include "graphics/Path.h"

#include "Noise.h"
#include "Random.h"

namespace artwork {
namespace {

using gfx::Color;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

// edge0 and edge1 must differ because their difference is the divisor; smoothstep(0, 1, 0.25)
// gives t = 0.25 and 0.0625 * 2.5 = 0.156.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double band(double y, double top, double bottom, double fade) {
    // Rises from 0 at top - fade to 1 at top, then falls from 1 at bottom to 0 at bottom + fade;
    // for example top 0.2 and fade 0.15 give about 0.26 at y = 0.1.
    return smoothstep(top - fade, top, y) * (1.0 - smoothstep(bottom, bottom + fade, y));
}

Color color(Rgb rgb, double alpha) {
    return Color::rgb(rgb.r, rgb.g, rgb.b, alpha);
}

// The cloud's coverage with its fine detail, and its broad shape (the first octaves only), which is what
// light and shadow follow: shading the detail too looks like crumpled paper.
struct CloudField {
    std::vector<float> detail;
    std::vector<float> body;
};

CloudField cloudField(int width, int height, const CloudStyle& style) {
    const Noise noise(style.seed);
    // Higher coverage lowers the cut that noise must pass: coverage 0.5 gives 0.5, 1 gives 0.25
    // and 0 gives 0.75.
    const double threshold = 0.5 - (style.coverage - 0.5) * 0.5;
    CloudField field{std::vector<float>(static_cast<std::size_t>(width) * height),
                     std::vector<float>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        const double v = (y + 0.5) / height;
        const double inBand = band(v, style.top, style.bottom, style.fade);
        // Rows outside the band keep zero coverage in both fields, and their noise is never
        // sampled.
        if (inBand <= 0) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            // v is scaled by height / width so noise features span the same number of pixels both
            // ways, and u is divided by stretch to widen them; the body uses the first 3 of the 6
            // octaves.
            const auto layers = noise.layered(u * style.frequency / style.stretch, v * height / width * style.frequency, 3, 6);
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            const auto shape = [&](double n) {
                // Maps noise from about [-1, 1] into [0, 1], then ramps coverage across threshold
                // ± softness, weighted by the band.
                return static_cast<float>(inBand * smoothstep(threshold - style.softness, threshold + style.softness, 0.5 + 0.5 * n));
            };
            field.detail[i] = shape(layers.all);
            field.body[i] = shape(layers.coarse);
        }
    }
    return field;
}

float sample(const std::vector<float>& values, int width, int height, int x, int y) {
    // Out-of-range coordinates are clamped to the nearest edge pixel, so lookups towards the light
    // past the border read the border.
    return values[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
}

// A polyline from `from` to `to` whose middle points wander sideways, like a discharge.
std::vector<Point> jagged(Point from, Point to, Random& random, double roughness, int depth) {
    // Midpoint displacement: each level splits every segment in two, so depth 7 gives 128 segments
    // and 129 points.
    std::vector<Point> points{from, to};
    for (int level = 0; level < depth; ++level) {
        std::vector<Point> finer{points.front()};
        for (std::size_t i = 1; i < points.size(); ++i) {
            const Point a = points[i - 1], b = points[i];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // The offset scales with the segment's length, so each finer level wanders less than
            // the one before it.
            const double offset = random.uniform(-1, 1) * roughness * length;
            // The midpoint moves along the segment's normal (dy, -dx) / length by `offset`.
            finer.push_back({(a.x + b.x) / 2 + offset * (b.y - a.y) / length, (a.y + b.y) / 2 - offset * (b.x - a.x) / length});
            finer.push_back(b);
        }
        points = std::move(finer);
    }
    return points;
}

Path polyline(const std::vector<Point>& points) {
    Path path;
    // `points` must not be empty because its front point starts the path.
    path.moveTo(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        path.lineTo(points[i]);
    }
    return path;
}

// Draws onto a transparent layer the size of the canvas at a lower resolution, then blurs it over.
template <typename Draw>
void drawSoftLayer(gfx::Canvas& canvas, gfx::Size size, double resolution, double blurRadius, Draw&& draw) {
    // The resolution multiplies the canvas backing scale: 0.5 on a backing scale of 2 gives one
    // pixel a point, and the blur softens the enlargement.
    gfx::ImageContext layer(size, {canvas.backingScale() * resolution, false});
    draw(layer.canvas());
    // The low-resolution image is stretched over the whole canvas rectangle.
    canvas.drawImage(gfx::blurred(layer.image(), blurRadius), Rect({0, 0}, size));
}

} // namespace

gfx::Image clouds(int width, int height, const CloudStyle& style, double scale) {
    const auto field = cloudField(width, height, style);
    // The light direction is normalised, so only its direction matters.
    const double length = std::hypot(style.light.x, style.light.y);
    const double lx = style.light.x / length, ly = style.light.y / length;
    // Shadow probes reach 2 % of the width, but never less than 2 pixels: an 800-pixel width steps
    // 16, 32 and 48 pixels towards the light.
    const int reach = std::max(2, width / 50);
    Layer layer(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = sample(field.detail, width, height, x, y);
            // Pixels with almost no cloud are skipped, leaving the layer transparent there.
            if (d <= 0.002f) {
                continue;
            }
            // Cloud body between this point and the light shades it; an edge facing the light glows.
            double ahead = 0;
            for (int step = 1; step <= 3; ++step) {
                ahead += sample(field.body, width, height, x + int(lx * reach * step), y + int(ly * reach * step)) / 3.0;
            }
            const double body = sample(field.body, width, height, x, y);
            // More body towards the light than here darkens the pixel, and thin parts (low d)
            // brighten it; for example body 0.8, ahead 0.4 and d 0.9 give 0.62 + 0.56 + 0.025 =
            // 1.205, clamped to 1.
            const double lit = std::clamp(0.62 + (body - ahead) * 1.4 + (1 - d) * 0.25, 0.0, 1.0);
            const Rgb shade = mix(style.shadow, style.lit, lit);
            // Raising d to 0.9 lifts thin coverage a little, so wisps stay visible.
            layer.blend(x, y, shade, std::pow(d, 0.9) * style.opacity);
        }
    }
    return layer.image(scale);
}

gfx::Image fog(int width, int height, std::uint64_t seed, Rgb color, double floor, double density, double scale) {
    const Noise noise(seed);
    Layer layer(width, height);
    for (int y = 0; y < height; ++y) {
        const double v = (y + 0.5) / height;
        // v grows downwards, so fog is absent above floor - 0.55 and full from floor down.
        const double rise = smoothstep(floor - 0.55, floor, v);
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            // The vertical axis is sampled five times faster than the horizontal (7 against 1.4),
            // which flattens the banks horizontally.
            const double banks = 0.5 + 0.5 * noise.fractal(u * 1.4, v * height / width * 7.0, 5, 0.55);
            const double alpha = density * rise * smoothstep(0.25, 0.8, banks + rise * 0.25);
            // Capped at 0.95, so the fog never fully hides what lies behind it.
            layer.blend(x, y, color, std::min(alpha, 0.95));
        }
    }
    return layer.image(scale);
}

// Each star takes six random draws in a fixed order, so adding or reordering a draw changes every
// star for the same seed.
void stars(gfx::Canvas& canvas, const Rect& area, std::uint64_t seed, int count, double brightness) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const double x = area.minX() + random.unit() * area.width();
        // Squaring the draw gathers stars towards the top, where the sky is darkest.
        const double y = area.minY() + std::pow(random.unit(), 1.6) * area.height();
        // A sixth power keeps most magnitudes near zero; only draws above about 0.84 pass 0.35, so
        // roughly one star in six gets the halos.
        const double magnitude = std::pow(random.unit(), 6.0);
        const double radius = 0.25 + magnitude * 1.1;
        // Stars fade out over the lower 45 % of the area.
        const double fadeOut = 1.0 - smoothstep(0.55, 1.0, (y - area.minY()) / area.height());
        const double alpha = std::clamp((0.25 + 0.75 * random.unit()) * brightness * fadeOut, 0.0, 1.0);
        const Rgb tint = mix(hex(0xcfdcff), hex(0xfff1d6), random.unit());
        if (magnitude > 0.35) {
            canvas.fill(Path::ellipse({x - radius * 5, y - radius * 5, radius * 10, radius * 10}), color(tint, alpha * 0.06));
            canvas.fill(Path::ellipse({x - radius * 2.5, y - radius * 2.5, radius * 5, radius * 5}), color(tint, alpha * 0.12));
        }
        canvas.fill(Path::ellipse({x - radius, y - radius, 2 * radius, 2 * radius}), color(tint, alpha));
    }
}

void moon(gfx::Canvas& canvas, Point center, double radius, double phase, std::uint64_t seed) {
    const Rect disc{center.x - radius, center.y - radius, 2 * radius, 2 * radius};
    gfx::CanvasStateSaver saver(canvas);
    if (phase < 1.0) {
        // The lit part is what lies outside a second disc shifted towards the dark side.
        const double shift = 2 * radius * phase;
        // The rectangle is the disc grown by `radius` on every side; with the shifted ellipse
        // under even-odd filling, the clip keeps the rectangle minus that ellipse.
        Path outside = Path::rect(disc.insetBy(-radius, -radius));
        // phase 0 shifts nothing, so only a sliver left by the small vertical offset survives;
        // phase 0.5 shifts by one radius, giving a half-lit disc.
        outside.append(Path::ellipse(disc.offsetBy(-shift, -radius * 0.12)));
        canvas.clip(outside, gfx::FillRule::evenOdd);
    }
    canvas.fill(Path::ellipse(disc), Color::rgb(0.96, 0.95, 0.9));
    Random random(seed);
    for (int i = 0; i < 9; ++i) {
        // Crater centre distance up to 0.6 plus radius up to 0.3 keeps each crater within 0.9 of
        // the disc radius.
        const double r = radius * random.uniform(0.08, 0.3);
        const double angle = random.uniform(0, 6.2832), distance = radius * random.uniform(0, 0.6);
        canvas.fill(Path::ellipse({center.x + std::cos(angle) * distance - r, center.y + std::sin(angle) * distance - r,
                                   2 * r, 2 * r}),
                    Color::rgb(0.78, 0.79, 0.8, 0.35));
    }
}

void rain(gfx::Canvas& canvas, gfx::Size size, std::uint64_t seed, int count, double angle, double strength) {
    Random random(seed);
    // `angle` is measured from straight down: 0 gives vertical streaks.
    const double dx = std::sin(angle), dy = std::cos(angle);
    const auto streaks = [&](gfx::Canvas& target, int n, double minLength, double maxLength, double width, double alpha) {
        for (int i = 0; i < n; ++i) {
            // x starts up to 20 % left of the canvas, so slanted streaks that begin off-canvas
            // still cross its left edge.
            const double x = random.uniform(-0.2, 1.1) * size.width, y = random.uniform(-0.05, 1.0) * size.height;
            const double length = random.uniform(minLength, maxLength);
            gfx::StrokeStyle style;
            style.lineWidth = width * random.uniform(0.6, 1.2);
            style.cap = gfx::LineCap::round;
            target.stroke(polyline({{x, y}, {x + dx * length, y + dy * length}}),
                          Color::rgb(0.85, 0.9, 1.0, alpha * strength * random.uniform(0.4, 1.0)), style);
        }
    };
    streaks(canvas, count, 8, 22, 0.5, 0.32);
    // Near streaks continue the same random sequence after the crisp ones, and there are count / 8
    // of them, long, wide and blurred.
    drawSoftLayer(canvas, size, 0.5, 2.0, [&](gfx::Canvas& near) { streaks(near, count / 8, 40, 90, 1.6, 0.45); });
}

void snow(gfx::Canvas& canvas, gfx::Size size, std::uint64_t seed, int count, double pelletShare) {
    Random random(seed);
    const auto flakes = [&](gfx::Canvas& target, int n, double minRadius, double maxRadius, double alpha) {
        for (int i = 0; i < n; ++i) {
            const double x = random.unit() * size.width, y = random.unit() * size.height;
            // A pelletShare of 0 gives no pellets and 1 makes every flake a small bluish pellet.
            const bool pellet = random.unit() < pelletShare;
            const double r = pellet ? minRadius * 0.7 : random.uniform(minRadius, maxRadius);
            const double a = alpha * random.uniform(0.5, 1.0);
            target.fill(Path::ellipse({x - r, y - r, 2 * r, 2 * r}),
                        pellet ? Color::rgb(0.85, 0.92, 1.0, a) : Color::white(1.0, a));
        }
    };
    flakes(canvas, count, 0.6, 1.6, 0.8);
    // Three depths: `count` crisp flakes, a quarter as many at half resolution with a light blur,
    // and a thirtieth as many large ones at quarter resolution with a heavy blur.
    drawSoftLayer(canvas, size, 0.5, 1.2, [&](gfx::Canvas& middle) { flakes(middle, count / 4, 2.0, 3.5, 0.75); });
    drawSoftLayer(canvas, size, 0.25, 6.0, [&](gfx::Canvas& near) { flakes(near, count / 30, 7.0, 13.0, 0.55); });
}

void treeLine(gfx::Canvas& canvas, gfx::Size size, double baseline, double height, Color tint, std::uint64_t seed) {
    Random random(seed);
    // Each tree is its own closed outline, all turning the same way, so overlaps fill once.
    Path trees = Path::rect({-10, baseline, size.width + 20, size.height - baseline});
    constexpr int tiers = 5;
    for (double x = -10; x < size.width + 10;) {
        const double width = random.uniform(0.2, 0.3) * height;
        const double tall = height * random.uniform(0.45, 1.0);
        const double centre = x + width / 2;
        trees.moveTo({centre, baseline});
        // Tiers of drooping branches, narrowing to the tip, make a fir rather than a triangle.
        for (int tier = 0; tier < tiers; ++tier) {
            // Tier 0 sits on the baseline and each tier rises a fifth of the tree's height; the
            // half-width shrinks to 0.4 of the base at the top tier.
            const double y = baseline - tall * tier / tiers;
            const double half = width / 2 * (1.0 - 0.75 * tier / tiers);
            trees.lineTo({centre - half * 0.45, y});
            trees.lineTo({centre - half, y + (tier ? tall * 0.02 : 0.0)});
            // Each branch's inner point climbs 1.1 tiers, so it overlaps the tier above.
            trees.lineTo({centre - half * 0.3, y - tall / tiers * 1.1});
        }
        trees.lineTo({centre, baseline - tall});
        for (int tier = tiers - 1; tier >= 0; --tier) {
            const double y = baseline - tall * tier / tiers;
            const double half = width / 2 * (1.0 - 0.75 * tier / tiers);
            trees.lineTo({centre + half * 0.3, y - tall / tiers * 1.1});
            trees.lineTo({centre + half, y + (tier ? tall * 0.02 : 0.0)});
            trees.lineTo({centre + half * 0.45, y});
        }
        trees.close();
        // The step is only 0.5 to 0.9 of a tree's width, so neighbouring trees overlap.
        x += width * random.uniform(0.5, 0.9);
    }
    canvas.fill(trees, tint);
}

void lightning(gfx::Canvas& canvas, gfx::Size size, Point from, Point to, std::uint64_t seed) {
    Random random(seed);
    std::vector<std::vector<Point>> bolts{jagged(from, to, random, 0.22, 7)};
    // A copy, because the push_back calls below may reallocate `bolts` and would invalidate a
    // reference to its front.
    const std::vector<Point> trunk = bolts.front();
    for (int i = 0; i < 4; ++i) {
        // Branches start between 15 % and 60 % along the trunk's 129 points; the index stays below
        // the trunk's size.
        const Point start = trunk[static_cast<std::size_t>(random.uniform(0.15, 0.6) * trunk.size())];
        const double length = random.uniform(0.15, 0.3) * size.height;
        const double turn = random.uniform(-1.1, 1.1);
        // The turn is measured from straight down, within about ±1.1 radians, and each branch's
        // vertical reach is shortened to 0.8.
        bolts.push_back(jagged(start, {start.x + std::sin(turn) * length, start.y + std::cos(turn) * length * 0.8},
                               random, 0.25, 5));
    }
    const auto strokeAll = [&](gfx::Canvas& target, double width, Color tint) {
        gfx::StrokeStyle style;
        style.join = gfx::LineJoin::round;
        style.cap = gfx::LineCap::round;
        for (std::size_t i = 0; i < bolts.size(); ++i) {
            // The trunk takes the full width and each branch 0.45 of it.
            style.lineWidth = i == 0 ? width : width * 0.45;
            target.stroke(polyline(bolts[i]), tint, style);
        }
    };
    // Three passes: a wide glow at quarter resolution blurred by 40, a halo at half resolution
    // blurred by 6, then a crisp core on the canvas itself.
    drawSoftLayer(canvas, size, 0.25, 40, [&](gfx::Canvas& glow) { strokeAll(glow, 40, Color::rgb(0.75, 0.7, 1.0, 0.5)); });
    drawSoftLayer(canvas, size, 0.5, 6, [&](gfx::Canvas& halo) { strokeAll(halo, 8, Color::rgb(0.85, 0.85, 1.0, 0.9)); });
    strokeAll(canvas, 1.8, Color::rgb(1.0, 1.0, 1.0, 0.95));
}

} // namespace artwork
