/*
 * Checks a scrolling table view backed by Rows. Rows serves rows of text by section, records each
 * cell it is asked for, each committed deletion and each selection, and deselects a row as soon as
 * it is told of its selection. The fixture puts a 320 x 400 table of 40 numbered rows in a window
 * and settles it before each test. The tests cover which rows get cells and how cells are reused,
 * row geometry with section headers, tap selection and its delay, scrolling by drag, swipe to
 * delete with its fade, deletions with and without animation, and reload.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewsTestSupport.h"
#include "ui/Button.h"
#include "ui/TableView.h"

namespace {

using gfx::Point;
using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

/// Rows of text in sections; deletes what the table commits, with a fade.
struct Rows final : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> headerTitles;
    std::vector<IndexPath> asked;
    std::vector<IndexPath> committed;
    std::vector<IndexPath> selected;
    bool editable = true;
    // Applied to every cell it hands out; SelectionStyleNoneShowsNoHighlight sets it to none.
    ui::TableViewCellSelectionStyle selectionStyle = ui::TableViewCellSelectionStyle::gray;

    int numberOfSections(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRows(TableView&, int section) override { return static_cast<int>(sections.at(section).size()); }
    // Records each path it is asked for, so tests can count which rows needed a cell.
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, IndexPath path) override {
        asked.push_back(path);
        auto cell = table.dequeueReusableCell("Cell");
        cell->textLabel()->setText(sections.at(path.section).at(path.row));
        cell->setSelectionStyle(selectionStyle);
        return cell;
    }
    // Sections past the end of headerTitles get no title. The fixture sets none, so its 40 rows
    // start at y 0 with no header.
    std::optional<std::string> titleForHeader(TableView&, int section) override {
        if (section < static_cast<int>(headerTitles.size())) {
            return headerTitles[section];
        }
        return std::nullopt;
    }
    bool canEditRow(TableView&, IndexPath) override { return editable; }
    // Removes the row from sections before calling deleteRows, so the model already holds the
    // reduced count when the table updates.
    void commitEditingStyle(TableView& table, ui::TableViewCellEditingStyle style, IndexPath path) override {
        ASSERT_EQ(style, ui::TableViewCellEditingStyle::remove);
        committed.push_back(path);
        auto& rows = sections.at(path.section);
        rows.erase(rows.begin() + path.row);
        table.deleteRows({path}, ui::TableViewRowAnimation::fade);
    }
    void didSelectRow(TableView& table, IndexPath path) override {
        selected.push_back(path);
        // Deselecting here is why a tapped row ends up unselected.
        table.deselectRow(path, ui::Animated::yes);
    }
};

// Gives "Row 0" up to "Row count-1", or an empty list when count is zero or less.
std::vector<std::string> numbered(int count) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back("Row " + std::to_string(i));
    }
    return rows;
}

using views_test::shownTexts;

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        rows->sections = {numbered(40)};
        table = TableView::create({0, 0, 320, 400});
        table->setDataSource(rows);
        table->setDelegate(rows);
        harness.window->addSubview(table);
        harness.settle();
    }

    views_test::Harness harness;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, OnlyRowsInViewGetCellsAndScrolledAwayCellsAreReused) {
    // 400 points of 44-point rows: rows 0 to 9 show (the tenth partly).
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 10u);
    EXPECT_EQ(rows->asked.size(), 10u);
    // 40 rows of 44 points each, with no headers.
    EXPECT_EQ(table->contentSize().height, 40 * 44.0);
    const auto first = table->cellForRow({0, 0});

    // Scrolling 880 points down puts row 20 at the top and row 29, partly shown, at the bottom.
    table->setContentOffset({0, 44 * 20});
    EXPECT_EQ(shownTexts(*table).front(), "Row 20");
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 29}));
    // Row 0 is out of view and has no cell.
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    EXPECT_EQ(first->superview(), table) << "the first cell was handed out again for a row now in view";
    // Ten more rows came into view, so the data source was asked ten more times, 20 in all.
    EXPECT_EQ(rows->asked.size(), 20u);
}

// Headers are 28 points high here: section 0 runs from 0 to 160, and section 1's header from 160
// to 188. In the cases, y 10 lies in the first header, 28 is row 0's top, 159 is row 2's last
// point, 165 lies in the second header, and 232 is 44 points into section 1's rows, so row 1.
TEST_F(TableViewTest, RowGeometryCountsSectionHeaders) {
    rows->sections = {numbered(3), numbered(3)};
    rows->headerTitles = {"Recent", "Older"};
    table->reloadData();
    harness.settle();
    struct Case {
        double y;
        std::optional<IndexPath> row;
    };
    for (const Case& c : std::vector<Case>{{10, std::nullopt}, {28, IndexPath{0, 0}}, {28 + 44 * 3 - 1, IndexPath{0, 2}},
                                           {28 + 44 * 3 + 5, std::nullopt}, {2 * 28 + 44 * 3 + 44, IndexPath{1, 1}}}) {
        EXPECT_EQ(table->indexPathForRow({100, c.y}), c.row) << "at y " << c.y;
    }
    ASSERT_NE(table->headerView(1), nullptr);
    EXPECT_EQ(table->headerView(1)->textLabel()->text(), "Older");
    // Section 1's first row begins below both headers and section 0's three rows: 56 + 132 = 188.
    EXPECT_EQ(table->rectForRow({1, 0}).minY(), 2 * 28 + 44 * 3);
}

TEST_F(TableViewTest, TapSelectsTheRowAndTellsTheDelegate) {
    // y 152 lies in row 3, which spans 132 to 176.
    harness.touches.touchDown({100, 44 * 3 + 20});
    const auto cell = table->cellForRow({0, 3});
    EXPECT_FALSE(cell->isHighlighted()) << "held back by the scroll view's touch delay";
    // After 0.2 seconds the delay has passed and the cell shows its highlight.
    harness.driver.advance(0.2);
    EXPECT_TRUE(cell->isHighlighted());
    EXPECT_FALSE(cell->selectedBackgroundView()->isHidden());
    harness.touches.touchUp();
    EXPECT_EQ(rows->selected, (std::vector<IndexPath>{IndexPath{0, 3}}));
    EXPECT_FALSE(cell->isSelected()) << "the delegate deselected it";
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    table->selectRow(IndexPath{0, 1}, ui::Animated::no);
    EXPECT_TRUE(table->cellForRow({0, 1})->isSelected());
    EXPECT_EQ(rows->selected.size(), 1u) << "selecting from code tells nobody";
}

TEST_F(TableViewTest, SelectionStyleNoneShowsNoHighlight) {
    rows->selectionStyle = ui::TableViewCellSelectionStyle::none;
    table->reloadData();
    harness.settle();
    table->selectRow(IndexPath{0, 2}, ui::Animated::no);
    EXPECT_TRUE(table->cellForRow({0, 2})->isSelected());
    // With style none the cell is selected, but its selected background stays hidden.
    EXPECT_TRUE(table->cellForRow({0, 2})->selectedBackgroundView()->isHidden());
}

TEST_F(TableViewTest, DragScrollsInsteadOfSelecting) {
    // A five-step upward drag of 200 points over 0.1 seconds. Three seconds on the clock let the
    // scroll carry on past 100.
    harness.touches.drag({100, 300}, {100, 100}, {.duration = 0.1, .steps = 5});
    harness.driver.advance(3.0);
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_GT(table->contentOffset().y, 100.0);
}

TEST_F(TableViewTest, SwipeToDeleteCommitsAndTheRowFadesOutThenTheGapCloses) {
    // Row 2's middle: two 44-point rows down plus half a row, 110.
    const double rowMiddle = 44 * 2 + 22;
    // A leftward swipe of 150 points starting near the right edge.
    harness.touches.drag({300, rowMiddle}, {150, rowMiddle}, {.duration = 0.2, .steps = 10});
    harness.settle();
    ASSERT_EQ(table->rowShowingDeleteButton(), (IndexPath{0, 2}));
    const auto button = table->deleteButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), "Delete");
    const auto deleted = table->cellForRow({0, 2});
    // The cell slides left by the delete button's width.
    EXPECT_EQ(deleted->swipeOffset(), TableView::deleteButtonWidth);

    // Tapping Delete calls commitEditingStyle, which removes the row and asks for a fade.
    harness.touches.tap(*button);
    EXPECT_EQ(rows->committed, (std::vector<IndexPath>{IndexPath{0, 2}}));
    EXPECT_EQ(table->deleteButton(), nullptr);
    const std::size_t askedBefore = rows->asked.size();

    harness.driver.advance(TableView::deleteFadeDuration / 2);
    // Halfway through the fade the alpha is about half.
    EXPECT_NEAR(deleted->alpha(), 0.5, 0.06);
    EXPECT_EQ(table->cellForRow({0, 2}), deleted) << "the row stays in place while it fades";

    // Past the fade's end, Row 2 is gone, the rows close up, and Row 10 comes into view as the
    // tenth row shown.
    harness.driver.advance(TableView::deleteFadeDuration);
    const std::vector<std::string> expected{"Row 0", "Row 1", "Row 3", "Row 4", "Row 5",
                                            "Row 6", "Row 7", "Row 8", "Row 9", "Row 10"};
    EXPECT_EQ(shownTexts(*table), expected);
    // The faded cell went back to the pool clear of its fade, and may show the new row.
    EXPECT_EQ(deleted->alpha(), 1.0);
    EXPECT_EQ(table->numberOfRows(0), 39);
    // Only the row that moved into view was asked for; the others kept their cells.
    ASSERT_EQ(rows->asked.size(), askedBefore + 1);
    EXPECT_EQ(rows->asked.back(), (IndexPath{0, 9}));
    EXPECT_EQ(table->contentSize().height, 39 * 44.0);
}

TEST_F(TableViewTest, RowsTheDataSourceCannotEditDoNotSwipe) {
    rows->editable = false;
    // y 66 is the middle of row 1.
    harness.touches.drag({300, 66}, {150, 66}, {.duration = 0.2, .steps = 10});
    harness.settle();
    EXPECT_EQ(table->rowShowingDeleteButton(), std::nullopt);
    EXPECT_EQ(table->cellForRow({0, 1})->swipeOffset(), 0.0);
}

TEST_F(TableViewTest, ATouchElsewhereClosesAnOpenSwipeWithoutSelecting) {
    harness.touches.drag({300, 66}, {150, 66}, {.duration = 0.2, .steps = 10});
    harness.settle();
    ASSERT_TRUE(table->rowShowingDeleteButton());
    // y 300 lies in row 6, which is not selected; the touch only closes the open swipe.
    harness.touches.tap({100, 300}, 0.2);
    EXPECT_EQ(table->rowShowingDeleteButton(), std::nullopt);
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_TRUE(rows->committed.empty());
}

TEST_F(TableViewTest, DeleteWithoutAnimationClosesTheGapAtOnce) {
    rows->sections[0].erase(rows->sections[0].begin());
    table->deleteRows({{0, 0}}, ui::TableViewRowAnimation::none);
    // With no animation the gap closes at once, with no advance of the clock.
    EXPECT_EQ(shownTexts(*table).front(), "Row 1");
}

TEST_F(TableViewTest, ASecondDeleteDuringTheFadeClosesBothGaps) {
    // Deletes Row 2, then a third of a fade later deletes Row 0, so the two fades overlap. Once
    // both have ended, Row 1, Row 3 and Row 4 lead, and their cells are fully opaque.
    for (const int row : {2, 0}) {
        rows->sections[0].erase(rows->sections[0].begin() + row);
        table->deleteRows({{0, row}}, ui::TableViewRowAnimation::fade);
        harness.driver.advance(TableView::deleteFadeDuration / 3);
    }
    harness.driver.advance(TableView::deleteFadeDuration);
    EXPECT_EQ(table->numberOfRows(0), 38);
    const auto shown = shownTexts(*table);
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
              (std::vector<std::string>{"Row 1", "Row 3", "Row 4"}));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(table->cellForRow({0, row})->alpha(), 1.0) << row;
    }
}

TEST_F(TableViewTest, ReloadAsksTheDataSourceAgain) {
    rows->sections = {{"Oslo", "Bergen"}};
    table->reloadData();
    EXPECT_EQ(shownTexts(*table), (std::vector<std::string>{"Oslo", "Bergen"}));
    // Two rows of 44 points.
    EXPECT_EQ(table->contentSize().height, 88.0);
}

} // namespace
