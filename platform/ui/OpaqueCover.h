#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "graphics/AffineTransform.h"
#include "graphics/Rect.h"

namespace ui {

/// The device pixels that siblings painted later cover with opaque pixels of their own, by the painting
/// index of the sibling that covers them. A sibling painted earlier is drawn only where none of the later
/// ones cover it: an opaque pixel painted over anything gives itself, so leaving out what lies under it
/// changes no pixel.
class OpaqueCover {
public:
    /// Adds the opaque inside of a rounded rectangle (`bounds`, `radius`, own space) that the sibling at
    /// `index` paints, mapped to device pixels by `toDevice`: a few whole-pixel boxes wholly inside it,
    /// clear of its antialiased edge by `margin` pixels.
    void add(std::size_t index, const gfx::Rect& bounds, double radius, const gfx::AffineTransform& toDevice);
    /// What of `area` (device pixels) no sibling after `index` covers, as disjoint boxes; none when no
    /// such sibling covers any of it.
    std::optional<std::vector<gfx::Rect>> uncovered(std::size_t index, const gfx::Rect& area) const;
    bool isEmpty() const { return boxes_.empty(); }

    /// How far inside a covering shape a box keeps, in device pixels: past the antialiased edge, a
    /// smoothed picture's last pixel and a kept layer put on the nearest whole pixel.
    static constexpr double margin = 2.0;

private:
    struct Box {
        std::size_t index = 0;
        gfx::Rect pixels;
    };
    std::vector<Box> boxes_;
};

} // namespace ui
