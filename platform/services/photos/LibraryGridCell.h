#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "services/photos/ThumbnailLoader.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"

namespace photos {

/// One row of the library grid: up to `columns` square tiles, each a button showing a photo's
/// thumbnail (grey until it arrives). The row holds the tickets of its thumbnails, so a row that scrolls
/// away or is reused drops the requests it no longer needs.
class LibraryGridCell final : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "photos.grid";
    using TapHandler = std::function<void(std::size_t photoIndex)>;

    static std::shared_ptr<LibraryGridCell> create(int columns);

    /// Shows photos `first` to `first + columns - 1` of `photos` (fewer at the end), as tiles of `side`
    /// points `spacing` apart; `selected` says which tiles carry the selection mark.
    void configure(const std::vector<std::filesystem::path>& photos, std::size_t first, double side, double spacing,
                   ThumbnailLoader& loader, const std::function<bool(std::size_t)>& selected);
    void setTapHandler(TapHandler handler) { tapHandler_ = std::move(handler); }

    /// The tile buttons, left to right (hidden past the last photo).
    const std::vector<std::shared_ptr<ui::Button>>& tiles() const { return tiles_; }

    void prepareForReuse() override;

private:
    LibraryGridCell(int columns);
    void show(std::size_t column, const gfx::Image& thumbnail);

    std::vector<std::shared_ptr<ui::Button>> tiles_;
    std::vector<ThumbnailLoader::Ticket> tickets_;
    std::size_t first_ = 0;
    TapHandler tapHandler_;
};

} // namespace photos
