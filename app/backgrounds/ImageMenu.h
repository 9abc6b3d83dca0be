#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/AlertController.h"
#include "ui/Label.h"
#include "ui/NibOwner.h"
#include "ui/Slider.h"
#include "ui/StackView.h"
#include "ui/View.h"
#include "ui/VisualEffectView.h"

#include "backgrounds/Background.h"
#include "backgrounds/ColorPicker.h"
#include "backgrounds/ColorPickerDelegate.h"
#include "backgrounds/ConfirmBackgroundButton.h"
#include "backgrounds/CustomSlider.h"
#include "backgrounds/ImagePicker.h"
#include "backgrounds/ImagePickerHost.h"
#include "backgrounds/Overlay.h"
#include "backgrounds/PickerHostType.h"

namespace vayuna {

class ImageMenuDelegate;

/// The background editor: a panel that slides down from the top of its host and edits one slot
/// (`hostType`): blur and brightness sliders acting live on the background, the photo buttons, the text
/// colour and a reset alert. Made from the interface file "ImageMenu" (outlets "titleLabel",
/// "verticalStackView", "blurEffectView", "blurSlider" and "brightnessSlider", all required), placed and
/// slid by its host (`ImageMenuDelegate`), which owns it through its view and sets `isVisible`.
///
/// Every edit is stored at once through `hostType` (one read and one write of the stored set); live
/// previews are stored when the finger lifts inside the slider. The outlets are weak; the menu owns its
/// overlay, its confirm button and its colour picker (a subview, made on first use from the interface
/// file "ColorPicker"); `delegate` is weak. Main thread only.
class ImageMenu : public ui::View, public ui::NibOwner, public ColorPickerDelegate, public ImagePickerHost {
public:
    static constexpr double frameHeight = 320;
    /// How long the rows take to fade back in after the colour picker or a hide.
    static constexpr double rowsFadeDuration = 0.15;
    static constexpr double confirmFadeDuration = 0.2;

    /// Made by the interface file's builder.
    static std::shared_ptr<ImageMenu> create(const gfx::Rect& frame = {});

    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::StackView> verticalStackView() const { return verticalStackView_.lock(); }
    std::shared_ptr<ui::VisualEffectView> blurEffectView() const { return blurEffectView_.lock(); }
    std::shared_ptr<CustomSlider> blurSlider() const { return blurSlider_.lock(); }
    std::shared_ptr<CustomSlider> brightnessSlider() const { return brightnessSlider_.lock(); }
    /// The text-colour panel over the menu's lower part, made on first use: as wide as the menu then,
    /// 150 points high, its top 119 (notched phones) or 133 points above the menu's bottom.
    const std::shared_ptr<ColorPicker>& colorPicker();
    /// The photo picker wrapper, made on first use with the menu as its host.
    const std::shared_ptr<ImagePicker>& imagePicker();

    /// Whether the host has the menu shown; set by the host before it runs `toggleImageMenu`.
    bool isVisible = false;
    /// The slot being edited.
    PickerHostType hostType = PickerHostType::mainScreen(ImageWeatherType::clear);
    /// The tap catcher behind the panel.
    std::shared_ptr<Overlay> overlay;
    /// Installed by the host: slides the panel in (true) or out (false).
    std::function<void(bool)> toggleImageMenu;
    /// Present while the panel is shown.
    std::shared_ptr<ConfirmBackgroundButton> confirmButton;
    std::weak_ptr<ImageMenuDelegate> delegate;

    /// The slot's settings, read afresh from the stored set.
    Background backgroundSettings() const { return hostType.backgroundSettings(); }
    /// Changes one slot's stored fields: one read and one write of the set.
    void updateBackgroundSettings(const std::function<void(Background&)>& change) const {
        hostType.updateBackgroundSettings(change);
    }

    /// Offers the reset actions, unless the slot is at its defaults.
    virtual void presentResetOptions();
    /// Brings the sliders and the host's background and foreground in line with the stored slot.
    virtual void refreshControls();
    /// Fades the confirm button out and removes it, unless the menu was shown again meanwhile.
    virtual void removeConfirmButton();
    /// Shows or hides the colour picker, fading the rows other than labels the other way.
    virtual void setColorPickerVisible(bool visible);
    /// Titles the panel after the slot's condition, shows the title and refreshes the controls.
    virtual void updateTitle();
    /// Shows the slot's built-in picture on the host's background.
    virtual void reloadBackgroundImage();
    /// Hides the menu when the slot is the all-conditions one.
    virtual void hideIfAllConditions();

    /// The confirm button's action: hides the menu, removes the button, restores the rows.
    void closeAfterConfirm();
    /// The reset alert "Reset Selection", with only the actions that would change something.
    std::shared_ptr<ui::AlertController> makeResetSheet();
    /// The camera button's alert: "Camera only" or "Add overlay".
    std::shared_ptr<ui::AlertController> makeCameraOverlayAlert();
    /// Animates the rows other than labels to `alpha`.
    void setRowsAlpha(double alpha);

    /// The host counts each slide in here, so work left over from an earlier hide knows it is stale.
    void noteShown() { ++showCount_; }
    std::uint64_t showCount() const { return showCount_; }

    // Actions.
    void blurChanged(ui::Slider& slider);
    void brightnessChanged(ui::Slider& slider);
    void updateBlurSettings(ui::Slider& slider);
    void updateBrightnessSettings(ui::Slider& slider);
    void cameraButton(ui::Control& sender);
    void albumButton(ui::Control& sender);
    void textColorButton(ui::Control& sender);
    void resetButton(ui::Control& sender);

    // ColorPickerDelegate: the stores go through `hostType`; colour and shadows show on the foreground.
    void colorPickerDidSelectColor(const gfx::Color& color) override;
    void colorPickerDidChangeTextBrightness(double brightness) override;
    void colorPickerDidToggleShadows(bool enabled) override;
    void colorPickerDidUpdateColor(const gfx::Color& color) override;
    /// The picker's OK: the rows fade back in, then the picker hides.
    void colorPickerDidConfirm() override;

    // ImagePickerHost: the host screen, its camera overlay and its background; none once it is gone.
    std::shared_ptr<ui::ViewController> pickerPresenter() override;
    std::shared_ptr<ui::View> cameraOverlayView() override;
    std::shared_ptr<ChangeableBackground> changeableBackground() override;

    // NibOwner.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override;
    std::function<void(ui::Control&)> action(std::string_view name) override;
    std::vector<std::string> requiredOutlets() const override;

protected:
    ImageMenu() = default;

private:
    std::shared_ptr<ImageMenuDelegate> host() const { return delegate.lock(); }
    std::shared_ptr<CustomSlider> requiredSlider(const std::weak_ptr<CustomSlider>& slider, std::string_view name) const;
    /// Fades the rows other than labels back in over 0.15 s.
    void fadeRowsIn();

    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::StackView> verticalStackView_;
    std::weak_ptr<ui::VisualEffectView> blurEffectView_;
    std::weak_ptr<CustomSlider> blurSlider_;
    std::weak_ptr<CustomSlider> brightnessSlider_;
    std::shared_ptr<ColorPicker> colorPicker_;
    std::shared_ptr<ImagePicker> imagePicker_;
    std::uint64_t showCount_ = 0;
};

/// The menu's title for a condition: "Background for all conditions", "Clear weather background", ...
std::string imageMenuTitle(ImageWeatherType type);

} // namespace vayuna
