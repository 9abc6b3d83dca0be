#pragma once

#include <memory>
#include <string>

#include "graphics/Color.h"
#include "ui/Animated.h"
#include "ui/Forward.h"
#include "ui/Label.h"
#include "ui/TableViewCellStyles.h"
#include "ui/View.h"

namespace ui {

class TableView;

/// One row of a table: a `contentView` holding a `textLabel` (and, except in the basic style, a
/// `detailTextLabel`), over a background that turns grey while selected or highlighted (unless the
/// selection style is none), with a separator line along its bottom edge.
///
/// Cells are made by the data source (usually through `TableView::dequeueReusableCell`) and owned by
/// the table while they show; a cell that scrolls away is kept for reuse under its `reuseIdentifier`
/// and gets `prepareForReuse` before it is handed out again. Put custom content in `contentView`: it
/// moves aside when the row is swiped open for deletion. White background by default; the
/// `Appearance<TableViewCell>` defaults are applied on creation.
class TableViewCell : public View {
public:
    /// A cell of `style` kept for reuse under `reuseIdentifier`.
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::basic,
                                                 std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    TableViewCellStyle style() const { return style_; }
    /// Where custom content goes; fills the cell (moved left while the row shows its Delete button).
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    /// The main text, 17 pt, at the leading edge.
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }
    /// The secondary text; null in the basic style.
    const std::shared_ptr<Label>& detailTextLabel() const { return detailTextLabel_; }

    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return selected_; }
    /// Shows or hides the selection background; `animated` is accepted but the change
    /// shows at once.
    void setSelected(bool selected, Animated animated = Animated::no);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted, Animated animated = Animated::no);
    /// The colour of the line along the bottom edge (the table sets its own on the cells it shows).
    gfx::Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(gfx::Color color);
    /// The view shown behind the content while selected or highlighted.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackground_; }

    /// How far the content is moved left to show the Delete button, in points; set by the table.
    double swipeOffset() const { return swipeOffset_; }
    void setSwipeOffset(Passkey<TableView>, double offset);
    /// Resets what a reuse must not carry over; the table calls it before handing the cell out again.
    /// The base clears selection, highlight, swipe and alpha; overrides call it.
    virtual void prepareForReuse();

protected:
    TableViewCell(TableViewCellStyle style, std::string reuseIdentifier);
    /// Builds the subviews; `create` of a subclass calls it once, then `Appearance<...>::apply`.
    void setUpCell();
    void layoutSubviews() override;

private:
    void layoutLabels(const gfx::Rect& area);
    void updateSelectionBackground();

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::standard;
    bool selected_ = false;
    bool highlighted_ = false;
    double swipeOffset_ = 0.0;
    gfx::Color separatorColor_ = gfx::Color::rgb(0.78, 0.78, 0.8);
    std::shared_ptr<View> selectedBackground_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
};

} // namespace ui
