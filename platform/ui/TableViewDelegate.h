#pragma once

#include <optional>
#include <string>

#include "ui/IndexPath.h"
#include "ui/ScrollViewDelegate.h"

namespace ui {

class TableView;
class TableViewCell;

/// What a table tells the object that follows it, and the sizes it asks for; the scroll view's
/// messages come too. Every method has a default (none: the table's own value). Held weakly; calls are
/// synchronous and may destroy the table.
class TableViewDelegate : public ScrollViewDelegate {
public:
    /// None: the table's `rowHeight`.
    virtual std::optional<double> heightForRow(TableView& /*tableView*/, IndexPath /*indexPath*/) { return std::nullopt; }
    /// None: the table's section header (or footer) height when the section has a title, else 0.
    virtual std::optional<double> heightForHeader(TableView& /*tableView*/, int /*section*/) { return std::nullopt; }
    virtual std::optional<double> heightForFooter(TableView& /*tableView*/, int /*section*/) { return std::nullopt; }
    /// A cell is about to show for a row.
    virtual void willDisplayCell(TableView& /*tableView*/, TableViewCell& /*cell*/, IndexPath /*indexPath*/) {}
    /// The user selected a row (a tap); `selectRow` from code does not call it.
    virtual void didSelectRow(TableView& /*tableView*/, IndexPath /*indexPath*/) {}
    /// A tap on another row took the selection away from this one.
    virtual void didDeselectRow(TableView& /*tableView*/, IndexPath /*indexPath*/) {}
    /// The title of the swipe's button; none: "Delete".
    virtual std::optional<std::string> titleForDeleteConfirmationButton(TableView& /*tableView*/, IndexPath /*indexPath*/) {
        return std::nullopt;
    }
};

} // namespace ui
