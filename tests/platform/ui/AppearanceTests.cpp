#include <gtest/gtest.h>

#include "ui/Appearance.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewHeaderFooterView.h"

namespace {

using ui::Appearance;

class AppearanceTest : public ::testing::Test {
protected:
    void TearDown() override {
        Appearance<ui::TableView>::reset();
        Appearance<ui::TableViewCell>::reset();
        Appearance<ui::TableViewHeaderFooterView>::reset();
        Appearance<ui::PageControl>::reset();
        Appearance<ui::Label>::reset();
    }
};

TEST_F(AppearanceTest, DefaultsApplyToInstancesCreatedAfterwardsOnly) {
    const auto earlierTable = ui::TableView::create();
    const auto earlierCell = ui::TableViewCell::create();
    Appearance<ui::TableView>::setBackgroundColor(gfx::Color::clear());
    Appearance<ui::TableView>::setSeparatorColor(gfx::Color::clear());
    Appearance<ui::TableViewCell>::setBackgroundColor(gfx::Color::clear());
    Appearance<ui::TableViewCell>::setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    Appearance<ui::TableViewHeaderFooterView>::setTintColor(gfx::Color::blue());

    const auto table = ui::TableView::create();
    const auto cell = ui::TableViewCell::create();
    EXPECT_EQ(table->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(table->separatorColor(), gfx::Color::clear());
    EXPECT_EQ(cell->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::none);
    EXPECT_EQ(ui::TableViewHeaderFooterView::create()->backgroundColor(), gfx::Color::blue());

    EXPECT_EQ(earlierTable->backgroundColor(), gfx::Color::white());
    EXPECT_NE(earlierTable->separatorColor(), gfx::Color::clear());
    EXPECT_EQ(earlierCell->selectionStyle(), ui::TableViewCellSelectionStyle::standard);
    EXPECT_EQ(ui::TableViewCell::create()->detailTextLabel(), nullptr) << "other properties keep the class's own";
}

TEST_F(AppearanceTest, PageControlsAndLabelsTakeTheirDefaults) {
    Appearance<ui::PageControl>::setBackgroundColor(gfx::Color::black());
    Appearance<ui::Label>::setTextColor(gfx::Color::red());
    EXPECT_EQ(ui::PageControl::create()->backgroundColor(), gfx::Color::black());
    EXPECT_EQ(ui::Label::create()->textColor(), gfx::Color::red());
}

TEST_F(AppearanceTest, SettingAgainReplacesAndInstancesMayStillChange) {
    Appearance<ui::TableView>::setBackgroundColor(gfx::Color::red());
    Appearance<ui::TableView>::setBackgroundColor(gfx::Color::green());
    const auto table = ui::TableView::create();
    EXPECT_EQ(table->backgroundColor(), gfx::Color::green());
    table->setBackgroundColor(gfx::Color::black());
    EXPECT_EQ(table->backgroundColor(), gfx::Color::black());
}

} // namespace
