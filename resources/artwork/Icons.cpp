/*
 * Draws the small vector pictures: weather glyphs, an app tile, a capture button, an attribution
 * mark and a hexagonal mask. icon() creates a transparent context sized in points. A few special
 * names draw straight at the frame's size. All other names are looked up in a table of painters
 * designed on a 60-point square, which icon() scales to fit. Painters are built from shared
 * helpers that clip and fill gradients, group shapes under one shadow, and stroke with round pens.
 * Within each painter the call order sets the layering.
 */
#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "graphics/ImageContext.h"
#include "graphics/TextRenderer.h"

namespace artwork {
namespace {

using gfx::Canvas;
using gfx::Color;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

constexpr double pi = std::numbers::pi;

// Moves the shadow down by a third of its blur radius, so every shadow falls below its shape.
gfx::Shadow softShadow(double radius, double opacity) {
    gfx::Shadow shadow;
    shadow.opacity = opacity;
    shadow.radius = radius;
    shadow.offset = {0, radius / 3};
    return shadow;
}

gfx::StrokeStyle roundPen(double width) {
    gfx::StrokeStyle style;
    style.lineWidth = width;
    style.cap = gfx::LineCap::round;
    style.join = gfx::LineJoin::round;
    return style;
}

// The saver restores the clip when it leaves scope, so later drawing is not clipped. The gradient
// runs top to bottom across the path's bounding box.
void fillWithGradient(Canvas& canvas, const Path& path, Color top, Color bottom) {
    gfx::CanvasStateSaver saver(canvas);
    canvas.clip(path);
    canvas.drawLinearGradient({{top, bottom}, {}, {0.5, 0}, {0.5, 1}}, path.boundingBox());
}

// Draws a faint halo of radius 1.9r, then eight rays 45° apart from 1.35r to 1.75r, then the disc.
// For r = 13 the rays run from 17.55 to 22.75 points from the centre.
void sun(Canvas& canvas, Point c, double r) {
    canvas.fill(Path::ellipse({c.x - r * 1.9, c.y - r * 1.9, r * 3.8, r * 3.8}), Color::rgb(1, 0.8, 0.3, 0.12));
    for (int i = 0; i < 8; ++i) {
        const double a = i * pi / 4;
        Path ray;
        ray.moveTo({c.x + std::cos(a) * r * 1.35, c.y + std::sin(a) * r * 1.35});
        ray.lineTo({c.x + std::cos(a) * r * 1.75, c.y + std::sin(a) * r * 1.75});
        canvas.stroke(ray, Color::rgb(1, 0.75, 0.2), roundPen(r * 0.22));
    }
    fillWithGradient(canvas, Path::ellipse({c.x - r, c.y - r, 2 * r, 2 * r}), Color::rgb(1, 0.9, 0.35), Color::rgb(1, 0.6, 0.12));
}

void crescent(Canvas& canvas, Point c, double r) {
    gfx::CanvasStateSaver saver(canvas);
    Path outside = Path::rect({c.x - 3 * r, c.y - 3 * r, 6 * r, 6 * r});
    outside.append(Path::ellipse({c.x - r * 0.35, c.y - r * 1.2, 2 * r, 2 * r}));
    canvas.clip(outside, gfx::FillRule::evenOdd);
    fillWithGradient(canvas, Path::ellipse({c.x - r, c.y - r, 2 * r, 2 * r}), Color::rgb(1, 0.96, 0.75), Color::rgb(0.95, 0.8, 0.45));
}

Path cloudShape(const Rect& box) {
    const double w = box.width(), h = box.height(), x = box.minX(), y = box.minY();
    // The corner radius is half the base's height (0.275 of 0.55), so both ends are fully round.
    // The two puffs are sized from the width, so they stay circles.
    Path path = Path::roundedRect({x, y + h * 0.45, w, h * 0.55}, h * 0.275);
    path.append(Path::ellipse({x + w * 0.12, y + h * 0.22, w * 0.4, w * 0.4}));
    path.append(Path::ellipse({x + w * 0.36, y, w * 0.5, w * 0.5}));
    return path;
}

void cloud(Canvas& canvas, const Rect& box, Color top, Color bottom) {
    // Grouping makes the shadow apply to the combined outline once, rather than to each part.
    canvas.beginGroup();
    fillWithGradient(canvas, cloudShape(box), top, bottom);
    canvas.endGroupWithShadow(softShadow(box.height() * 0.12, 0.25));
}

void whiteCloud(Canvas& canvas, const Rect& box) {
    cloud(canvas, box, Color::rgb(1, 1, 1), Color::rgb(0.84, 0.88, 0.93));
}

void greyCloud(Canvas& canvas, const Rect& box) {
    cloud(canvas, box, Color::rgb(0.8, 0.83, 0.87), Color::rgb(0.55, 0.6, 0.66));
}

void darkCloud(Canvas& canvas, const Rect& box) {
    cloud(canvas, box, Color::rgb(0.6, 0.62, 0.7), Color::rgb(0.33, 0.35, 0.43));
}

void drops(Canvas& canvas, double top, int count, double length) {
    for (int i = 0; i < count; ++i) {
        // Spreads the drops over x 18 to 44. The max() keeps a single drop from dividing by zero.
        // For 4 drops, x is 18, 26.67, 35.33 and 44. Odd drops sit 4 points lower.
        const double x = 18 + i * (26.0 / std::max(count - 1, 1));
        const double y = top + (i % 2) * 4;
        Path drop;
        drop.moveTo({x, y});
        drop.lineTo({x - length * 0.3, y + length});
        canvas.stroke(drop, Color::rgb(0.35, 0.65, 1.0), roundPen(2.4));
    }
}

void flakes(Canvas& canvas, double top, int count, double size) {
    for (int i = 0; i < count; ++i) {
        const Point c{18 + i * (24.0 / std::max(count - 1, 1)), top + (i % 2) * 6};
        // Three lines through the centre, 60° apart and starting vertical, make a six-armed flake.
        for (int arm = 0; arm < 3; ++arm) {
            const double a = arm * pi / 3 + pi / 2;
            Path line;
            line.moveTo({c.x + std::cos(a) * size, c.y + std::sin(a) * size});
            line.lineTo({c.x - std::cos(a) * size, c.y - std::sin(a) * size});
            canvas.stroke(line, Color::rgb(0.85, 0.93, 1.0), roundPen(1.6));
        }
    }
}

void bolt(Canvas& canvas, Point tip, double s) {
    // A seven-point zigzag. The lowest point is at tip, and the top edge is 20s above it. For tip
    // (30, 56) at s = 1 it spans y 36 to 56.
    const Point points[] = {{tip.x + 4 * s, tip.y - 20 * s}, {tip.x - 4 * s, tip.y - 7 * s}, {tip.x + 1 * s, tip.y - 7 * s},
                            {tip.x - 3 * s, tip.y},          {tip.x + 8 * s, tip.y - 12 * s}, {tip.x + 2.5 * s, tip.y - 12 * s},
                            {tip.x + 7 * s, tip.y - 20 * s}};
    canvas.beginGroup();
    fillWithGradient(canvas, Path::polygon(points), Color::rgb(1, 0.95, 0.4), Color::rgb(1, 0.7, 0.1));
    canvas.endGroupWithShadow(softShadow(2, 0.3));
}

void fogLines(Canvas& canvas, double top) {
    for (int i = 0; i < 3; ++i) {
        Path line;
        line.moveTo({10.0 + (i % 2) * 6, top + i * 7});
        line.lineTo({50.0 - ((i + 1) % 2) * 6, top + i * 7});
        canvas.stroke(line, Color::rgb(0.82, 0.85, 0.9, 0.95), roundPen(3.2));
    }
}

void windStrokes(Canvas& canvas) {
    const Color color = Color::rgb(0.75, 0.85, 0.95);
    Path upper;
    upper.moveTo({8, 24});
    upper.lineTo({38, 24});
    // Each stroke ends in a hook that curls back under itself.
    upper.curveTo({48, 24}, {48, 12}, {40, 12});
    upper.curveTo({35, 12}, {34, 17}, {36, 19});
    canvas.stroke(upper, color, roundPen(3.2));
    Path lower;
    lower.moveTo({8, 34});
    lower.lineTo({46, 34});
    lower.curveTo({56, 34}, {56, 48}, {47, 48});
    lower.curveTo({42, 48}, {41, 43}, {43, 41});
    canvas.stroke(lower, color, roundPen(3.2));
    Path short_;
    short_.moveTo({14, 43});
    short_.lineTo({30, 43});
    canvas.stroke(short_, color, roundPen(3.2));
}

void umbrella(Canvas& canvas) {
    Path canopy;
    canopy.moveTo({8, 30});
    canopy.curveTo({8, 6}, {52, 6}, {52, 30});
    // Walks back from right to left in four 11-point scallops. With i = 3 the first goes from 52
    // to 41, and with i = 0 the last ends at 8, where the outline started. Together they form the
    // canopy's lower edge.
    for (int i = 3; i >= 0; --i) {
        const double x0 = 8 + (i + 1) * 11, x1 = 8 + i * 11;
        canopy.quadCurveTo({(x0 + x1) / 2, 25}, {x1, 30});
    }
    canopy.close();
    fillWithGradient(canvas, canopy, Color::rgb(0.45, 0.75, 1.0), Color::rgb(0.2, 0.5, 0.9));
    Path handle;
    handle.moveTo({30, 28});
    handle.lineTo({30, 47});
    handle.curveTo({30, 53}, {22, 53}, {22, 47});
    canvas.stroke(handle, Color::rgb(0.85, 0.9, 0.95), roundPen(3));
}

// The sun half above the horizon with a rising arrow over it; the same picture marks sunsets too.
void sunrise(Canvas& canvas) {
    {
        gfx::CanvasStateSaver saver(canvas);
        // Clipping to y < 40 hides the half of a sun centred at y 40. The scope ends the clip
        // before the horizon and arrow.
        canvas.clip(Path::rect({0, 0, 60, 40}));
        sun(canvas, {30, 40}, 11);
    }
    Path horizon;
    horizon.moveTo({6, 41});
    horizon.lineTo({54, 41});
    canvas.stroke(horizon, Color::rgb(1, 0.8, 0.45), roundPen(3));
    Path arrow;
    arrow.moveTo({30, 15});
    arrow.lineTo({30, 3});
    arrow.moveTo({25, 8});
    arrow.lineTo({30, 3});
    arrow.lineTo({35, 8});
    canvas.stroke(arrow, Color::rgb(1, 0.75, 0.2), roundPen(2.6));
}

// The combined mark: a small sun-and-cloud badge and the service's name, in white for dark backgrounds
// or in a deep grey for light ones.
void attributionMark(Canvas& canvas, gfx::Size size, bool forDarkBackground) {
    const double side = size.height;
    {
        gfx::CanvasStateSaver saver(canvas);
        // The badge is drawn in the 60-point design space, scaled to the frame's height.
        canvas.scale(side / 60.0, side / 60.0);
        sun(canvas, {24, 24}, 11);
        whiteCloud(canvas, {14, 24, 40, 26});
    }
    const Color ink = forDarkBackground ? Color::white() : Color::rgb(0.15, 0.16, 0.2);
    // The text starts just right of the badge, at 1.15 of the height. Its width is limited to what
    // remains after 1.2 of the height. It is centred vertically using the laid-out height.
    const gfx::TextLayout::Parameters parameters{gfx::Font::system(side * 0.62, gfx::FontWeight::semibold),
                                                 size.width - side * 1.2, gfx::TextAlignment::left, 1};
    const auto name = gfx::TextLayout::make("Open-Meteo", parameters);
    gfx::TextRenderer::draw(canvas, *name, {side * 1.15, (side - name->size().height) / 2}, ink);
}

using Painter = std::function<void(Canvas&)>;

struct WeatherIcon {
    std::string_view name;
    Painter draw;
};

const std::vector<WeatherIcon>& weatherIcons() {
    // Built once, on first use. Inside each painter, a part drawn later covers an earlier one.
    // Drops and flakes go under the cloud, so their tops are hidden, and bolts go over the dark
    // cloud.
    static const std::vector<WeatherIcon> table = {
        {"clear", [](Canvas& c) { sun(c, {30, 30}, 13); }},
        {"clearnight", [](Canvas& c) { crescent(c, {28, 30}, 17); }},
        {"cloudy2", [](Canvas& c) { sun(c, {22, 22}, 10); whiteCloud(c, {14, 22, 40, 26}); }},
        {"cloudy2night", [](Canvas& c) { crescent(c, {22, 22}, 12); whiteCloud(c, {14, 22, 40, 26}); }},
        {"overcast", [](Canvas& c) { greyCloud(c, {18, 10, 36, 23}); whiteCloud(c, {6, 22, 42, 28}); }},
        {"fog", [](Canvas& c) { greyCloud(c, {10, 6, 40, 26}); fogLines(c, 36); }},
        {"wind", windStrokes},
        {"shower3", [](Canvas& c) { drops(c, 36, 4, 12); greyCloud(c, {8, 6, 44, 30}); }},
        {"light_rain", [](Canvas& c) { drops(c, 38, 3, 8); whiteCloud(c, {8, 8, 44, 30}); }},
        {"snow", [](Canvas& c) { flakes(c, 42, 3, 4.5); whiteCloud(c, {8, 6, 44, 30}); }},
        {"sleet", [](Canvas& c) { drops(c, 38, 2, 8); flakes(c, 46, 2, 3.5); greyCloud(c, {8, 6, 44, 30}); }},
        {"tstorm1", [](Canvas& c) { darkCloud(c, {8, 6, 44, 30}); bolt(c, {30, 56}, 1.0); }},
        {"tstorm2", [](Canvas& c) { drops(c, 38, 4, 10); darkCloud(c, {8, 4, 44, 30}); bolt(c, {28, 56}, 1.0); }},
        {"umbrella", umbrella},
        {"sunrise", sunrise},
    };
    return table;
}

void numbrush(Canvas& canvas, double side) {
    // The tile's corner radius is 22.5% of its side. The gradient and swoosh are clipped to it.
    const Path tile = Path::roundedRect({0, 0, side, side}, side * 0.225);
    {
        gfx::CanvasStateSaver saver(canvas);
        canvas.clip(tile);
        canvas.drawLinearGradient({{Color::rgb(1.0, 0.55, 0.3), Color::rgb(0.93, 0.25, 0.5), Color::rgb(0.45, 0.2, 0.75)},
                                   {}, {0, 0}, {1, 1}},
                                  {0, 0, side, side});
        Path swoosh;
        swoosh.moveTo({side * 0.16, side * 0.78});
        swoosh.curveTo({side * 0.4, side * 0.62}, {side * 0.62, side * 0.9}, {side * 0.86, side * 0.7});
        canvas.stroke(swoosh, Color::rgb(1, 0.86, 0.3, 0.95), roundPen(side * 0.09));
    }
    auto parameters = gfx::TextLayout::Parameters{gfx::Font::system(side * 0.55, gfx::FontWeight::black), std::nullopt,
                                                  gfx::TextAlignment::center, 0};
    const auto digits = gfx::TextLayout::make("12", parameters);
    // Centres the digits horizontally, with their middle 43% of the way down the tile.
    const Point origin{(side - digits->size().width) / 2, side * 0.43 - digits->size().height / 2};
    gfx::TextRenderer::draw(canvas, *digits, origin, Color::white(), softShadow(side * 0.03, 0.3));
}

void captureButton(Canvas& canvas, double side) {
    const double c = side / 2;
    // The ring and disc are grouped so they cast one shared shadow.
    canvas.beginGroup();
    const double ring = side * 0.46;
    canvas.stroke(Path::ellipse({c - ring, c - ring, 2 * ring, 2 * ring}), Color::white(), roundPen(side * 0.06));
    const double disc = side * 0.37;
    canvas.fill(Path::ellipse({c - disc, c - disc, 2 * disc, 2 * disc}), Color::white());
    canvas.endGroupWithShadow(softShadow(side * 0.04, 0.35));
}

// A pointed-top hexagon filling the frame: the dashboard's six picture buttons sit around its centre.
void dashboardPolygon(Canvas& canvas, gfx::Size size) {
    std::vector<Point> corners;
    for (int i = 0; i < 6; ++i) {
        // Starts at -90°, so the first corner sits at the top centre. Width and height scale
        // separately, so a non-square frame gives a stretched hexagon.
        const double a = -pi / 2 + i * pi / 3;
        corners.push_back({size.width / 2 + std::cos(a) * size.width / 2, size.height / 2 + std::sin(a) * size.height / 2});
    }
    canvas.fill(Path::polygon(corners), Color::black());
}

} // namespace

std::optional<gfx::Image> icon(std::string_view name, int pixelWidth, int pixelHeight, double scale) {
    const gfx::Size size{pixelWidth / scale, pixelHeight / scale};
    // The second option is false here, while background() passes true.
    gfx::ImageContext context(size, {scale, false});
    Canvas& canvas = context.canvas();
    if (name == "NumbrushIcon") {
        // These special drawings take their side from the width alone and are not scaled from the
        // 60-point design.
        numbrush(canvas, size.width);
    } else if (name == "iconCapture") {
        captureButton(canvas, size.width);
    } else if (name == "attribution/open-meteo-light" || name == "attribution/open-meteo-dark") {
        // The name ending selects the ink: white for the "dark" variant, deep grey otherwise.
        attributionMark(canvas, size, name.ends_with("dark"));
    } else if (name == "dashboardPolygon") {
        dashboardPolygon(canvas, size);
    } else {
        const auto& table = weatherIcons();
        const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.name == name; });
        // An unknown name returns nothing, and the context already made is discarded.
        if (found == table.end()) {
            return std::nullopt;
        }
        // The icons are designed on a 60-point square.
        canvas.scale(size.width / 60.0, size.height / 60.0);
        found->draw(canvas);
    }
    return context.image();
}

} // namespace artwork
