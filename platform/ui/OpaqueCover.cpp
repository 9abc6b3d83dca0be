#include "ui/OpaqueCover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

/// The half sizes of the largest axis-aligned box about the middle of the parallelogram whose half axes
/// are `u` and `v`: the box's corners must map into it, two linear bounds on the half sizes.
std::optional<gfx::Size> inscribedHalfSize(gfx::Vector u, gfx::Vector v) {
    const double det = u.dx * v.dy - v.dx * u.dy;
    if (std::abs(det) < 1e-12) {
        return std::nullopt;
    }
    // Rows of the inverse: a corner (x, y) maps to s = p.x * x + p.y * y and t likewise, |s|, |t| <= 1.
    const std::array<gfx::Vector, 2> rows{gfx::Vector{std::abs(v.dy / det), std::abs(v.dx / det)},
                                          gfx::Vector{std::abs(u.dy / det), std::abs(u.dx / det)}};
    const auto fits = [&](double a, double b) {
        return a >= 0 && b >= 0 &&
               std::ranges::all_of(rows, [&](gfx::Vector r) { return r.dx * a + r.dy * b <= 1 + 1e-12; });
    };
    std::vector<gfx::Size> candidates;
    for (const gfx::Vector& r : rows) {
        if (r.dx > 0 && r.dy > 0) {
            candidates.push_back({0.5 / r.dx, 0.5 / r.dy});
        }
    }
    if (const double both = rows[0].dx * rows[1].dy - rows[1].dx * rows[0].dy; std::abs(both) > 1e-12) {
        candidates.push_back({(rows[1].dy - rows[0].dy) / both, (rows[0].dx - rows[1].dx) / both});
    }
    std::optional<gfx::Size> best;
    for (const gfx::Size& size : candidates) {
        if (fits(size.width, size.height) &&
            (!best || size.width * size.height > best->width * best->height)) {
            best = size;
        }
    }
    return best;
}

/// The whole pixels of the box inscribed in `rect` mapped by `toDevice`, `margin` inside it.
gfx::Rect innerPixels(const gfx::Rect& rect, const gfx::AffineTransform& toDevice, double margin) {
    if (rect.isNull() || rect.isEmpty()) {
        return gfx::Rect::null();
    }
    const gfx::Point middle = toDevice.apply(gfx::Point{rect.midX(), rect.midY()});
    const gfx::Vector u{toDevice.a * rect.width() / 2, toDevice.b * rect.width() / 2};
    const gfx::Vector v{toDevice.c * rect.height() / 2, toDevice.d * rect.height() / 2};
    const std::optional<gfx::Size> half = inscribedHalfSize(u, v);
    if (!half) {
        return gfx::Rect::null();
    }
    const double left = std::ceil(middle.x - half->width + margin);
    const double top = std::ceil(middle.y - half->height + margin);
    const double right = std::floor(middle.x + half->width - margin);
    const double bottom = std::floor(middle.y + half->height - margin);
    if (!(right > left && bottom > top)) {
        return gfx::Rect::null();
    }
    return {left, top, right - left, bottom - top};
}

} // namespace

// A rounded rectangle holds the rectangle inset by the part of the radius its corner arc leaves, and the
// two bands between opposite corners; each is a rectangle, whatever turn maps it.
void OpaqueCover::add(std::size_t index, const gfx::Rect& bounds, double radius,
                      const gfx::AffineTransform& toDevice) {
    const double r = std::clamp(radius, 0.0, std::min(bounds.width(), bounds.height()) / 2);
    const double corner = r * (1 - std::numbers::sqrt2 / 2);
    const std::array<gfx::Rect, 3> inside{bounds.insetBy(corner, corner), bounds.insetBy(r, 0),
                                          bounds.insetBy(0, r)};
    for (const gfx::Rect& rect : inside) {
        if (const gfx::Rect pixels = innerPixels(rect, toDevice, margin); !pixels.isNull()) {
            boxes_.push_back({index, pixels});
        }
        if (r == 0) {
            break;
        }
    }
}

std::optional<std::vector<gfx::Rect>> OpaqueCover::uncovered(std::size_t index, const gfx::Rect& area) const {
    std::vector<gfx::Rect> left{area};
    bool covered = false;
    std::vector<gfx::Rect> next;
    for (const Box& box : boxes_) {
        if (box.index <= index || !box.pixels.intersects(area)) {
            continue;
        }
        covered = true;
        next.clear();
        for (const gfx::Rect& part : left) {
            gfx::appendDifference(part, box.pixels, next);
        }
        std::swap(left, next);
    }
    if (!covered) {
        return std::nullopt;
    }
    return left;
}

} // namespace ui
