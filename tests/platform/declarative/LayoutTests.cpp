/*
 * Checks how stacks, frames, padding, spacers and text are laid out. Each test hosts a root and
 * reads frames in the host's space, found by accessibility identifier or by text. StackLayout runs
 * every StackCase in a 300 x 400 host and compares the listed frames. TextsOnOneLine lays each
 * text out alone 800 wide and checks it still fits on one line inside its root. The other tests
 * cover hiding, wrapping, fixed size, baselines, aspect ratio and the controller's own size.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "declarative/Declarative.h"
#include "dispatch/TestDriver.h"
#include "graphics/TextLayout.h"

#include "HostingTestSupport.h"

namespace {

using namespace declarative;
using declarative::testing::frameOf;
using declarative::testing::frameOfText;
using declarative::testing::host;

/// A block of a fixed size, findable by its name.
AnyView block(const std::string& name, double width, double height) {
    // The identifier sits outside the fixed frame, so frameOf finds the 'width' x 'height' view
    // itself.
    return Color(gfx::Color::red()).frame(width, height).accessibilityIdentifier(name);
}

// `name` becomes the test's name suffix; `expected` lists only the frames that case checks.
struct StackCase {
    std::string name;
    AnyView root;
    std::vector<std::pair<std::string, gfx::Rect>> expected;
};

// Default column spacing is 8: blocks 20 and 30 high make 58, centred in 400 at y 171, and b lands
// at 171 + 20 + 8 = 199, with a at x (300 - 100) / 2 = 100.
class StackLayout : public ::testing::TestWithParam<StackCase> {};

// With spacing 4 the column is 54 high and starts at 173. With 10 points of padding on each
// grouped view, the pieces are 40 and 50 high, so a sits at 155 + 10 = 165 and b at 155 + 40 + 10
// = 205.
TEST_P(StackLayout, PlacesEachChild) {
    dispatch::TestDriver driver;
    // A row 40 + 10 + 40 = 90 wide starts at x 105; bottom-aligned in a 60-high row at 170, a's 20
    // points end at 230, so a sits at 210.
    auto controller = host(GetParam().root, 300, 400);
    // The fixed-size spacer row spans 106 to 194, leaving 8 between the blocks. EmptyView adds one
    // gap of 8, not two: 28 high, top at 186. A group's views join the row: 10 + 5 + 10 + 5 + 10 =
    // 40, from x 130.
    for (const auto& [name, frame] : GetParam().expected) {
        // Two unbounded frames split 300 into 150 each, and b is centred in its frame at 220.
        // Default padding is 16, giving 42 x 42. Padding of -5 makes b's slot 5 high: 15 in all,
        // top at 192.5, and b at 192.5 + 10 - 5 = 197.5.
        EXPECT_EQ(frameOf(*controller, name), frame) << name;
    }
}

// Roots are centred in the 300 x 400 host.
INSTANTIATE_TEST_SUITE_P(
    Declarative, StackLayout,
    ::testing::Values(
        StackCase{"ColumnCentredWithDefaultSpacing",
                  VStack({block("a", 100, 20), block("b", 50, 30)}),
                  {{"a", {100, 171, 100, 20}}, {"b", {125, 199, 50, 30}}}},
        StackCase{"ColumnLeadingWithSpacing",
                  VStack(HorizontalAlignment::leading, 4, {block("a", 100, 20), block("b", 50, 30)}),
                  {{"a", {100, 173, 100, 20}}, {"b", {100, 197, 50, 30}}}},
        StackCase{"ColumnTrailing",
                  VStack(HorizontalAlignment::trailing, 0, {block("a", 100, 20), block("b", 50, 30)}),
                  {{"b", {150, 195, 50, 30}}}},
        // A group's modifier applies to each of its views, which then stack as siblings.
        StackCase{"GroupPaddingPadsEachView",
                  VStack(HorizontalAlignment::leading, 0,
                         {Group({block("a", 100, 20), block("b", 50, 30)}).padding(10)}),
                  {{"a", {100, 165, 100, 20}}, {"b", {100, 205, 50, 30}}}},
        StackCase{"RowBottomAligned",
                  HStack(VerticalAlignment::bottom, 10, {block("a", 40, 20), block("b", 40, 60)}),
                  {{"a", {105, 210, 40, 20}}, {"b", {155, 170, 40, 60}}}},
        StackCase{"RowTopAligned",
                  HStack(VerticalAlignment::top, 10, {block("a", 40, 20), block("b", 40, 60)}),
                  {{"a", {105, 170, 40, 20}}}},
        StackCase{"SpacerPushesApartWithoutSpacing",
                  HStack({block("a", 40, 20), Spacer(), block("b", 40, 20)}),
                  {{"a", {0, 190, 40, 20}}, {"b", {260, 190, 40, 20}}}},
        StackCase{"SpacerMinimumKeepsDistance",
                  HStack({block("a", 40, 20), Spacer(), block("b", 40, 20)}).fixedSize(),
                  {{"a", {106, 190, 40, 20}}, {"b", {154, 190, 40, 20}}}},
        StackCase{"EmptyViewTakesNoSpacing",
                  VStack({block("a", 10, 10), EmptyView(), block("b", 10, 10)}),
                  {{"a", {145, 186, 10, 10}}, {"b", {145, 204, 10, 10}}}},
        StackCase{"GroupJoinsTheStack",
                  HStack(VerticalAlignment::center, 5,
                         {block("a", 10, 10), Group({block("b", 10, 10), block("c", 10, 10)})}),
                  {{"a", {130, 195, 10, 10}}, {"b", {145, 195, 10, 10}}, {"c", {160, 195, 10, 10}}}},
        StackCase{
            "FlexibleFramesShareTheRow",
            HStack(
                VerticalAlignment::center, 0,
                {block("a", 10, 10).frame(FlexibleFrame{.maxWidth = infinity}).accessibilityIdentifier("fa"),
                 block("b", 10, 10)
                     .frame(FlexibleFrame{.maxWidth = infinity})
                     .accessibilityIdentifier("fb")}),
            {{"fa", {0, 195, 150, 10}}, {"fb", {150, 195, 150, 10}}, {"b", {220, 195, 10, 10}}}},
        StackCase{"MaxWidthCapsTheFrame",
                  block("a", 10, 10).frame(FlexibleFrame{.maxWidth = 200}).accessibilityIdentifier("f"),
                  {{"f", {50, 195, 200, 10}}, {"a", {145, 195, 10, 10}}}},
        StackCase{"MaxWidthAboveTheOfferTakesTheOffer",
                  block("a", 10, 10)
                      .frame(FlexibleFrame{.maxWidth = 500, .alignment = Alignment::leading()})
                      .accessibilityIdentifier("f"),
                  {{"f", {0, 195, 300, 10}}, {"a", {0, 195, 10, 10}}}},
        StackCase{"MinWidthRaisesASmallChild",
                  block("a", 10, 10).frame(FlexibleFrame{.minWidth = 50}).accessibilityIdentifier("f"),
                  {{"f", {125, 195, 50, 10}}}},
        StackCase{"DefaultPadding",
                  block("a", 10, 10).padding().accessibilityIdentifier("p"),
                  {{"p", {129, 179, 42, 42}}, {"a", {145, 195, 10, 10}}}},
        StackCase{"NegativePaddingPullsTheNeighbourCloser",
                  VStack(HorizontalAlignment::center, 0,
                         {block("a", 10, 10), block("b", 10, 10).padding(Edges::top, -5)}),
                  {{"a", {145, 192.5, 10, 10}}, {"b", {145, 197.5, 10, 10}}}},
        StackCase{"HiddenKeepsItsPlace",
                  VStack(HorizontalAlignment::center, 0, {block("a", 10, 10).hidden(), block("b", 10, 10)}),
                  {{"b", {145, 200, 10, 10}}}}),
    [](const auto& info) { return info.param.name; });

TEST(LayoutTests, HiddenViewIsNotDrawn) {
    dispatch::TestDriver driver;
    auto controller = host(VStack({block("a", 10, 10).hidden()}));
    const auto view = controller->findIdentifier("a");
    ASSERT_NE(view, nullptr);
    // hidden() wraps the view; the wrapper, not the block itself, carries the hidden flag.
    const auto hiddenWrapper = view->superview();
    ASSERT_NE(hiddenWrapper, nullptr);
    EXPECT_TRUE(hiddenWrapper->isHidden());
}

TEST(LayoutTests, TextWrapsInANarrowFrame) {
    dispatch::TestDriver driver;
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    // 800 points is wide enough for one line, giving the single-line height to compare against.
    auto wide = host(Text(sentence), 800);
    auto narrow = host(Text(sentence).frame(80, std::nullopt));
    const gfx::Rect one = frameOfText(*wide, sentence);
    const gfx::Rect wrapped = frameOfText(*narrow, sentence);
    EXPECT_GT(one.width(), 80);
    EXPECT_LE(wrapped.width(), 80);
    // An 80-point width must wrap the sentence onto at least three lines.
    EXPECT_GE(wrapped.height(), 3 * one.height());
}

TEST(LayoutTests, FixedSizeKeepsTextOnOneLine) {
    dispatch::TestDriver driver;
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    // fixedSize lets the text ignore the 80-point offer, so it stays one line high.
    auto controller = host(Text(sentence).fixedSize().frame(80, std::nullopt));
    auto wide = host(Text(sentence), 800);
    EXPECT_EQ(frameOfText(*controller, sentence).height(), frameOfText(*wide, sentence).height());
}

TEST(LayoutTests, RowAlignsFirstBaselines) {
    dispatch::TestDriver driver;
    auto controller = host(HStack(VerticalAlignment::firstTextBaseline, std::nullopt,
                                  {Text("Big").font(Font::system(40)), Text("small").font(Font::caption())}));
    // A text's baseline in the host is its frame's top plus the first baseline of a layout in the
    // same font; the caption is measured here at 12 points.
    const auto baseline = [&](std::string_view text, double size) {
        gfx::TextLayout::Parameters parameters;
        parameters.font = gfx::Font::system(size);
        const auto layout = gfx::TextLayout::make(text, parameters);
        return frameOfText(*controller, text).minY() + layout->firstBaseline();
    };
    EXPECT_NEAR(baseline("Big", 40), baseline("small", 12), 0.5);
}

TEST(LayoutTests, AspectRatioFitsTheOffer) {
    dispatch::TestDriver driver;
    auto controller =
        host(Color(gfx::Color::blue()).aspectRatio(2.0).accessibilityIdentifier("c").frame(100, 100));
    // A ratio of 2 fitted in 100 x 100 takes the whole width: 100 x 50.
    EXPECT_EQ(frameOf(*controller, "c").size, (gfx::Size{100, 50}));
}

TEST(LayoutTests, SizeThatFitsReportsTheContent) {
    dispatch::TestDriver driver;
    auto controller = HostingController::create(VStack({block("a", 100, 20), block("b", 50, 30)}));
    // With no proposal the column reports its content: the widest block, 100, and a height of 20 +
    // 8 + 30 = 58.
    EXPECT_EQ(controller->sizeThatFits({}), (gfx::Size{100, 58}));
}

struct OneLineCase {
    std::string name;
    AnyView root;
    std::vector<std::string> texts;
};

class TextsOnOneLine : public ::testing::TestWithParam<OneLineCase> {};

// Rows offer their texts what the spacers and the flexible frames leave, so texts that fit stay whole.
TEST_P(TextsOnOneLine, NoTextWraps) {
    dispatch::TestDriver driver;
    // The root is laid out 320 wide with the default height; each text is then compared with
    // itself laid out alone.
    auto controller = host(GetParam().root, 320);
    for (const auto& text : GetParam().texts) {
        auto alone = host(Text(text), 800);
        const gfx::Rect single = frameOfText(*alone, text);
        const gfx::Rect placed = frameOfText(*controller, text);
        // The same height means no wrapping, and a width no smaller means the text was not
        // squeezed.
        EXPECT_EQ(placed.height(), single.height()) << text;
        EXPECT_GE(placed.width(), single.width()) << text;
    }
}

AnyView column(const std::string& first, const std::string& second) {
    // Two texts in a leading column with the default spacing.
    return VStack(HorizontalAlignment::leading, std::nullopt, {Text(first), Text(second)});
}

AnyView upToInfinity(AnyView view) {
    // Lets the frame grow to whatever width it is offered.
    return view.frame(FlexibleFrame{.maxWidth = infinity});
}

INSTANTIATE_TEST_SUITE_P(
    Declarative, TextsOnOneLine,
    ::testing::Values(
        OneLineCase{"PanelBetweenSpacers",
                    HStack({Spacer(0),
                            HStack(VerticalAlignment::top, 40,
                                   {column("Waxing Gibbous", "Moonrise"), column("Sunrise", "Visibility")}),
                            Spacer(0)}),
                    {"Waxing Gibbous", "Moonrise", "Sunrise", "Visibility"}},
        OneLineCase{
            "RowOfUnboundedFrames",
            HStack(VerticalAlignment::center, 10,
                   {HStack(VerticalAlignment::center, 10,
                           {upToInfinity(Text("MON")), Color(gfx::Color::red()).frame(40, 40)}),
                    upToInfinity(Text("5%")),
                    upToInfinity(HStack({upToInfinity(Text("60↑")), Spacer(0), upToInfinity(Text("60↓"))}))}),
            {"MON", "5%", "60↑", "60↓"}},
        // Placed in the size it asked for, the row gives the text back its measured width.
        OneLineCase{"ShortTextBesideABoundedMark",
                    upToInfinity(HStack({Color(gfx::Color::blue())
                                             .aspectRatio(1.0, ContentMode::fit)
                                             .frame(FlexibleFrame{.maxWidth = 12, .maxHeight = 12}),
                                         Text("5%")})),
                    {"5%"}},
        OneLineCase{"DefaultSpacersKeepTheirMinimum",
                    HStack({Spacer(), Text("Waxing Gibbous"), Spacer(), Text("Moonrise"), Spacer()}),
                    {"Waxing Gibbous", "Moonrise"}}),
    [](const auto& info) { return info.param.name; });

TEST(LayoutTests, RatioInAFrameBoundOnlyInWidthTakesItsHeight) {
    dispatch::TestDriver driver;
    const auto mark = Color(gfx::Color::blue())
                          .aspectRatio(2.0, ContentMode::fit)
                          .accessibilityIdentifier("mark")
                          .frame(FlexibleFrame{.maxWidth = 40});
    // The mark's frame bounds only the width, so the ratio of 2 sets the height: 40 wide gives 20
    // high, rather than the height the row offers.
    auto controller = host(VStack(
        {HStack(VerticalAlignment::firstTextBaseline, std::nullopt, {mark, Text("06:12"), Text("SUNRISE")}),
         HStack({Text("Now"), Spacer(), Text("12°")})}));
    EXPECT_EQ(frameOf(*controller, "mark").size, (gfx::Size{40, 20}));
}

} // namespace
