/*
 * Builds and runs a screen's export menu. `create` makes the export and places a 1 × 1 anchor view
 * at the tapped button inside the presenter's view. `showMenu` presents an action sheet pointing
 * at that anchor, whose actions lead to `shareToInstagram` or `presentShareSheet`. The Instagram
 * path writes the picture as a JPEG to a fixed temporary file and offers it through a document
 * interaction controller, or opens the store page when Instagram cannot be opened. The presenter
 * and the button are locked again at each use, so steps whose presenter is gone do nothing.
 */
#include "shell/SocialExport.h"

#include "foundation/AtomicFile.h"
#include "foundation/Console.h"
#include "foundation/FileLocations.h"
#include "device/URLOpener.h"
#include "shell/ImageProvider.h"
#include "shell/TextProvider.h"
#include "ui/ActivityViewController.h"
#include "ui/AlertController.h"
#include "ui/Device.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace vayuna {

namespace {

// A bitmask of the allowed popover arrows: up or down, never sideways.
constexpr std::uint8_t upOrDown = static_cast<std::uint8_t>(ui::PopoverArrowDirection::up) |
                                  static_cast<std::uint8_t>(ui::PopoverArrowDirection::down);

// Used for both the action sheet and the share sheet, so each popover points vertically at `view`.
void pointAt(ui::ViewController& controller, const std::shared_ptr<ui::View>& view) {
    controller.popoverAnchor().sourceView = view;
    controller.popoverAnchor().permittedArrowDirections = upOrDown;
}

} // namespace

std::shared_ptr<SocialExport> SocialExport::create(const std::shared_ptr<ui::ViewController>& vcDelegate,
                                                   const std::shared_ptr<ui::View>& sourceButton,
                                                   std::optional<gfx::Image> image, bool anchorBelow,
                                                   const StoreSettings& settings) {
    // Built with `new` because the constructor is private; the anchor is placed once the object
    // exists.
    auto made = std::shared_ptr<SocialExport>(new SocialExport(vcDelegate, sourceButton, std::move(image), settings));
    made->placeAnchor(anchorBelow);
    return made;
}

SocialExport::SocialExport(const std::shared_ptr<ui::ViewController>& vcDelegate,
                           const std::shared_ptr<ui::View>& sourceButton, std::optional<gfx::Image> image,
                           const StoreSettings& settings)
    : vcDelegate_(vcDelegate), sourceButton_(sourceButton), anchor_(ui::View::create()), image_(std::move(image)),
      settings_(settings) {
    // Starts as a 1 × 1 frame at the origin; `placeAnchor` changes only its centre x and origin y,
    // so it stays 1 × 1.
    anchor_->setFrame({0, 0, 1, 1});
}

std::filesystem::path SocialExport::handOffFile() {
    return foundation::FileLocations::temporaryDirectory() / "instagram.igo";
}

void SocialExport::placeAnchor(bool anchorBelow) {
    const auto presenter = vcDelegate();
    const auto source = sourceButton();
    if (!presenter) {
        // Without a presenter the anchor is never added to any view.
        return;
    }
    const auto host = presenter->view();
    if (source) {
        // The button's edges in the presenter's view, wherever the button sits in it.
        const auto frame = source->convertTo(source->bounds(), host.get());
        // Only the horizontal centre follows the button; the vertical position is set by the next
        // step.
        anchor_->setCenter({frame.midX(), anchor_->center().y});
        auto placed = anchor_->frame();
        // The anchor's top edge goes on the button's bottom edge when `anchorBelow` is set, and on
        // its top edge otherwise.
        placed.origin.y = anchorBelow ? frame.maxY() : frame.minY();
        anchor_->setFrame(placed);
    }
    // Added even when the button is gone, and then it stays at its first frame in the top-left
    // corner.
    host->addSubview(anchor_);
}

std::shared_ptr<ui::AlertController> SocialExport::showMenu() {
    auto sheet = ui::AlertController::create("Share image", "", ui::AlertControllerStyle::actionSheet);
    pointAt(*sheet, anchor_);
    // The actions, held by the sheet, capture the export weakly, so they do not keep it alive; a
    // tap after the export is released does nothing.
    std::weak_ptr<SocialExport> weak = weak_from_this();
    sheet->addAction(ui::AlertAction::create("Instagram", ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
        if (const auto self = weak.lock()) {
            self->shareToInstagram();
        }
    }));
    sheet->addAction(ui::AlertAction::create("Other...", ui::AlertActionStyle::defaultStyle, [weak](ui::AlertAction&) {
        if (const auto self = weak.lock()) {
            // Passes the export's own picture, presenter and anchor, so the share sheet points at
            // the same spot as the menu.
            self->presentShareSheet(self->image_, self->vcDelegate(), self->anchor_);
        }
    }));
    sheet->addAction(ui::AlertAction::create("Cancel", ui::AlertActionStyle::cancel));
    if (const auto presenter = vcDelegate()) {
        presenter->present(sheet, true);
    }
    // The sheet is returned even when there was no presenter to show it.
    return sheet;
}

void SocialExport::shareToInstagram() {
    // Decides by asking the system whether it can open the configured Instagram address.
    if (device::canOpenURL(settings_.instagramAppURL)) {
        handOffToInstagram();
    } else {
        openStorePage(StoreApp::instagram);
    }
}

void SocialExport::handOffToInstagram() {
    const auto presenter = vcDelegate();
    // The file is written only after the picture and presenter are known to exist, and `image_` is
    // checked before `writeHandOffFile` dereferences it.
    if (!image_ || !presenter || !writeHandOffFile()) {
        return;
    }
    // Kept in a field so the controller outlives this call; each hand-off replaces the previous
    // one.
    instagramShareFile_ = ui::DocumentInteractionController::create(handOffFile());
    instagramShareFile_->setDelegate(weak_from_this());
    instagramShareFile_->setUTI("com.instagram.exclusivegram");
    instagramShareFile_->setAnnotation({{"InstagramCaption", foundation::PropertyList(std::string("#Vayuna"))}});
    const auto view = presenter->view();
    // On a pad the menu rises from the anchor's frame; on other devices from the whole view.
    const auto from = ui::Device::current().isPad() ? anchor_->frame() : view->bounds();
    instagramShareFile_->presentOpenInMenu(from, view, true);
}

// Only a file written now is handed over: a picture that cannot be encoded or saved must not let an
// older export's file go out in its place.
bool SocialExport::writeHandOffFile() const {
    const auto bytes = image_->jpegData(1.0);
    if (!bytes) {
        foundation::print("The picture could not be encoded as JPEG.");
        return false;
    }
    // Written atomically so the path never holds a partial file; a failure is printed and stops
    // the hand-off.
    const auto written = foundation::writeFileAtomically(handOffFile(), *bytes);
    if (!written) {
        foundation::print(written.error()->localizedDescription());
        return false;
    }
    return true;
}

void SocialExport::presentShareSheet(const std::optional<gfx::Image>& image,
                                     const std::shared_ptr<ui::ViewController>& presenter,
                                     const std::shared_ptr<ui::View>& sourceView) {
    if (!image || !presenter || !sourceView) {
        return;
    }
    // Two items: the picture, and the text provider with the download link.
    auto sheet = ui::ActivityViewController::create({ImageProvider::create(*image),
                                                     TextProvider::create(settings_.downloadLink)});
    pointAt(*sheet, sourceView);
    presenter->present(sheet, true);
}

void SocialExport::openStorePage(StoreApp app) {
    if (const auto presenter = vcDelegate()) {
        vayuna::openStorePage(app, *presenter, settings_);
    }
}

} // namespace vayuna
