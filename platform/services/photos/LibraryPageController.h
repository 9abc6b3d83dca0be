#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "services/photos/PhotoLibrary.h"
#include "services/photos/ThumbnailLoader.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

namespace photos {

/// The picker's photo library page: a grid of the library's photos, newest first, listed on the global
/// pool when the page loads. The grid is a table of rows of tiles, so only the rows on screen exist and
/// only their thumbnails are decoded, however many photos the folders hold. With one photo to pick a tap
/// picks it; otherwise taps toggle a selection that "Done" hands over once its size is allowed.
class LibraryPageController final : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    struct Settings {
        int columns = 3;
        double spacing = 1.0;
        int minimumItems = 1;
        int maximumItems = 1;
        std::vector<std::filesystem::path> folders;
        gfx::DecodeLimits thumbnailLimits;
    };
    using PickHandler = std::function<void(std::vector<std::filesystem::path>)>;

    static std::shared_ptr<LibraryPageController> create(Settings settings, PickHandler onPick);

    /// The photos listed; empty until the listing arrives.
    const std::vector<std::filesystem::path>& photos() const { return photos_; }
    bool hasListing() const { return listed_; }
    /// The line shown instead of the grid when there is nothing to show ("No Photos", or why the
    /// folder could not be read); hidden otherwise.
    const std::shared_ptr<ui::Label>& messageLabel() const { return message_; }
    const std::shared_ptr<ui::TableView>& gridView() const { return grid_; }
    const std::shared_ptr<ThumbnailLoader>& thumbnails() const { return thumbnails_; }
    /// Which photos are selected (several-photo pickers only).
    const std::set<std::size_t>& selection() const { return selection_; }

    /// What a tap on tile `index` does.
    void tapPhoto(std::size_t index);

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    struct CreateKey {};

public:
    LibraryPageController(CreateKey, Settings settings, PickHandler onPick);

private:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void listed(PhotoLibrary::Listing listing);
    double tileSide() const;
    void updateDoneButton();

    Settings settings_;
    PickHandler onPick_;
    std::shared_ptr<ui::TableView> grid_;
    std::shared_ptr<ui::Label> message_;
    std::shared_ptr<ThumbnailLoader> thumbnails_;
    std::vector<std::filesystem::path> photos_;
    std::set<std::size_t> selection_;
    bool listed_ = false;
    double laidOutWidth_ = 0;
};

} // namespace photos
