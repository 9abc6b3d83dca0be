/*
 * Implements the picture buttons. On the first layout, a button wires its press and release
 * targets to a scale animation. configureImage then fills the button with a thumbnail sized to
 * cover it and sets a tap handler. The picture comes from a stored custom background when the
 * settings mark one for the button's host type, otherwise from the condition's built-in default.
 * DashboardButton is built the same way as ImageButton.
 */
#include "backgrounds/ImageButton.h"

#include <cmath>

#include "backgrounds/BackgroundImageStore.h"
#include "shell/AppSettings.h"

namespace vayuna {

namespace {

// How much the thumbnail's view is enlarged so that the picture covers the button: the ratio of its
// longer side to its shorter. A picture with no size (a missing asset) is not enlarged.
double coverFactor(const gfx::Image& picture) {
    const gfx::Size size = picture.size();
    // Zero, negative or NaN sides all land here and leave the view at the button's size.
    if (!(size.width > 0 && size.height > 0)) {
        return 1.0;
    }
    const double ratio = size.width / size.height;
    // A 1080 by 1920 portrait gives 0.5625, which is inverted to about 1.78; a 1920 by 1080
    // landscape gives 1.78 directly.
    return ratio < 1.0 ? 1.0 / ratio : ratio;
}

} // namespace

std::shared_ptr<ImageButton> ImageButton::create(const gfx::Rect& frame) {
    std::shared_ptr<ImageButton> button(new ImageButton());
    button->setFrame(frame);
    return button;
}

std::shared_ptr<DashboardButton> DashboardButton::create(const gfx::Rect& frame) {
    std::shared_ptr<DashboardButton> button(new DashboardButton());
    button->setFrame(frame);
    return button;
}

void ImageButton::layoutSubviews() {
    ui::Control::layoutSubviews();
    // The flag makes the target wiring happen once, however many layout passes follow.
    if (!initialSetupDone_) {
        initialSetupDone_ = true;
        initialSetup();
    }
}

void ImageButton::initialSetup() {
    const auto self = std::static_pointer_cast<ImageButton>(shared_from_this());
    addTarget(ui::ControlEvent::touchDown | ui::ControlEvent::touchDragEnter, self, &ImageButton::pressed);
    addTarget(ui::ControlEvent::touchUpInside | ui::ControlEvent::touchDragExit |
                  ui::ControlEvent::touchCancel,
              self, &ImageButton::released);
    setUserInteractionEnabled(true);
    setBackgroundColor(gfx::Color::clear());
    if (imageView_) {
        imageView_->setContentMode(gfx::ContentMode::scaleAspectFit);
        imageView_->setMinificationFilter(ui::MinificationFilter::trilinear);
    }
}

void ImageButton::configureImage(PickerHostType hostType, std::function<void()> action) {
    hostType_ = hostType;
    auto imageView = ui::ImageView::create(frame());
    // A custom picture is loaded resized; when none is marked, or loading yields nothing, the
    // condition's default is used.
    std::optional<gfx::Image> picture =
        hasCustomImage() ? loadResizedBackgroundImage(hostType_) : std::nullopt;
    if (!picture) {
        picture = defaultBackgroundImage(hostType_.weatherType());
    }
    const double factor = coverFactor(*picture);
    imageView->setImage(*picture);
    imageView->setContentMode(gfx::ContentMode::scaleAspectFill);
    addSubview(imageView);
    imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    imageView->setMinificationFilter(ui::MinificationFilter::trilinear);

    // Only the centre is pinned here; the size comes from sizeImageView and the cover factor.
    ui::LayoutConstraint::activate({imageView->centerXAnchor().constraint(centerXAnchor()),
                                    imageView->centerYAnchor().constraint(centerYAnchor())});
    if (imageView_) {
        imageView_->removeFromSuperview();
    }
    imageView_ = std::move(imageView);
    // These are cleared so sizeImageView builds fresh constraints on the new view instead of
    // comparing or deactivating the old view's.
    imageWidthConstraint_ = nullptr;
    imageHeightConstraint_ = nullptr;
    sizeImageView(factor);

    buttonActionHandler_ = std::move(action);
    // Registered once: a button configured again still runs its action once a tap.
    if (!tapAction_) {
        tapAction_ =
            addTarget(ui::ControlEvent::touchUpInside,
                      std::static_pointer_cast<ImageButton>(shared_from_this()), &ImageButton::tapped);
    }
}

void ImageButton::fitImageToPicture() {
    if (imageView_) {
        sizeImageView(coverFactor(imageView_->image()));
    }
}

// The factor is the constraints' multiplier, so it is applied once however often the picture changes.
void ImageButton::sizeImageView(double factor) {
    // When the same factor is already active, there is nothing to rebuild.
    if (imageWidthConstraint_ && imageWidthConstraint_->multiplier() == factor && imageHeightConstraint_ &&
        imageHeightConstraint_->multiplier() == factor) {
        return;
    }
    if (imageWidthConstraint_ && imageHeightConstraint_) {
        // Both old constraints are deactivated before the replacements are made, so the view never
        // holds two size pairs.
        ui::LayoutConstraint::deactivate({imageWidthConstraint_, imageHeightConstraint_});
    }
    imageWidthConstraint_ = imageView_->widthAnchor().constraint(widthAnchor(), factor);
    imageHeightConstraint_ = imageView_->heightAnchor().constraint(heightAnchor(), factor);
    ui::LayoutConstraint::activate({imageWidthConstraint_, imageHeightConstraint_});
}

bool ImageButton::hasCustomImage() const {
    const SavedBackgrounds set = AppSettings::backgrounds(hostType_.screen());
    // The change-city screen counts any stored custom background; other screens check only the one
    // for this weather type.
    if (hostType_.screen() == PickerHostType::Screen::changeCity) {
        return set.hasAnyCustomBackground();
    }
    return set.background(hostType_.weatherType()).customBackground;
}

gfx::Image ImageButton::defaultImage() const {
    if (hasCustomImage()) {
        if (auto picture = loadBackgroundImage(hostType_)) {
            return *picture;
        }
    }
    // This is also reached when a marked custom picture fails to load.
    return builtInBackgroundImage(builtInBackgroundName(hostType_.weatherType()), BuiltInForm::full);
}

void ImageButton::touchDown() {
    // Pressing scales to pressedScale times normalScale_; releasing returns to normalScale_ with a
    // 0.08 ease-out animator.
    animateScale(ui::PropertyAnimator::create(0.5, 0.4), normalScale_ * pressedScale);
}

void ImageButton::touchUp() {
    animateScale(ui::PropertyAnimator::create(0.08, ui::TimingCurve::easeOut()), normalScale_);
}

void ImageButton::animateScale(std::shared_ptr<ui::PropertyAnimator> animator, double scale) {
    std::weak_ptr<ui::View> weak = weak_from_this();
    animator->addAnimations([weak, scale] {
        if (const auto button = weak.lock()) {
            button->setTransform(gfx::AffineTransform::scale(scale, scale));
        }
    });
    // Storing the latest animator in growAnimator_ replaces the previous one and keeps a reference
    // while it runs.
    growAnimator_ = std::move(animator);
    growAnimator_->startAnimation();
}

void ImageButton::pressed(ui::Control&) {
    touchDown();
}

void ImageButton::released(ui::Control&) {
    touchUp();
}

void ImageButton::tapped(ui::Control&) {
    if (buttonActionHandler_) {
        buttonActionHandler_();
    }
}

bool ImageButton::pointInside(gfx::Point point) const {
    // A negative inset grows the bounds by tapMargin on every side, so touches slightly outside
    // the drawn button still count.
    return bounds().insetBy(-tapMargin, -tapMargin).contains(point);
}

} // namespace vayuna
