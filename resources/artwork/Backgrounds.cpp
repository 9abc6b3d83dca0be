/*
 * Builds the full-screen weather backgrounds from named recipes. Each recipe draws onto a Scene in
 * painting order: an opaque gradient sky with optional glows first, then cloud, fog, tree, star,
 * moon, rain, snow or lightning layers over it. Sky, cloud and fog fields are rendered at one
 * pixel a point and stretched over the scene's bounds, so the context's scale only sharpens the
 * later vector layers. background() turns pixel dimensions into points, runs the matching recipe
 * and returns the finished image. isBackground() checks the same table, so both functions always
 * agree on the valid names.
 */
#include "Backgrounds.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "graphics/ImageContext.h"

#include "Weather.h"

namespace artwork {
namespace {

// A radial brightening of the sky. Position and radius are fractions of the scene; the radius is a
// fraction of the width.
struct Glow {
    double x, y, radius;
    Rgb color;
    double strength;
};

/// One picture being drawn: its canvas and the size of the coarse fields (one pixel a point).
struct Scene {
    // Borrowed from the ImageContext in background(), which outlives the Scene.
    gfx::Canvas& canvas;
    gfx::Size size;
    int fieldWidth() const { return static_cast<int>(size.width); }
    int fieldHeight() const { return static_cast<int>(size.height); }
    gfx::Rect bounds() const { return {{0, 0}, size}; }

    // The layer is built at one pixel a point and drawn over the whole bounds. Example: a 390 x
    // 844 point scene with the glow {0.8, 0.1, 0.7} centres it at (312, 84.4) with a 273 point
    // radius. Every recipe calls this first, because its layer is opaque and hides anything drawn
    // earlier.
    void sky(const std::vector<SkyStop>& stops, const std::vector<Glow>& glows = {}) {
        Layer layer(fieldWidth(), fieldHeight());
        layer.fillVertical(stops);
        for (const auto& glow : glows) {
            layer.addGlow(glow.x, glow.y, glow.radius, glow.color, glow.strength);
        }
        canvas.drawImage(layer.image(1.0), bounds());
    }
    void cloudLayer(const CloudStyle& style) { canvas.drawImage(clouds(fieldWidth(), fieldHeight(), style, 1.0), bounds()); }
    void fogLayer(std::uint64_t seed, Rgb color, double floor, double density) {
        canvas.drawImage(fog(fieldWidth(), fieldHeight(), seed, color, floor, density, 1.0), bounds());
    }
    // Maps fractions of the scene to points. For example, (0.72, 0.15) on 390 x 844 gives (280.8,
    // 126.6).
    gfx::Point at(double x, double y) const { return {x * size.width, y * size.height}; }
};

// Sets fade to 0.3; every field not assigned here keeps CloudStyle's default.
CloudStyle cumulus(std::uint64_t seed, double coverage, double top, double bottom, Rgb lit, Rgb shadow) {
    CloudStyle style;
    style.seed = seed;
    style.coverage = coverage;
    style.top = top;
    style.bottom = bottom;
    style.lit = lit;
    style.shadow = shadow;
    style.fade = 0.3;
    return style;
}

CloudStyle cirrus(std::uint64_t seed, double top, double bottom, Rgb lit, double opacity) {
    // The shadow colour lies halfway between the lit colour and a fixed blue, so it follows each
    // caller's tint.
    CloudStyle style = cumulus(seed, 0.35, top, bottom, lit, mix(lit, hex(0x7f9cc4), 0.5));
    style.frequency = 1.8;
    style.stretch = 4.5;
    style.softness = 0.2;
    style.opacity = opacity;
    return style;
}

const Rgb sunlight = hex(0xfff4dc);

void clearMidday(Scene& s) {
    s.sky({{0, hex(0x0b3a8c)}, {0.5, hex(0x2f78c8)}, {1, hex(0x8ec6ec)}},
          {{0.8, 0.1, 0.7, sunlight, 0.75}, {0.8, 0.1, 0.07, hex(0xffffff), 1.0}});
    s.cloudLayer(cirrus(11, 0.55, 0.85, hex(0xf4f8ff), 0.55));
}

void clearMorning(Scene& s) {
    s.sky({{0, hex(0x133c78)}, {0.5, hex(0x3f84c6)}, {0.86, hex(0xa3cbe6)}, {1, hex(0xf1d6b0)}},
          {{0.18, 0.8, 0.8, hex(0xffe2b8), 0.8}, {0.18, 0.8, 0.06, hex(0xffffff), 1.0}});
    s.cloudLayer(cumulus(12, 0.38, 0.62, 1.0, hex(0xfff3e2), hex(0x8aa2c2)));
}

void clearAfternoon(Scene& s) {
    s.sky({{0, hex(0x193870)}, {0.45, hex(0x4874b0)}, {0.8, hex(0xd9a470)}, {1, hex(0xf2c387)}},
          {{0.68, 0.74, 0.75, hex(0xffd39a), 0.85}, {0.68, 0.74, 0.06, hex(0xfff7e8), 1.0}});
    s.cloudLayer(cirrus(13, 0.35, 0.7, hex(0xffd9b0), 0.6));
}

void clearNoon(Scene& s) {
    s.sky({{0, hex(0x08357f)}, {0.55, hex(0x2c74c4)}, {1, hex(0x7ebde9)}},
          {{0.28, 0.05, 0.6, sunlight, 0.7}, {0.28, 0.05, 0.06, hex(0xffffff), 1.0}});
    s.cloudLayer(cumulus(21, 0.5, 0.72, 1.0, hex(0xffffff), hex(0x8fa6c6)));
}

void clearSunset(Scene& s) {
    s.sky({{0, hex(0x1a2350)}, {0.4, hex(0x56468a)}, {0.7, hex(0xd06e88)}, {0.9, hex(0xf29d5a)}, {1, hex(0xf9cf86)}},
          {{0.5, 0.95, 0.9, hex(0xffc27a), 0.9}, {0.5, 0.95, 0.08, hex(0xfff4e0), 1.0}});
    // Several recipes start from a preset and then override single fields. The light field is a
    // direction pair whose meaning comes from clouds().
    CloudStyle style = cirrus(22, 0.42, 0.78, hex(0xffb08a), 0.7);
    style.shadow = hex(0x6a4a7e);
    style.light = {0.0, 1.0};
    s.cloudLayer(style);
}

void clearPastel(Scene& s) {
    s.sky({{0, hex(0x2a5ca6)}, {0.6, hex(0x7cb0e3)}, {1, hex(0xcde3f4)}}, {{0.86, 0.33, 0.6, sunlight, 0.6}});
    CloudStyle style = cumulus(23, 0.42, 0.3, 1.0, hex(0xffffff), hex(0x9bb0cc));
    style.frequency = 3.2;
    style.light = {0.8, -0.4};
    s.cloudLayer(style);
}

void clearNight(Scene& s, bool moonlit) {
    if (moonlit) {
        s.sky({{0, hex(0x02040e)}, {0.55, hex(0x0c1735)}, {1, hex(0x1e315f)}}, {{0.72, 0.15, 0.4, hex(0x9fb4e0), 0.35}});
        // Stars are drawn before the moon, so the moon covers any star under it. The moon's centre
        // matches the glow's (0.72, 0.15).
        stars(s.canvas, s.bounds(), 31, 1300, 0.9);
        moon(s.canvas, s.at(0.72, 0.15), 26, 0.55, 32);
        return;
    }
    s.sky({{0, hex(0x030309)}, {0.6, hex(0x0f1a3c)}, {1, hex(0x2b2e5a)}}, {{0.5, 1.05, 0.9, hex(0x6a4d7a), 0.45}});
    // This is a cirrus preset reused with a pale tint and low opacity as a band across the top
    // three quarters.
    CloudStyle milkyWay = cirrus(33, 0.0, 0.75, hex(0xc9c3ee), 0.22);
    milkyWay.stretch = 1.2;
    milkyWay.frequency = 3.5;
    milkyWay.shadow = hex(0x3a3a6a);
    s.cloudLayer(milkyWay);
    stars(s.canvas, s.bounds(), 34, 2600, 1.0);
}

void cloudyNight(Scene& s, bool moonBehind) {
    // The flag picks between two different night scenes. The table maps "bg2cloudy2night" to true
    // and "bg1cloudy2night" to false.
    if (moonBehind) {
        s.sky({{0, hex(0x070c1c)}, {0.6, hex(0x162447)}, {1, hex(0x2a3b66)}}, {{0.3, 0.2, 0.55, hex(0xc4d2f2), 0.55}});
        stars(s.canvas, s.bounds(), 41, 700, 0.8);
        moon(s.canvas, s.at(0.3, 0.2), 22, 1.0, 42);
        CloudStyle style = cumulus(43, 0.5, 0.0, 0.8, hex(0xa3b2d4), hex(0x1d2745));
        style.light = {-0.5, -1.0};
        style.opacity = 0.92;
        // This layer is drawn after the moon, so the cloud cover lies over it.
        s.cloudLayer(style);
        return;
    }
    s.sky({{0, hex(0x050a18)}, {0.6, hex(0x13203f)}, {1, hex(0x26375f)}}, {{0.85, 0.05, 0.6, hex(0x8fa5d8), 0.4}});
    stars(s.canvas, s.bounds(), 44, 1000, 0.85);
    s.cloudLayer(cumulus(45, 0.58, 0.18, 1.0, hex(0x8d9cc0), hex(0x1a2340)));
}

void cloudyDay(Scene& s, bool grey) {
    if (grey) {
        s.sky({{0, hex(0x3c5a80)}, {0.6, hex(0x74889f)}, {1, hex(0x9ea9b6)}}, {{0.7, 0.1, 0.5, sunlight, 0.25}});
        CloudStyle high = cumulus(51, 0.6, 0.0, 1.0, hex(0xd5dbe3), hex(0x5a6676));
        high.frequency = 4.0;
        high.opacity = 0.85;
        s.cloudLayer(high);
        // Two cloud layers are stacked. The first has a higher frequency and partial opacity; the
        // second is drawn over it.
        s.cloudLayer(cumulus(52, 0.5, 0.3, 1.0, hex(0xe6eaef), hex(0x545e6d)));
        return;
    }
    s.sky({{0, hex(0x2f64a3)}, {0.6, hex(0x7fa6d0)}, {1, hex(0xbccfe3)}}, {{0.75, 0.08, 0.5, sunlight, 0.55}});
    CloudStyle far = cumulus(53, 0.5, 0.5, 1.1, hex(0xe9eef5), hex(0x8598b4));
    far.frequency = 4.5;
    far.opacity = 0.8;
    s.cloudLayer(far);
    s.cloudLayer(cumulus(54, 0.5, 0.1, 0.8, hex(0xf3f6fa), hex(0x5f7190)));
}

void foggy(Scene& s, bool lowSun) {
    if (lowSun) {
        s.sky({{0, hex(0x56616e)}, {0.55, hex(0x858f99)}, {1, hex(0xaab0b5)}}, {{0.68, 0.28, 0.35, hex(0xfff6e6), 0.45}});
        // Tree lines and fog alternate. The farther line (80% down) sits under both fog layers,
        // and the nearer one (90% down) only under the last.
        treeLine(s.canvas, s.size, s.size.height * 0.8, 90, gfx::Color::rgb(0.42, 0.47, 0.52, 0.45), 64);
        s.fogLayer(61, hex(0xd2d6d9), 1.05, 0.6);
        treeLine(s.canvas, s.size, s.size.height * 0.9, 130, gfx::Color::rgb(0.3, 0.35, 0.4, 0.7), 65);
        s.fogLayer(66, hex(0xd2d6d9), 1.25, 0.7);
        return;
    }
    s.sky({{0, hex(0x4b5868)}, {0.6, hex(0x7c8997)}, {1, hex(0x9ca7b1)}});
    CloudStyle veil = cirrus(62, 0.0, 0.5, hex(0xb8c0c9), 0.5);
    veil.shadow = hex(0x56616e);
    s.cloudLayer(veil);
    treeLine(s.canvas, s.size, s.size.height * 0.86, 110, gfx::Color::rgb(0.33, 0.38, 0.44, 0.55), 67);
    s.fogLayer(63, hex(0xc9d0d6), 1.05, 0.85);
}

CloudStyle overcast(std::uint64_t seed, Rgb lit, Rgb shadow, double bottom) {
    // This is a cumulus with fixed coverage 0.7 and top -0.2. Callers choose only the seed,
    // colours and bottom.
    CloudStyle style = cumulus(seed, 0.7, -0.2, bottom, lit, shadow);
    style.frequency = 2.4;
    style.softness = 0.35;
    style.fade = 0.35;
    return style;
}

void snowy(Scene& s, bool dusk) {
    if (dusk) {
        s.sky({{0, hex(0x1e2943)}, {0.6, hex(0x3d4e71)}, {1, hex(0x6b7da2)}});
        s.cloudLayer(overcast(71, hex(0x7d8db0), hex(0x1c2438), 0.55));
        snow(s.canvas, s.size, 72, 1200);
        return;
    }
    s.sky({{0, hex(0x4a586b)}, {0.6, hex(0x7a899c)}, {1, hex(0xa6b2bf)}});
    s.cloudLayer(overcast(73, hex(0xc5ced8), hex(0x556072), 0.6));
    snow(s.canvas, s.size, 74, 900);
}

void lightRain(Scene& s) {
    s.sky({{0, hex(0x363f4c)}, {0.6, hex(0x5a6776)}, {1, hex(0x808d9a)}});
    s.cloudLayer(overcast(81, hex(0xa1acb9), hex(0x343c47), 0.7));
    rain(s.canvas, s.size, 82, 1400, 0.12, 0.8);
}

void thunderstorm(Scene& s) {
    s.sky({{0, hex(0x0c0e1a)}, {0.5, hex(0x25213b)}, {1, hex(0x3b3854)}}, {{0.46, 0.22, 0.55, hex(0xb7a6ff), 0.55}});
    s.cloudLayer(overcast(91, hex(0x7b79a3), hex(0x13121c), 0.75));
    lightning(s.canvas, s.size, s.at(0.44, 0.2), s.at(0.58, 0.86), 92);
    rain(s.canvas, s.size, 93, 1100, 0.2, 0.7);
}

void sleet(Scene& s) {
    s.sky({{0, hex(0x3b4655)}, {0.6, hex(0x657588)}, {1, hex(0x93a1b1)}});
    s.cloudLayer(overcast(101, hex(0xb3bdc8), hex(0x3d4654), 0.65));
    rain(s.canvas, s.size, 102, 700, 0.18, 0.6);
    // Rain goes down before snow, so the flakes lie on top of the streaks.
    snow(s.canvas, s.size, 103, 500, 0.6);
}

void dusk(Scene& s) {
    s.sky({{0, hex(0x10163a)}, {0.5, hex(0x38306a)}, {0.85, hex(0x86588d)}, {1, hex(0xc07c88)}},
          {{0.5, 1.0, 0.7, hex(0xf3a37e), 0.5}});
    // Stars are limited to the top 45% of the height, leaving the lower, warmer band of the
    // gradient clear.
    stars(s.canvas, {0, 0, s.size.width, s.size.height * 0.45}, 111, 350, 0.7);
    CloudStyle style = cirrus(112, 0.5, 0.85, hex(0xe9a0a6), 0.5);
    style.shadow = hex(0x3d2f63);
    style.light = {0.0, 1.0};
    s.cloudLayer(style);
}

using Recipe = std::function<void(Scene&)>;

// Pairs a public asset name with its recipe. Lambdas bind the flag that a shared recipe function
// needs.
struct Entry {
    std::string_view name;
    Recipe draw;
};

const std::vector<Entry>& recipes() {
    // This function-local static is built once on first use; C++ makes that initialisation safe
    // when several threads call in at once.
    static const std::vector<Entry> table = {
        {"bg1clear", clearMidday},
        {"bg2clear", clearMorning},
        {"bg3clear", clearAfternoon},
        {"bg2cleariPhone1", clearNoon},
        {"bg2cleariPhone2", clearSunset},
        {"bg2cleariPhone3", clearPastel},
        {"bg1clearnight", [](Scene& s) { clearNight(s, true); }},
        {"bg2clearnight", [](Scene& s) { clearNight(s, false); }},
        {"bg1cloudy2night", [](Scene& s) { cloudyNight(s, false); }},
        {"bg2cloudy2night", [](Scene& s) { cloudyNight(s, true); }},
        {"bg2cloudy", [](Scene& s) { cloudyDay(s, false); }},
        {"bg2cloudyiPhone", [](Scene& s) { cloudyDay(s, true); }},
        {"bg1fog", [](Scene& s) { foggy(s, true); }},
        {"bg2fog", [](Scene& s) { foggy(s, false); }},
        {"bg1snow", [](Scene& s) { snowy(s, false); }},
        {"bg2snow", [](Scene& s) { snowy(s, true); }},
        {"bglight_rain", lightRain},
        {"bgtstorm", thunderstorm},
        {"bgsleet", sleet},
        {"bgselect3", dusk},
    };
    return table;
}

} // namespace

bool isBackground(std::string_view name) {
    const auto& table = recipes();
    // This is a linear scan of the same table that background() uses.
    return std::any_of(table.begin(), table.end(), [&](const Entry& entry) { return entry.name == name; });
}

// If two entries shared a name, the first one would win; lookup is linear.
std::optional<gfx::Image> background(std::string_view name, int pixelWidth, int pixelHeight, double scale) {
    for (const auto& entry : recipes()) {
        if (entry.name == name) {
            // Pixels are divided by scale to get points. For example, 1170 x 2532 at scale 3 gives
            // a 390 x 844 point scene, and the fields are 390 x 844 pixels.
            const gfx::Size size{pixelWidth / scale, pixelHeight / scale};
            gfx::ImageContext context(size, {scale, true});
            Scene scene{context.canvas(), size};
            entry.draw(scene);
            return context.image();
        }
    }
    // Unknown names return nothing without creating any context.
    return std::nullopt;
}

} // namespace artwork
