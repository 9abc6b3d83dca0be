#include <gtest/gtest.h>

#include <pango/pango.h>

#include "graphics/PangoHandles.h"
#include "graphics/TextLayout.h"

namespace {

// Inter covers Latin, Greek and Cyrillic only; the rest must come from fontconfig's fallback (the Noto
// families setup installs). An unknown glyph is what draws as a box with the code point's digits.
TEST(FontFallback, CityNamesInTheWorldsScriptsDrawWithoutMissingGlyphBoxes) {
    const char* const names[] = {
        "Zürich 北京", "東京", "서울", "Москва", "Αθήνα", "القاهرة", "תל אביב", "दिल्ली", "ঢাকা",
        "กรุงเทพมหานคร", "ኣዲስ ኣበባ", "თბილისი", "Երևան", "கொழும்பு", "ရန်ကုန်",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto layout = gfx::TextLayout::make(name, {});
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(gfx::detail::pangoLayout(*layout)), 0);
        EXPECT_GT(layout->size().width, 0);
    }
    // The check can fail: a code point no font has is still unknown.
    const auto unassigned = gfx::TextLayout::make("\u0378", {});
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(gfx::detail::pangoLayout(*unassigned)), 1);
}

} // namespace
