#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "graphics/Image.h"
#include "shell/StoreApp.h"
#include "ui/DocumentInteractionController.h"

namespace ui {
class AlertController;
class View;
class ViewController;
} // namespace ui

namespace vayuna {

/// The export menu of a screen: an action sheet "Share image" (a popover at the tapped button on
/// tablets) offering Instagram, the share sheet ("Other...") and "Cancel".
///
/// Instagram gets the snapshot as a JPEG "instagram.igo" handed to the desktop's program for it; when
/// Instagram is missing its store page opens instead. The screen keeps the export in its
/// `socialExport` field while the menu and what follows are open; the presenter and the tapped view
/// are held weakly, the menu's actions hold the export weakly. Main thread only.
class SocialExport : public ui::DocumentInteractionControllerDelegate,
                     public std::enable_shared_from_this<SocialExport> {
public:
    /// The export of `image` from `vcDelegate`, anchored at `sourceButton`'s bottom edge (`anchorBelow`)
    /// or top edge: a 1 x 1 point view added to the presenter's view, centred on the button.
    static std::shared_ptr<SocialExport> create(const std::shared_ptr<ui::ViewController>& vcDelegate,
                                                const std::shared_ptr<ui::View>& sourceButton,
                                                std::optional<gfx::Image> image, bool anchorBelow,
                                                const StoreSettings& settings = StoreSettings::standard());

    std::shared_ptr<ui::ViewController> vcDelegate() const { return vcDelegate_.lock(); }
    std::shared_ptr<ui::View> sourceButton() const { return sourceButton_.lock(); }
    const std::shared_ptr<ui::View>& anchor() const { return anchor_; }
    const std::shared_ptr<ui::DocumentInteractionController>& instagramShareFile() const { return instagramShareFile_; }
    const std::optional<gfx::Image>& image() const { return image_; }

    /// Presents the action sheet (when the presenter still exists) and returns it.
    std::shared_ptr<ui::AlertController> showMenu();
    /// The "Instagram" action: the hand-off when Instagram is installed, else its store page.
    void shareToInstagram();
    /// The share sheet with the picture and the download text, over `presenter`, pointing at
    /// `sourceView` on tablets; nothing unless all three exist.
    void presentShareSheet(const std::optional<gfx::Image>& image, const std::shared_ptr<ui::ViewController>& presenter,
                           const std::shared_ptr<ui::View>& sourceView);
    /// `vayuna::openStorePage` from this export's presenter.
    void openStorePage(StoreApp app);

    /// Where the hand-off file lives: the device's private temporary folder (0700), "instagram.igo".
    static std::filesystem::path handOffFile();

private:
    SocialExport(const std::shared_ptr<ui::ViewController>& vcDelegate, const std::shared_ptr<ui::View>& sourceButton,
                 std::optional<gfx::Image> image, const StoreSettings& settings);

    void placeAnchor(bool anchorBelow);
    void handOffToInstagram();
    bool writeHandOffFile() const;

    std::weak_ptr<ui::ViewController> vcDelegate_;
    std::weak_ptr<ui::View> sourceButton_;
    std::shared_ptr<ui::View> anchor_;
    std::shared_ptr<ui::DocumentInteractionController> instagramShareFile_;
    std::optional<gfx::Image> image_;
    StoreSettings settings_;
};

} // namespace vayuna
