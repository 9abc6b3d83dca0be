#pragma once

#include <compare>
#include <string_view>

#include "graphics/FontStyle.h"

namespace gfx {

/// A font of the system family (Inter) at a size in points and a weight: a plain value.
///
/// Sizes are points in the canvas's user space, so a 17 pt font drawn into a canvas of scale 3 is
/// 51 pixels high. Fonts compare equal when size and weight are equal.
class Font {
public:
    /// The fontconfig family every font of the product uses.
    static constexpr std::string_view systemFamily = "Inter";

    /// The system font at `pointSize` (clamped to be at least 0) and `weight`.
    static Font system(double pointSize, FontWeight weight = FontWeight::regular);
    /// The system font of a text style at the default content size, e.g. body 17 regular.
    static Font preferred(TextStyle style);

    double pointSize() const { return pointSize_; }
    FontWeight weight() const { return weight_; }

    /// The same font at another size or weight.
    Font withSize(double pointSize) const { return system(pointSize, weight_); }
    Font withWeight(FontWeight weight) const { return system(pointSize_, weight); }

    constexpr bool operator==(const Font&) const = default;

private:
    Font(double pointSize, FontWeight weight) : pointSize_(pointSize), weight_(weight) {}

    double pointSize_ = 17.0;
    FontWeight weight_ = FontWeight::regular;
};

} // namespace gfx
