#pragma once

#include <memory>

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace ui {

/// A controller whose view is a table: it makes a `TableView` of the screen's size as its view and is,
/// through its virtual members, the table's data source and delegate (subclasses give the rows and
/// cells and override what they answer). Another data source or delegate may be set on the table.
///
/// When the view is about to appear it clears the table's selection (`clearsSelectionOnViewWillAppear`,
/// on by default); subclasses that override `viewWillAppear` call this one. The table holds the
/// controller weakly, as it holds any data source. Main thread only.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    /// The view, loaded on first use (none if a subclass set a view that is not a table).
    std::shared_ptr<TableView> tableView();
    bool clearsSelectionOnViewWillAppear() const { return clearsSelectionOnViewWillAppear_; }
    void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelectionOnViewWillAppear_ = clears; }

protected:
    TableViewController() = default;

    void loadView() override;
    void viewWillAppear(bool animated) override;

private:
    bool clearsSelectionOnViewWillAppear_ = true;
};

} // namespace ui
