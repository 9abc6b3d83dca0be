#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/Image.h"

namespace ui {
class View;
}

namespace photos {

class FrameSource;

/// The picker's two pages.
enum class PickerPage { library, camera };

/// What an image picker shows and returns. The library lists photos only (PNG and JPEG files): the
/// picker knows no other kind of item. The status bar is the device's and always shows.
struct PickerConfiguration {
    /// How many photos the user must and may pick before the picker finishes.
    int minimumItems = 1;
    int maximumItems = 1;

    /// The library grid: columns, the gap between tiles in points, and the page's title.
    int libraryColumns = 3;
    double librarySpacing = 1.0;
    std::string libraryTitle = "Library";
    /// Whether picked library photos, and photos taken with the camera, are cut to their centred square.
    bool cropsLibraryPhotosToSquare = true;
    bool cropsCameraPhotosToSquare = true;

    /// The camera's capture button image; none keeps the picker's own round button.
    std::optional<gfx::Image> captureButtonImage;
    /// A view laid over the camera preview, filling it (its content mode and alpha are the caller's);
    /// none shows the bare preview.
    std::shared_ptr<ui::View> cameraOverlay;
    /// Where camera frames come from; none uses the machine's camera (`FrameSource::deviceCamera`).
    std::shared_ptr<FrameSource> frameSource;

    /// Whether a filter step follows each pick or capture.
    bool showsFilters = false;
    /// The album folder inside the user's pictures folder that photos taken with the camera are saved
    /// to; none saves nothing. Only a plain folder name counts (see `PhotoLibrary::isAlbumName`).
    std::optional<std::string> albumName;

    /// The pages, in order (an empty list means both), and the one shown first; a first page that is
    /// not listed gives the first listed.
    std::vector<PickerPage> pages = {PickerPage::library, PickerPage::camera};
    PickerPage startPage = PickerPage::library;

    /// The longest side, in pixels, of a returned photo; none returns it at full size.
    std::optional<int> maximumImageSide = 2048;
};

} // namespace photos
