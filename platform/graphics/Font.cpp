/*
 * Maps the platform's font weights and text styles onto concrete fonts and builds Pango
 * descriptions from them. `system` sanitises the size and `preferred` picks a fixed size per
 * style. `pangoDescription` combines the fixed family, the OpenType weight and the size into a
 * description that releases itself through pango_font_description_free.
 */
#include "graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <pango/pango.h>

#include "graphics/PangoHandles.h"

namespace gfx {

// Returns numbers on the OpenType 100–900 weight scale. Pango's weight enumeration uses the same
// numbers, which is what allows the cast in pangoDescription.
int openTypeWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight: return 100;
    case FontWeight::thin: return 200;
    case FontWeight::light: return 300;
    case FontWeight::regular: return 400;
    case FontWeight::medium: return 500;
    case FontWeight::semibold: return 600;
    case FontWeight::bold: return 700;
    case FontWeight::heavy: return 800;
    case FontWeight::black: return 900;
    }
    // Used only for a value outside the listed enumerators; it falls back to regular.
    return 400;
}

Font Font::system(double pointSize, FontWeight weight) {
    // NaN and infinities become 0, and so do negative sizes, so a Font never holds an unusable
    // size.
    const double size = std::isfinite(pointSize) ? std::max(pointSize, 0.0) : 0.0;
    return Font(size, weight);
}

Font Font::preferred(TextStyle style) {
    switch (style) {
    case TextStyle::largeTitle: return system(34);
    case TextStyle::title: return system(28);
    case TextStyle::title2: return system(22);
    case TextStyle::title3: return system(20);
    // Headline is the only style with a non-regular weight; it is body's 17 points in semibold.
    case TextStyle::headline: return system(17, FontWeight::semibold);
    case TextStyle::body: return system(17);
    case TextStyle::callout: return system(16);
    case TextStyle::subheadline: return system(15);
    case TextStyle::footnote: return system(13);
    case TextStyle::caption: return system(12);
    case TextStyle::caption2: return system(11);
    }
    return system(17);
}

detail::FontDescription detail::pangoDescription(const Font& font) {
    FontDescription description(pango_font_description_new(), pango_font_description_free);
    // The std::string temporary lives until the end of the full expression, so its c_str() stays
    // valid for the call.
    pango_font_description_set_family(description.get(), std::string(Font::systemFamily).c_str());
    pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(openTypeWeight(font.weight())));
    // The size is absolute, measured in Pango units (PANGO_SCALE per device unit), not in points
    // scaled by resolution.
    pango_font_description_set_absolute_size(description.get(), font.pointSize() * PANGO_SCALE);
    return description;
}

} // namespace gfx
