/*
 * Drives the dashboard from its host. It creates the panel from its interface file, springs it out
 * of the change-image button to the screen's centre and back, and previews a condition by growing
 * that button's picture to the full background before showing the image menu. The dashboard's
 * status orders these steps: toggleDashboard, showBackgroundPreview and dismissDashboard ignore
 * calls while it is animating, and each sets it to animating until a timer or completion sets
 * displayed, hidden or preview. endDashboardPreview reverses a preview by shrinking a picture back
 * into its button. Deferred steps hold the host and dashboard weakly but keep the preview pictures
 * they must remove.
 */
#include "backgrounds/DashboardDelegate.h"

#include <numbers>

#include "dispatch/Queue.h"
#include "foundation/Console.h"
#include "ui/ImageView.h"
#include "ui/NibRegistry.h"
#include "ui/PropertyAnimator.h"
#include "ui/Screen.h"

#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/ChangeableBackground.h"
#include "backgrounds/DashboardInterfaceFiles.h"
#include "shell/AppSettings.h"

namespace vayuna {

namespace {

using Kind = DashboardStatus::Kind;

// Log text only: the screen, then the condition's raw value in brackets.
std::string describe(PickerHostType type) {
    return std::string(type.screen() == PickerHostType::Screen::mainScreen ? "mainScreen(" : "changeCity(") +
           std::string(rawValue(type.weatherType())) + ")";
}

// The main screen's centre, used as the open panel's position in the host view.
gfx::Point screenCentre() {
    const gfx::Rect screen = ui::Screen::main().bounds();
    return {screen.size.width / 2, screen.size.height / 2};
}

// A linear fade that holds the view weakly; the completion, when given, runs at whatever position
// the animation ends.
void fadeAlpha(const std::shared_ptr<ui::View>& view, double duration, double alpha,
               std::function<void()> completion = {}) {
    const std::weak_ptr<ui::View> weak = view;
    auto animator = ui::PropertyAnimator::create(duration, ui::TimingCurve::linear(), [weak, alpha] {
        if (const auto target = weak.lock()) {
            target->setAlpha(alpha);
        }
    });
    if (completion) {
        animator->addCompletion([completion = std::move(completion)](ui::AnimatingPosition) { completion(); });
    }
    animator->startAnimation();
}

// Fades the transient picture of a preview out and takes it away.
void retirePreviewPicture(const std::shared_ptr<ui::ImageView>& picture, double duration) {
    const std::weak_ptr<ui::ImageView> weak = picture;
    fadeAlpha(picture, duration, 0, [weak] {
        if (const auto view = weak.lock()) {
            view->removeFromSuperview();
        }
    });
}

// Aspect-fill plus clipping keeps the picture covering its frame as it goes from the round button
// to the full background and back.
std::shared_ptr<ui::ImageView> previewPicture(const gfx::Image& image, const gfx::Rect& frame) {
    auto view = ui::ImageView::create(frame);
    view->setImage(image);
    view->setContentMode(gfx::ContentMode::scaleAspectFill);
    view->setClipsToBounds(true);
    return view;
}

} // namespace

std::shared_ptr<ui::View> DashboardDelegate::requiredHostView() {
    auto root = dashboardHostView();
    // A missing host view is a fatal error, not a skipped call.
    if (!root) {
        foundation::fatalError("The dashboard's host has no view to show it in.");
    }
    return root;
}

std::shared_ptr<ui::View> DashboardDelegate::requiredSourceButton() {
    auto button = dashboardSourceButton();
    if (!button) {
        foundation::fatalError("The main page has no change-image button for the dashboard.");
    }
    return button;
}

// A view without a superview gives an empty rectangle.
gfx::Rect DashboardDelegate::frameInHostView(const ui::View& view) {
    const auto superview = view.superview();
    if (!superview) {
        return {};
    }
    return requiredHostView()->convertFrom(view.frame(), superview.get());
}

// MARK: Creating and opening

std::shared_ptr<Dashboard> DashboardDelegate::createDashboard(PickerHostType hostType) {
    // The frame and host type are set before setup, which masks by the bounds and picks each
    // button's slot from the host type.
    auto dashboard = loadDashboardFile<Dashboard>("ImageDashboard");
    dashboard->setFrame(dashboardFrame());
    dashboard->setHostType(hostType);
    dashboard->setup();
    const auto weak = weakDashboardHost();
    // The handlers are assigned after setup; the blur forwards to dismissSelf at tap time, so it
    // still reaches this handler.
    dashboard->previewBackground = [weak](const std::shared_ptr<DashboardButton>& button) {
        if (const auto host = weak.lock()) {
            host->showBackgroundPreview(button);
        }
    };
    dashboard->dismissSelf = [weak] {
        if (const auto host = weak.lock()) {
            host->dismissDashboard();
        }
    };
    dashboard->setDelegate(weak);
    // The dashboard is added to the host view here, so callers must not add it again.
    requiredHostView()->addSubview(dashboard);
    foundation::print("Creating dashboard for " + describe(hostType));
    return dashboard;
}

void DashboardDelegate::showDashboardFromMainScreen() {
    const auto button = requiredSourceButton();
    // The source button fades out while the panel grows out of it; closing fades it back in later.
    fadeAlpha(button, buttonFadeDuration, 0);
    toggleDashboard(*dashboardMenu(), *button, true);
}

void DashboardDelegate::toggleDashboard(Dashboard& dashboard, ui::View& source, bool open) {
    // A call made during an animation is dropped, not queued.
    if (dashboard.dashboardStatus().kind() == Kind::animating) {
        return;
    }
    dashboard.setDashboardStatus(DashboardStatus::animating());
    // Scrolling is off while the dashboard is open and back on when it closes.
    setScrollingEnabled(!open);
    const auto root = requiredHostView();
    const auto self = std::static_pointer_cast<Dashboard>(dashboard.shared_from_this());
    const auto weak = weakDashboardHost();
    const std::weak_ptr<Dashboard> weakDashboard = self;

    // The button's centre in the host view, so the panel comes out of the button wherever it sits.
    const gfx::Point buttonCentre = source.superview() ? root->convertFrom(source.center(), source.superview().get())
                                                       : source.center();
    // The overlay is made once, at the first opening, and sits just below the panel. A tap on it
    // dismisses the dashboard, just like a tap outside the polygon.
    if (open && !dashboard.overlay()) {
        auto overlay = makeDashboardOverlay([weak] {
            if (const auto host = weak.lock()) {
                host->dismissDashboard();
            }
        });
        root->insertSubviewBelow(overlay, self);
        dashboard.setOverlay(std::move(overlay));
    }
    // Opening goes from the button's centre to the screen's centre; closing goes the other way.
    const gfx::Point start = open ? buttonCentre : screenCentre();
    const gfx::Point target = open ? screenCentre() : buttonCentre;

    dashboard.setCenter(start);
    const gfx::Size side = dashboardFrame().size;
    if (open) {
        // Opening starts from closedScale. Closing resets the transform and bounds to the full
        // side, so a close always shrinks from the open size.
        dashboard.setTransform(gfx::AffineTransform::scale(closedScale, closedScale));
    } else {
        dashboard.setTransform(gfx::AffineTransform::identity());
        dashboard.setBounds({dashboard.bounds().origin, side});
    }
    // The centre always moves; the scale changes only while the host still exists.
    auto spring = ui::PropertyAnimator::create(openDuration, openDamping, [weak, weakDashboard, target, side, open] {
        const auto panel = weakDashboard.lock();
        if (!panel) {
            return;
        }
        panel->setCenter(target);
        if (weak.lock()) {
            if (open) {
                panel->setTransform(gfx::AffineTransform::identity());
                panel->setBounds({panel->bounds().origin, side});
            } else {
                panel->setTransform(gfx::AffineTransform::scale(closedScale, closedScale));
            }
        }
        // Four turns are composed onto the transform: 4 × π/2 = 2π when opening, 4 × π/4 = π when
        // closing.
        const double turn = open ? std::numbers::pi / 2 : std::numbers::pi / 4;
        for (int i = 0; i < 4; ++i) {
            panel->setTransform(gfx::AffineTransform::rotation(turn).concatenating(panel->transform()));
        }
        // Only the overlay fades here; the panel's own alpha is faded separately below.
        if (open) {
            panel->fadeDashboard(false, true);
        } else {
            panel->fadeDashboard(true, true);
            // Closing drops the panel's shadow at once; opening brings it back through
            // applyShadowPath when the spring ends.
            panel->setShadowOpacity(0);
        }
    });
    if (open) {
        spring->addCompletion([weakDashboard](ui::AnimatingPosition) {
            if (const auto panel = weakDashboard.lock()) {
                panel->applyShadowPath();
            }
        });
    }
    spring->startAnimation();

    // After statusDelay the status leaves animating, becoming displayed (which adds the switch) or
    // hidden; a close also fades the source button back in.
    dispatch::main().asyncAfter(statusDelay, [weak, weakDashboard, open] {
        if (!open) {
            if (const auto host = weak.lock()) {
                fadeAlpha(host->requiredSourceButton(), buttonFadeDuration, 1);
            }
        }
        if (const auto panel = weakDashboard.lock()) {
            panel->setDashboardStatus(open ? DashboardStatus::displayed() : DashboardStatus::hidden());
        }
    });
    auto fade = [weakDashboard, open] {
        if (const auto panel = weakDashboard.lock()) {
            fadeAlpha(panel, alphaDuration, open ? 1 : 0);
        }
    };
    // The panel fades in at once when opening, but fades out only after closeFadeDelay when
    // closing.
    if (open) {
        fade();
    } else {
        dispatch::main().asyncAfter(closeFadeDelay, fade);
    }
}

// MARK: Preview

void DashboardDelegate::showBackgroundPreview(const std::shared_ptr<DashboardButton>& button) {
    const auto dashboard = dashboardMenu();
    // A missing button or a running animation drops the tap.
    if (!button || dashboard->dashboardStatus().kind() == Kind::animating) {
        return;
    }
    // The button's default picture is both the growing picture and the one later set on the
    // background.
    const gfx::Image picture = button->defaultImage();
    dashboard->setDashboardStatus(DashboardStatus::animating());
    // The image menu is pointed at the tapped slot before it appears.
    setImageMenuHostType(button->hostType());
    const auto root = requiredHostView();
    const gfx::Rect start = frameInHostView(*button);
    // Panel and overlay fade out, and the labels hide at once.
    dashboard->fadeDashboard(true, false);

    auto preview = previewPicture(picture, start);
    // A corner radius of half the height makes the picture round at the button's size.
    preview->setCornerRadius(start.size.height / 2);
    root->addSubview(preview);
    const auto background = changeableBackground()->backgroundImage();
    if (!background) {
        foundation::fatalError("The background has no picture view to preview in.");
    }
    const gfx::Rect fullScreen = frameInHostView(*background);
    const std::weak_ptr<ui::ImageView> weakPreview = preview;
    // Grows the picture to the background's frame and squares its corners.
    ui::PropertyAnimator::create(previewDuration, openDamping, [weakPreview, fullScreen] {
        if (const auto view = weakPreview.lock()) {
            view->setFrame(fullScreen);
            view->setCornerRadius(0);
        }
    })->startAnimation();

    // The dashboard is in preview from the moment the menu can be touched, so the menu's confirmation
    // or its overlay always finds a preview to end.
    const auto weak = weakDashboardHost();
    const std::weak_ptr<Dashboard> weakDashboard = dashboard;
    // The preview picture is captured strongly so this step can still remove it.
    dispatch::main().asyncAfter(menuDelay, [weak, weakDashboard, button, picture, preview] {
        const auto host = weak.lock();
        const auto panel = weakDashboard.lock();
        // A host that rebuilt its dashboard meanwhile (a rotation) opens no menu for the old one.
        if (!host || !panel || host->dashboardMenu() != panel) {
            preview->removeFromSuperview();
            return;
        }
        // The background takes the picture before the preview fades off it, so the swap does not
        // show.
        if (const auto shown = host->changeableBackground()->backgroundImage()) {
            shown->setImage(picture);
        }
        host->updateImageMenuTitle();
        retirePreviewPicture(preview, pictureFadeDuration);
        panel->setDashboardStatus(DashboardStatus::preview(button));
        host->setImageMenuShown(true);
    });
}

void DashboardDelegate::endDashboardPreview() {
    const auto dashboard = dashboardMenu();
    // Only a preview that has a button can end; anything else is ignored.
    if (dashboard->dashboardStatus().kind() != Kind::preview || !dashboard->dashboardStatus().button()) {
        return;
    }
    const auto button = dashboard->dashboardStatus().button();
    const gfx::Image picture = button->defaultImage();
    requestReviewAfterDashboard();
    if (const auto thumbnail = button->imageView()) {
        const PickerHostType slot = button->hostType();
        // The thumbnail shows the slot's stored custom picture, resized, or the condition's
        // default when there is none or it does not load.
        std::optional<gfx::Image> image = hasCustomBackground(slot) ? loadResizedBackgroundImage(slot) : std::nullopt;
        thumbnail->setImage(image ? *image : defaultBackgroundImage(slot.weatherType()));
    }
    // The image menu returns to the main screen's slot for the current background condition.
    setImageMenuHostType(PickerHostType::mainScreen(backgroundWeatherType()));
    refreshImageMenuControls();
    // The status stays animating until the shrink completes, so taps and dismissals are ignored
    // meanwhile.
    dashboard->setDashboardStatus(DashboardStatus::animating());
    dashboard->layoutMask();

    const auto background = changeableBackground()->backgroundImage();
    if (!background) {
        foundation::fatalError("The background has no picture view to end the preview from.");
    }
    const auto root = requiredHostView();
    auto preview = previewPicture(picture, frameInHostView(*background));
    preview->setMinificationFilter(ui::MinificationFilter::trilinear);
    preview->setAlpha(0.99);
    const gfx::Rect target = frameInHostView(*button);
    // The panel fades back in under the picture, and the labels show when that fade ends.
    dashboard->fadeDashboard(false, false);
    root->addSubview(preview);
    // The background is reset while the preview still covers it.
    changeableBackground()->resetBackground();
    setImageMenuShown(false);

    const std::weak_ptr<ui::ImageView> weakPreview = preview;
    // Shrinks the picture into the button's frame, round at the end.
    auto shrink = ui::PropertyAnimator::create(endDuration, openDamping, [weakPreview, target] {
        if (const auto view = weakPreview.lock()) {
            view->setFrame(target);
            view->setCornerRadius(target.size.height / 2);
        }
    });
    const auto weak = weakDashboardHost();
    const std::weak_ptr<Dashboard> weakDashboard = dashboard;
    // The status returns to displayed, which adds the switch again, but only while host and panel
    // both exist.
    shrink->addCompletion([weak, weakDashboard](ui::AnimatingPosition) {
        const auto panel = weakDashboard.lock();
        if (weak.lock() && panel) {
            panel->setDashboardStatus(DashboardStatus::displayed());
        }
    });
    shrink->startAnimation();
    // The picture is held strongly until, after endFadeDelay, it fades out and is removed.
    dispatch::main().asyncAfter(endFadeDelay, [preview] { retirePreviewPicture(preview, pictureFadeDuration); });
}

void DashboardDelegate::commitDashboardPreview() {
    // A commit takes the same path as ending a preview.
    endDashboardPreview();
}

void DashboardDelegate::dismissDashboard() {
    // Ignored while animating.
    if (dashboardMenu()->dashboardStatus().kind() == Kind::animating) {
        return;
    }
    // Without the image menu, the dashboard closes. With it, the menu hides and the preview ends,
    // and the dashboard stays open.
    if (!imageMenuShown()) {
        closeDashboard();
        return;
    }
    setImageMenuShown(false);
    endDashboardPreview();
}

void DashboardDelegate::closeDashboard() {
    toggleDashboard(*dashboardMenu(), *requiredSourceButton(), false);
}

void DashboardDelegate::requestReviewAfterDashboard() {
    // A review is asked for only when some main-screen background is custom.
    if (AppSettings::mainscreenBackgrounds().hasAnyCustomBackground()) {
        requestReviewIfAppropriate(0);
    }
}

} // namespace vayuna
