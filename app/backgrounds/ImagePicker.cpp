/*
 * Wraps the photo picker for the image menu. It builds a one-photo configuration, optionally lays
 * the host's snapshot over the camera preview, and presents the picker through the host. The
 * finish handler stores the photo for the slot captured at open time and then dismisses the
 * picker. A small shared record holds the dismissal until the presentation has finished, so it
 * runs only once and never during the slide-in. A failed write shows an alert after the picker is
 * gone.
 */
#include "backgrounds/ImagePicker.h"

#include <functional>
#include <utility>

#include "foundation/Console.h"
#include "graphics/ImageAssetCatalogue.h"
#include "ui/AlertController.h"

#include "backgrounds/BackgroundImageStore.h"

namespace vayuna {

std::shared_ptr<ImagePicker> ImagePicker::create(std::weak_ptr<ImagePickerHost> imageHost) {
    // Built with `new` because the constructor is protected and `std::make_shared` cannot reach
    // it.
    return std::shared_ptr<ImagePicker>(new ImagePicker(std::move(imageHost)));
}

photos::PickerConfiguration ImagePicker::configuration(bool startOnCamera) {
    photos::PickerConfiguration configuration;
    configuration.minimumItems = 1;
    configuration.maximumItems = 1;
    configuration.libraryColumns = 4;
    configuration.librarySpacing = 2.0;
    configuration.cropsLibraryPhotosToSquare = false;
    configuration.libraryTitle = libraryTitle;
    // Without the asset the picker keeps its own button.
    configuration.captureButtonImage = gfx::ImageAssetCatalogue::shared().image(captureButtonAsset);
    configuration.cropsCameraPhotosToSquare = false;
    configuration.showsFilters = true;
    configuration.albumName = albumName;
    configuration.pages = {photos::PickerPage::library, photos::PickerPage::camera};
    configuration.startPage = startOnCamera ? photos::PickerPage::camera : photos::PickerPage::library;
    // No size limit, so photos are kept at their full size.
    configuration.maximumImageSide = std::nullopt;
    return configuration;
}

std::shared_ptr<photos::ImagePickerController> ImagePicker::makePicker(bool startOnCamera, bool withOverlay) {
    auto configuration = ImagePicker::configuration(startOnCamera);
    // The overlay is added only when asked for and the host is still alive; a host returning no
    // view leaves the camera plain.
    if (auto host = imageHost(); withOverlay && host) {
        if (auto overlay = host->cameraOverlayView()) {
            overlay->setContentMode(gfx::ContentMode::scaleAspectFit);
            overlay->setAlpha(overlayAlpha);
            configuration.cameraOverlay = std::move(overlay);
        }
    }
    return photos::ImagePickerController::create(std::move(configuration));
}

void ImagePicker::presentCamera(PickerHostType hostType, bool withOverlay) {
    present(makePicker(true, withOverlay), hostType);
}

void ImagePicker::presentLibrary(PickerHostType hostType) {
    present(makePicker(false, false), hostType);
}

void ImagePicker::present(const std::shared_ptr<photos::ImagePickerController>& picker, PickerHostType hostType) {
    const auto host = imageHost();
    const auto presenter = host ? host->pickerPresenter() : nullptr;
    if (!presenter) {
        return;
    }
    // A picker that reports while it is still sliding in (a quick Cancel) is dismissed once it is in:
    // a dismissal asked for during the presentation would be refused and leave it on screen.
    struct Showing {
        // Set by the presentation's completion and read by the finish handler; whichever of the
        // two runs second performs the dismissal.
        bool presented = false;
        std::function<void()> dismissal;
    };
    auto showing = std::make_shared<Showing>();
    // The handler holds this wrapper strongly, so it lives until the picker lets go of the
    // handler; it holds the picker only weakly.
    picker->setFinishHandler([self = shared_from_this(), weakPicker = std::weak_ptr(picker), hostType,
                              showing](std::vector<photos::PickedItem> items, bool cancelled) {
        // The photo is stored before any dismissal, and the result is carried into it, so the
        // alert waits until the picker has left.
        const bool stored = self->store(items, hostType);
        if (cancelled) {
            foundation::print("Picker was cancelled");
        }
        showing->dismissal = [weakPicker, weakSelf = std::weak_ptr(self), stored] {
            if (auto picker = weakPicker.lock()) {
                picker->dismiss(true, [weakSelf, stored] {
                    // The alert comes from the dismissal's completion, because the host can
                    // present it only once the picker has gone.
                    if (auto self = weakSelf.lock(); self && !stored) {
                        self->tellSaveFailed();
                    }
                });
            }
        };
        if (showing->presented) {
            // `std::exchange` empties the slot as it runs it, so the presentation's completion
            // cannot run the same dismissal again.
            std::exchange(showing->dismissal, nullptr)();
        }
    });
    presenter->present(picker, true, [showing] {
        showing->presented = true;
        if (showing->dismissal) {
            std::exchange(showing->dismissal, nullptr)();
        }
    });
}

bool ImagePicker::store(const std::vector<photos::PickedItem>& items, PickerHostType hostType) {
    // A cancel or an empty pick counts as success, so no alert follows.
    if (items.empty()) {
        return true; // nothing picked, nothing to store
    }
    // The file is written first; on failure the slot's settings are left alone, so no slot is
    // marked custom without a picture.
    if (!saveBackgroundImage(items.front().image(), hostType)) {
        return false;
    }
    hostType.updateBackgroundSettings([](Background& slot) { slot.customBackground = true; });
    // The picture shown is the one read back from the store for this slot, not the picked image
    // itself.
    const auto picture = loadBackgroundImage(hostType);
    const auto host = imageHost();
    const auto background = host ? host->changeableBackground() : nullptr;
    const auto view = background ? background->backgroundImage() : nullptr;
    // If the host, its background view or the stored picture is gone, the screen keeps its old
    // picture; the stored result is still true.
    if (picture && view) {
        view->setImage(*picture);
    }
    return true;
}

// Without a presenting host the failure passes silently; otherwise a one-button "OK" alert is
// shown.
void ImagePicker::tellSaveFailed() {
    const auto host = imageHost();
    const auto presenter = host ? host->pickerPresenter() : nullptr;
    if (!presenter) {
        return;
    }
    auto alert = ui::AlertController::create(saveFailedTitle, saveFailedMessage, ui::AlertControllerStyle::alert);
    alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::defaultStyle));
    presenter->present(alert, true);
}

} // namespace vayuna
