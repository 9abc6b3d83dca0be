/*
 * Drives the picker: create normalises the configuration and shows the start page, and pages are
 * made on first show and given "Cancel" and the page-switching toolbar. A library pick goes
 * through picked, a decode on the global queue, then decoded on the main queue; a capture goes
 * through captured; both reach offerFilters, which either finishes at once or pushes a filter page
 * whose "Done" finishes. finish reports once, guarded by finished_, and stops the camera source.
 * busy_ makes picks and captures be ignored while a decode runs.
 */
#include "services/photos/ImagePickerController.h"

#include <algorithm>

#include "dispatch/Queue.h"
#include "foundation/Console.h"
#include "services/http/ImageLoader.h"
#include "services/photos/PhotoLibrary.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationItem.h"

namespace photos {
namespace {

// True when `page` is one of the configured pages.
bool lists(const PickerConfiguration& configuration, PickerPage page) {
    return std::find(configuration.pages.begin(), configuration.pages.end(), page) != configuration.pages.end();
}

// Makes the configuration usable: no pages becomes library then camera, an unlisted start page
// becomes the first listed page, and the item counts keep 1 ≤ minimum ≤ maximum. For example a
// maximum of 0 becomes 1, and a minimum of 5 with a maximum of 3 becomes 3.
PickerConfiguration normalised(PickerConfiguration configuration) {
    if (configuration.pages.empty()) {
        configuration.pages = {PickerPage::library, PickerPage::camera};
    }
    if (!lists(configuration, configuration.startPage)) {
        configuration.startPage = configuration.pages.front();
    }
    configuration.maximumItems = std::max(1, configuration.maximumItems);
    configuration.minimumItems = std::clamp(configuration.minimumItems, 1, configuration.maximumItems);
    return configuration;
}

} // namespace

gfx::DecodeLimits ImagePickerController::photoLimits() {
    // The default image loader settings supply the limits, so library photos are held to the same
    // decode limits as remote images.
    return net::ImageLoader::Settings{}.decodeLimits;
}

std::shared_ptr<ImagePickerController> ImagePickerController::create(PickerConfiguration configuration) {
    auto picker = std::make_shared<ImagePickerController>(CreateKey{}, normalised(std::move(configuration)));
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    // page() calls shared_from_this, which needs an existing shared_ptr owner, so the start page
    // is shown here after make_shared rather than in the constructor.
    picker->showPage(picker->configuration_.startPage);
    return picker;
}

ImagePickerController::ImagePickerController(CreateKey, PickerConfiguration configuration)
    : configuration_(std::move(configuration)), current_(configuration_.startPage) {}

void ImagePickerController::viewDidLoad() {
    NavigationController::viewDidLoad();
    view()->setBackgroundColor(gfx::Color::white());
    // The toolbar only switches pages, so it is hidden when there is a single page.
    setToolbarHidden(configuration_.pages.size() < 2, ui::Animated::no);
}

void ImagePickerController::showPage(PickerPage next) {
    // An unlisted page is ignored; a listed one replaces the whole stack, which also drops a
    // pushed filter page.
    if (!lists(configuration_, next)) {
        return;
    }
    current_ = next;
    setViewControllers({page(next)}, ui::Animated::no);
}

std::shared_ptr<ui::ViewController> ImagePickerController::page(PickerPage which) {
    // Callbacks hold a weak pointer so the pages do not keep the picker alive and late callbacks
    // after it is gone do nothing.
    const auto weak = std::weak_ptr(std::static_pointer_cast<ImagePickerController>(shared_from_this()));
    if (which == PickerPage::library) {
        // Each page is made once and kept, so switching away and back keeps its listing, selection
        // and camera source.
        if (!library_) {
            library_ = LibraryPageController::create(
                {.columns = configuration_.libraryColumns,
                 .spacing = configuration_.librarySpacing,
                 .minimumItems = configuration_.minimumItems,
                 .maximumItems = configuration_.maximumItems,
                 .folders = PhotoLibrary::folders(configuration_.albumName),
                 .thumbnailLimits = photoLimits()},
                [weak](std::vector<std::filesystem::path> paths) {
                    if (auto self = weak.lock()) {
                        self->picked(std::move(paths));
                    }
                });
            library_->setTitle(configuration_.libraryTitle);
            decorate(*library_);
        }
        return library_;
    }
    if (!camera_) {
        // A configured source wins; otherwise the device camera is asked, which may give none, and
        // the camera page then shows its no-camera text.
        auto source = configuration_.frameSource ? configuration_.frameSource : FrameSource::deviceCamera();
        camera_ = CameraPageController::create(std::move(source), configuration_.cameraOverlay,
                                               configuration_.captureButtonImage, [weak](const gfx::Image& frame) {
                                                   if (auto self = weak.lock()) {
                                                       self->captured(frame);
                                                   }
                                               });
        camera_->setTitle(cameraTitle);
        decorate(*camera_);
    }
    return camera_;
}

// Each page carries "Cancel" and, with two pages, the toolbar that switches between them.
void ImagePickerController::decorate(ui::ViewController& page) {
    const auto weak = std::weak_ptr(std::static_pointer_cast<ImagePickerController>(shared_from_this()));
    page.navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::create(
        "Cancel", ui::BarButtonItemStyle::plain, [weak](ui::BarButtonItem&) {
            if (auto self = weak.lock()) {
                self->cancel();
            }
        }));
    // With one page only "Cancel" is added.
    if (configuration_.pages.size() < 2) {
        return;
    }
    // Flexible spaces go before, between and after the titles, so two pages give space, library,
    // space, camera, space and the titles sit evenly across the toolbar.
    std::vector<std::shared_ptr<ui::BarButtonItem>> items{ui::BarButtonItem::create(ui::BarButtonSystemItem::flexibleSpace)};
    for (const PickerPage each : configuration_.pages) {
        const std::string title = each == PickerPage::library ? configuration_.libraryTitle : cameraTitle;
        items.push_back(ui::BarButtonItem::create(title, ui::BarButtonItemStyle::plain, [weak, each](ui::BarButtonItem&) {
            if (auto self = weak.lock()) {
                self->showPage(each);
            }
        }));
        items.push_back(ui::BarButtonItem::create(ui::BarButtonSystemItem::flexibleSpace));
    }
    page.setToolbarItems(std::move(items));
}

std::shared_ptr<FilterPageController> ImagePickerController::filterPage() const {
    // filter_ is weak and the navigation stack owns the page; it counts only while it is the top
    // controller, so after it is popped or replaced by showPage this gives nullptr.
    auto filter = filter_.lock();
    return filter && topViewController() == filter ? filter : nullptr;
}

void ImagePickerController::cancel() {
    // Cancelling reports no items and true; once finished, later calls reach nothing.
    finish({}, true);
}

void ImagePickerController::picked(std::vector<std::filesystem::path> paths) {
    // Picks are dropped while a decode is running, after finishing, or when empty.
    if (busy_ || finished_ || paths.empty()) {
        return;
    }
    busy_ = true;
    const auto weak = std::weak_ptr(std::static_pointer_cast<ImagePickerController>(shared_from_this()));
    // Decoding runs on the global queue with limits read here on the main thread; the results hop
    // back to the main queue, and if the picker is gone by then they are dropped.
    dispatch::global().async([weak, paths = std::move(paths), limits = photoLimits()] {
        std::vector<foundation::Result<gfx::Image>> photos;
        for (const auto& path : paths) {
            // Each path gives one Result, so a failure travels back as an error in its slot.
            photos.push_back(PhotoLibrary::readPhoto(path, limits));
        }
        dispatch::main().async([weak, photos = std::move(photos)]() mutable {
            if (auto self = weak.lock()) {
                self->decoded(std::move(photos));
            }
        });
    });
}

void ImagePickerController::decoded(std::vector<foundation::Result<gfx::Image>> photos) {
    // busy_ is cleared before checking the results, so after a failed batch the user can pick
    // again.
    busy_ = false;
    std::vector<PickedItem> items;
    for (auto& photo : photos) {
        // The first unusable photo shows an alert and drops the whole batch; the picker stays
        // open.
        if (!photo) {
            showProblem(photo.error()->localizedDescription());
            return;
        }
        PickedItem item;
        item.originalImage = preparedPhoto(*photo, configuration_.cropsLibraryPhotosToSquare, configuration_.maximumImageSide);
        items.push_back(std::move(item));
    }
    offerFilters(std::move(items));
}

void ImagePickerController::captured(const gfx::Image& frame) {
    if (busy_ || finished_) {
        return;
    }
    PickedItem item;
    item.originalImage = preparedPhoto(frame, configuration_.cropsCameraPhotosToSquare, configuration_.maximumImageSide);
    item.fromCamera = true;
    // Camera photos are saved only when an album is configured; a failed save is printed and the
    // photo is still handed on.
    if (configuration_.albumName) {
        if (auto saved = PhotoLibrary::saveToAlbum(item.originalImage, *configuration_.albumName); !saved) {
            foundation::print("The photo could not be saved to the album: " + saved.error()->localizedDescription());
        }
    }
    offerFilters({std::move(item)});
}

void ImagePickerController::offerFilters(std::vector<PickedItem> items) {
    // The filter step is offered only for exactly one item; otherwise, or when filters are off,
    // each filtered image is the original and the picker finishes at once.
    if (!configuration_.showsFilters || items.size() != 1) {
        for (auto& item : items) {
            item.filteredImage = item.originalImage;
        }
        finish(std::move(items), false);
        return;
    }
    const auto weak = std::weak_ptr(std::static_pointer_cast<ImagePickerController>(shared_from_this()));
    // The item is copied into the handler, and the chosen filter is applied to the full original
    // at "Done", while the page itself only previews on its reduced copy.
    auto filter = FilterPageController::create(items.front().originalImage, [weak, item = items.front()](PhotoFilter chosen) mutable {
        if (auto self = weak.lock()) {
            item.filter = chosen;
            item.filteredImage = applyPhotoFilter(item.originalImage, chosen);
            self->finish({item}, false);
        }
    });
    filter_ = filter;
    pushViewController(std::move(filter), ui::Animated::yes);
}

void ImagePickerController::finish(std::vector<PickedItem> items, bool cancelled) {
    if (finished_) {
        return;
    }
    finished_ = true;
    // The camera source is stopped before reporting, so no frame arrives after the handler runs.
    if (camera_ && camera_->source()) {
        camera_->source()->stop();
    }
    // The handler is taken out before it is called, so it runs at most once and its captures are
    // released after this call even if the picker stays alive.
    if (auto handler = std::exchange(finishHandler_, nullptr)) {
        handler(std::move(items), cancelled);
    }
}

void ImagePickerController::showProblem(const std::string& message) {
    // The alert has only "OK"; the picker underneath stays as it was.
    auto alert = ui::AlertController::create(unusablePhotoTitle, message, ui::AlertControllerStyle::alert);
    alert->addAction(ui::AlertAction::create("OK", ui::AlertActionStyle::defaultStyle));
    present(alert, true);
}

} // namespace photos
