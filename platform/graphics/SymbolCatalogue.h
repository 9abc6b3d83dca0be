#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Color.h"
#include "graphics/FontStyle.h"
#include "graphics/Image.h"
#include "graphics/LruCache.h"
#include "graphics/Size.h"

namespace gfx {

/// The system symbols the product draws ("sun.max", "cloud.rain", "moonphase.full.moon", ...), each a
/// Material Design icon compiled into the library, drawn as a template in a tint colour.
///
/// Names are keys into a fixed table; an unknown name gives none and nothing is ever read from a file.
/// A symbol image is a square of `sideFactor` x the point size, so the glyph itself is about as tall as
/// text of that size. Rendered images are cached by name, pixel size, weight and tint.
class SymbolCatalogue {
public:
    /// The process-wide catalogue; safe to use from any thread.
    static SymbolCatalogue& shared();

    /// The side of a symbol image in points, per point of font size.
    static constexpr double sideFactor = 1.2;

    /// Whether `name` is one of the symbols.
    bool contains(std::string_view name) const;
    /// Every symbol name, in table order.
    std::vector<std::string_view> names() const;
    /// The symbol's SVG text; none for an unknown name.
    std::optional<std::string_view> svg(std::string_view name) const;
    /// The symbol's outline as SVG path data in its 24 x 24 view box; none for an unknown name.
    std::optional<std::string_view> pathData(std::string_view name) const;
    /// The size in points of the symbol's image at `pointSize`; none for an unknown name.
    std::optional<Size> size(std::string_view name, double pointSize) const;

    /// The symbol at `pointSize` and `scale`, its shape filled with `tint` on transparency; none for an
    /// unknown name. Heavier weights than regular thicken the shape; lighter ones draw it as regular.
    std::optional<Image> image(std::string_view name, double pointSize, std::optional<FontWeight> weight,
                               Color tint, double scale);

private:
    struct Key {
        std::string name;
        int pixels = 0;
        FontWeight weight = FontWeight::regular;
        std::uint32_t tint = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    SymbolCatalogue() = default;

    std::mutex mutex_;
    detail::LruCache<Key, std::optional<Image>, KeyHash> rendered_{512};
};

} // namespace gfx
