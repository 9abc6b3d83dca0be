/*
 * Runs the library page: the constructor clamps the settings, and viewDidLoad builds a table used
 * as a grid, a message label and, for multi-pick, a "Done" button. It then lists the folders on
 * the global queue and hands the listing to listed on the main queue. Layout makes a
 * ThumbnailLoader sized to the tiles whenever the width changes, and until then the table has no
 * rows. Each row is a LibraryGridCell for settings_.columns photos; a tap picks at once when the
 * maximum is 1 and otherwise toggles the selection, which "Done" reports as paths.
 */
#include "services/photos/LibraryPageController.h"

#include <algorithm>
#include <cmath>

#include "dispatch/Queue.h"
#include "services/photos/LibraryGridCell.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace photos {

std::shared_ptr<LibraryPageController> LibraryPageController::create(Settings settings, PickHandler onPick) {
    return std::make_shared<LibraryPageController>(CreateKey{}, std::move(settings), std::move(onPick));
}

LibraryPageController::LibraryPageController(CreateKey, Settings settings, PickHandler onPick)
    : settings_(std::move(settings)), onPick_(std::move(onPick)) {
    // The settings are clamped to at least one column, no negative spacing and 1 ≤ minimum ≤
    // maximum, the same item rule the picker applies.
    settings_.columns = std::max(1, settings_.columns);
    settings_.spacing = std::max(0.0, settings_.spacing);
    settings_.maximumItems = std::max(1, settings_.maximumItems);
    settings_.minimumItems = std::clamp(settings_.minimumItems, 1, settings_.maximumItems);
}

void LibraryPageController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    grid_ = ui::TableView::create();
    grid_->setSeparatorStyle(ui::TableViewSeparatorStyle::none);
    grid_->setAllowsSelection(false);
    grid_->setBackgroundColor(gfx::Color::white());
    const int columns = settings_.columns;
    // The factory captures the column count by value, so every cell the table makes has that many
    // tiles.
    grid_->registerCell(LibraryGridCell::reuseIdentifier, [columns] { return LibraryGridCell::create(columns); });
    // The controller serves as both the table's data source and its delegate.
    grid_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(
        std::static_pointer_cast<LibraryPageController>(shared_from_this())));
    grid_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(
        std::static_pointer_cast<LibraryPageController>(shared_from_this())));
    view()->addSubview(grid_);

    message_ = ui::Label::create();
    message_->setTextAlignment(gfx::TextAlignment::center);
    message_->setNumberOfLines(0);
    message_->setTextColor(gfx::Color::rgb(0.45, 0.45, 0.48));
    // "Loading…" stays until the listing arrives and listed replaces it.
    message_->setText("Loading…");
    view()->addSubview(message_);

    // With a maximum of one there is no "Done": a tap picks directly in tapPhoto.
    if (settings_.maximumItems > 1) {
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::create(
            "Done", ui::BarButtonItemStyle::done, [weak = weak_from_this()](ui::BarButtonItem&) {
                auto self = std::static_pointer_cast<LibraryPageController>(weak.lock());
                if (self && self->onPick_) {
                    std::vector<std::filesystem::path> picked;
                    // "Done" is enabled only when the selection reaches the minimum, through
                    // updateDoneButton.
                    for (const std::size_t index : self->selection_) {
                        picked.push_back(self->photos_[index]);
                    }
                    self->onPick_(std::move(picked));
                }
            }));
        updateDoneButton();
    }

    // The folders are copied into the task so the listing can run off the main thread.
    dispatch::global().async([weak = weak_from_this(), folders = settings_.folders] {
        auto listing = PhotoLibrary::list(folders);
        dispatch::main().async([weak, listing = std::move(listing)]() mutable {
            if (auto self = std::static_pointer_cast<LibraryPageController>(weak.lock())) {
                self->listed(std::move(listing));
            }
        });
    });
}

void LibraryPageController::listed(PhotoLibrary::Listing listing) {
    listed_ = true;
    photos_ = std::move(listing.photos);
    // The selection holds indexes into the old list, so a new listing clears it.
    selection_.clear();
    // The label shows the listing's problem or "No Photos", and is hidden whenever photos were
    // found.
    message_->setText(listing.problem.value_or("No Photos"));
    message_->setHidden(!photos_.empty());
    grid_->reloadData();
}

double LibraryPageController::tileSide() const {
    const double width = grid_ ? grid_->bounds().size.width : 0;
    const auto columns = static_cast<double>(settings_.columns);
    // Tile side is the width less the gaps, split by columns: width 375, 4 columns and spacing 2
    // give (375 − 6) / 4 = 92.25, never below 1.
    return std::max(1.0, (width - settings_.spacing * (columns - 1)) / columns);
}

void LibraryPageController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    const auto insets = safeAreaInsets();
    grid_->setFrame({bounds.origin.x, bounds.origin.y + insets.top, bounds.size.width,
                     std::max(0.0, bounds.size.height - insets.top - insets.bottom)});
    message_->setFrame({bounds.origin.x + 24, bounds.origin.y + insets.top + 40, std::max(0.0, bounds.size.width - 48), 60});
    // Only a width change rebuilds the loader and row height; the new loader replaces the old one
    // along with its cache.
    if (bounds.size.width != laidOutWidth_) {
        laidOutWidth_ = bounds.size.width;
        const double side = tileSide();
        // Thumbnails at the tile's pixel size, so the grid draws them as they are.
        const double scale = ui::Screen::main().scale();
        // Pixel size is rounded up: a side of 92.25 at scale 3 asks for thumbnails 277 pixels
        // across.
        thumbnails_ = ThumbnailLoader::create(settings_.thumbnailLimits, static_cast<int>(std::ceil(side * scale)), scale);
        // Each row is a tile plus one gap, so rows are spaced like columns.
        grid_->setRowHeight(side + settings_.spacing);
        grid_->reloadData();
    }
}

int LibraryPageController::numberOfRows(ui::TableView&, int) {
    if (!thumbnails_) {
        return 0; // not laid out yet: the tiles have no size
    }
    const auto columns = static_cast<std::size_t>(settings_.columns);
    // Rows round up: 10 photos in 4 columns give 3 rows.
    return static_cast<int>((photos_.size() + columns - 1) / columns);
}

std::shared_ptr<ui::TableViewCell> LibraryPageController::cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) {
    auto cell = std::static_pointer_cast<LibraryGridCell>(tableView.dequeueReusableCell(LibraryGridCell::reuseIdentifier));
    // Row 2 with 4 columns starts at photo 8.
    const std::size_t first = static_cast<std::size_t>(indexPath.row) * static_cast<std::size_t>(settings_.columns);
    cell->configure(photos_, first, tileSide(), settings_.spacing, *thumbnails_,
                    [this](std::size_t index) { return selection_.contains(index); });
    cell->setTapHandler([weak = weak_from_this()](std::size_t index) {
        if (auto self = std::static_pointer_cast<LibraryPageController>(weak.lock())) {
            self->tapPhoto(index);
        }
    });
    return cell;
}

void LibraryPageController::tapPhoto(std::size_t index) {
    if (index >= photos_.size()) {
        return;
    }
    if (settings_.maximumItems == 1) {
        if (onPick_) {
            onPick_({photos_[index]});
        }
        return;
    }
    // A tap removes a selected index; otherwise it adds it only below the maximum, so with a
    // maximum of 3 and three chosen, a fourth tap changes nothing.
    if (!selection_.erase(index) && selection_.size() < static_cast<std::size_t>(settings_.maximumItems)) {
        selection_.insert(index);
    }
    // Reloading redraws every row so the selection marks follow the change.
    grid_->reloadData();
    updateDoneButton();
}

void LibraryPageController::updateDoneButton() {
    if (auto done = navigationItem()->rightBarButtonItem()) {
        // "Done" is enabled once the selection reaches the minimum, and does nothing when there is
        // no "Done" button.
        done->setEnabled(selection_.size() >= static_cast<std::size_t>(settings_.minimumItems));
    }
}

} // namespace photos
