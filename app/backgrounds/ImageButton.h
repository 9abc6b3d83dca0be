#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/Image.h"
#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/LayoutConstraint.h"
#include "ui/PropertyAnimator.h"

#include "backgrounds/PickerHostType.h"

namespace vayuna {

/// A control that shows one background slot's picture as a thumbnail, grows with a springy animation
/// while pressed and runs an action when tapped. Owns its image view.
///
/// The press state lives in the transform only: pressing or dragging back in grows the button to 1.2 x
/// `normalScale`; lifting, dragging out or a cancelled touch always brings it back to `normalScale`,
/// also when the button was disabled in between.
class ImageButton : public ui::Control {
public:
    static constexpr double pressedScale = 1.2;
    /// How far beyond the bounds a touch still hits the button.
    static constexpr double tapMargin = 15.0;

    static std::shared_ptr<ImageButton> create(const gfx::Rect& frame = {});

    double normalScale() const { return normalScale_; }
    void setNormalScale(double scale) { normalScale_ = scale; }
    PickerHostType hostType() const { return hostType_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    /// The press or release animation started last.
    const std::shared_ptr<ui::PropertyAnimator>& growAnimator() const { return growAnimator_; }
    const std::shared_ptr<ui::LayoutConstraint>& imageWidthConstraint() const { return imageWidthConstraint_; }
    const std::shared_ptr<ui::LayoutConstraint>& imageHeightConstraint() const { return imageHeightConstraint_; }

    /// Shows `hostType`'s thumbnail (its reduced custom picture, else the condition's built-in one) in a
    /// new image view with the button's proportions enlarged to cover it, and makes a tap run `action`.
    /// May run again: each call replaces the image view and the action.
    void configureImage(PickerHostType hostType, std::function<void()> action);
    /// Sizes the image view again to cover the button for the picture it shows now (after the picture
    /// was replaced): the button's proportions enlarged by the picture's longer side over its shorter,
    /// 1 for a picture without size.
    void fitImageToPicture();
    /// Whether the slot's screen set marks it as having a picked photo (read afresh): for a city-search
    /// slot, whether any slot has one.
    bool hasCustomImage() const;
    /// The slot's full-size picture: its custom picture, else the condition's built-in picture.
    gfx::Image defaultImage() const;

    void touchDown();
    void touchUp();

    /// Inside the bounds grown by `tapMargin` on every side.
    bool pointInside(gfx::Point point) const override;

protected:
    ImageButton() = default;
    void layoutSubviews() override;

private:
    void initialSetup();
    void pressed(ui::Control&);
    void released(ui::Control&);
    void tapped(ui::Control&);
    void sizeImageView(double factor);
    void animateScale(std::shared_ptr<ui::PropertyAnimator> animator, double scale);

    double normalScale_ = 1.0;
    std::shared_ptr<ui::PropertyAnimator> growAnimator_ =
        ui::PropertyAnimator::create(0, ui::TimingCurve::linear());
    std::function<void()> buttonActionHandler_;
    std::shared_ptr<ui::ImageView> imageView_;
    PickerHostType hostType_ = PickerHostType::mainScreen(ImageWeatherType::clear);
    bool initialSetupDone_ = false;
    std::optional<ActionId> tapAction_;
    std::shared_ptr<ui::LayoutConstraint> imageWidthConstraint_;
    std::shared_ptr<ui::LayoutConstraint> imageHeightConstraint_;
};

/// The condition dashboard's picture button.
class DashboardButton final : public ImageButton {
public:
    static std::shared_ptr<DashboardButton> create(const gfx::Rect& frame = {});

private:
    DashboardButton() = default;
};

} // namespace vayuna
