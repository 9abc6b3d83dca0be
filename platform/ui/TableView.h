#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewCellStyles.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewHeaderFooterView.h"

namespace ui {

class Button;

/// Whether rows are divided by a line.
enum class TableViewSeparatorStyle { none, singleLine };

/// A vertical list of rows in sections, a plain table: a scroll view whose content is the
/// rows from its data source, each shown by a cell.
///
/// Only the rows in view have cells: the layout pass asks the data source for a cell when a row comes
/// into view and keeps a cell that leaves it for reuse (`dequeueReusableCell`). Row geometry (heights
/// from the delegate or `rowHeight`, header and footer bars for titled sections) is measured on
/// `reloadData` and on the first layout. A tap on a row highlights it (after the scroll view's touch
/// delay), selects it and tells the delegate; a drag cancels the highlight. A leftward swipe on a row
/// the data source can edit moves its content aside to show a red Delete button, whose tap asks the
/// data source to commit the deletion. `deleteRows` fades the rows out, then closes the gap.
///
/// Owns its cells, header bars and reuse pool; data source and delegate are held weakly (the delegate
/// is also the scroll view's). The `Appearance<TableView>` defaults are applied on creation.
class TableView : public ScrollView {
public:
    /// The default row height and section bar heights, in points.
    static constexpr double defaultRowHeight = 44.0;
    static constexpr double defaultSectionBarHeight = 28.0;
    /// How long a row fades when deleted.
    static constexpr double deleteFadeDuration = 0.3;
    /// The width of the swipe's Delete button.
    static constexpr double deleteButtonWidth = 82.0;

    static std::shared_ptr<TableView> create(const gfx::Rect& frame = {});
    ~TableView() override;

    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> tableDelegate() const { return tableDelegate_.lock(); }
    /// Also becomes the scroll view's delegate.
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    gfx::Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(gfx::Color color);
    TableViewSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewSeparatorStyle style);
    /// Off: taps select nothing.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    // MARK: Data

    /// Forgets every row and cell and asks the data source again in the next layout pass.
    void reloadData();
    int numberOfSections();
    int numberOfRows(int section);
    /// A cell kept for reuse under `identifier`, else one from the factory registered for it, else a new
    /// basic cell with that identifier.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    /// Makes the cells `dequeueReusableCell` hands out for `identifier` when none is kept.
    void registerCell(const std::string& identifier, std::function<std::shared_ptr<TableViewCell>()> factory);
    /// Removes rows the data source no longer has, fading them out (or at once, with `none`); rows
    /// below move up when the fade ends. The data source must already answer with the new counts; a
    /// count that does not match is a programming error.
    void deleteRows(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);

    // MARK: Rows on screen

    /// The cells showing now, top to bottom (lays out first).
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    /// The cell of a row in view; null otherwise.
    std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath);
    /// The row of a cell in view.
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    /// The row at `point` (own space, so content coordinates); none over a bar or past the last row.
    std::optional<IndexPath> indexPathForRow(gfx::Point point);
    /// The row's rectangle in content coordinates.
    gfx::Rect rectForRow(IndexPath indexPath);
    /// The header bar showing for a section, if it has a title and is in view.
    std::shared_ptr<TableViewHeaderFooterView> headerView(int section);

    // MARK: Selection and editing

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    /// Selects a row (none: clears the selection) without telling the delegate.
    void selectRow(std::optional<IndexPath> indexPath, Animated animated);
    void deselectRow(IndexPath indexPath, Animated animated);
    /// The row whose Delete button shows.
    std::optional<IndexPath> rowShowingDeleteButton() const { return swipedRow_; }
    /// The swipe's button, while it shows.
    std::shared_ptr<Button> deleteButton() const { return deleteButton_; }
    /// Closes an open swipe.
    void hideDeleteButton();

    void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

protected:
    TableView();
    void layoutSubviews() override;
    void contentOffsetDidChange() override;

private:
    struct SectionGeometry {
        double top = 0.0;
        double headerHeight = 0.0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        double footerHeight = 0.0;
        double bottom = 0.0;
        std::optional<std::string> headerTitle;
    };
    struct PendingDeletion {
        std::vector<IndexPath> rows;
        double startTime = 0.0;
    };

    void setUpTable();
    void measureIfNeeded();
    void layoutVisibleRows();
    void showCell(IndexPath path, const gfx::Rect& frame);
    void layoutHeaders();
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void recycleAll();
    void configure(TableViewCell& cell) const;
    void checkCountsAfterDeletion(const std::vector<IndexPath>& rows);
    void fadeTick(double timestamp);
    void finishDeletion(bool relayout = true);
    bool swipeShouldBegin();
    void handleSwipe(PanGestureRecognizer& pan);
    void setSwipe(IndexPath path, double offset);
    void commitDelete();
    void selectTappedRow(IndexPath path);

    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> tableDelegate_;
    double rowHeight_ = defaultRowHeight;
    gfx::Color separatorColor_ = gfx::Color::rgb(0.78, 0.78, 0.8);
    TableViewSeparatorStyle separatorStyle_ = TableViewSeparatorStyle::singleLine;
    bool allowsSelection_ = true;

    bool needsMeasure_ = true;
    std::vector<SectionGeometry> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<int, std::shared_ptr<TableViewHeaderFooterView>> headers_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusePool_;
    std::map<std::string, std::function<std::shared_ptr<TableViewCell>()>> factories_;

    std::optional<IndexPath> selected_;
    std::optional<IndexPath> highlighted_;
    std::optional<PendingDeletion> deletion_;
    std::shared_ptr<dispatch::DisplayLink> fadeLink_;

    std::shared_ptr<PanGestureRecognizer> swipe_;
    std::optional<IndexPath> swipedRow_;
    double swipeStartOffset_ = 0.0;
    std::shared_ptr<Button> deleteButton_;
};

} // namespace ui
