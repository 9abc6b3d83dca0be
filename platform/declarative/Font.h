#pragma once

#include "graphics/Font.h"
#include "graphics/FontStyle.h"

namespace declarative {

/// The font of texts and symbols: one of the text styles or a system font of a size and
/// weight. A plain value; the environment hands it down to every text below a `font` modifier.
class Font {
public:
    using Weight = gfx::FontWeight;

    static Font largeTitle() { return Font(gfx::Font::preferred(gfx::TextStyle::largeTitle)); }
    static Font title() { return Font(gfx::Font::preferred(gfx::TextStyle::title)); }
    /// 17 pt regular: what texts use without a `font` modifier.
    static Font body() { return Font(gfx::Font::preferred(gfx::TextStyle::body)); }
    /// 17 pt semibold.
    static Font headline() { return Font(gfx::Font::preferred(gfx::TextStyle::headline)); }
    /// 15 pt.
    static Font subheadline() { return Font(gfx::Font::preferred(gfx::TextStyle::subheadline)); }
    /// 13 pt.
    static Font footnote() { return Font(gfx::Font::preferred(gfx::TextStyle::footnote)); }
    /// 12 pt.
    static Font caption() { return Font(gfx::Font::preferred(gfx::TextStyle::caption)); }
    static Font system(double size, Weight weight = Weight::regular) {
        return Font(gfx::Font::system(size, weight));
    }

    /// The font texts are drawn with.
    const gfx::Font& resolved() const { return font_; }
    bool operator==(const Font&) const = default;

private:
    explicit Font(gfx::Font font) : font_(font) {}
    gfx::Font font_;
};

} // namespace declarative
