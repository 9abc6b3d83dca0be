#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Color.h"
#include "graphics/Rect.h"

namespace snapshots {

class Rendering;

/// Where a picture stands from the text it goes with.
enum class Side { leading, trailing, above };

/// How a text is expected to look.
struct TextLook {
    /// The opacity the text is drawn at over its ground.
    double opacity = 1.0;
    /// False for texts that may wrap (city names, summaries).
    bool oneLine = true;
};

/// `color` drawn at `opacity` over the opaque `ground`.
gfx::Color over(gfx::Color color, double opacity, gfx::Color ground);

/// Checks of one rendering at chosen places, against its pixels and its views' frames. Each failed check
/// is printed with the picture's name and counted; nothing stops at the first.
class PictureChecks {
public:
    PictureChecks(const Rendering& rendering, std::string name, gfx::Color textColor);

    int failures() const { return failures_; }
    void check(bool condition, const std::string& what);

    /// `text` is shown (the first one whose middle lies in `area`, when given) wholly inside the window,
    /// on one line unless the look allows more, drawn in the text colour over `ground` (which must show
    /// between its letters: an opaque backdrop of another colour fails). Its frame, if it is shown.
    std::optional<gfx::Rect> text(std::string_view text, gfx::Color ground, TextLook look = {},
                                  std::optional<gfx::Rect> area = std::nullopt);
    /// The picture nearest to `anchor` on `side`, overlapping it across, lies inside the window and
    /// draws something other than `ground` in its frame. Its frame, if there is one.
    std::optional<gfx::Rect> picture(const gfx::Rect& anchor, Side side, gfx::Color ground, const std::string& what);
    /// Every pixel of `area` is `ground`: nothing opaque (a row background, a box) is drawn there.
    void plain(const gfx::Rect& area, gfx::Color ground, const std::string& what);
    /// Some pixel of `area` differs from `ground`.
    void drawn(const gfx::Rect& area, gfx::Color ground, const std::string& what);
    /// `frame` lies wholly inside the window and is not empty.
    void inside(const gfx::Rect& frame, const std::string& what);

private:
    std::size_t count(const gfx::Rect& area, const std::function<bool(gfx::Color)>& wanted) const;

    const Rendering& rendering_;
    std::string name_;
    gfx::Color textColor_;
    int failures_ = 0;
};

} // namespace snapshots
