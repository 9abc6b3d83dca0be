#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/Size.h"
#include "ui/Storyboard.h"
#include "ui/ViewController.h"

#include "backgrounds/ChangeableBackground.h"
#include "backgrounds/ChangeableOverlay.h"
#include "backgrounds/ParallaxHost.h"

namespace vayuna {

/// The views of the background's interface: built by `buildBackgroundScene`, connected as outlets.
struct BackgroundScene {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::View> backgroundContainer;
    std::shared_ptr<ui::ImageView> backgroundImage;
    std::shared_ptr<ui::View> gradientTint;
    std::shared_ptr<ui::View> uniformTint;
};

/// The shared background behind the three pages: the picture with a growing parallax, a blur layer
/// driven by a paused animator, a brightness layer, a dark gradient at the bottom and a uniform tint.
/// Made through the "Main" storyboard's "background" scene; the pager owns it. The outlets are weak
/// (the view tree owns the views); the blur and brightness layers sit in `backgroundContainer`, scaled by
/// 10 about their centre so that their soft edges lie off screen. Main thread only.
class BackgroundViewController final : public ui::ViewController,
                                       public ChangeableBackground,
                                       public ChangeableOverlay,
                                       public ParallaxHost {
public:
    static constexpr double gradientShade = 0.22;

    static std::shared_ptr<BackgroundViewController> create(const ui::Coder& coder);
    static std::shared_ptr<BackgroundViewController> create();

    /// Takes the interface to show when the view loads (the storyboard's scene builder hands it over).
    void setScene(BackgroundScene scene);

    /// The pager's background refresh, run by `resetBackground`.
    void setResetBackgroundHandler(std::function<void()> handler) {
        resetBackgroundHandler_ = std::move(handler);
    }

    std::shared_ptr<ui::View> backgroundContainer() const { return backgroundContainer_.lock(); }
    /// Rebuilds the gradient over (0, 0, size), leaving no older one behind.
    void applyGradientTint(gfx::Size size);

    // ChangeableBackground
    std::shared_ptr<ui::ImageView> backgroundImage() const override { return backgroundImage_.lock(); }
    std::shared_ptr<ui::VisualEffectView> backgroundBlur() override;
    std::shared_ptr<ui::View> backgroundBrightness() override;
    std::shared_ptr<ui::PropertyAnimator> blurAnimator() override;
    bool blurAnimationInProgress() const override { return blurAnimationInProgress_; }
    void setBlurAnimationInProgress(bool inProgress) override { blurAnimationInProgress_ = inProgress; }
    void resetBackground() override;
    std::weak_ptr<ChangeableBackground> weakBackground() override;

    // ChangeableOverlay
    std::shared_ptr<ui::View> gradientTint() const override { return gradientTint_.lock(); }
    std::shared_ptr<ui::View> uniformTint() const override { return uniformTint_.lock(); }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillTransition(gfx::Size size) override;

private:
    struct CreateKey {};

public:
    explicit BackgroundViewController(CreateKey) {}

private:
    std::shared_ptr<ui::View> requiredContainer() const;
    std::shared_ptr<ui::View> makeLayer(std::shared_ptr<ui::View> layer);

    std::optional<BackgroundScene> pendingScene_;
    std::weak_ptr<ui::View> backgroundContainer_;
    std::weak_ptr<ui::ImageView> backgroundImage_;
    std::weak_ptr<ui::View> gradientTint_;
    std::weak_ptr<ui::View> uniformTint_;
    std::shared_ptr<ui::VisualEffectView> backgroundBlur_;
    std::shared_ptr<ui::View> backgroundBrightness_;
    std::shared_ptr<ui::PropertyAnimator> blurAnimator_;
    bool blurAnimationInProgress_ = false;
    std::function<void()> resetBackgroundHandler_;
};

/// The background's interface, as the "Main" storyboard's "background" scene builds it: over a black
/// root, the picture (aspect fill), the container of the blur and brightness layers, the gradient tint
/// and the uniform tint (black at 20 %), each filling the root. Hands the views to `controller`, which
/// shows them when its view loads.
void buildBackgroundScene(BackgroundViewController& controller);

} // namespace vayuna
