#pragma once

#include <memory>
#include <vector>

#include "services/photos/ImagePickerController.h"
#include "services/photos/PickedItem.h"
#include "services/photos/PickerConfiguration.h"

#include "backgrounds/ImagePickerHost.h"
#include "backgrounds/PickerHostType.h"

namespace vayuna {

/// Lets the user take or choose the photo of the slot the image menu edits: builds the picker's
/// configuration, presents it over the menu's host screen, and stores the photo when the picker reports
/// back. Storing writes the slot's picture file, marks the slot custom and shows the picture behind the
/// screen at once; all three go to the slot captured when the picker opened, whatever the menu edits
/// by then, and the mark is set only once the file is written. When it could not be written, the
/// stored settings stay as they were and, once the picker is gone, the user is told. The menu makes
/// one on first use and keeps it. Main thread only.
class ImagePicker : public std::enable_shared_from_this<ImagePicker> {
public:
    static constexpr const char* albumName = "Vayuna";
    static constexpr const char* libraryTitle = "Gallery";
    static constexpr const char* captureButtonAsset = "iconCapture";
    static constexpr double overlayAlpha = 0.6;
    static constexpr const char* saveFailedTitle = "Photo Not Saved";
    static constexpr const char* saveFailedMessage =
        "The photo could not be stored on this device, so the background stays as it was.";

    static std::shared_ptr<ImagePicker> create(std::weak_ptr<ImagePickerHost> imageHost = {});
    virtual ~ImagePicker() = default;

    std::shared_ptr<ImagePickerHost> imageHost() const { return imageHost_.lock(); }
    void setImageHost(std::weak_ptr<ImagePickerHost> host) { imageHost_ = std::move(host); }

    /// The picker's settings: one photo from the "Gallery" grid (4 columns, 2 pt apart) or the camera,
    /// uncropped and at full size, the filter step on, camera photos saved to the "Vayuna" album.
    static photos::PickerConfiguration configuration(bool startOnCamera);

    /// A picker with `configuration`; with `withOverlay` and a host, the host's camera overlay fitted
    /// into the preview at 60 % opacity.
    virtual std::shared_ptr<photos::ImagePickerController> makePicker(bool startOnCamera, bool withOverlay);
    /// Opens the camera page first; "Camera only" and "Add overlay" call it.
    virtual void presentCamera(PickerHostType hostType, bool withOverlay);
    /// Opens the library page first, without an overlay; the album button calls it.
    virtual void presentLibrary(PickerHostType hostType);

protected:
    explicit ImagePicker(std::weak_ptr<ImagePickerHost> imageHost) : imageHost_(std::move(imageHost)) {}

private:
    void present(const std::shared_ptr<photos::ImagePickerController>& picker, PickerHostType hostType);
    /// Stores the first item for `hostType`; false when its picture could not be written.
    bool store(const std::vector<photos::PickedItem>& items, PickerHostType hostType);
    void tellSaveFailed();

    std::weak_ptr<ImagePickerHost> imageHost_;
};

} // namespace vayuna
