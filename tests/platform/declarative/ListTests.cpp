#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "declarative/Button.h"
#include "declarative/List.h"
#include "graphics/Image.h"
#include "observation/Transaction.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Snapshot.h"
#include "ui/ViewSearch.h"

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

// MARK: Long lists: only the rows near sight are made

struct Item {
    int id = 0;
    std::string label;
    bool tall = false; // 80 points of content instead of one line: estimates of the others miss it
    bool operator==(const Item&) const = default;
};

std::vector<Item> items(int count, bool someTall = false) {
    std::vector<Item> all;
    for (int id = 0; id < count; ++id) {
        all.push_back({id, "row " + std::to_string(id), someTall && id % 7 == 3});
    }
    return all;
}

// A row with a count of its own, shown with its label; the test reaches the count through the binding
// the row hands out while it is evaluated.
struct CountedRow {
    Item item;
    std::shared_ptr<std::map<int, Binding<int>>> counts;
    State<int> count{0};
    AnyView body() const {
        counts->insert_or_assign(item.id, count.binding());
        AnyView text = Text(item.label + " #" + std::to_string(*count));
        return item.tall ? text.frame(std::nullopt, 80) : text;
    }
};

struct LongList {
    std::vector<Item> initial;
    std::shared_ptr<std::optional<Binding<std::vector<Item>>>> handle;
    std::shared_ptr<std::map<int, Binding<int>>> counts;
    State<std::vector<Item>> rows{initial};
    AnyView body() const {
        *handle = rows.binding();
        return List({ForEach(
            *rows, [](const Item& item) { return item.id; },
            [counts = counts](const Item& item) {
                return AnyView(CountedRow{item, counts});
            })});
    }
};

class LongListTest : public ListTest {
protected:
    void showRows(std::vector<Item> initial) {
        show(LongList{std::move(initial), handle, counts});
        list = ui::firstInSubtree<ui::ScrollView>(host->view());
        ASSERT_NE(list, nullptr);
    }
    void scrollTo(double y) {
        list->setContentOffset({0, y});
        settle();
    }
    // The labels that exist, shown or not: one per row that is made.
    std::vector<std::string> madeRows() const {
        std::vector<std::string> texts;
        collect(*list, texts);
        return texts;
    }
    static void collect(const ui::View& view, std::vector<std::string>& into) {
        if (const auto* label = dynamic_cast<const ui::Label*>(&view)) {
            into.push_back(label->text());
        }
        for (const auto& subview : view.subviews()) {
            collect(*subview, into);
        }
    }
    // The middle of the row's label in the window, or none when the row is not made.
    std::optional<double> middleAt(const std::string& text) {
        const auto view = host->findText(text);
        return view ? std::optional(frameOf(view).midY()) : std::nullopt;
    }
    void setRows(std::vector<Item> rows) { (*handle)->set(std::move(rows)); }

    std::shared_ptr<std::optional<Binding<std::vector<Item>>>> handle =
        std::make_shared<std::optional<Binding<std::vector<Item>>>>();
    std::shared_ptr<std::map<int, Binding<int>>> counts = std::make_shared<std::map<int, Binding<int>>>();
    std::shared_ptr<ui::ScrollView> list;
};

// A screen of 480 points holds about eleven 44-point rows; with the margins, about a screen and a half.
TEST_F(LongListTest, OnlyAboutAScreenOfRowsIsMadeWhereverTheListIsScrolled) {
    showRows(items(240));
    EXPECT_NEAR(list->contentSize().height, 240 * 44.0, 1e-6) << "the rows not made are estimated";
    for (const double offset : {0.0, 44.0 * 100, 44.0 * 215}) {
        scrollTo(offset);
        const auto made = madeRows();
        EXPECT_GE(made.size(), 11U) << "at " << offset;
        EXPECT_LE(made.size(), 22U) << "at " << offset;
        const int first = static_cast<int>(offset / 44.0);
        EXPECT_DOUBLE_EQ(middleAt("row " + std::to_string(first) + " #0").value_or(-1), 22.0)
            << "at " << offset;
        EXPECT_FALSE(middleAt("row " + std::to_string(first + 30) + " #0")) << "far below is not made";
    }
}

// A reused or stale row would show another row's text, or the text the row had when it went away.
TEST_F(LongListTest, ARowScrolledIntoViewShowsItsOwnCurrentData) {
    showRows(items(240));
    scrollTo(44.0 * 150);
    auto changed = items(240);
    changed[2].label = "second, renamed";
    changed[160].label = "in sight, renamed";
    changed[200].label = "far below, renamed";
    setRows(changed);
    settle();
    EXPECT_TRUE(middleAt("in sight, renamed #0")) << "a row in sight updates at once";
    EXPECT_FALSE(middleAt("row 160 #0"));
    scrollTo(44.0 * 195);
    EXPECT_DOUBLE_EQ(middleAt("far below, renamed #0").value_or(-1), 5 * 44.0 + 22.0);
    EXPECT_DOUBLE_EQ(middleAt("row 199 #0").value_or(-1), 4 * 44.0 + 22.0) << "each row shows its own item";
    scrollTo(0);
    EXPECT_DOUBLE_EQ(middleAt("second, renamed #0").value_or(-1), 2 * 44.0 + 22.0);
    EXPECT_FALSE(middleAt("row 2 #0"));
    EXPECT_FALSE(middleAt("in sight, renamed #0")) << "a row scrolled far away is put away";
}

TEST_F(LongListTest, ARowKeepsItsStateScrolledOutOfSightAndBackAndShowsWhatChangedMeanwhile) {
    showRows(items(240));
    ASSERT_TRUE(counts->contains(3));
    counts->at(3).set(7);
    settle();
    ASSERT_TRUE(middleAt("row 3 #7"));
    scrollTo(44.0 * 200);
    EXPECT_FALSE(middleAt("row 3 #7")) << "the row is put away";
    const auto made = madeRows().size();
    counts->at(3).set(9); // its state changes while it is away
    settle();
    EXPECT_EQ(madeRows().size(), made) << "no row is made meanwhile";
    scrollTo(0);
    EXPECT_DOUBLE_EQ(middleAt("row 3 #9").value_or(-1), 3 * 44.0 + 22.0);
    EXPECT_TRUE(middleAt("row 4 #0")) << "the next row has its own state";
}

// Rows inserted or removed above the screen move what is on it by nothing; in sight rows move as usual.
TEST_F(LongListTest, InsertionsAndRemovalsAboveTheScreenKeepTheVisibleRowsInPlace) {
    showRows(items(240));
    scrollTo(44.0 * 100 + 20);
    const auto before = middleAt("row 104 #0");
    ASSERT_TRUE(before);
    auto rows = items(240);
    rows.insert(rows.begin() + 1, {{1000, "new a"}, {1001, "new b", true}});
    setRows(rows);
    settle();
    EXPECT_DOUBLE_EQ(middleAt("row 104 #0").value_or(-1), *before) << "after an insertion above";
    rows.erase(rows.begin() + 5, rows.begin() + 9);
    setRows(rows);
    settle();
    EXPECT_DOUBLE_EQ(middleAt("row 104 #0").value_or(-1), *before) << "after a removal above";
    scrollTo(0);
    EXPECT_DOUBLE_EQ(middleAt("new a #0").value_or(-1), 44.0 + 22.0) << "the new rows are there";
    EXPECT_DOUBLE_EQ(middleAt("new b #0").value_or(-1), 2 * 44.0 + 51.0) << "a tall row, 102 high";
}

// A flick up into rows never measured: each layout moves the offset by what the rows above turned out
// to measure, and the flick carries on from there until it comes to rest by itself.
TEST_F(LongListTest, AFlickCarriesOnThroughRowsMeasuredOnTheWay) {
    showRows(items(240, true));
    scrollTo(44.0 * 120);
    const double before = list->contentOffset().y;
    touches.drag({160, 100}, {160, 400}, {.duration = 0.1, .steps = 5});
    ASSERT_TRUE(list->isDecelerating());
    int frames = 0;
    for (; frames < 600 && list->isDecelerating(); ++frames) {
        settle(1.0 / 60.0);
    }
    EXPECT_GT(frames, 30) << "the flick was not stopped by a correction";
    EXPECT_LT(list->contentOffset().y, before - 1000.0);
    const auto shown = madeRows();
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.size(), 22U);
}

// Rows of varying height (every seventh is tall): the content's height is a guess until they are
// measured, yet scrolling to the end ends with the last row's bottom at the list's bottom.
TEST_F(LongListTest, ScrollingToTheEndReachesTheLastRowExactly) {
    showRows(items(240, true));
    for (int attempt = 0; attempt < 3; ++attempt) {
        scrollTo(list->maximumContentOffset().y);
    }
    const auto last = host->findText("row 239 #0");
    ASSERT_NE(last, nullptr);
    EXPECT_DOUBLE_EQ(frameOf(last).midY(), 480.0 - 22.0);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, list->maximumContentOffset().y);
    scrollTo(0);
    EXPECT_DOUBLE_EQ(middleAt("row 0 #0").value_or(-1), 22.0) << "and back at the top, the first row";
    EXPECT_DOUBLE_EQ(middleAt("row 3 #0").value_or(-1), 3 * 44.0 + 51.0);
}

} // namespace
