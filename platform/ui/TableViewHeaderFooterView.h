#pragma once

#include <memory>

#include "ui/Label.h"
#include "ui/View.h"

namespace ui {

/// The title bar of a table section (its header or footer): a `textLabel` over a background that is
/// the view's own tint colour when it has one, else the standard light grey. The table makes one for
/// every section title it shows; the `Appearance<TableViewHeaderFooterView>` defaults are applied on
/// creation.
class TableViewHeaderFooterView : public View {
public:
    static std::shared_ptr<TableViewHeaderFooterView> create();

    /// The title, 13 pt, dark grey.
    const std::shared_ptr<Label>& textLabel() const { return textLabel_; }

protected:
    TableViewHeaderFooterView();
    void layoutSubviews() override;
    void tintColorDidChange() override;

private:
    void updateBackground();

    std::shared_ptr<Label> textLabel_;
};

} // namespace ui
