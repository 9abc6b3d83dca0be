/*
 * Checks one Rendering by combining its views' frames with pixel counts taken from its snapshot.
 * Every check goes through check, which prints the picture's name with the message and counts the
 * failure, so all checks run and failures() gives the total. text, picture, plain and drawn all
 * reduce to count, which scans the pixels whose centres lie in a rectangle given in points and
 * compares colours per channel within a fixed tolerance. text and picture also call inside, so
 * each view they find is tested for clipping, and they return its frame so callers can place
 * further checks relative to it.
 */
#include "PictureChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Rendering.h"
#include "ui/View.h"

namespace snapshots {

namespace {

// Antialiased edges blend; the inside of a glyph or a fill keeps its colour within this.
constexpr double tolerance = 0.05;

bool close(gfx::Color a, gfx::Color b) {
    return std::abs(a.redComponent() - b.redComponent()) <= tolerance &&
           std::abs(a.greenComponent() - b.greenComponent()) <= tolerance &&
           std::abs(a.blueComponent() - b.blueComponent()) <= tolerance;
}

// A picture above must share some horizontal span with the anchor; a leading or trailing one must
// share some vertical span. The strict comparisons mean frames that only touch at an edge do not
// overlap.
bool overlapsAcross(const gfx::Rect& frame, const gfx::Rect& anchor, Side side) {
    if (side == Side::above) {
        return frame.maxX() > anchor.minX() && frame.minX() < anchor.maxX();
    }
    return frame.maxY() > anchor.minY() && frame.minY() < anchor.maxY();
}

// How far `frame` stands from `anchor` on `side`; none when it is not on that side.
std::optional<double> distance(const gfx::Rect& frame, const gfx::Rect& anchor, Side side) {
    // A frame may overlap the anchor by up to half a point and still count: a gap of -0.3 is
    // returned, and as a negative value it beats any real gap, while a gap of -0.6 is rejected.
    constexpr double slack = 0.5;
    double gap = 0;
    switch (side) {
    case Side::leading: gap = anchor.minX() - frame.maxX(); break;
    case Side::trailing: gap = frame.minX() - anchor.maxX(); break;
    case Side::above: gap = anchor.minY() - frame.maxY(); break;
    }
    if (gap < -slack || !overlapsAcross(frame, anchor, side)) {
        return std::nullopt;
    }
    return gap;
}

} // namespace

// Blends each channel linearly: black at 0.3 over a channel of 0.2 gives 0.2 + (0 - 0.2) * 0.3 =
// 0.14. Opacity 1 yields `color` and opacity 0 yields `ground`.
gfx::Color over(gfx::Color color, double opacity, gfx::Color ground) {
    const auto mix = [opacity](double top, double bottom) { return bottom + (top - bottom) * opacity; };
    return gfx::Color::rgb(mix(color.redComponent(), ground.redComponent()),
                           mix(color.greenComponent(), ground.greenComponent()),
                           mix(color.blueComponent(), ground.blueComponent()));
}

PictureChecks::PictureChecks(const Rendering& rendering, std::string name, gfx::Color textColor)
    : rendering_(rendering), name_(std::move(name)), textColor_(textColor) {}

void PictureChecks::check(bool condition, const std::string& what) {
    if (!condition) {
        std::fprintf(stderr, "forecast-snapshots: %s: %s\n", name_.c_str(), what.c_str());
        ++failures_;
    }
}

std::optional<gfx::Rect> PictureChecks::text(std::string_view text, gfx::Color ground, TextLook look,
                                             std::optional<gfx::Rect> area) {
    const std::string quoted = "\"" + std::string(text) + "\"";
    std::shared_ptr<ui::View> view;
    // Candidates arrive depth-first; the first one whose midpoint lies in `area` wins, or simply
    // the first when no area is given.
    for (const auto& candidate : rendering_.texts(text)) {
        const auto frame = rendering_.frameOf(*candidate);
        if (!area || area->contains(gfx::Point{frame.midX(), frame.midY()})) {
            view = candidate;
            break;
        }
    }
    check(view != nullptr, "no text " + quoted);
    if (view == nullptr) {
        return std::nullopt;
    }
    const auto frame = rendering_.frameOf(*view);
    inside(frame, quoted);
    if (look.oneLine) {
        // Half a point of slack absorbs rounding between the laid-out width and the fitted width.
        check(frame.width() + 0.5 >= view->sizeThatFits({0, 0}).width, quoted + " does not fit on its line");
    }
    // The expected ink is the text colour blended over the ground at the look's opacity; at least
    // 3 pixels must match it, and at least one ground pixel must show inside the frame.
    const gfx::Color ink = over(textColor_, look.opacity, ground);
    check(count(frame, [ink](gfx::Color pixel) { return close(pixel, ink); }) >= 3,
          quoted + " is not drawn in the text colour");
    check(count(frame, [ground](gfx::Color pixel) { return close(pixel, ground); }) > 0,
          quoted + " does not stand on its background (an opaque backdrop hides it)");
    return frame;
}

std::optional<gfx::Rect> PictureChecks::picture(const gfx::Rect& anchor, Side side, gfx::Color ground,
                                                const std::string& what) {
    // The smallest gap wins; on a tie the strict comparison keeps the first picture found.
    std::optional<gfx::Rect> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const auto& view : rendering_.pictures()) {
        const auto frame = rendering_.frameOf(*view);
        if (const auto gap = distance(frame, anchor, side); gap && *gap < nearestDistance) {
            nearest = frame;
            nearestDistance = *gap;
        }
    }
    check(nearest.has_value(), "no picture for " + what);
    if (nearest) {
        inside(*nearest, what);
        drawn(*nearest, ground, what);
    }
    return nearest;
}

// plain and drawn count the same non-ground pixels: plain needs none and drawn needs one or more,
// so an area with no pixels passes plain and fails drawn.
void PictureChecks::plain(const gfx::Rect& area, gfx::Color ground, const std::string& what) {
    check(count(area, [ground](gfx::Color pixel) { return !close(pixel, ground); }) == 0,
          what + " is covered (its background should show through)");
}

void PictureChecks::drawn(const gfx::Rect& area, gfx::Color ground, const std::string& what) {
    check(count(area, [ground](gfx::Color pixel) { return !close(pixel, ground); }) > 0, what + " is not drawn");
}

void PictureChecks::inside(const gfx::Rect& frame, const std::string& what) {
    // An empty frame fails even when it lies within the bounds.
    check(!frame.isEmpty() && rendering_.bounds().contains(frame), what + " is clipped");
}

std::size_t PictureChecks::count(const gfx::Rect& area, const std::function<bool(gfx::Color)>& wanted) const {
    const auto& picture = rendering_.picture();
    const double scale = picture.scale();
    // Pixels whose centres lie in the area.
    const int left = std::max(0, static_cast<int>(std::ceil(area.minX() * scale - 0.5)));
    const int top = std::max(0, static_cast<int>(std::ceil(area.minY() * scale - 0.5)));
    const int right = std::min(picture.pixelWidth(), static_cast<int>(std::ceil(area.maxX() * scale - 0.5)));
    const int bottom = std::min(picture.pixelHeight(), static_cast<int>(std::ceil(area.maxY() * scale - 0.5)));
    std::size_t found = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            found += wanted(picture.pixelAt(x, y)) ? 1 : 0;
        }
    }
    return found;
}

} // namespace snapshots
