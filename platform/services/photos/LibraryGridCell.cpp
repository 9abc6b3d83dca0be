/*
 * Builds and fills one row of the library grid: create makes the tiles and routes each tap to
 * photo index first_ + column, and configure lays the tiles out for a given first index. Cached
 * thumbnails are shown at once and the rest requested from the ThumbnailLoader, with one ticket
 * per column kept in tickets_. configure and prepareForReuse reset those tickets before the row
 * shows other photos, and a thumbnail that arrives late is shown only if its column still maps to
 * the same photo.
 */
#include "services/photos/LibraryGridCell.h"

#include "ui/Appearance.h"
#include "ui/ImageView.h"

namespace photos {
namespace {

const gfx::Color placeholderGrey = gfx::Color::rgb(0.85, 0.85, 0.87);

} // namespace

std::shared_ptr<LibraryGridCell> LibraryGridCell::create(int columns) {
    // The constructor is private, so the cell is made with new; the owning shared_ptr must exist
    // before the tap actions take weak pointers to it.
    std::shared_ptr<LibraryGridCell> cell(new LibraryGridCell(columns));
    cell->setUpCell();
    ui::Appearance<ui::TableViewCell>::apply(*cell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    cell->setSeparatorColor(gfx::Color::clear());
    for (std::size_t column = 0; column < cell->tiles_.size(); ++column) {
        auto& tile = cell->tiles_[column];
        tile->imageView()->setContentMode(gfx::ContentMode::scaleAspectFill);
        tile->setClipsToBounds(true);
        // The tap reads first_ when it happens, so after reuse a tile reports the photo it now
        // shows: column 2 with first_ 12 reports 14.
        tile->addAction(ui::ControlEvent::touchUpInside, [weak = std::weak_ptr(cell), column](ui::Control&) {
            if (auto self = weak.lock(); self && self->tapHandler_) {
                self->tapHandler_(self->first_ + column);
            }
        });
        cell->contentView()->addSubview(tile);
    }
    return cell;
}

LibraryGridCell::LibraryGridCell(int columns) : ui::TableViewCell(ui::TableViewCellStyle::basic, reuseIdentifier) {
    for (int column = 0; column < columns; ++column) {
        tiles_.push_back(ui::Button::create(ui::ButtonType::custom));
    }
    // One ticket slot per tile, indexed by column.
    tickets_.resize(tiles_.size());
}

void LibraryGridCell::configure(const std::vector<std::filesystem::path>& photos, std::size_t first, double side,
                                double spacing, ThumbnailLoader& loader,
                                const std::function<bool(std::size_t)>& selected) {
    first_ = first;
    for (std::size_t column = 0; column < tiles_.size(); ++column) {
        auto& tile = tiles_[column];
        const std::size_t index = first + column;
        // The column's previous request is dropped before the tile is reused for another photo.
        tickets_[column].reset();
        // Tiles sit side + spacing apart: side 100 and spacing 2 put column 2 at x 204.
        tile->setFrame({static_cast<double>(column) * (side + spacing), 0, side, side});
        // Tiles past the end are hidden: 10 photos, 4 columns and first 8 hide columns 2 and 3.
        tile->setHidden(index >= photos.size());
        if (index >= photos.size()) {
            continue;
        }
        // Selected photos are drawn at half opacity.
        tile->setAlpha(selected(index) ? 0.5 : 1.0);
        if (const gfx::Image* thumbnail = loader.cached(photos[index])) {
            show(column, *thumbnail);
            continue;
        }
        // An empty image clears the tile so only the grey shows until the thumbnail arrives.
        show(column, gfx::Image());
        tickets_[column] = loader.request(photos[index], [weak = weak_from_this(), column, index](const gfx::Image& image) {
            auto self = std::static_pointer_cast<LibraryGridCell>(weak.lock());
            // The cell may have been reconfigured for other photos meanwhile, so the thumbnail is
            // shown only if this column still maps to the same index.
            if (self && self->first_ + column == index) {
                self->show(column, image);
            }
        });
    }
}

void LibraryGridCell::show(std::size_t column, const gfx::Image& thumbnail) {
    auto& tile = tiles_[column];
    // An empty image sets no image, leaving the grey background as the placeholder.
    tile->setImage(thumbnail.isEmpty() ? std::nullopt : std::optional(thumbnail));
    tile->setBackgroundColor(placeholderGrey);
}

void LibraryGridCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    for (auto& ticket : tickets_) {
        ticket.reset();
    }
}

} // namespace photos
