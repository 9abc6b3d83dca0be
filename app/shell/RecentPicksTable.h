#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Color.h"
#include "ui/Storyboard.h"
#include "ui/TableViewController.h"

#include "shell/RecentPicksDelegate.h"

namespace vayuna {

/// The recent picks on the city-search screen: the stored names, most recent first, one row ("Cell")
/// each in the screen's text colour. A tapped row goes to the city selection; a swipe deletes the name
/// (fading its row). Every change of the list after loading is stored at once ("recentPicks"); the list
/// has no length limit. With no stored picks the list is invisible for the whole presentation.
///
/// Made by the city-search screen's storyboard ("picks"); the screen embeds it and keeps it. Holds the
/// screen weakly. Main thread only.
class RecentPicksTable final : public ui::TableViewController {
public:
    static constexpr const char* cellIdentifier = "Cell";

    static std::shared_ptr<RecentPicksTable> create(const ui::Coder& coder);
    static std::shared_ptr<RecentPicksTable> create();

    gfx::Color cellsColor() const { return cellsColor_; }
    std::shared_ptr<RecentPicksDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RecentPicksDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::vector<std::string>& recentPicks() const { return recentPicks_; }
    /// Replaces the list and stores it.
    void setRecentPicks(std::vector<std::string> picks);

    /// Recolours the visible rows' content (tint; text of labels, titles of buttons) and every later row.
    void applyColor(const gfx::Color& color);

    // ui::TableViewDataSource, ui::TableViewDelegate
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    bool canEditRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    explicit RecentPicksTable(Passkey) {}

private:
    gfx::Color cellsColor_ = gfx::Color::white();
    std::weak_ptr<RecentPicksDelegate> delegate_;
    std::vector<std::string> recentPicks_;
};

} // namespace vayuna
