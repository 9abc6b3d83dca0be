/*
 * Builds the image menu for whichever host screen implements the delegate and drives its slide in
 * and out. `createImageMenu` parks the menu above the host view's top edge and lays a tap catcher
 * just below it. It also installs closures that reach the host only through a weak pointer.
 * `animateImageMenu` then moves the menu's centre, and when hiding it fades the menu, the catcher
 * and the colour picker out unless a newer show has started. The confirm button is rebuilt on each
 * show, and `cameraOverlayView` snapshots the host with the menu, button and background hidden for
 * a moment.
 */
#include "backgrounds/ImageMenuDelegate.h"

#include <algorithm>

#include "foundation/Console.h"
#include "ui/ImageView.h"
#include "ui/PropertyAnimator.h"
#include "ui/Snapshot.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ViewAnimation.h"

#include "backgrounds/ImageMenu.h"
#include "backgrounds/ImageMenuInterfaces.h"
#include "backgrounds/Overlay.h"

namespace vayuna {

namespace {

// Stops the program when the host's view is not loaded, so every caller below can rely on a real
// view.
std::shared_ptr<ui::View> requiredView(ui::ViewController& host) {
    auto view = host.viewIfLoaded();
    if (!view) {
        foundation::fatalError("The image menu's host has no view.");
    }
    return view;
}

} // namespace

std::shared_ptr<ImageMenu> ImageMenuDelegate::createImageMenu(PickerHostType hostType) {
    auto menu = loadFirstObject<ImageMenu>("ImageMenu");
    const auto view = requiredView(hostController());
    const double hostWidth = view->bounds().size.width;
    // Caps the width at `maximumMenuWidth`; e.g. a host 375 wide gives a menu 375 wide at x 0, and
    // a host 768 wide gives 400 at x (768 − 400) / 2 = 184.
    const double width = std::min(hostWidth, maximumMenuWidth);
    // Only a menu capped at the maximum gets rounded, clipped corners; a narrower host keeps the
    // menu edge to edge.
    if (width == maximumMenuWidth) {
        const auto backdrop = menu->blurEffectView();
        backdrop->setCornerRadius(wideMenuCornerRadius);
        backdrop->setClipsToBounds(true);
    }
    // The origin's y of −menuHeight puts the whole menu just above the visible area until the
    // first slide.
    menu->setFrame({{(hostWidth - width) / 2, -menuHeight}, {width, menuHeight}});
    view->addSubview(menu);

    // The closures hold the host weakly, so the menu they live on never keeps its host alive;
    // after the host is gone they do nothing.
    const auto weak = weakHost();
    menu->overlay = makeOverlay(*view, [weak] {
        if (const auto host = weak.lock()) {
            host->dismissImageMenuFromOverlay();
        }
    });
    menu->toggleImageMenu = [weak](bool visible) {
        if (const auto host = weak.lock()) {
            host->animateImageMenu(visible);
        }
    };
    menu->hostType = hostType;
    menu->delegate = weak;
    // Controls are refreshed after `hostType` and `delegate` are set, since both are assigned just
    // before.
    menu->refreshControls();
    // Menu and title start transparent; `animateImageMenu(true)` makes the menu opaque when it
    // slides in.
    menu->setAlpha(0);
    menu->titleLabel()->setAlpha(0);
    // Inserting below the menu keeps the menu on top, so taps on it reach the menu, and taps
    // anywhere else hit the catcher.
    view->insertSubviewBelow(menu->overlay, menu);
    return menu;
}

std::shared_ptr<Overlay> ImageMenuDelegate::makeOverlay(ui::View& host, std::function<void()> dismissHandler) {
    // The catcher starts at the origin and is then centred on the host's bounds, so it reaches
    // equally far past every edge.
    auto overlay = Overlay::create({{0, 0}, {Overlay::side, Overlay::side}});
    const gfx::Rect bounds = host.bounds();
    overlay->setCenter({bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2});
    overlay->setAlpha(0);
    overlay->setUserInteractionEnabled(true);
    overlay->dismissHandler = std::move(dismissHandler);
    auto tap = ui::TapGestureRecognizer::create();
    // A tap runs `Overlay::performDismiss`, which is the path to the `dismissHandler` stored just
    // above.
    tap->addTarget(overlay, &Overlay::performDismiss);
    overlay->addGestureRecognizer(tap);
    return overlay;
}

// Same as `hideImageMenu`, plus the host's `didDismissImageMenuFromOverlay` hook, which runs after
// the slide has started.
void ImageMenuDelegate::dismissImageMenuFromOverlay() {
    const auto menu = imageMenu();
    menu->isVisible = false;
    if (menu->toggleImageMenu) {
        menu->toggleImageMenu(false);
    }
    didDismissImageMenuFromOverlay();
}

void ImageMenuDelegate::animateImageMenu(bool visible) {
    const auto menu = imageMenu();
    if (visible) {
        // `noteShown` is called before anything else, so a hide completion still pending from an
        // earlier slide out sees a changed show count and does nothing.
        menu->noteShown();
        menu->setAlpha(1);
        menu->overlay->setAlpha(1);
    } else {
        // The confirm button goes at the start of a hide; `addConfirmButton(false)` below returns
        // at once.
        menu->removeConfirmButton();
    }
    const std::weak_ptr<ImageMenu> weakMenu = menu;
    // Picks the target centre: −175.5 when hiding, 45 when shown on a host with the dashboard, and
    // 10 when shown without it.
    const double centerY = !visible ? hiddenCenterY : hostsDashboard() ? shownCenterY : shownCenterYWithoutDashboard;
    auto animator = ui::PropertyAnimator::create(
        slideDuration, visible ? ui::TimingCurve::easeOut() : ui::TimingCurve::easeIn(), [weakMenu, centerY] {
            if (const auto slid = weakMenu.lock()) {
                slid->setCenter({slid->center().x, centerY});
            }
        });
    if (!visible) {
        // A slide in that starts before this one ends keeps the menu, its catcher and its rows shown.
        const std::uint64_t shown = menu->showCount();
        // The count is captured when the slide out starts and compared when it ends; a slide in in
        // between raises it, and the completion leaves everything shown.
        animator->addCompletion([weakMenu, shown](ui::AnimatingPosition) {
            const auto hidden = weakMenu.lock();
            if (!hidden || hidden->showCount() != shown) {
                return;
            }
            hidden->setAlpha(0);
            hidden->overlay->setAlpha(0);
            // After the menu is hidden, its rows are brought back to alpha 1, so the next show
            // starts with them visible.
            ui::animate(ImageMenu::rowsFadeDuration, 0, ui::AnimationOptions::curveLinear, [weakMenu] {
                if (const auto rows = weakMenu.lock()) {
                    rows->setRowsAlpha(1);
                }
            });
            const std::weak_ptr<ColorPicker> picker = hidden->colorPicker();
            ui::animate(ColorPicker::fadeDuration, 0, ui::AnimationOptions::curveLinear, [picker] {
                if (const auto faded = picker.lock()) {
                    faded->setAlpha(0);
                }
            });
        });
    }
    // Runs before the animator starts, so a new confirm button is already in the view as the menu
    // slides in.
    addConfirmButton(visible);
    animator->startAnimation();
}

void ImageMenuDelegate::addConfirmButton(bool visible) {
    if (!visible) {
        return;
    }
    const auto menu = imageMenu();
    // Any earlier button is taken out first, so repeated shows never leave two confirm buttons in
    // the view.
    if (menu->confirmButton) {
        menu->confirmButton->removeFromSuperview();
        menu->confirmButton = nullptr;
    }
    const auto view = requiredView(hostController());
    const std::weak_ptr<ImageMenu> weakMenu = menu;
    menu->confirmButton = ConfirmBackgroundButton::add(*view, menu->hostType, [weakMenu] {
        if (const auto confirmed = weakMenu.lock()) {
            confirmed->closeAfterConfirm();
        }
    });
    view->addSubview(menu->confirmButton);
}

std::shared_ptr<ui::View> ImageMenuDelegate::cameraOverlayView() {
    const auto background = changeableBackground();
    const auto menu = imageMenu();
    const auto view = requiredView(hostController());
    background->setBackgroundVisible(false);
    menu->setHidden(true);
    if (menu->confirmButton) {
        menu->confirmButton->setHidden(true);
    }
    // The snapshot is taken after screen updates, so the hiding just done is already in the
    // picture; everything is shown again right after.
    gfx::Image picture = ui::snapshot(*view, {.opaque = false, .scale = 0, .afterScreenUpdates = true});
    menu->setHidden(false);
    if (menu->confirmButton) {
        menu->confirmButton->setHidden(false);
    }
    background->setBackgroundVisible(true);
    // The returned view is as large as the host view's bounds and holds only the picture; it is
    // not added to any view here.
    auto overlay = ui::ImageView::create(view->bounds());
    overlay->setImage(std::move(picture));
    return overlay;
}

// Sets the menu hidden and calls its slide closure with false; the closure does nothing once the
// host is gone.
void ImageMenuDelegate::hideImageMenu() {
    const auto menu = imageMenu();
    menu->isVisible = false;
    if (menu->toggleImageMenu) {
        menu->toggleImageMenu(false);
    }
}

} // namespace vayuna
