#pragma once

#include <functional>
#include <memory>

#include "ui/View.h"
#include "ui/ViewController.h"

#include "backgrounds/ChangeableBackground.h"
#include "backgrounds/PickerHostType.h"

namespace vayuna {

class ImageMenu;
class Overlay;
class Shadowable;

/// A screen that hosts the background editor: the root page controller for the main screen's set, the
/// city-search screen for its own. Supplies the live background, the screen in front of it and modal
/// presentation; the non-virtual members below do what every host shares: make the menu above the top
/// edge, slide it in and out, lay the tap catcher behind it and add the confirm button under it.
///
/// Hosts are controllers held in `std::shared_ptr`; the closures installed here hold them weakly.
/// Main thread only.
class ImageMenuDelegate {
public:
    /// The menu's height, and how far above the top edge it waits before its first slide.
    static constexpr double menuHeight = 320;
    static constexpr double maximumMenuWidth = 400;
    static constexpr double wideMenuCornerRadius = 8;
    static constexpr double slideDuration = 0.25;
    /// The menu's centre while shown: on a host with the dashboard, elsewhere (the city-search screen),
    /// and while hidden.
    static constexpr double shownCenterY = 45;
    static constexpr double shownCenterYWithoutDashboard = 10;
    static constexpr double hiddenCenterY = -175.5;

    /// The host's menu, made on first use with `createImageMenu`.
    virtual std::shared_ptr<ImageMenu> imageMenu() = 0;
    /// What shows the background behind the host.
    virtual std::shared_ptr<ChangeableBackground> changeableBackground() = 0;
    /// The screen in front of the background, whose texts take the colour and the shadows.
    virtual std::shared_ptr<Shadowable> changeableForeground() = 0;
    /// Whether `ImageMenu::refreshControls` shows the stored blur on the background (it leaves the
    /// forecast pages' own tint blur alone).
    virtual bool foregroundShowsStoredBlur() = 0;
    /// The host's view controller: its view holds the menu, and it presents for the menu.
    virtual ui::ViewController& hostController() = 0;
    /// Whether the host opens the dashboard (the menu then stops lower when shown).
    virtual bool hostsDashboard() const { return false; }

    /// The screen's texts and icons on a transparent ground, without the menu, the confirm button and
    /// the background: what the camera shows over its preview.
    virtual std::shared_ptr<ui::View> cameraOverlayView();
    /// Sets the menu hidden and slides it out.
    virtual void hideImageMenu();
    /// The host's modal presentation. Hosts declare it as their controller's `present`, which then
    /// serves both.
    virtual bool present(const std::shared_ptr<ui::ViewController>& controller, bool animated,
                         ui::ViewController::Completion completion = {}) = 0;

    /// Loads the interface file "ImageMenu", places the menu above the top edge of the host's view
    /// (at most 400 points wide, centred; rounded only at exactly 400), lays the tap catcher directly
    /// below it, installs the slide closure and points the menu at `hostType`.
    std::shared_ptr<ImageMenu> createImageMenu(PickerHostType hostType);
    /// The tap catcher's dismissal: sets the menu hidden and slides it out.
    void dismissImageMenuFromOverlay();
    /// The menu's `toggleImageMenu`: slides it in (true) or out (false) over 0.25 s.
    void animateImageMenu(bool visible);
    /// While showing: replaces the confirm button with a new one under the menu.
    void addConfirmButton(bool visible);

    /// A 5000-point square tap catcher centred on `host`, at alpha 0, running `dismissHandler` on a tap.
    static std::shared_ptr<Overlay> makeOverlay(ui::View& host, std::function<void()> dismissHandler);

protected:
    ImageMenuDelegate() = default;
    ~ImageMenuDelegate() = default;

    /// This host, weakly, for the closures installed on its menu.
    virtual std::weak_ptr<ImageMenuDelegate> weakHost() = 0;
    /// What a host adds to the tap catcher's dismissal (the pager ends the dashboard's preview).
    virtual void didDismissImageMenuFromOverlay() {}
};

} // namespace vayuna
