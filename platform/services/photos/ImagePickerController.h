#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/ImageCodec.h"
#include "services/photos/CameraPageController.h"
#include "services/photos/FilterPageController.h"
#include "services/photos/LibraryPageController.h"
#include "services/photos/PickedItem.h"
#include "services/photos/PickerConfiguration.h"
#include "ui/NavigationController.h"

namespace photos {

/// A full-screen, navigation-based image picker: a photo library page and a camera page (in the
/// configured order, switched from the toolbar), the optional filter step pushed after a pick or a
/// capture, and the album that photos taken with the camera are saved to. It never rotates.
///
/// It reports once, through the finish handler: the picked photos and false, or no photos and true when
/// the user cancels. It never dismisses itself: the caller does, from the handler. It is presented over
/// the full screen (`ModalPresentationStyle::overFullScreen`), so the presenter stays on screen underneath
/// and hears of neither the presentation nor the dismissal. A photo that cannot be used (damaged, not
/// a picture, too large, unreadable) shows an alert saying why and the picker stays open. Photos are
/// decoded on the global pool, within `photoLimits`. Main thread only.
class ImagePickerController final : public ui::NavigationController {
public:
    using FinishHandler = std::function<void(std::vector<PickedItem> items, bool cancelled)>;

    static constexpr const char* cameraTitle = "Camera";
    static constexpr const char* unusablePhotoTitle = "Can't Use This Photo";

    /// The largest photo the picker decodes, thumbnails and picks alike: the remote image loader's.
    static gfx::DecodeLimits photoLimits();

    static std::shared_ptr<ImagePickerController> create(PickerConfiguration configuration);

    const PickerConfiguration& configuration() const { return configuration_; }
    void setFinishHandler(FinishHandler handler) { finishHandler_ = std::move(handler); }
    bool hasFinished() const { return finished_; }

    /// The page shown at the bottom of the stack, and a switch to another (ignored when not configured).
    PickerPage currentPage() const { return current_; }
    void showPage(PickerPage page);
    /// The pages, made on first show; none until then.
    std::shared_ptr<LibraryPageController> libraryPage() const { return library_; }
    std::shared_ptr<CameraPageController> cameraPage() const { return camera_; }
    /// The filter step on screen, if any.
    std::shared_ptr<FilterPageController> filterPage() const;
    /// True while picked photos are being decoded (taps are ignored meanwhile).
    bool isBusy() const { return busy_; }

    /// "Cancel".
    void cancel();

    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
        return ui::InterfaceOrientationMask::portrait();
    }

private:
    struct CreateKey {};

public:
    ImagePickerController(CreateKey, PickerConfiguration configuration);

private:
    void viewDidLoad() override;
    std::shared_ptr<ui::ViewController> page(PickerPage page);
    void decorate(ui::ViewController& page);
    void picked(std::vector<std::filesystem::path> paths);
    void decoded(std::vector<foundation::Result<gfx::Image>> photos);
    void captured(const gfx::Image& frame);
    void offerFilters(std::vector<PickedItem> items);
    void finish(std::vector<PickedItem> items, bool cancelled);
    void showProblem(const std::string& message);

    PickerConfiguration configuration_;
    FinishHandler finishHandler_;
    PickerPage current_;
    std::shared_ptr<LibraryPageController> library_;
    std::shared_ptr<CameraPageController> camera_;
    std::weak_ptr<FilterPageController> filter_;
    bool busy_ = false;
    bool finished_ = false;
};

} // namespace photos
