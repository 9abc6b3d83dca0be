/*
 * Tests font selection, text layout and text drawing against the real font stack and an offscreen
 * image context. The Font tests check the table from text styles to system sizes and weights. The
 * TextLayout tests check measuring, wrapping, line limits, plain-text handling of markup and bad
 * UTF-8, and the layout cache. The TextRenderer tests draw a layout at point (10, 5) into a small
 * image through drawText, then read pixel bounds back with inkOf. The cache test relies on
 * TextLayout::cacheCapacity and on no other layouts being made between its calls.
 */
#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

#include "graphics/Font.h"
#include "graphics/ImageContext.h"
#include "graphics/TextLayout.h"
#include "graphics/TextRenderer.h"

using gfx::Font;
using gfx::FontWeight;
using gfx::TextAlignment;
using gfx::TextLayout;
using gfx::TextStyle;

// fontconfig keeps its caches for the life of the process and never frees them, which the leak checker
// of sanitizer builds reports at exit; everything else it still checks.
extern "C" const char* __lsan_default_suppressions();
// The leak checker calls this to read its suppression rules, one per line.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

// A missing width gives one unbroken line, as the wrap test shows, and a line limit of 0 leaves
// the line count unbounded.
TextLayout::Parameters body(std::optional<double> width = std::nullopt, int lineLimit = 0) {
    return {Font::preferred(TextStyle::body), width, TextAlignment::natural, lineLimit};
}

// Takes any font with no width and no line limit, so only the font changes what is measured.
TextLayout::Parameters withFont(Font font) {
    return {font, std::nullopt, TextAlignment::natural, 0};
}

// Long enough to need more than three lines at a 200-point width.
const char* const paragraph =
    "Partly cloudy in the morning, with showers spreading from the west by the afternoon and a fresh "
    "breeze from the south-west that eases after sunset.";

} // namespace

TEST(Font, TextStylesHaveThePlatformDefaultSizesAndWeights) {
    struct Case {
        TextStyle style;
        double size;
        FontWeight weight;
    };
    // Each row pairs a style with the size and weight that Font::system must give for it. A
    // failure prints the style's enum value.
    const Case cases[] = {
        {TextStyle::largeTitle, 34, FontWeight::regular}, {TextStyle::title, 28, FontWeight::regular},
        {TextStyle::title2, 22, FontWeight::regular},     {TextStyle::title3, 20, FontWeight::regular},
        {TextStyle::headline, 17, FontWeight::semibold},  {TextStyle::body, 17, FontWeight::regular},
        {TextStyle::callout, 16, FontWeight::regular},    {TextStyle::subheadline, 15, FontWeight::regular},
        {TextStyle::footnote, 13, FontWeight::regular},   {TextStyle::caption, 12, FontWeight::regular},
        {TextStyle::caption2, 11, FontWeight::regular},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Font::preferred(c.style), Font::system(c.size, c.weight)) << static_cast<int>(c.style);
    }
}

TEST(Font, WeightsMapOntoInterInPlatformOrder) {
    const FontWeight weights[] = {FontWeight::ultraLight, FontWeight::thin, FontWeight::light,
                                  FontWeight::regular,    FontWeight::medium, FontWeight::semibold,
                                  FontWeight::bold,       FontWeight::heavy, FontWeight::black};
    // The weights are listed lightest first, so index i maps to 100 * (i + 1): ultraLight gives
    // 100, regular (index 3) gives 400 and black gives 900.
    for (std::size_t i = 0; i < std::size(weights); ++i) {
        EXPECT_EQ(gfx::openTypeWeight(weights[i]), 100 * static_cast<int>(i + 1));
    }
    // A negative size gives a point size of zero.
    EXPECT_EQ(Font::system(-3).pointSize(), 0.0);
}

TEST(TextLayout, MeasuresTheSameTextIdenticallyAndWiderTextWider) {
    const auto first = TextLayout::make("Cupertino 21°", body());
    const auto again = TextLayout::make("Cupertino 21°", body());
    EXPECT_EQ(first->size(), again->size());
    EXPECT_GT(first->size().width, 60.0);
    // One line of 17-point body text is taller than the font size but less than 1.6 times it.
    EXPECT_GT(first->size().height, 17.0);
    EXPECT_LT(first->size().height, 17.0 * 1.6);

    const auto wider = TextLayout::make("Cupertino 21° and clear", body());
    EXPECT_GT(wider->size().width, first->size().width);
    EXPECT_EQ(wider->size().height, first->size().height);

    const auto bold = TextLayout::make("Cupertino 21°", withFont(Font::system(17, FontWeight::bold)));
    EXPECT_GT(bold->size().width, first->size().width);
    const auto bigger = TextLayout::make("Cupertino 21°", withFont(Font::system(34)));
    // Doubling the size from 17 to 34 points should double the width, within 2 points.
    EXPECT_NEAR(bigger->size().width, 2 * first->size().width, 2.0);
}

TEST(TextLayout, WrapsIntoMoreLinesAndTruncatesAtTheLineLimit) {
    const auto oneLine = TextLayout::make(paragraph, body());
    const auto wrapped = TextLayout::make(paragraph, body(200));
    EXPECT_EQ(oneLine->lineCount(), 1);
    EXPECT_GT(wrapped->lineCount(), 3);
    EXPECT_LE(wrapped->size().width, 200.0);
    EXPECT_GT(wrapped->size().height, 3 * oneLine->size().height);
    EXPECT_FALSE(wrapped->isTruncated());
    // Wrapping adds lines below the first, so the first baseline does not move.
    EXPECT_NEAR(wrapped->firstBaseline(), oneLine->firstBaseline(), 1e-9);
    EXPECT_GT(wrapped->lastBaseline(), wrapped->size().height - oneLine->size().height);

    const auto limited = TextLayout::make(paragraph, body(200, 2));
    EXPECT_EQ(limited->lineCount(), 2);
    EXPECT_TRUE(limited->isTruncated());
    // Two lines at the limit take about twice the height of one line.
    EXPECT_NEAR(limited->size().height, 2 * oneLine->size().height, 1.0);

    const auto single = TextLayout::make(paragraph, body(120, 1));
    EXPECT_EQ(single->lineCount(), 1);
    EXPECT_TRUE(single->isTruncated());
    EXPECT_LE(single->size().width, 120.0);

    const auto fits = TextLayout::make("Clear", body(200, 1));
    EXPECT_FALSE(fits->isTruncated());
}

TEST(TextLayout, LineBreaksInTheTextMakeLinesAndLongWordsBreakWithinTheWidth) {
    // An explicit newline starts a new line even with no width set.
    EXPECT_EQ(TextLayout::make("High 24°\nLow 12°", body())->lineCount(), 2);
    const auto word = TextLayout::make("Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch", body(100));
    // A word with no break points is still split so that no line is wider than 100 points.
    EXPECT_GT(word->lineCount(), 2);
    EXPECT_LE(word->size().width, 100.0);
}

TEST(TextLayout, ShowsMarkupAsPlainText) {
    const auto markup = TextLayout::make("<b>x</b>", body());
    const auto plain = TextLayout::make("x", body());
    EXPECT_EQ(markup->text(), "<b>x</b>");
    // The eight characters of the tags are measured as text, so the result is more than four times
    // as wide as a lone x.
    EXPECT_GT(markup->size().width, 4 * plain->size().width);
    // Pango treats '&' specially only in markup; here it is one more character.
    EXPECT_GT(TextLayout::make("a &amp; b", body())->size().width, TextLayout::make("a & b", body())->size().width);
}

TEST(TextLayout, ReplacesInvalidUtf8AndAcceptsEmptyText) {
    const auto broken = TextLayout::make(std::string_view("ab\xff\xfe", 4), body());
    // The two invalid bytes are replaced by visible characters that add width instead of being
    // dropped.
    EXPECT_GT(broken->size().width, TextLayout::make("ab", body())->size().width);
    const auto empty = TextLayout::make("", body());
    EXPECT_EQ(empty->size().width, 0.0);
    // Empty text is zero wide but still one line high.
    EXPECT_GT(empty->size().height, 0.0);
}

TEST(TextLayout, ServesRecentLayoutsFromItsCache) {
    const auto first = TextLayout::make("Sunrise 06:12", body(300));
    // The same text with the same parameters returns the same cached object, and one more point of
    // width makes a separate entry.
    EXPECT_EQ(TextLayout::make("Sunrise 06:12", body(300)), first);
    EXPECT_NE(TextLayout::make("Sunrise 06:12", body(301)), first);
    // Making cacheCapacity + 1 new layouts pushes the first entry out, so the next call builds a
    // new object with the same size.
    for (std::size_t i = 0; i <= TextLayout::cacheCapacity; ++i) {
        (void)TextLayout::make("filler " + std::to_string(i), body());
    }
    const auto remade = TextLayout::make("Sunrise 06:12", body(300));
    EXPECT_NE(remade, first);
    EXPECT_EQ(remade->size(), first->size());
}

namespace {

// The pixel bounds of everything drawn with alpha above one half.
struct Ink {
    // The minimums start high and the maximums at -1, so the first inked pixel sets all four
    // bounds.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// Scans every pixel and widens the bounds wherever alpha is above one half, which leaves out faint
// edge pixels from antialiasing.
Ink inkOf(const gfx::Image& image) {
    Ink ink;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (image.alphaAt(x, y) > 0.5) {
                ink = {std::min(ink.minX, x), std::min(ink.minY, y), std::max(ink.maxX, x), std::max(ink.maxY, y)};
            }
        }
    }
    return ink;
}

gfx::Image drawText(const TextLayout& layout, double scale, gfx::Color color, std::optional<gfx::Shadow> shadow = {},
                    gfx::Size size = {120, 40}) {
    // The context is 120 x 40 points, and its pixel size is that times scale.
    gfx::ImageContext context(size, {scale, false});
    gfx::TextRenderer::draw(context.canvas(), layout, {10, 5}, color, shadow);
    return context.image();
}

} // namespace

TEST(TextRenderer, DrawsGlyphsAtTheCanvasScaleInTheTextColour) {
    const auto layout = TextLayout::make("H", body());
    const auto atOne = inkOf(drawText(*layout, 1, gfx::Color::white()));
    const auto atThree = inkOf(drawText(*layout, 3, gfx::Color::white()));
    // Inter's capitals are about 0.73 em: 17 pt is 51 px at scale 3, so an H is about 37 px high.
    EXPECT_NEAR(atThree.height(), 0.727 * 51, 2.0);
    // Glyphs are drawn at pixel resolution, so everything at scale 3 is about three times its size
    // at scale 1.
    EXPECT_NEAR(atThree.height(), 3.0 * atOne.height(), 3.0);
    // At scale 1 the ink starts (atOne.minX - 10) pixels right of the origin. At scale 3 that
    // offset triples from pixel 30: an atOne.minX of 11 gives 33.
    EXPECT_NEAR(atThree.minX, 30 + 3 * (atOne.minX - 10), 3.0);
    // The top of the capital sits a cap height above the first baseline.
    EXPECT_NEAR(atThree.maxY + 1, 3 * (5 + layout->firstBaseline()), 1.5);

    const gfx::Color teal = gfx::Color::rgb(0.0, 0.5, 0.5);
    const auto image = drawText(*layout, 3, teal);
    const auto ink = inkOf(image);
    // Two pixels in from the left edge, at mid-height, lands inside the H's left stem, where
    // coverage is full and the colour can be read exactly.
    const auto stem = image.pixelAt(ink.minX + 2, (ink.minY + ink.maxY) / 2);
    EXPECT_NEAR(stem.greenComponent(), 0.5, 0.02);
    EXPECT_NEAR(stem.redComponent(), 0.0, 0.02);
    EXPECT_EQ(stem.alphaComponent(), 1.0);
}

TEST(TextRenderer, CentresAndRightAlignsLinesWithinTheWidth) {
    struct Case {
        TextAlignment alignment;
        double inkCentre;
    };
    // Centre alignment puts the ink centre at the origin's x of 10 plus half the 100-point width.
    // Right alignment puts it near that width's right edge.
    for (const auto& c : {Case{TextAlignment::center, 10 + 50}, Case{TextAlignment::right, 10 + 100 - 4}}) {
        const auto layout = TextLayout::make("II", {Font::system(17), 100.0, c.alignment, 0});
        const auto ink = inkOf(drawText(*layout, 1, gfx::Color::white()));
        // Adding 1 to maxX makes the centre that of the covered span, not of the last pixel.
        const double centre = (ink.minX + ink.maxX + 1) / 2.0;
        EXPECT_NEAR(centre, c.inkCentre, 3.0) << static_cast<int>(c.alignment);
    }
}

TEST(TextRenderer, DrawsALabelShadowBehindTheText) {
    const auto layout = TextLayout::make("I", withFont(Font::system(30, FontWeight::black)));
    gfx::Shadow shadow;
    shadow.color = gfx::Color::red();
    shadow.opacity = 1.0;
    shadow.radius = 0.0;
    // At scale 2 the 6-point offset is 12 pixels, so the shadow's right edge lies 12 pixels past
    // the text's.
    shadow.offset = {6, 0};
    const auto plain = inkOf(drawText(*layout, 2, gfx::Color::white()));
    const auto image = drawText(*layout, 2, gfx::Color::white(), shadow);
    const int middle = (plain.minY + plain.maxY) / 2;
    const auto text = image.pixelAt(plain.minX + 2, middle);
    // Six pixels past the text lies inside the red shadow, which is 12 pixels to the right and
    // wide enough to cover that pixel at this weight.
    const auto behind = image.pixelAt(plain.maxX + 6, middle);
    EXPECT_EQ(text, gfx::Color::white());
    EXPECT_NEAR(behind.redComponent(), 1.0, 0.01);
    EXPECT_NEAR(behind.greenComponent(), 0.0, 0.01);
    EXPECT_EQ(inkOf(image).maxX, plain.maxX + 12);

    shadow.radius = 4.0;
    const auto blurred = drawText(*layout, 2, gfx::Color::white(), shadow);
    // With a blur radius of 4 points, 20 pixels past the text lies past the sharp shadow's edge,
    // so only a partly transparent fringe should reach it.
    const auto soft = blurred.pixelAt(plain.maxX + 20, middle);
    EXPECT_GT(soft.alphaComponent(), 0.0);
    EXPECT_LT(soft.alphaComponent(), 0.5);
}
