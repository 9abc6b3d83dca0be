/*
 * Checks the canvas drawing API by rendering into in-memory image contexts and sampling single
 * pixels or whole pixel buffers. Each test builds a context, mostly through the 1x `context`
 * helper. It issues drawing calls in user-space points, reads the result with image(), and
 * compares colour or alpha within a small tolerance. Pixel coordinates given to the checks are
 * device pixels, so at scale 2 a point position is doubled. Groups, masks and shadows are
 * begin/end pairs that must nest properly with save and restore, and geometry helpers such as
 * contains, contentRect and colorAt are checked next to the rendered output.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Canvas.h"
#include "graphics/ImageContext.h"
#include "graphics/Screen.h"
#include "ImageTestSupport.h"

namespace {

using gfx::AffineTransform;
using gfx::Color;
using gfx::ContentMode;
using gfx::FillRule;
using gfx::Gradient;
using gfx::Image;
using gfx::ImageContext;
using gfx::Path;
using gfx::Point;
using gfx::Rect;
using gfx::RoundedCornerStyle;
using gfx::Shadow;

using std::numbers::pi;
// One and a half steps of an 8-bit channel, so comparisons survive channel values rounded to bytes
// on storage.
constexpr double tolerance = 1.5 / 255.0;

// Takes device-pixel coordinates. SCOPED_TRACE attaches the coordinates to any failure that
// expectColorNear reports, because the caller's line alone does not say which sample failed.
void expectColor(const Image& image, int x, int y, Color expected, double slack = tolerance) {
    const Color actual = image.pixelAt(x, y);
    SCOPED_TRACE(testing::Message() << "pixel (" << x << ", " << y << ")");
    graphics_testing::expectColorNear(actual, expected, slack);
}

// Compares only the alpha channel, for checks where coverage matters and colour does not.
void expectAlpha(const Image& image, int x, int y, double expected, double slack = tolerance) {
    EXPECT_NEAR(image.alphaAt(x, y), expected, slack) << "pixel (" << x << ", " << y << ")";
}

/// A 1x scale transparent context of the given size in points.
ImageContext context(double width, double height) { return ImageContext({width, height}, {.scale = 1}); }

// At scale 2 the rect from 2 to 5 points covers pixels 4 through 9. So pixels (4,4) and (9,9) are
// red, while (3,3) and (10,10), just outside, stay clear. The pixel width doubles while size()
// stays in points.
TEST(CanvasTests, FillsInPointsAtTheContextScale) {
    ImageContext context({10, 10}, {.scale = 2});
    context.canvas().fillRect(Rect(2, 2, 3, 3), Color::red());
    const Image image = context.image();
    ASSERT_EQ(image.pixelWidth(), 20);
    EXPECT_EQ(image.size(), (gfx::Size{10, 10}));
    expectColor(image, 4, 4, Color::red());
    expectColor(image, 9, 9, Color::red());
    expectColor(image, 10, 10, Color::clear());
    expectColor(image, 3, 3, Color::clear());
}

TEST(CanvasTests, ContextFormats) {
    // The main scale is global, so it is saved here and set back below. EXPECT failures do not
    // return early, so the restore is always reached.
    const double previous = gfx::Screen::mainScale();
    gfx::Screen::setMainScale(2);
    // With no options the context takes the screen's scale: 5 points at scale 2 give 10 pixels.
    ImageContext screenScaled({5, 4});
    EXPECT_EQ(screenScaled.scale(), 2);
    EXPECT_EQ(screenScaled.image().pixelWidth(), 10);
    gfx::Screen::setMainScale(previous);

    // An opaque context starts black. Half-alpha white over it blends to 0.5 grey, and the
    // unfilled right half (x 2..4) stays black.
    ImageContext opaque({4, 4}, {.scale = 1, .opaque = true});
    opaque.canvas().fillRect(Rect(0, 0, 2, 4), Color::white().withAlphaComponent(0.5));
    expectColor(opaque.image(), 1, 1, Color::rgb(0.5, 0.5, 0.5), 1.0 / 255.0);
    expectColor(opaque.image(), 3, 1, Color::black());

    // A zero dimension and an oversized width of 20000 points both give an empty image instead of
    // a drawable one.
    EXPECT_TRUE(ImageContext({0, 10}).image().isEmpty());
    EXPECT_TRUE(ImageContext({20000, 10}, {.scale = 1}).image().isEmpty());
}

TEST(CanvasTests, TransformsComposeLikeThePlatformsContexts) {
    ImageContext ctx({40, 40}, {.scale = 2});
    gfx::Canvas& canvas = ctx.canvas();
    canvas.translate(20, 20);
    canvas.rotate(pi / 2);
    // The rotation comes after the translation, so it acts on user coordinates first and leaves tx
    // at 20.
    EXPECT_EQ(canvas.currentTransform().tx, 20);
    const AffineTransform expected = AffineTransform::translation(20, 20).rotated(pi / 2);
    EXPECT_NEAR(canvas.currentTransform().c, expected.c, 1e-12);
    // (0..10, 0..2) turned a quarter clockwise about (20, 20): x in 18..20, y in 20..30.
    canvas.fillRect(Rect(0, 0, 10, 2), Color::red());
    const Image image = ctx.image();
    // Point (19,25) becomes pixels (38,50), inside the turned bar at x 18..20, y 20..30. Point
    // (25,19) lies outside it.
    expectColor(image, 2 * 19, 2 * 25, Color::red());
    expectColor(image, 2 * 25, 2 * 19, Color::clear());

    ImageContext concatenated = context(20, 20);
    // translatedBy moves in the scaled space. The unit square goes to x 3..4 and then, doubled, to
    // pixels 6..8, so pixel 7 is blue and the origin stays clear.
    concatenated.canvas().concat(AffineTransform::scale(2, 2).translatedBy(3, 0));
    concatenated.canvas().fillRect(Rect(0, 0, 1, 1), Color::blue());
    expectColor(concatenated.image(), 7, 1, Color::blue());
    expectColor(concatenated.image(), 1, 1, Color::clear());
}

TEST(CanvasTests, SaveAndRestoreKeepTransformClipAndAlpha) {
    ImageContext ctx = context(20, 10);
    gfx::Canvas& canvas = ctx.canvas();
    canvas.setAlpha(0.5);
    {
        // The saver saves on construction and restores when the scope ends. The 1x1 clip and the
        // 100-point shift would hide the fill below if either leaked out.
        gfx::CanvasStateSaver saved(canvas);
        canvas.setAlpha(0.2);
        canvas.translate(100, 0);
        canvas.clipToRect(Rect(0, 0, 1, 1));
        EXPECT_EQ(canvas.alpha(), 0.2);
    }
    EXPECT_EQ(canvas.alpha(), 0.5);
    EXPECT_TRUE(canvas.currentTransform().isIdentity());
    // The restored global alpha of 0.5 turns opaque white into alpha 0.5. The second fill reaches
    // the same 0.5 through the colour's own alpha at global alpha 1.
    canvas.fillRect(Rect(0, 0, 10, 10), Color::white());
    canvas.setAlpha(1);
    canvas.fillRect(Rect(10, 0, 10, 10), Color::white().withAlphaComponent(0.5));
    const Image image = ctx.image();
    expectAlpha(image, 5, 5, 0.5);
    expectAlpha(image, 15, 5, 0.5);
}

TEST(CanvasTests, UnbalancedRestoreIsAProgrammingError) {
    // EXPECT_DEATH runs the block in a child process. A restore with nothing saved must abort with
    // a message containing the quoted text.
    EXPECT_DEATH(
        {
            ImageContext ctx = context(4, 4);
            ctx.canvas().restore();
        },
        "without a matching save");
    // A save still open when its group ends must abort: saves and groups have to nest.
    EXPECT_DEATH(
        {
            ImageContext ctx = context(4, 4);
            ctx.canvas().beginGroup();
            ctx.canvas().save();
            ctx.canvas().endGroup();
        },
        "beginGroup");
}

// The inner square is built the same way as the outer one. The test expects nonZero to fill the
// centre, while evenOdd leaves a hole there because two boundaries are crossed.
TEST(CanvasTests, FillRulesDecideTheHoleOfNestedOutlines) {
    Path nested = Path::rect(Rect(0, 0, 30, 30));
    nested.append(Path::rect(Rect(10, 10, 10, 10)));
    for (const FillRule rule : {FillRule::nonZero, FillRule::evenOdd}) {
        ImageContext ctx = context(30, 30);
        ctx.canvas().fill(nested, Color::green(), rule);
        const double centre = rule == FillRule::nonZero ? 1.0 : 0.0;
        expectAlpha(ctx.image(), 15, 15, centre);
        expectAlpha(ctx.image(), 5, 5, 1.0);
        // contains takes the same fill rule as the fill, so hit-testing agrees with what is
        // painted.
        EXPECT_EQ(nested.contains(Point{15, 15}, rule), rule == FillRule::nonZero);
        EXPECT_TRUE(nested.contains(Point{5, 5}, rule));
        EXPECT_FALSE(nested.contains(Point{35, 5}, rule));
    }
}

TEST(CanvasTests, ContinuousCornersStartFurtherAlongTheEdgeThanCircularOnes) {
    const Rect square(0, 0, 300, 300);
    // At 64.5% of the radius from the corner the circular edge is 6.6% of the radius in, the
    // continuous one 9.2%: the pixel at 7.5 (r = 100) is inside one and outside the other.
    ImageContext circular = context(300, 300);
    circular.canvas().fill(Path::roundedRect(square, 100, RoundedCornerStyle::circular), Color::black());
    ImageContext continuous = context(300, 300);
    continuous.canvas().fill(Path::roundedRect(square, 100, RoundedCornerStyle::continuous), Color::black());
    // Pixel (64,7) has its centre at (64.5,7.5), the point described above. A tolerance of 0.1
    // leaves room for antialiasing.
    expectAlpha(circular.image(), 64, 7, 1.0, 0.1);
    expectAlpha(continuous.image(), 64, 7, 0.0, 0.1);
    for (const ImageContext* ctx : {&circular, &continuous}) {
        // (1,1) is outside both rounded corners, and (150,1) lies on the straight top edge that
        // both shapes share.
        expectAlpha(ctx->image(), 1, 1, 0.0);
        expectAlpha(ctx->image(), 150, 1, 1.0);
        // Both pass through the circular corner's diagonal point, r (1 - 1/sqrt 2) = 29.3 in.
        expectAlpha(ctx->image(), 27, 27, 0.0, 0.1);
        expectAlpha(ctx->image(), 31, 31, 1.0, 0.1);
    }
}

TEST(CanvasTests, RoundedRectRadiusIsClampedAndCornersCanStaySquare) {
    const Rect bar(0, 0, 100, 40);
    // Beyond half the short side both styles give the same capsule.
    EXPECT_EQ(Path::roundedRect(bar, 500, RoundedCornerStyle::continuous),
              Path::roundedRect(bar, 20, RoundedCornerStyle::circular));
    // A zero radius gives exactly the plain rect path, whatever the default style.
    EXPECT_EQ(Path::roundedRect(bar, 0), Path::rect(bar));
    ImageContext ctx = context(100, 40);
    // Only the top-left corner stays square. So (0,0) is filled, while (99,0) and (0,39) fall
    // inside the cut of the radius-15 corners.
    ctx.canvas().fill(Path::roundedRect(bar, 15, RoundedCornerStyle::circular, {.topLeft = false}), Color::black());
    expectAlpha(ctx.image(), 0, 0, 1.0);
    expectAlpha(ctx.image(), 99, 0, 0.0);
    expectAlpha(ctx.image(), 0, 39, 0.0);
}

TEST(CanvasTests, ArcsEllipsesAndStrokes) {
    Path quarter;
    // Angles grow clockwise on screen because y points down, so a quarter turn from angle 0 ends
    // at (50,60).
    quarter.addArc({50, 50}, 10, 0, pi / 2, gfx::ArcDirection::clockwise);
    const gfx::PathElement& last = quarter.elements().back();
    EXPECT_NEAR(last.points[2].x, 50, 1e-9);
    EXPECT_NEAR(last.points[2].y, 60, 1e-9);  // clockwise on screen goes down first
    Path longWay;
    // Counterclockwise from 0 to pi/2 takes the long way round and passes angle pi, so the box
    // reaches x = -10.
    longWay.addArc({0, 0}, 10, 0, pi / 2, gfx::ArcDirection::counterClockwise);
    EXPECT_EQ(longWay.elements().size(), 4U);  // three quarter turns
    EXPECT_NEAR(longWay.boundingBox().minX(), -10 - 1e-9, 1e-6);

    const Path oval = Path::ellipse(Rect(0, 0, 40, 20));
    // (20,0.5) and (39.5,10) lie just inside the top and right extremes of the 40x20 oval. (3,3)
    // is in the cut corner, and (20,20.5) is below the oval.
    EXPECT_TRUE(oval.contains({20, 0.5}));
    EXPECT_TRUE(oval.contains({39.5, 10}));
    EXPECT_FALSE(oval.contains({3, 3}));
    EXPECT_FALSE(oval.contains({20, 20.5}));

    ImageContext ctx = context(40, 20);
    ctx.canvas().fill(oval, Color::blue());
    // The 4-point stroke centred on y 10 covers rows 8..11 and paints over the oval. (2,9) is red
    // even outside the oval, and row 13 shows the oval again.
    ctx.canvas().stroke(Path().moveTo({0, 10}).lineTo({40, 10}), Color::red(), {.lineWidth = 4});
    const Image image = ctx.image();
    expectColor(image, 20, 5, Color::blue());
    expectAlpha(image, 1, 1, 0.0);
    expectColor(image, 2, 9, Color::red());
    expectColor(image, 20, 11, Color::red());
    expectColor(image, 20, 13, Color::blue());
}

TEST(CanvasTests, ClippingByAPath) {
    ImageContext ctx = context(40, 40);
    // The clip is the inscribed circle, so the corner pixels (2,2) and (37,37) stay clear after
    // the full fill.
    ctx.canvas().clip(Path::ellipse(Rect(0, 0, 40, 40)));
    ctx.canvas().fillRect(Rect(0, 0, 40, 40), Color::red());
    expectColor(ctx.image(), 20, 20, Color::red());
    expectAlpha(ctx.image(), 2, 2, 0.0);
    expectAlpha(ctx.image(), 37, 37, 0.0);
}

TEST(CanvasTests, GradientsRunFromStartToEndInUnitCoordinates) {
    // The product's bottom darkening: clear, clear, black at 0.22, default points and locations.
    ImageContext tint = context(10, 101);
    // Three colours with no locations give stops at 0, 0.5 and 1, running top to bottom. Row 25 is
    // in the clear half, and row 75, halfway through the second half, reaches 0.11.
    tint.canvas().drawLinearGradient({.colors = {Color::clear(), Color::clear(), Color::black().withAlphaComponent(0.22)}},
                                     Rect(0, 0, 10, 101));
    expectAlpha(tint.image(), 5, 25, 0.0);
    expectAlpha(tint.image(), 5, 75, 0.11, 0.01);
    expectAlpha(tint.image(), 5, 100, 0.22, 0.01);

    ImageContext sideways = context(101, 10);
    // Blue is reached at the middle and held to the end. Pixel 25 of 101 sits halfway between the
    // stops, giving an even red/blue mix, which colorAt(0.25) confirms.
    const Gradient redToBlue{.colors = {Color::red(), Color::blue()}, .locations = {0, 0.5},
                             .startPoint = {0, 0.5}, .endPoint = {1, 0.5}};
    sideways.canvas().drawLinearGradient(redToBlue, Rect(0, 0, 101, 10));
    expectColor(sideways.image(), 0, 5, Color::red(), 0.02);
    expectColor(sideways.image(), 25, 5, Color::rgb(0.5, 0, 0.5), 0.02);
    expectColor(sideways.image(), 75, 5, Color::blue(), 0.02);
    EXPECT_EQ(redToBlue.colorAt(0.25), Color::rgb(0.5, 0, 0.5));

    // Stops mix in straight RGBA: white to clear greys midway.
    ImageContext toClear = context(1, 101);
    toClear.canvas().drawLinearGradient({.colors = {Color::white(), Color::clear()}}, Rect(0, 0, 1, 101));
    // Every channel is averaged, colour included, so white to clear gives grey at half alpha.
    expectColor(toClear.image(), 0, 50, Color::rgb(0.5, 0.5, 0.5, 0.5), 0.01);
    const Gradient whiteToClear{.colors = {Color::white(), Color::clear()}};
    EXPECT_EQ(whiteToClear.colorAt(0.5), Color::rgb(0.5, 0.5, 0.5, 0.5));

    ImageContext faded = context(10, 10);
    // Global alpha also scales gradients, and the gradient paints only its 5-point-high rect,
    // leaving row 7 clear.
    faded.canvas().setAlpha(0.5);
    faded.canvas().drawLinearGradient({.colors = {Color::white(), Color::white()}}, Rect(0, 0, 10, 5));
    expectAlpha(faded.image(), 5, 2, 0.5);
    expectAlpha(faded.image(), 5, 7, 0.0);
}

TEST(CanvasTests, ContentRectangles) {
    // Worked for the 40x10 picture in 100x50 bounds at (10,20). Fit scales by min(2.5,5)=2.5 to
    // 100x25, centred at y 20+12.5=32.5. Fill scales by 5 to 200x50, centred at x 10-50=-40.
    // Center gives x 10+30=40, y 20+20=40.
    const Rect bounds(10, 20, 100, 50);
    const gfx::Size wide{40, 10};
    const struct {
        ContentMode mode;
        Rect expected;
    } cases[] = {
        {ContentMode::scaleToFill, bounds},
        {ContentMode::redraw, bounds},
        {ContentMode::scaleAspectFit, Rect(10, 32.5, 100, 25)},
        {ContentMode::scaleAspectFill, Rect(-40, 20, 200, 50)},
        {ContentMode::center, Rect(40, 40, 40, 10)},
        {ContentMode::top, Rect(40, 20, 40, 10)},
        {ContentMode::bottom, Rect(40, 60, 40, 10)},
        {ContentMode::left, Rect(10, 40, 40, 10)},
        {ContentMode::right, Rect(70, 40, 40, 10)},
        {ContentMode::topLeft, Rect(10, 20, 40, 10)},
        {ContentMode::topRight, Rect(70, 20, 40, 10)},
        {ContentMode::bottomLeft, Rect(10, 60, 40, 10)},
        {ContentMode::bottomRight, Rect(70, 60, 40, 10)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gfx::contentRect(c.mode, wide, bounds), c.expected) << "mode " << static_cast<int>(c.mode);
    }
    // Tall pictures fit by height and fill by width.
    EXPECT_EQ(gfx::contentRect(ContentMode::scaleAspectFit, {10, 20}, bounds), Rect(47.5, 20, 25, 50));
    EXPECT_EQ(gfx::contentRect(ContentMode::scaleAspectFill, {10, 20}, bounds), Rect(10, -55, 100, 200));
    // A zero-size picture yields a zero-size rect at the centre of bounds (60,45), not NaN values.
    EXPECT_EQ(gfx::contentRect(ContentMode::scaleAspectFit, {0, 0}, bounds), Rect(60, 45, 0, 0));
}

TEST(CanvasTests, DrawsImagesIntoTheirContentRectangle) {
    // A 2x1-point picture, fitted into the 40x40 square, becomes 40x20 and spans rows 10..30,
    // leaving letterbox rows above and below.
    const Image picture = Image::filled({2, 1}, 2, Color::red());
    ImageContext ctx = context(40, 40);
    ctx.canvas().drawImage(picture, Rect(0, 0, 40, 40), ContentMode::scaleAspectFit);
    ctx.canvas().setAlpha(0.5);
    // Global alpha 0.5 halves the blue picture, as the check at (35,2) shows.
    ctx.canvas().drawImage(Image::filled({1, 1}, 1, Color::blue()), Rect(30, 0, 10, 5));
    // An empty image draws nothing and leaves the earlier drawing untouched.
    ctx.canvas().drawImage(Image(), Rect(0, 0, 40, 40));
    const Image image = ctx.image();
    expectAlpha(image, 20, 5, 0.0);  // letterbox above the picture, 10..30
    expectColor(image, 20, 15, Color::red());
    expectColor(image, 1, 29, Color::red());
    expectAlpha(image, 20, 35, 0.0);
    expectColor(image, 35, 2, Color::rgb(0, 0, 1, 0.5));
}

TEST(CanvasTests, DrawingAPictureSmallerAveragesItsPixels) {
    // A one-pixel checkerboard shrunk four times is flat grey, the smooth minification look.
    const Image checker = graphics_testing::makeImage(
        400, 400, [](int x, int y) { return (x + y) % 2 ? Color::white() : Color::black(); });
    // 400 pixels into 100 points at scale 1 shrink by four. Samples at both corners and in the
    // middle all expect flat 0.5 grey.
    ImageContext ctx = context(100, 100);
    ctx.canvas().drawImage(checker, Rect(0, 0, 100, 100));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{37, 61}, std::pair{99, 99}}) {
        expectColor(ctx.image(), x, y, Color::rgb(0.5, 0.5, 0.5), 0.01);
    }
}

TEST(CanvasTests, MaskingByAPath) {
    ImageContext ctx = context(40, 40);
    ctx.canvas().beginGroup();
    ctx.canvas().fillRect(Rect(0, 0, 40, 40), Color::green());
    // The group's fill is kept only inside the ellipse, so the corner pixel (2,2) is clear.
    ctx.canvas().endGroupMaskedBy(Path::ellipse(Rect(0, 0, 40, 40)));
    expectColor(ctx.image(), 20, 20, Color::green());
    expectAlpha(ctx.image(), 2, 2, 0.0);
}

TEST(CanvasTests, MaskingByAnImagesAlphaStretchedToAFrame) {
    // Left half opaque, right half a quarter: stretched over (0, 0, 20, 10).
    const Image mask = Image::fromPremultipliedPixels(2, 1, {Color::black().toARGB32(),
                                                              Color::black().withAlphaComponent(0.25).toARGB32()});
    ImageContext ctx = context(40, 20);
    ctx.canvas().beginGroup();
    ctx.canvas().fillRect(Rect(0, 0, 40, 20), Color::red());
    // Each mask pixel is stretched to 10x10 points. Pixel 18 falls in the quarter-alpha half, and
    // nothing outside the frame survives.
    ctx.canvas().endGroupMaskedBy(mask, Rect(0, 0, 20, 10));
    const Image image = ctx.image();
    expectColor(image, 2, 5, Color::red());
    expectColor(image, 18, 5, Color::rgb(1, 0, 0, 0.25), 0.02);
    expectAlpha(image, 30, 5, 0.0);   // right of the frame
    expectAlpha(image, 5, 15, 0.0);   // below the frame

    ImageContext hidden = context(10, 10);
    hidden.canvas().beginGroup();
    hidden.canvas().fillRect(Rect(0, 0, 10, 10), Color::red());
    // An empty mask image hides the whole group.
    hidden.canvas().endGroupMaskedBy(Image(), Rect(0, 0, 10, 10));
    expectAlpha(hidden.image(), 5, 5, 0.0);
}

// A sum of turns leaves crumbs in the matrix (a whole turn's sine is 1e-16) that no fixed-point position
// can tell; groups ended through them, alone or inside another, held to an extent or not, give the very
// pixels they give without, and what is drawn after them is placed as before.
TEST(CanvasTests, GroupsEndedThroughTheCrumbsOfAWholeTurnGiveThePixelsOfNoTurn) {
    // Blocks of 3x2 pixels in two colours, one of them translucent, so resampling and blending
    // both show in the pixels.
    const Image cells = graphics_testing::makeImage(24, 18, [](int x, int y) {
        return (x / 3 + y / 2) % 2 ? Color::rgb(0.9, 0.2, 0.1, 0.8) : Color::rgb(0.1, 0.6, 0.8);
    });
    // A radial alpha falloff from 1 at the centre down to 0 at 8 pixels out, used as a soft image
    // mask.
    const Image soft = graphics_testing::makeImage(16, 16, [](int x, int y) {
        return Color::black().withAlphaComponent(
            std::clamp(1.0 - std::hypot(x - 7.5, y - 7.5) / 8.0, 0.0, 1.0));
    });
    const auto quarter = AffineTransform::rotation(pi / 2);
    const AffineTransform wholeTurn =
        quarter.concatenating(quarter).concatenating(quarter).concatenating(quarter);
    // The test assumes four quarter turns do not multiply back to an exact identity. If b were 0
    // here, nothing below would exercise the residue.
    ASSERT_NE(wholeTurn.b, 0.0) << "the turn leaves crumbs";
    enum class End { alpha, path, image };
    // Every combination is tried. The 0.25-point shift is half a pixel at scale 2.
    for (const End end : {End::alpha, End::path, End::image}) {
        for (const bool held : {false, true}) {
            for (const bool nested : {false, true}) {
                for (const double shift : {0.0, 0.25}) {
                    // Renders the same scene under the given turn, so the two images can be
                    // compared pixel for pixel.
                    const auto draw = [&](const AffineTransform& turn) {
                        ImageContext ctx({48, 40}, {.scale = 2});
                        gfx::Canvas& canvas = ctx.canvas();
                        canvas.translate(3 + shift, 2);
                        canvas.concat(turn);
                        if (nested) {
                            canvas.beginGroup(Rect(0, 0, 44, 34));
                        }
                        // Holding all that is drawn in it, as a subtree's extent does.
                        const Rect extent(0, 0, 32, 30);
                        // The extent bounds everything drawn in the group: the fill covers 0..20 x
                        // 0..30, and the image covers 4..28 x 3..21.
                        held ? canvas.beginGroup(extent) : canvas.beginGroup();
                        canvas.fillRect(Rect(0, 0, 20, 30), Color::rgb(0.2, 0.8, 0.3, 0.7));
                        canvas.drawImage(cells, Rect(4, 3, 24, 18));
                        switch (end) {
                        case End::alpha:
                            canvas.endGroup(0.6);
                            break;
                        case End::path:
                            canvas.endGroupMaskedBy(Path::ellipse(Rect(3, 2, 26, 20)));
                            break;
                        case End::image:
                            canvas.endGroupMaskedBy(soft, Rect(4, 3, 24, 20));
                            break;
                        }
                        if (nested) {
                            canvas.endGroup(0.9);
                        }
                        canvas.fillRect(Rect(30, 20, 8, 8), Color::blue());
                        return ctx.image();
                    };
                    SCOPED_TRACE(testing::Message() << "end " << static_cast<int>(end) << " held " << held
                                                    << " nested " << nested << " shift " << shift);
                    const Image turned = draw(wholeTurn), plain = draw(AffineTransform::identity());
                    // An exact match of every pixel; no tolerance is allowed.
                    ASSERT_TRUE(std::ranges::equal(turned.pixels(), plain.pixels()));
                    // The blue square's point (33,24), after the translation of (3,2), lands at
                    // (36,26) points, which is doubled into pixels. It must sit where it would
                    // without the groups.
                    expectColor(turned, 2 * (33 + 3), 2 * (24 + 2), Color::blue());
                }
            }
        }
    }
}

TEST(CanvasTests, GroupsCompositeWithTheirOpacity) {
    ImageContext ctx = context(10, 10);
    ctx.canvas().beginGroup();
    ctx.canvas().fillRect(Rect(0, 0, 10, 10), Color::red());
    ctx.canvas().fillRect(Rect(0, 0, 5, 10), Color::blue());
    // Inside the group blue has already replaced red on the left before the 0.5 opacity applies,
    // so no red shows through there.
    ctx.canvas().endGroup(0.5);
    // Overlapping fills inside a group do not show through each other.
    expectColor(ctx.image(), 2, 5, Color::rgb(0, 0, 1, 0.5));
    expectColor(ctx.image(), 7, 5, Color::rgb(1, 0, 0, 0.5));
}

TEST(CanvasTests, ShadowsFollowTheDrawnAlpha) {
    // Radius 0 gives a hard-edged copy: the disc at 20..40 casts a half-black shadow onto 30..50.
    const Shadow hard{.color = Color::black(), .opacity = 0.5, .radius = 0, .offset = {10, 10}};
    // A clip makes the group smaller than the canvas, with its own pixel origin.
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "whole canvas");
        ImageContext ctx = context(80, 80);
        if (clipped) {
            // The clip contains every sampled pixel, so the expectations are the same with and
            // without it.
            ctx.canvas().clipToRect(Rect(13, 17, 50, 50));
        }
        ctx.canvas().beginGroup();
        ctx.canvas().fill(Path::ellipse(Rect(20, 20, 20, 20)), Color::red());
        ctx.canvas().endGroupWithShadow(hard);
        const Image image = ctx.image();
        expectColor(image, 30, 30, Color::red());
        expectColor(image, 45, 45, Color::rgb(0, 0, 0, 0.5));
        // (49,31) lies in the shadow's bounding box but outside the shifted disc, so the shadow
        // follows alpha, not bounds.
        expectAlpha(image, 49, 31, 0.0);  // the disc's corner region casts nothing
        expectAlpha(image, 15, 15, 0.0);
        // Content over the shadow shows as itself.
        expectColor(image, 35, 35, Color::red());
    }
}

// Only the drawn part is blurred: each stroke of a scattered drawing, whether it widens the part drawn
// so far to the left, to the right or lies within it, casts its shadow.
TEST(CanvasTests, EveryPartOfAScatteredDrawingCastsItsShadow) {
    // Offset 3 to the right. The strokes alternate left and right, so the drawn area grows both
    // ways and also gets strokes inside it.
    const Shadow hard{.color = Color::black(), .opacity = 0.5, .radius = 0, .offset = {3, 0}};
    const std::vector<Rect> strokes = {Rect(40, 5, 5, 5), Rect(10, 18, 5, 5), Rect(60, 31, 5, 5),
                                       Rect(5, 44, 5, 5), Rect(70, 57, 5, 5), Rect(30, 70, 5, 5)};
    ImageContext ctx = context(80, 80);
    ctx.canvas().beginGroup();
    for (const Rect& stroke : strokes) {
        ctx.canvas().fillRect(stroke, Color::red());
    }
    ctx.canvas().endGroupWithShadow(hard);
    const Image image = ctx.image();
    for (const Rect& stroke : strokes) {
        SCOPED_TRACE(testing::Message() << "stroke at " << stroke.minX() << ", " << stroke.minY());
        const int y = static_cast<int>(stroke.midY());
        // For the stroke at (40,5): red at (42,7), shadow at (46,7), which lies in 43..48 past the
        // stroke, and clear at (38,7), left of both.
        expectColor(image, static_cast<int>(stroke.minX()) + 2, y, Color::red());
        expectColor(image, static_cast<int>(stroke.maxX()) + 1, y, Color::rgb(0, 0, 0, 0.5));
        expectAlpha(image, static_cast<int>(stroke.minX()) + 1 - 3, y, 0.0);
    }
}

// A group held to the extent of its drawing gives the very pixels a group over the whole clip gives,
// shadow included (it reaches far past the extent), under a turn and at fractions of a pixel; the clip it
// holds to ends with it.
TEST(CanvasTests, AGroupHeldToItsExtentCastsAndCompositesAsAWholeOne) {
    struct Case {
        const char* what;
        AffineTransform placement;
        Shadow shadow;
        double opacity;
    };
    // The cases are a fractional translation with a blurred shadow, a rotation whose shadow is
    // cast left and down, and a faded group whose default Shadow is not visible.
    const std::vector<Case> cases = {
        {"moved by fractions", AffineTransform::translation(10.3, 7.6), {Color::black(), 0.7, 9, {4, 6}}, 1.0},
        {"turned", AffineTransform::rotation(0.3).concatenating(AffineTransform::translation(30, 5)),
         {Color::blue(), 1.0, 4, {-3, 2}}, 1.0},
        {"faded, no shadow", AffineTransform::translation(5.25, 5.75), {}, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The union of the rounded rect (8.5..28.5, 9.25..21.25) and the ellipse (20..39,
        // 15..29.5) is 8.5..39 by 9.25..29.5, which gives 30.5 by 20.25.
        const Rect extent(8.5, 9.25, 30.5, 20.25); // what the drawing below covers
        const auto draw = [&](bool held) {
            ImageContext ctx({90, 70}, {.scale = 2});
            gfx::Canvas& canvas = ctx.canvas();
            // The placement is undone by the restore, so the green square below is drawn
            // untransformed, at pixels 140..160 by 100..120.
            canvas.save();
            canvas.concat(c.placement);
            held ? canvas.beginGroup(extent) : canvas.beginGroup();
            canvas.fill(Path::roundedRect(Rect(8.5, 9.25, 20, 12), 4, RoundedCornerStyle::circular), Color::red());
            canvas.fill(Path::ellipse(Rect(20, 15, 19, 14.5)), Color::rgb(0, 0.8, 0.2, 0.5));
            if (c.opacity < 1.0) {
                canvas.endGroup(c.opacity);
            } else {
                canvas.endGroupWithShadow(c.shadow);
            }
            canvas.restore();
            canvas.fillRect(Rect(70, 50, 10, 10), Color::green()); // after the group, outside its extent
            return ctx.image();
        };
        const Image held = draw(true);
        const Image whole = draw(false);
        // Sizes are compared first, so std::equal never reads past the end of the second buffer.
        ASSERT_EQ(held.pixels().size(), whole.pixels().size());
        EXPECT_TRUE(std::equal(held.pixels().begin(), held.pixels().end(), whole.pixels().begin()));
        expectColor(held, 150, 110, Color::green());
        if (c.shadow.isVisible()) {
            // The shadow shows beyond the extent: below the disc's lowest point, where it is cast down.
            const Point beyond = c.placement.apply(Point{29.5, extent.maxY() + 1.5});
            EXPECT_GT(held.pixelAt(static_cast<int>(2 * beyond.x), static_cast<int>(2 * beyond.y)).alphaComponent(),
                      0.01);
        }
    }
}

TEST(CanvasTests, ShadowRadiusBlursLikeAGaussianOfHalfTheRadius) {
    // Radius 8 means sigma 4. The white rect at y 10..30, offset by 30, casts its shadow onto
    // 40..60.
    const Shadow soft{.color = Color::blue(), .opacity = 1, .radius = 8, .offset = {0, 30}};
    ImageContext ctx({100, 100}, {.scale = 2});
    ctx.canvas().beginGroup();
    ctx.canvas().fillRect(Rect(20, 10, 60, 20), Color::white());
    ctx.canvas().endGroupWithShadow(soft);
    const Image image = ctx.image();
    // The shadow rect is 20...80 x 40...60. Half strength at its edge; one sigma (4 pt) inside, 84%.
    expectAlpha(image, 2 * 50, 2 * 40, 0.5, 0.05);
    expectAlpha(image, 2 * 50, 2 * 44, 0.84, 0.05);
    expectAlpha(image, 2 * 50, 2 * 36, 0.16, 0.05);
    expectColor(image, 2 * 50, 2 * 50, Color::blue(), 0.02);
    // Row 75 is 15 points, nearly four sigma, below the shadow's edge, so it is clear.
    expectAlpha(image, 2 * 50, 2 * 75, 0.0, 0.01);
    // Content over its own shadow shows unchanged.
    expectColor(image, 2 * 50, 2 * 20, Color::white());

    ImageContext invisible = context(20, 20);
    invisible.canvas().beginGroup();
    invisible.canvas().fillRect(Rect(0, 0, 5, 5), Color::white());
    invisible.canvas().endGroupWithShadow(Shadow{});  // the default opacity is 0
    // No shadow appears beside the square.
    expectAlpha(invisible.image(), 2, 7, 0.0);
}

// Large radii blur at reduced resolution and grow back (the first case blurs at full resolution): the
// edges must stay a gaussian's, the same on every side (a grown copy placed half a small pixel off
// shifts two sides in and two out) and smooth (a copy grown in blocks steps).
TEST(CanvasTests, LargeShadowRadiiStillBlurLikeAGaussian) {
    struct Case {
        double radius;
        double scale;
    };
    for (const Case c : {Case{16, 1}, Case{30, 2}, Case{60, 1}, Case{150, 1}}) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " at scale " << c.scale);
        const double sigma = c.radius / 2;  // points
        // The margin of 3 sigma + 2 holds the shadow's tail. A side of 6 sigma keeps opposite
        // edges from affecting each other. For radius 60: sigma 30, margin 92, side 180.
        const double margin = 3 * sigma + 2, side = 6 * sigma;
        ImageContext ctx({side + 2 * margin, side + 2 * margin}, {.scale = c.scale});
        ctx.canvas().beginGroup();
        ctx.canvas().fillRect(Rect(margin, margin, side, side), Color::white());
        ctx.canvas().endGroupWithShadow({.color = Color::black(), .opacity = 1, .radius = c.radius, .offset = {}});
        const Image image = ctx.image();
        // Outside the content only the shadow shows: one sigma out, a gaussian edge leaves 16% (three boxes
        // about 17%).
        const int centre = static_cast<int>((margin + side / 2) * c.scale);
        // near is the first pixel column of the square, far is one past its last, and out is one
        // sigma in pixels.
        const int near = static_cast<int>(margin * c.scale), far = static_cast<int>((margin + side) * c.scale);
        const int out = static_cast<int>(std::lround(sigma * c.scale));
        // One sample one sigma outside each of the four edges. The far ones are measured from the
        // last inside pixel.
        const std::array<double, 4> oneSigmaOut{image.alphaAt(near - out, centre), image.alphaAt(far - 1 + out, centre),
                                                image.alphaAt(centre, near - out), image.alphaAt(centre, far - 1 + out)};
        for (double alpha : oneSigmaOut) {
            // 0.17 ± 0.02 accepts both a true gaussian (16%) and a three-box approximation (17%).
            EXPECT_NEAR(alpha, 0.17, 0.02);
            // All four edges must agree within 2.5 levels, which catches a copy grown half a pixel
            // off.
            EXPECT_NEAR(alpha, oneSigmaOut[0], 2.5 / 255);
        }
        // Outwards from the left edge the shadow falls monotonically, by at most its steepest slope a pixel.
        const double steepest = 0.4 / (sigma * c.scale);
        // Walks from just outside the left edge to column 0. Alpha may not rise by more than a
        // level (monotonic), and may not fall faster than the slope plus rounding (no block
        // steps).
        for (int x = near - 1; x > 0; --x) {
            const double step = image.alphaAt(x, centre) - image.alphaAt(x - 1, centre);
            ASSERT_GE(step, -1.0 / 255) << "at x " << x;
            ASSERT_LE(step, steepest + 1.5 / 255) << "at x " << x;
        }
    }
}

TEST(CanvasTests, ShadowOffsetAndRadiusFollowTheUserSpace) {
    ImageContext ctx = context(60, 60);
    ctx.canvas().scale(2, 2);
    ctx.canvas().beginGroup();
    ctx.canvas().fillRect(Rect(0, 0, 5, 5), Color::white());
    // The square covers pixels 0..10, and its shadow covers 20..30, leaving 10..20 empty.
    ctx.canvas().endGroupWithShadow({.color = Color::black(), .opacity = 1, .radius = 0, .offset = {10, 0}});
    // 10 points of offset under a scale of 2 are 20 pixels.
    expectColor(ctx.image(), 25, 5, Color::black());
    expectAlpha(ctx.image(), 15, 5, 0.0);
}

} // namespace
