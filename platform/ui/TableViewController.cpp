/*
 * Gives a controller a screen-sized table view that uses the controller itself as data source and
 * delegate, and clears the table's selection before each appearance.
 */
#include "ui/TableViewController.h"

#include "ui/Screen.h"

namespace ui {

std::shared_ptr<TableView> TableViewController::tableView() {
    return std::dynamic_pointer_cast<TableView>(view());
}

void TableViewController::loadView() {
    auto table = TableView::create(Screen::main().bounds());
    // shared_from_this needs the controller to be owned by a shared_ptr before its view loads.
    auto self = std::static_pointer_cast<TableViewController>(shared_from_this());
    table->setDataSource(std::static_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<TableViewDelegate>(self));
    setView(std::move(table));
}

void TableViewController::viewWillAppear(bool animated) {
    // viewIfLoaded does not load the view just to clear a selection; a view that is not a table
    // casts to null and is skipped.
    const auto table = std::dynamic_pointer_cast<TableView>(viewIfLoaded());
    if (!clearsSelectionOnViewWillAppear_ || !table) {
        return;
    }
    if (const auto selected = table->indexPathForSelectedRow()) {
        table->deselectRow(*selected, animated ? Animated::yes : Animated::no);
    }
}

} // namespace ui
