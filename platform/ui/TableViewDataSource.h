#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/IndexPath.h"
#include "ui/TableViewCellStyles.h"

namespace ui {

class TableView;
class TableViewCell;

/// Where a table gets its rows. The table holds its data source weakly and asks it during layout,
/// `reloadData` and `deleteRows`; a data source must answer with what it holds now.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    /// 1 by default.
    virtual int numberOfSections(TableView& /*tableView*/) { return 1; }
    virtual int numberOfRows(TableView& tableView, int section) = 0;
    /// The cell for a row that comes into view, normally from `tableView.dequeueReusableCell(...)`.
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, IndexPath indexPath) = 0;
    /// None (the default) shows no header or footer bar for the section.
    virtual std::optional<std::string> titleForHeader(TableView& /*tableView*/, int /*section*/) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooter(TableView& /*tableView*/, int /*section*/) { return std::nullopt; }
    /// Whether the row can be swiped open for deletion; false by default. (The platform infers this from
    /// the presence of `commitEditingStyle`; here the data source says it.)
    virtual bool canEditRow(TableView& /*tableView*/, IndexPath /*indexPath*/) { return false; }
    /// The user confirmed an edit (the Delete button): update the data, then call `deleteRows`.
    virtual void commitEditingStyle(TableView& /*tableView*/, TableViewCellEditingStyle /*style*/,
                                    IndexPath /*indexPath*/) {}

protected:
    TableViewDataSource() = default;
};

} // namespace ui
