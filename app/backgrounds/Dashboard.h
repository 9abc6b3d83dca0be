#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NibOwner.h"
#include "ui/View.h"

#include "backgrounds/DashboardBlurEffect.h"
#include "backgrounds/DashboardStatus.h"
#include "backgrounds/DashboardSwitch.h"
#include "backgrounds/ImageButton.h"
#include "backgrounds/PickerHostType.h"

namespace vayuna {

class DashboardDelegate;

/// The condition dashboard: a blurred polygon panel of six round picture buttons (all conditions in
/// the middle, the five conditions around it, each with its label) and, while it is displayed, the
/// single-background switch floating above its top edge. A tap on a button asks the host to preview
/// that condition (`previewBackground`); a tap outside the polygon asks it to close (`dismissSelf`).
///
/// Loaded from the interface file "ImageDashboard", which connects its fourteen outlets (all required;
/// weak, the panel's subviews own them). Owns its overlay (removed from its superview when the
/// dashboard goes) and its switch. The host drives `dashboardStatus`; the dashboard never changes it.
/// Every animation and deferred step holds the dashboard weakly. Main thread only.
class Dashboard final : public ui::View, public ui::NibOwner {
public:
    static constexpr double labelShadowOpacity = 0.4;
    static constexpr double panelShadowRadius = 150;
    static constexpr double panelShadowOpacity = 0.7;
    static constexpr double shadowFadeDuration = 0.2;
    static constexpr double fadeDuration = 0.15;

    /// An empty panel; the interface file fills it.
    static std::shared_ptr<Dashboard> create(const gfx::Rect& frame = {});
    ~Dashboard() override;

    std::shared_ptr<DashboardBlurEffect> blurEffectView() const { return blurEffectView_.lock(); }
    std::shared_ptr<ui::ImageView> storyboardBackground() const { return storyboardBackground_.lock(); }
    std::shared_ptr<DashboardButton> imageCenter() const { return button(0); }
    std::shared_ptr<ui::Label> labelCenter() const { return label(0); }

    /// [all, clear, cloudy, rainy, stormy, snowy], and the same without the middle one.
    std::vector<std::shared_ptr<DashboardButton>> allImages() const;
    std::vector<std::shared_ptr<ui::Label>> allLabels() const;
    std::vector<std::shared_ptr<DashboardButton>> weatherImages() const;
    std::vector<std::shared_ptr<ui::Label>> weatherLabels() const;

    /// The dimming overlay behind the panel, made by the host at the first opening.
    const std::shared_ptr<ui::View>& overlay() const { return overlay_; }
    void setOverlay(std::shared_ptr<ui::View> overlay) { overlay_ = std::move(overlay); }
    /// The screen whose set the dashboard edits (only its screen is used).
    PickerHostType hostType() const { return hostType_; }
    void setHostType(PickerHostType type) { hostType_ = type; }

    const DashboardStatus& dashboardStatus() const { return status_; }
    /// Stores `status`; entering `displayed` adds a fresh switch, any other status fades the switch out
    /// and removes it.
    void setDashboardStatus(DashboardStatus status);
    const std::shared_ptr<DashboardSwitch>& dashboardSwitch() const { return switch_; }

    std::function<void(const std::shared_ptr<DashboardButton>&)> previewBackground;
    std::function<void()> dismissSelf;
    void setDelegate(std::weak_ptr<DashboardDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Prepares a freshly loaded dashboard once its frame and host type are set: hidden (alpha 0), the
    /// backing masked to the polygon, labels hidden with their shadows, the buttons configured and
    /// gathered or spread out after the stored single-background flag.
    void setup();
    /// The panel's soft shadow (radius 150, cast by what it draws), faded in to 0.7 over 0.2 s.
    void applyShadowPath();
    void animateShadowOpacity();
    /// Fades the overlay, and unless `overlayOnly` the dashboard too, in or out over 0.15 s; the labels
    /// hide at once when fading out and show when a fade in ends.
    void fadeDashboard(bool out, bool overlayOnly);
    /// Shows or hides the labels that belong to the flag: the middle one with a single background, the
    /// five others without.
    void setLabelsVisible(bool visible);
    /// Masks every button to the ellipse of its bounds and sizes its picture to cover it.
    void layoutMask();
    void addDashboardSwitch();
    /// The switch's change: stores the flag, gathers or spreads the buttons and resets the background.
    void singleBackgroundToggled(bool on);
    void animateSingleBackgroundOn();
    void animateSingleBackgroundOff();

    /// Reaches the switch, which lies above the panel's top edge, when nothing of the panel is hit.
    std::shared_ptr<ui::View> hitTest(gfx::Point point) override;

    // NibOwner.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override;
    std::vector<std::string> requiredOutlets() const override;

protected:
    void layoutSubviews() override;

private:
    Dashboard() = default;

    std::shared_ptr<DashboardButton> button(std::size_t index) const { return buttons_[index].lock(); }
    std::shared_ptr<ui::Label> label(std::size_t index) const { return labels_[index].lock(); }
    std::weak_ptr<Dashboard> weakSelf() { return std::static_pointer_cast<Dashboard>(shared_from_this()); }
    void applyPolygonMask();
    void prepareLabels();
    void createButtons();
    void removeSwitch(const std::shared_ptr<DashboardSwitch>& row);

    std::weak_ptr<DashboardBlurEffect> blurEffectView_;
    std::weak_ptr<ui::ImageView> storyboardBackground_;
    // In the order of `allImages`: all, clear, cloudy, rainy, stormy, snowy.
    std::array<std::weak_ptr<DashboardButton>, 6> buttons_;
    std::array<std::weak_ptr<ui::Label>, 6> labels_;
    std::shared_ptr<ui::View> overlay_;
    PickerHostType hostType_ = PickerHostType::mainScreen(ImageWeatherType::clear);
    DashboardStatus status_ = DashboardStatus::hidden();
    std::shared_ptr<DashboardSwitch> switch_;
    std::weak_ptr<DashboardDelegate> delegate_;
    bool buttonsCreated_ = false;
};

/// Fades `view` in (after 0.3 s, over 0.2 s) or out (at once), then runs `completion`; holds the view
/// weakly.
void fadeDashboardSwitch(const std::shared_ptr<ui::View>& view, bool visible, std::function<void()> completion);
/// A black shadow, offset (0, 2), radius 1, of `opacity` under every view of `views`.
void applyShadow(const std::vector<std::shared_ptr<ui::Label>>& views, double opacity);

} // namespace vayuna
