/*
 * Builds and animates the condition dashboard panel. The interface file hands each outlet to
 * setOutlet, which keeps it weakly by name. setup then masks the blurred backing, hides and
 * shadows the labels, configures the six buttons once, and gathers or spreads them after the
 * stored single-background flag. Button taps go out through previewBackground and taps on the
 * transparent backing through dismissSelf, both set by the host. The host drives
 * setDashboardStatus, which adds the switch row on displayed and fades and removes it otherwise;
 * hitTest lets that row, which sits above the panel, be touched.
 */
#include "backgrounds/Dashboard.h"

#include "dispatch/Queue.h"
#include "foundation/Console.h"
#include "ui/BasicAnimation.h"
#include "ui/NibRegistry.h"
#include "ui/PropertyAnimator.h"
#include "ui/ViewAnimation.h"

#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/ChangeableBackground.h"
#include "backgrounds/DashboardDelegate.h"
#include "backgrounds/DashboardInterfaceFiles.h"
#include "shell/AppSettings.h"

namespace vayuna {

namespace {

// Indexed alike with labelOutlets, buttons_, labels_ and allImageWeatherTypes: index 0 is the
// middle button, 1 to 5 are the conditions.
constexpr std::array<std::string_view, 6> buttonOutlets{"imageCenter", "clearImage",  "cloudyImage",
                                                        "rainyImage",  "stormyImage", "snowyImage"};
constexpr std::array<std::string_view, 6> labelOutlets{"labelCenter", "clearLabel",  "cloudyLabel",
                                                       "rainyLabel",  "stormyLabel", "snowyLabel"};
// The delay and duration of the switch row's fade-in; a fade-out takes no time.
constexpr double switchFadeDelay = 0.3;
constexpr double switchFadeDuration = 0.2;

// Read afresh at each call, so the panel follows the flag as soon as the switch stores it.
bool singleBackground() {
    return AppSettings::mainscreenBackgrounds().singleBackgroundInEffect();
}

// Locks the outlets from index `from` on and skips any that are gone, so the result can be shorter
// than 6 − from, and its positions then no longer match the slots. A `from` of 1 leaves out the
// middle button or label.
template <class T>
std::vector<std::shared_ptr<T>> locked(const std::array<std::weak_ptr<T>, 6>& outlets, std::size_t from) {
    std::vector<std::shared_ptr<T>> views;
    for (std::size_t i = from; i < outlets.size(); ++i) {
        if (auto view = outlets[i].lock()) {
            views.push_back(std::move(view));
        }
    }
    return views;
}

} // namespace

std::shared_ptr<Dashboard> Dashboard::create(const gfx::Rect& frame) {
    std::shared_ptr<Dashboard> dashboard(new Dashboard());
    dashboard->setFrame(frame);
    return dashboard;
}

// The overlay lives in the host's view, not in the panel, so without this removal it would stay on
// screen.
Dashboard::~Dashboard() {
    if (overlay_) {
        overlay_->removeFromSuperview();
    }
}

// MARK: Outlets

bool Dashboard::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    // An unknown name falls through to false.
    if (name == "blurEffectView") {
        return assignWeakOutlet(blurEffectView_, view);
    }
    if (name == "storyboardBackground") {
        return assignWeakOutlet(storyboardBackground_, view);
    }
    // The button name and the label name of each index are checked together, so a match lands in
    // the same slot of both arrays.
    for (std::size_t i = 0; i < buttonOutlets.size(); ++i) {
        if (name == buttonOutlets[i]) {
            return assignWeakOutlet(buttons_[i], view);
        }
        if (name == labelOutlets[i]) {
            return assignWeakOutlet(labels_[i], view);
        }
    }
    return false;
}

// Two single outlets, plus a button and a label for each of the six slots, make 14 names.
std::vector<std::string> Dashboard::requiredOutlets() const {
    std::vector<std::string> names{"blurEffectView", "storyboardBackground"};
    for (std::size_t i = 0; i < buttonOutlets.size(); ++i) {
        names.emplace_back(buttonOutlets[i]);
        names.emplace_back(labelOutlets[i]);
    }
    return names;
}

std::vector<std::shared_ptr<DashboardButton>> Dashboard::allImages() const {
    return locked(buttons_, 0);
}

std::vector<std::shared_ptr<ui::Label>> Dashboard::allLabels() const {
    return locked(labels_, 0);
}

std::vector<std::shared_ptr<DashboardButton>> Dashboard::weatherImages() const {
    return locked(buttons_, 1);
}

std::vector<std::shared_ptr<ui::Label>> Dashboard::weatherLabels() const {
    return locked(labels_, 1);
}

// MARK: Set-up

void Dashboard::setup() {
    // The buttons gather from where the panel's layout puts them at its new size.
    layoutIfNeeded();
    // The panel starts invisible and stays so until a fade brings it in.
    setAlpha(0);
    const auto weak = weakSelf();
    const auto blur = blurEffectView();
    if (blur) {
        // Forwards to the dashboard's own dismissSelf, looked up at tap time, so a handler
        // assigned after setup still runs.
        blur->dismissSelf = [weak] {
            if (const auto self = weak.lock(); self && self->dismissSelf) {
                self->dismissSelf();
            }
        };
    }
    applyPolygonMask();
    if (const auto picture = storyboardBackground()) {
        picture->setHidden(true);
    }
    // The labels are hidden here; setLabelsVisible later shows the ones that belong to the flag.
    prepareLabels();
    createButtons();
    // The gather or spread starts from the layout done at the top of setup.
    if (singleBackground()) {
        animateSingleBackgroundOn();
    } else {
        animateSingleBackgroundOff();
    }
}

// The polygon is the picture's opaque area; the mask carries no path.
void Dashboard::applyPolygonMask() {
    // The polygon picture's alpha, fitted to the current bounds, becomes the blur's mask, so the
    // frame must be set before setup runs.
    const gfx::Image polygon = builtInBackgroundImage("dashboardPolygon", BuiltInForm::full);
    if (const auto blur = blurEffectView()) {
        blur->setMask(ui::Mask::alphaOf(polygon, bounds()));
    }
}

void Dashboard::prepareLabels() {
    const auto labels = allLabels();
    for (const auto& label : labels) {
        label->setHidden(true);
    }
    applyShadow(labels, labelShadowOpacity);
}

void Dashboard::createButtons() {
    // Buttons are configured only once, even if setup runs again.
    if (buttonsCreated_) {
        return;
    }
    buttonsCreated_ = true;
    const auto weak = weakSelf();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const auto button = buttons_[i].lock();
        if (!button) {
            continue;
        }
        // Each button's slot pairs the dashboard's screen with the condition at its own index; any
        // screen other than the main one gives change-city slots.
        const PickerHostType slot = hostType_.screen() == PickerHostType::Screen::mainScreen
                                        ? PickerHostType::mainScreen(allImageWeatherTypes[i])
                                        : PickerHostType::changeCity(allImageWeatherTypes[i]);
        // The tap handler captures the index, not the button, and locks both again at tap time, so
        // it keeps neither the panel nor the button alive.
        button->configureImage(slot, [weak, i] {
            const auto self = weak.lock();
            if (!self) {
                return;
            }
            if (auto tapped = self->buttons_[i].lock(); tapped && self->previewBackground) {
                self->previewBackground(tapped);
            }
        });
    }
}

// MARK: Shadow, masks and fades

void Dashboard::applyShadowPath() {
    // No path: the shadow follows what the panel draws.
    setShadowPath(std::nullopt);
    setShadowRadius(panelShadowRadius);
    setShadowOffset({0, 0});
    animateShadowOpacity();
}

void Dashboard::animateShadowOpacity() {
    ui::BasicAnimation fade("shadowOpacity");
    // Starting from the value now on screen lets a fade that is still running go on without a
    // jump.
    fade.from = presentationShadowOpacity();
    fade.to = panelShadowOpacity;
    fade.duration = shadowFadeDuration;
    fade.add(*this, "shadowOpacity");
    // The model value is set to the end value as well, so the shadow stays at 0.7 once the
    // animation is removed.
    setShadowOpacity(panelShadowOpacity);
}

void Dashboard::layoutSubviews() {
    ui::View::layoutSubviews();
    // The blur is clipped to its bounds again at every layout.
    if (const auto blur = blurEffectView()) {
        blur->setClipsToBounds(true);
    }
}

void Dashboard::layoutMask() {
    for (const auto& button : allImages()) {
        // The mask is built from the current bounds, so it has to be rebuilt after each size
        // change; each fade does so.
        button->setMask(ui::Mask::ellipse(button->bounds()));
        button->fitImageToPicture();
    }
}

// overlayOnly leaves the panel's own alpha alone, for callers that fade the panel themselves.
void Dashboard::fadeDashboard(bool out, bool overlayOnly) {
    if (out) {
        // On a fade-out, labels hide at once rather than fading.
        setLabelsVisible(false);
    }
    const double target = out ? 0 : 1;
    const std::weak_ptr<ui::View> weakOverlay = overlay_;
    const auto weak = weakSelf();
    // A linear fade over 0.15 s. The overlay is the one held at the time of the call, and both it
    // and the panel are held weakly.
    auto animator = ui::PropertyAnimator::create(fadeDuration, ui::TimingCurve::linear(), [=] {
        if (const auto overlay = weakOverlay.lock()) {
            overlay->setAlpha(target);
        }
        if (const auto self = weak.lock(); self && !overlayOnly) {
            self->setAlpha(target);
        }
    });
    // Labels come back only when a fade-in ends, at whatever position it ends.
    if (!out) {
        animator->addCompletion([weak](ui::AnimatingPosition) {
            if (const auto self = weak.lock()) {
                self->setLabelsVisible(true);
            }
        });
    }
    animator->startAnimation();
    layoutMask();
}

void Dashboard::setLabelsVisible(bool visible) {
    // With a single background only the middle label changes; the five others keep their state.
    if (singleBackground()) {
        if (const auto centre = labelCenter()) {
            centre->setHidden(!visible);
        }
        return;
    }
    for (const auto& label : weatherLabels()) {
        label->setHidden(!visible);
    }
}

// MARK: Gathering and spreading the buttons

void Dashboard::animateSingleBackgroundOn() {
    const auto centre = imageCenter();
    if (!centre) {
        return;
    }
    for (const auto& label : weatherLabels()) {
        label->setAlpha(0);
    }
    // The middle button starts at half size; the grow animator below brings it back to full size.
    centre->setTransform(gfx::AffineTransform::scale(0.5, 0.5));
    const auto weak = weakSelf();
    // Each weather button is moved by the middle's centre minus its own. For example, a button at
    // (150, 50) with the middle at (150, 150) gets the translation (0, 100) and lands on the
    // middle.
    auto gather = ui::PropertyAnimator::create(0.8, 0.6, [weak] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        const auto middle = self->imageCenter();
        if (!middle) {
            return;
        }
        for (const auto& button : self->weatherImages()) {
            const gfx::Point to = middle->center();
            const gfx::Point from = button->center();
            button->setTransform(gfx::AffineTransform::translation(to.x - from.x, to.y - from.y));
        }
        middle->setAlpha(1);
    });
    // Once gathered, the middle label shows and the weather buttons go invisible behind the middle
    // one.
    gather->addCompletion([weak](ui::AnimatingPosition) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (const auto label = self->labelCenter()) {
            label->setAlpha(1);
        }
        for (const auto& button : self->weatherImages()) {
            button->setAlpha(0);
        }
    });
    // Runs at the same time as the gather, over 1.04 s, and brings the middle button back to full
    // size.
    auto grow = ui::PropertyAnimator::create(1.04, 0.48, [weak] {
        if (const auto self = weak.lock(); self && self->imageCenter()) {
            self->imageCenter()->setTransform(gfx::AffineTransform::identity());
        }
    });
    grow->startAnimation();
    gather->startAnimation();
}

void Dashboard::animateSingleBackgroundOff() {
    // The weather buttons become visible at once while still on the middle, so the spread starts
    // from there.
    for (const auto& button : weatherImages()) {
        button->setAlpha(1);
    }
    const auto weak = weakSelf();
    // The middle label and button fade out over 0.1 s while the others spread.
    ui::animate(0.1, [weak] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        for (const auto& view : {std::shared_ptr<ui::View>(self->labelCenter()), std::shared_ptr<ui::View>(self->imageCenter())}) {
            if (view) {
                view->setAlpha(0);
            }
        }
    });
    auto spread = ui::PropertyAnimator::create(0.8, 0.6, [weak] {
        if (const auto self = weak.lock()) {
            // Every button, the middle one included, returns to its laid-out place.
            for (const auto& button : self->allImages()) {
                button->setTransform(gfx::AffineTransform::identity());
            }
        }
    });
    spread->addCompletion([weak](ui::AnimatingPosition) {
        if (const auto self = weak.lock()) {
            // Labels show only once the buttons are in place. Both alpha and hidden are reset,
            // since the gather set alpha to 0 and setup hid them.
            for (const auto& label : self->weatherLabels()) {
                label->setAlpha(1);
                label->setHidden(false);
            }
        }
    });
    spread->startAnimation();
}

// MARK: The switch

void Dashboard::setDashboardStatus(DashboardStatus status) {
    // The status is stored first, so dashboardStatus already reads the new value while the switch
    // is still fading.
    status_ = std::move(status);
    if (status_.kind() == DashboardStatus::Kind::displayed) {
        // Each entry into displayed loads a new row, which replaces any older one.
        addDashboardSwitch();
        return;
    }
    if (!switch_) {
        return;
    }
    // The completion holds the row strongly until it is removed, even if switch_ changes
    // meanwhile.
    const auto leaving = switch_;
    const auto weak = weakSelf();
    // A fade-out takes no time, so the removal follows right away.
    fadeDashboardSwitch(leaving, false, [weak, leaving] {
        if (const auto self = weak.lock()) {
            self->removeSwitch(leaving);
        } else {
            // With the dashboard gone, the row is still taken out of its superview.
            leaving->removeFromSuperview();
        }
    });
}

// Only the switch that faded goes: one added since then stays.
void Dashboard::removeSwitch(const std::shared_ptr<DashboardSwitch>& row) {
    row->removeFromSuperview();
    if (switch_ == row) {
        switch_ = nullptr;
    }
}

void Dashboard::addDashboardSwitch() {
    auto row = loadDashboardFile<DashboardSwitch>("DashboardSwitch");
    const auto weak = weakSelf();
    // The row holds the dashboard only weakly.
    row->switchToggled = [weak](bool on) {
        if (const auto self = weak.lock()) {
            self->singleBackgroundToggled(on);
        }
    };
    addSubview(row);
    const auto middle = imageCenter();
    // The row is centred over the middle button, or over the panel's middle when that outlet is
    // gone.
    const double x = middle ? middle->center().x : bounds().size.width / 2;
    // The row's centre sits at y = 15 − height, so its bottom edge lies at 15 − height / 2. A
    // 40-point row spans −45 to −5; any row at least 30 points tall lies wholly above the panel's
    // top edge.
    row->setCenter({x, 15 - row->bounds().size.height});
    row->setCornerRadius(DashboardSwitch::cornerRadius);
    if (const auto toggle = row->imageSwitch()) {
        // The switch shows the stored flag, without animating.
        toggle->setOn(singleBackground(), false);
    }
    row->setAlpha(0);
    // The new row appears after 0.3 s, fading in over 0.2 s.
    fadeDashboardSwitch(row, true, {});
    // An older row that is still present goes at once, without a fade.
    if (switch_ && switch_ != row) {
        switch_->removeFromSuperview();
    }
    switch_ = std::move(row);
}

void Dashboard::singleBackgroundToggled(bool on) {
    // The main screen's stored set is read, only its flag is changed, and the set is stored back.
    SavedBackgrounds set = AppSettings::storedBackgrounds(PickerHostType::Screen::mainScreen);
    set.singleBackground_preMigration = on;
    AppSettings::setMainscreenBackgrounds(set);
    if (on) {
        animateSingleBackgroundOn();
    } else {
        animateSingleBackgroundOff();
    }
    // The host's background is reset only while the delegate and its background both still exist.
    if (const auto delegate = delegate_.lock()) {
        if (const auto background = delegate->changeableBackground()) {
            background->resetBackground();
        }
    }
}

// MARK: Touches

std::shared_ptr<ui::View> Dashboard::hitTest(gfx::Point point) {
    // Anything of the panel that is hit comes first.
    if (auto hit = ui::View::hitTest(point)) {
        return hit;
    }
    // A hidden or faded panel does not hand touches to its switch either.
    if (!switch_ || isHidden() || alpha() < 0.01 || !isUserInteractionEnabled()) {
        return nullptr;
    }
    // The point is converted into the row's own space before the row is asked.
    return switch_->hitTest(switch_->convertFrom(point, this));
}

// MARK: Free functions

void fadeDashboardSwitch(const std::shared_ptr<ui::View>& view, bool visible, std::function<void()> completion) {
    // Only the view is held weakly; the completion is kept by value and runs whether or not the
    // view still exists.
    const std::weak_ptr<ui::View> weak = view;
    auto fade = [weak, visible, completion = std::move(completion)] {
        ui::animate(
            visible ? switchFadeDuration : 0,
            [weak, visible] {
                if (const auto target = weak.lock()) {
                    target->setAlpha(visible ? 1 : 0);
                }
            },
            [completion](bool) {
                if (completion) {
                    completion();
                }
            });
    };
    if (visible) {
        // A fade-in waits 0.3 s on the main queue; a fade-out runs at once, with zero duration.
        dispatch::main().asyncAfter(switchFadeDelay, std::move(fade));
    } else {
        fade();
    }
}

void applyShadow(const std::vector<std::shared_ptr<ui::Label>>& views, double opacity) {
    for (const auto& view : views) {
        view->setShadowColor(gfx::Color::black());
        view->setShadowOffset({0, 2});
        view->setShadowRadius(1);
        view->setShadowOpacity(opacity);
    }
}

} // namespace vayuna
