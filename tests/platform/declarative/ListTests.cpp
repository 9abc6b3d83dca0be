#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "declarative/Button.h"
#include "declarative/List.h"
#include "graphics/Image.h"
#include "observation/Transaction.h"
#include "ui/Snapshot.h"

#include "WidgetTestSupport.h"

using namespace declarative;

namespace {

class ListTest : public widget_testing::HostedViewTest {
protected:
    gfx::Color pixel(gfx::Point point) {
        const gfx::Image picture = ui::snapshot(*host->view(), {.scale = 1});
        return picture.pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
    }
};

TEST_F(ListTest, RowsAreInsetAndAtLeastFortyFourPointsHigh) {
    show(List(
        {Text("first"), Text("second"),
         VStack(HorizontalAlignment::leading, 0, {Text("tall"), Color(gfx::Color::red()).frame(10, 60)})}));
    const gfx::Rect first = frameOf(host->findText("first"));
    const gfx::Rect second = frameOf(host->findText("second"));
    const gfx::Rect tall = frameOf(host->findText("tall"));
    EXPECT_DOUBLE_EQ(first.minX(), 16.0);
    EXPECT_DOUBLE_EQ(first.midY(), 22.0) << "a short row is 44 high, its content centred";
    EXPECT_DOUBLE_EQ(second.midY(), 66.0);
    EXPECT_DOUBLE_EQ(tall.minY(), 88.0 + 11.0) << "a tall row grows by the 11-point insets";
}

TEST_F(ListTest, DefaultRowsHaveABackgroundAndSeparatorsThatClearRowsDoNot) {
    show(List({
        Text("plain"),
        Text("plain too"),
        Section({Text("clear"), Text("clear too")})
            .listRowBackground(gfx::Color::clear())
            .listRowSeparator(Visibility::hidden)
            .listSectionSeparator(Visibility::hidden),
    }));
    EXPECT_EQ(pixel({300, 20}), gfx::Color::white()) << "the default row background";
    const gfx::Color separator = pixel({200, 43});
    EXPECT_GT(separator.alphaComponent(), 0.0);
    EXPECT_LT(separator.redComponent(), 0.95) << "a separator line ends the first row";
    EXPECT_DOUBLE_EQ(pixel({8, 43}).redComponent(), 1.0) << "separators start at the leading inset";
    for (const double y : {100.0, 131.0, 150.0, 175.0}) {
        EXPECT_DOUBLE_EQ(pixel({300, y}).alphaComponent(), 0.0) << "y " << y;
    }
    EXPECT_DOUBLE_EQ(pixel({200, 300}).alphaComponent(), 0.0) << "the list itself is clear";
}

// Traits set inside a row's modifiers, and on a run of sections whose rows are modified through the
// section, still reach the rows: every row here is clear and has no separator.
TEST_F(ListTest, RowTraitsReachRowsThroughModifiersAndModifiedSections) {
    const auto section = [](const std::string& title) {
        return Section({Text(title), Text(title + " row").padding(Edges::bottom)})
            .background(Color(gfx::Color::clear()), true);
    };
    show(List({
        Text("")
            .listRowBackground(gfx::Color::clear())
            .hidden()
            .listSectionSeparator(Visibility::hidden)
            .listRowSeparator(Visibility::hidden),
        Group({section("first").id(0), section("second").id(1)})
            .listRowBackground(gfx::Color::clear())
            .listRowSeparator(Visibility::hidden)
            .listSectionSeparator(Visibility::hidden),
    }));
    const gfx::Rect last = frameOf(host->findText("second row"));
    ASSERT_GT(last.maxY(), 4 * 44.0);
    for (double y = 1.0; y < last.maxY(); y += 3.0) {
        ASSERT_DOUBLE_EQ(pixel({300, y}).alphaComponent(), 0.0) << "y " << y;
    }
}

TEST_F(ListTest, AButtonInARowTakesTapsAnywhereInTheRow) {
    int taps = 0;
    show(List({
        VStack({Text("MON"), Button("", [&] { ++taps; })}),
        Text("other row"),
    }));
    const gfx::Rect row = frameOf(host->findText("MON"));
    touches.tap({310, row.midY()});
    settle(0.5);
    EXPECT_EQ(taps, 1);
    touches.tap(middleOf(host->findText("other row")));
    settle(0.5);
    EXPECT_EQ(taps, 1);
}

struct Rows {
    // The test writes the rows through the binding the evaluated view hands out.
    std::shared_ptr<std::optional<Binding<std::vector<int>>>> handle;
    // A modifier on the ForEach applies to each row and must keep the rows' identities.
    bool modified = false;
    State<std::vector<int>> ids{std::vector<int>{1, 2, 3}};
    AnyView body() const {
        *handle = ids.binding();
        AnyView rows = ForEach(*ids, [](int id) { return AnyView(Text("row " + std::to_string(id))); });
        return List({modified ? rows.padding(0) : rows});
    }
};

class ListRowIdentityTest : public ListTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ListRowIdentityTest, RowsInsertedInsideWithAnimationFadeInAndTheOthersMoveByIdentity) {
    auto handle = std::make_shared<std::optional<Binding<std::vector<int>>>>();
    show(Rows{handle, GetParam()});
    const auto setRows = [&](std::vector<int> ids) { (*handle)->set(std::move(ids)); };
    // The row's own view: the text's, or the modifier's around it.
    const auto rowOf = [&](const std::string& text) {
        const auto view = host->findText(text);
        return GetParam() && view ? view->superview() : view;
    };
    const auto second = rowOf("row 2");
    ASSERT_NE(second, nullptr);
    const double before = frameOf(second).midY();
    observation::withAnimation(observation::Animation::linear(1.0), [&] { setRows({1, 5, 2, 3}); });
    settle();
    EXPECT_EQ(rowOf("row 2"), second) << "the row keeps its view";
    EXPECT_DOUBLE_EQ(frameOf(second).midY(), before + 44.0);
    const auto inserted = rowOf("row 5");
    ASSERT_NE(inserted, nullptr);
    settle(0.5);
    EXPECT_NEAR(second->presentationCenter().y, second->center().y - 22.0, 1.0) << "halfway down";
    EXPECT_NEAR(inserted->presentationAlpha(), 0.5, 0.05);
    settle(0.6);
    EXPECT_DOUBLE_EQ(second->presentationCenter().y, second->center().y);
    EXPECT_DOUBLE_EQ(inserted->presentationAlpha(), 1.0);

    observation::withAnimation(observation::Animation::linear(1.0), [&] { setRows({1, 5, 3}); });
    settle(0.5);
    EXPECT_NEAR(second->presentationAlpha(), 0.5, 0.05) << "a removed row fades out";
    settle(0.6);
    EXPECT_EQ(host->findText("row 2"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Declarative, ListRowIdentityTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ModifiedForEach" : "PlainForEach"; });

} // namespace
