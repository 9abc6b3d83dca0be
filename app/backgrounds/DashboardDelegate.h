#pragma once

#include <functional>
#include <memory>

#include "graphics/Rect.h"
#include "ui/View.h"

#include "backgrounds/Dashboard.h"
#include "backgrounds/ImageWeatherType.h"
#include "backgrounds/PickerHostType.h"
#include "shell/ReviewHosting.h"

namespace vayuna {

class ChangeableBackground;

/// The host of the condition dashboard (the root page controller): it creates the dashboard, opens it
/// out of the main page's change-image button and closes it back into it, previews a condition's
/// background full screen with the image menu open for it, and ends or commits that preview by
/// shrinking the picture back into its button.
///
/// The transitions below are spring and linear animators with their own timings; every deferred step
/// holds the host (and the dashboard) weakly and skips what needs the host once it is gone. The
/// dashboard's `animating` status keeps the transitions from overlapping. Main thread only.
class DashboardDelegate : public ReviewHosting {
public:
    // What the host provides.

    /// The host's dashboard, made on first use with `createDashboard`.
    virtual std::shared_ptr<Dashboard> dashboardMenu() = 0;
    /// The condition the main screen shows: all while a single background is in effect, else the
    /// current weather's.
    virtual ImageWeatherType backgroundWeatherType() const = 0;
    virtual std::shared_ptr<ChangeableBackground> changeableBackground() = 0;
    /// The view the dashboard, its overlay and the preview pictures go into (required).
    virtual std::shared_ptr<ui::View> dashboardHostView() = 0;
    virtual gfx::Rect dashboardFrame() const = 0;
    virtual void setScrollingEnabled(bool enabled) = 0;
    /// The main page's change-image button, which the dashboard opens from and closes into (required).
    virtual std::shared_ptr<ui::View> dashboardSourceButton() = 0;
    virtual std::weak_ptr<DashboardDelegate> weakDashboardHost() = 0;
    /// The invisible tap catcher behind the dashboard, running `dismissHandler` when tapped.
    virtual std::shared_ptr<ui::View> makeDashboardOverlay(std::function<void()> dismissHandler) = 0;
    /// The image menu, as the preview uses it: the slot it edits, sliding it in or out, its title and
    /// its controls.
    virtual void setImageMenuHostType(PickerHostType type) = 0;
    virtual bool imageMenuShown() = 0;
    virtual void setImageMenuShown(bool shown) = 0;
    virtual void updateImageMenuTitle() = 0;
    virtual void refreshImageMenuControls() = 0;

    // The hosting.

    static constexpr double openDuration = 0.8;
    static constexpr double openDamping = 0.9;
    static constexpr double closedScale = 0.1;
    static constexpr double statusDelay = 0.32;
    static constexpr double closeFadeDelay = 0.28;
    static constexpr double alphaDuration = 0.1;
    static constexpr double buttonFadeDuration = 0.2;
    static constexpr double previewDuration = 0.7;
    static constexpr double menuDelay = 0.315;
    static constexpr double endDuration = 0.6;
    static constexpr double endFadeDelay = 0.54;
    static constexpr double pictureFadeDuration = 0.2;

    /// Loads "ImageDashboard", places it on `dashboardFrame()` for `hostType`, wires its closures to the
    /// host and adds it (at alpha 0) to the host view.
    std::shared_ptr<Dashboard> createDashboard(PickerHostType hostType);
    /// Fades the change-image button out and opens the dashboard out of it.
    void showDashboardFromMainScreen();
    /// Opens `dashboard` out of `source` (or closes it into it): a 0.8 s spring of its centre, scale and
    /// turns, with the overlay's fade; `displayed` (or `hidden`) 0.32 s later. Paging is off while open.
    void toggleDashboard(Dashboard& dashboard, ui::View& source, bool open);
    /// Grows `button`'s picture to full screen and opens the image menu for its slot 0.315 s later,
    /// when the dashboard enters `preview`.
    void showBackgroundPreview(const std::shared_ptr<DashboardButton>& button);
    /// Ends a preview without (or with) the user's confirmation: the picture shrinks back into its
    /// button and the dashboard returns. Nothing outside `preview`.
    void endDashboardPreview();
    void commitDashboardPreview();
    /// A tap outside the polygon or on the overlay: nothing while the dashboard animates; with the
    /// image menu hidden the dashboard closes into the change-image button, with it shown the menu
    /// slides out and the preview ends.
    void dismissDashboard();
    /// Closes the dashboard into the change-image button (nothing while it animates).
    void closeDashboard();
    /// Asks for a review at once when any condition of the main screen has a picked photo.
    void requestReviewAfterDashboard();

protected:
    DashboardDelegate() = default;

private:
    std::shared_ptr<ui::View> requiredHostView();
    std::shared_ptr<ui::View> requiredSourceButton();
    gfx::Rect frameInHostView(const ui::View& view);
};

} // namespace vayuna
