#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "graphics/Image.h"
#include "ui/NibOwner.h"
#include "ui/ViewController.h"

#include "shell/ReviewHosting.h"

namespace vayuna {

class ImageMenu;

/// The base of the three pages: the closures its owner installs into it. The root page controller owns
/// the pages; the closures hold it weakly.
class BaseViewController : public ui::ViewController, public ReviewHosting {
public:
    /// Draws the snapshot the export action shares; none gives the export no picture.
    std::function<std::optional<gfx::Image>()> generateSnapshotForExport;
    /// Tints the shared background while the page shows (true) and lifts the tint (false).
    std::function<void(bool)> updateTintToUniform;
    /// The pager's background editor, handed over after each rebuild; refreshed as the page appears.
    std::weak_ptr<ImageMenu> weakImageMenu;

protected:
    BaseViewController() = default;

    /// Brings the editor's controls in line with the background of the page about to appear.
    void viewWillAppear(bool animated) override;

    /// Makes the root view and fills it with the storyboard layout `nib`, wired to `owner` (the page).
    void loadLayout(ui::NibOwner& owner, const std::string& nib);

    /// Runs `updateTintToUniform` when set.
    void tintToUniform(bool uniform) const {
        if (updateTintToUniform) {
            updateTintToUniform(uniform);
        }
    }
};

} // namespace vayuna
