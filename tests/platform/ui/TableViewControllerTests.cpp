/*
 * Checks that a table view controller's view is its table, with the controller serving as the
 * table's data source and delegate. Also checks that it clears the selection when the view
 * appears, unless told not to. CityList serves three fixed names and records each selected index
 * path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewsTestSupport.h"
#include "ui/Label.h"
#include "ui/TableViewController.h"

namespace {

using ::testing::ElementsAre;
using ui::IndexPath;
using ui::TableView;

/// Three named rows; remembers the rows the user picked.
class CityList final : public ui::TableViewController {
public:
    static std::shared_ptr<CityList> create() { return std::shared_ptr<CityList>(new CityList()); }

    std::vector<std::string> names{"Lisbon", "Oslo", "Quito"};
    std::vector<IndexPath> picked;

    // Ignores the section argument and always reports the three names.
    int numberOfRows(TableView&, int) override { return static_cast<int>(names.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(TableView& table, IndexPath path) override {
        auto cell = table.dequeueReusableCell("Cell");
        // at() throws for a row beyond the end of names.
        cell->textLabel()->setText(names.at(path.row));
        return cell;
    }
    void didSelectRow(TableView&, IndexPath path) override { picked.push_back(path); }
};

using views_test::shownTexts;

TEST(TableViewControllerTests, TheViewIsATableThatAsksTheControllerForRowsAndReportsTapsToIt) {
    views_test::Harness harness;
    auto list = CityList::create();
    auto table = list->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(list->view(), table);
    EXPECT_EQ(table->dataSource().get(), static_cast<ui::TableViewDataSource*>(list.get()));
    EXPECT_EQ(table->tableDelegate().get(), static_cast<ui::TableViewDelegate*>(list.get()));

    table->setFrame(harness.window->bounds());
    harness.window->addSubview(table);
    harness.settle();
    EXPECT_THAT(shownTexts(*table), ElementsAre("Lisbon", "Oslo", "Quito"));

    // One and a half row heights down is the middle of the second row, so the tap selects row 1 of
    // section 0.
    harness.touches.tap({100, ui::TableView::defaultRowHeight * 1.5});
    harness.settle();
    EXPECT_THAT(list->picked, ElementsAre(IndexPath{0, 1}));
}

TEST(TableViewControllerTests, TheSelectionIsClearedWhenTheViewAppearsUnlessTurnedOff) {
    for (const bool clears : {true, false}) {
        SCOPED_TRACE(clears);
        // A fresh driver and controller on each pass keep the two runs apart.
        dispatch::TestDriver driver;
        auto list = CityList::create();
        list->setClearsSelectionOnViewWillAppear(clears);
        list->tableView()->selectRow(IndexPath{0, 2}, ui::Animated::no);
        // Runs an appearing transition. The row selected before it survives only when clearing is
        // turned off.
        list->beginAppearanceTransition(true, false);
        list->endAppearanceTransition();
        EXPECT_EQ(list->tableView()->indexPathForSelectedRow().has_value(), !clears);
    }
}

} // namespace
