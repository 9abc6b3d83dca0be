/*
 * Implements the background editor panel for one slot. It wires the interface file's outlets and
 * named actions to member functions. Slider moves preview on the host's background and are stored
 * when the finger lifts. It also builds the camera and reset alerts and relays colour-picker
 * reports to the stored slot and to the host's foreground. The host is reached only through the
 * weak `delegate`, so most steps do nothing once it is gone, and the alert handlers, named actions
 * and animation blocks hold the menu weakly too.
 */
#include "backgrounds/ImageMenu.h"

#include "foundation/Console.h"
#include "ui/AlertAction.h"
#include "ui/ViewAnimation.h"

#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/ImageMenuDelegate.h"
#include "backgrounds/ImageMenuInterfaces.h"
#include "shell/Display.h"
#include "shell/ScreenProtocols.h"

namespace vayuna {

namespace {

// Colour picker frame in points: 150 high, its top placed `pickerTopNotched` or `pickerTop` above
// the menu's bottom edge; with bounds 320 high that puts it at y = 201 on notched displays and y =
// 187 otherwise.
constexpr double pickerHeight = 150;
constexpr double pickerTopNotched = 119;
constexpr double pickerTop = 133;

// Dereferences a part the colour picker must have; a missing part goes to `foundation::fatalError`
// with its name, so callers never work on null.
template <class T>
T& requiredPart(const std::shared_ptr<T>& part, std::string_view name) {
    if (!part) {
        foundation::fatalError("The colour picker has no " + std::string(name) + ".");
    }
    return *part;
}

/// Whether the slot would look the same after a full reset (shadows play no part).
bool isAtDefault(const Background& slot) {
    // Compares floats exactly and ignores `enableShadows`, so a slot that differs only in shadows
    // counts as default and `presentResetOptions` offers no alert for it.
    return slot.brightnessSetting == Background::defaultBrightnessValue && slot.blurSetting == 0 &&
           slot.textColor == gfx::Color::red() && slot.textBrightness == 1.0f && !slot.customBackground;
}

// Decides whether the reset alert offers "Reset colors": red text at full brightness counts as
// default.
bool hasDefaultColors(const Background& slot) {
    return slot.textColor == gfx::Color::red() && slot.textBrightness == 1.0f;
}

/// An alert action whose handler runs `body` on the menu while it still exists.
std::shared_ptr<ui::AlertAction> menuAction(const std::string& title, ui::AlertActionStyle style,
                                            const std::weak_ptr<ImageMenu>& weak,
                                            std::function<void(ImageMenu&)> body) {
    // The handler captures the menu weakly, so tapping an alert that outlived the menu does
    // nothing.
    return ui::AlertAction::create(title, style, [weak, body = std::move(body)](ui::AlertAction&) {
        if (const auto menu = weak.lock()) {
            body(*menu);
        }
    });
}

} // namespace

// A value outside the listed cases falls through the switch and gets an empty title.
std::string imageMenuTitle(ImageWeatherType type) {
    switch (type) {
    case ImageWeatherType::all:
        return "Background for all conditions";
    case ImageWeatherType::clear:
        return "Clear weather background";
    case ImageWeatherType::cloudy:
        return "Cloudy weather background";
    case ImageWeatherType::rainy:
        return "Rainy weather background";
    case ImageWeatherType::stormy:
        return "Stormy weather background";
    case ImageWeatherType::snowy:
        return "Snowy weather background";
    }
    return {};
}

// The constructor is protected, so this is the only way in, and it puts the menu under a
// `shared_ptr` that `shared_from_this` in the other methods relies on.
std::shared_ptr<ImageMenu> ImageMenu::create(const gfx::Rect& frame) {
    std::shared_ptr<ImageMenu> menu(new ImageMenu());
    menu->setFrame(frame);
    return menu;
}

// MARK: Outlets and actions

bool ImageMenu::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    // Needs the menu already owned by a `shared_ptr`, because the sliders get it as their target;
    // the return value tells the builder whether the view had the expected type, and unknown names
    // give false.
    const auto self = std::static_pointer_cast<ImageMenu>(shared_from_this());
    if (name == "titleLabel") {
        titleLabel_ = std::dynamic_pointer_cast<ui::Label>(view);
        return !titleLabel_.expired();
    }
    if (name == "verticalStackView") {
        verticalStackView_ = std::dynamic_pointer_cast<ui::StackView>(view);
        return !verticalStackView_.expired();
    }
    if (name == "blurEffectView") {
        blurEffectView_ = std::dynamic_pointer_cast<ui::VisualEffectView>(view);
        return !blurEffectView_.expired();
    }
    // Both sliders share one branch: touch-up-inside stores the value, while the live preview
    // arrives separately through the "blurChanged:" and "brightnessChanged:" actions.
    if (name == "blurSlider" || name == "brightnessSlider") {
        const auto slider = std::dynamic_pointer_cast<CustomSlider>(view);
        if (!slider) {
            return false;
        }
        const bool blur = name == "blurSlider";
        (blur ? blurSlider_ : brightnessSlider_) = slider;
        slider->addTarget(ui::ControlEvent::touchUpInside, self,
                          blur ? &ImageMenu::updateBlurSettings : &ImageMenu::updateBrightnessSettings);
        return true;
    }
    return false;
}

// Maps the interface file's action names, trailing colon included, to closures that hold the menu
// weakly; an unknown name gets an empty function.
std::function<void(ui::Control&)> ImageMenu::action(std::string_view name) {
    const std::weak_ptr<ImageMenu> weak = std::static_pointer_cast<ImageMenu>(shared_from_this());
    const auto control = [weak](void (ImageMenu::*method)(ui::Control&)) {
        return [weak, method](ui::Control& sender) {
            if (const auto self = weak.lock()) {
                ((*self).*method)(sender);
            }
        };
    };
    // A sender that is not a `ui::Slider` is ignored instead of being passed on.
    const auto slider = [weak](void (ImageMenu::*method)(ui::Slider&)) {
        return [weak, method](ui::Control& sender) {
            const auto self = weak.lock();
            auto* moved = dynamic_cast<ui::Slider*>(&sender);
            if (self && moved) {
                ((*self).*method)(*moved);
            }
        };
    };
    if (name == "cameraButton:") {
        return control(&ImageMenu::cameraButton);
    }
    if (name == "albumButton:") {
        return control(&ImageMenu::albumButton);
    }
    if (name == "resetButton:") {
        return control(&ImageMenu::resetButton);
    }
    if (name == "textColorButton:") {
        return control(&ImageMenu::textColorButton);
    }
    if (name == "blurChanged:") {
        return slider(&ImageMenu::blurChanged);
    }
    if (name == "brightnessChanged:") {
        return slider(&ImageMenu::brightnessChanged);
    }
    return {};
}

std::vector<std::string> ImageMenu::requiredOutlets() const {
    return {"titleLabel", "verticalStackView", "blurEffectView", "blurSlider", "brightnessSlider"};
}

// Locks a weak slider outlet; a missing one is fatal, naming `name` in the message.
std::shared_ptr<CustomSlider> ImageMenu::requiredSlider(const std::weak_ptr<CustomSlider>& slider,
                                                        std::string_view name) const {
    auto found = slider.lock();
    if (!found) {
        foundation::fatalError("The image menu has no " + std::string(name) + ".");
    }
    return found;
}

// MARK: Live previews and their stores

void ImageMenu::blurChanged(ui::Slider& slider) {
    // Preview only: nothing is stored here, since `updateBlurSettings` stores the value when the
    // finger lifts.
    if (const auto host = this->host()) {
        host->changeableBackground()->setBlur(slider.value());
    }
}

void ImageMenu::brightnessChanged(ui::Slider& slider) {
    if (const auto host = this->host()) {
        host->changeableBackground()->setBrightness(slider.value());
    }
}

// Reads the value before the store so the lambda carries a plain float, not the slider.
void ImageMenu::updateBlurSettings(ui::Slider& slider) {
    const float value = slider.value();
    updateBackgroundSettings([value](Background& slot) { slot.blurSetting = value; });
}

void ImageMenu::updateBrightnessSettings(ui::Slider& slider) {
    const float value = slider.value();
    updateBackgroundSettings([value](Background& slot) { slot.brightnessSetting = value; });
}

// MARK: Buttons

void ImageMenu::cameraButton(ui::Control&) {
    // Without a host there is nothing to present on, so the tap is dropped.
    if (const auto host = this->host()) {
        host->present(makeCameraOverlayAlert(), true);
    }
}

void ImageMenu::albumButton(ui::Control&) {
    imagePicker()->presentLibrary(hostType);
}

void ImageMenu::textColorButton(ui::Control&) {
    setColorPickerVisible(true);
}

void ImageMenu::resetButton(ui::Control&) {
    presentResetOptions();
}

// Both choices open the camera for `hostType` and differ only in the flag passed to
// `presentCamera`.
std::shared_ptr<ui::AlertController> ImageMenu::makeCameraOverlayAlert() {
    auto alert = ui::AlertController::create(
        "Add Overlay?", "Overlay the weather on top of the camera to see how the picture would fit?",
        ui::AlertControllerStyle::alert);
    const std::weak_ptr<ImageMenu> weak = std::static_pointer_cast<ImageMenu>(shared_from_this());
    alert->addAction(menuAction("Camera only", ui::AlertActionStyle::defaultStyle, weak, [](ImageMenu& menu) {
        menu.imagePicker()->presentCamera(menu.hostType, false);
    }));
    alert->addAction(menuAction("Add overlay", ui::AlertActionStyle::defaultStyle, weak, [](ImageMenu& menu) {
        menu.imagePicker()->presentCamera(menu.hostType, true);
    }));
    return alert;
}

// MARK: Refresh and title

void ImageMenu::refreshControls() {
    // Each `backgroundSettings()` call reads the stored set afresh; a missing slider is fatal.
    const auto host = this->host();
    const auto blur = requiredSlider(blurSlider_, "blur slider");
    // The preview takes the value read back from the slider, not the stored one, so the background
    // matches what the slider kept; blur reaches the background only when the host's foreground
    // shows stored blur, brightness whenever a host exists.
    blur->setValue(backgroundSettings().blurSetting);
    if (host && host->foregroundShowsStoredBlur()) {
        host->changeableBackground()->setBlur(blur->value());
    }
    const auto brightness = requiredSlider(brightnessSlider_, "brightness slider");
    brightness->setValue(backgroundSettings().brightnessSetting);
    if (host) {
        host->changeableBackground()->setBrightness(brightness->value());
        if (const auto foreground = host->changeableForeground()) {
            foreground->applyShadows(backgroundSettings().enableShadows);
        }
    }
    // `colorPicker()` creates the picker on first use, so refreshing can be the call that adds it.
    const auto& picker = colorPicker();
    requiredPart(picker->brightnessSlider(), "brightness slider").setValue(backgroundSettings().textBrightness);
    picker->setColorValue(backgroundSettings().textColor);
    picker->updatePickedColor();
    requiredPart(picker->shadowsSwitch(), "shadows switch").setOn(backgroundSettings().enableShadows);
}

// A missing title label is fatal; the controls are refreshed after the text so they match the slot
// just named.
void ImageMenu::updateTitle() {
    const auto title = titleLabel();
    if (!title) {
        foundation::fatalError("The image menu has no title label.");
    }
    title->setAlpha(1);
    title->setText(imageMenuTitle(hostType.weatherType()));
    refreshControls();
}

// MARK: Reset

void ImageMenu::presentResetOptions() {
    // With no host or a slot at its defaults, the reset button does nothing.
    const auto host = this->host();
    if (!host || isAtDefault(backgroundSettings())) {
        return;
    }
    host->present(makeResetSheet(), true);
}

std::shared_ptr<ui::AlertController> ImageMenu::makeResetSheet() {
    // The slot is read once to choose which actions to offer; each handler does its own read and
    // write when tapped, so it acts on the values stored at that time.
    const Background slot = backgroundSettings();
    const std::weak_ptr<ImageMenu> weak = std::static_pointer_cast<ImageMenu>(shared_from_this());
    auto sheet = ui::AlertController::create("Reset Selection", "", ui::AlertControllerStyle::alert);
    // The full reset also turns shadows back on, a field `isAtDefault` does not check.
    sheet->addAction(menuAction("Reset background and effects", ui::AlertActionStyle::destructive, weak,
                                [](ImageMenu& menu) {
                                    menu.updateBackgroundSettings([](Background& reset) {
                                        reset.customBackground = false;
                                        reset.brightnessSetting = Background::defaultBrightnessValue;
                                        reset.blurSetting = 0;
                                        reset.textColor = gfx::Color::red();
                                        reset.textBrightness = 1.0f;
                                        reset.enableShadows = true;
                                    });
                                    menu.reloadBackgroundImage();
                                    menu.hideIfAllConditions();
                                    menu.refreshControls();
                                }));
    // Resetting only the picture leaves the sliders untouched, so no `refreshControls` follows.
    if (slot.customBackground) {
        sheet->addAction(menuAction("Reset background", ui::AlertActionStyle::defaultStyle, weak, [](ImageMenu& menu) {
            menu.updateBackgroundSettings([](Background& reset) { reset.customBackground = false; });
            menu.reloadBackgroundImage();
            menu.hideIfAllConditions();
        }));
    }
    if (!hasDefaultColors(slot)) {
        sheet->addAction(menuAction("Reset colors", ui::AlertActionStyle::defaultStyle, weak, [](ImageMenu& menu) {
            menu.updateBackgroundSettings([](Background& reset) {
                reset.textColor = gfx::Color::red();
                reset.textBrightness = 1.0f;
            });
            menu.refreshControls();
        }));
    }
    if (slot.blurSetting != 0) {
        sheet->addAction(menuAction("Reset blur effect", ui::AlertActionStyle::defaultStyle, weak, [](ImageMenu& menu) {
            menu.updateBackgroundSettings([](Background& reset) { reset.blurSetting = 0; });
            menu.refreshControls();
        }));
    }
    if (slot.brightnessSetting != Background::defaultBrightnessValue) {
        sheet->addAction(
            menuAction("Reset brightness effect", ui::AlertActionStyle::defaultStyle, weak, [](ImageMenu& menu) {
                menu.updateBackgroundSettings(
                    [](Background& reset) { reset.brightnessSetting = Background::defaultBrightnessValue; });
                menu.refreshControls();
            }));
    }
    sheet->addAction(ui::AlertAction::create("Cancel", ui::AlertActionStyle::cancel));
    return sheet;
}

// A change-city slot has its whole background reset; any other slot gets its condition's built-in
// full picture, if the background has an image view.
void ImageMenu::reloadBackgroundImage() {
    const auto host = this->host();
    if (!host) {
        return;
    }
    const auto background = host->changeableBackground();
    if (hostType.screen() == PickerHostType::Screen::changeCity) {
        background->resetBackground();
        return;
    }
    if (const auto picture = background->backgroundImage()) {
        picture->setImage(builtInBackgroundImage(builtInBackgroundName(hostType.weatherType()), BuiltInForm::full));
    }
}

// Only the all-conditions slot closes the menu after a picture reset.
void ImageMenu::hideIfAllConditions() {
    if (hostType.weatherType() != ImageWeatherType::all) {
        return;
    }
    if (const auto host = this->host()) {
        host->hideImageMenu();
    }
}

// MARK: Showing and hiding parts

void ImageMenu::setRowsAlpha(double alpha) {
    // Labels keep their alpha, so section titles stay visible while the other rows fade; a missing
    // stack is fatal.
    const auto stack = verticalStackView();
    if (!stack) {
        foundation::fatalError("The image menu has no stack of rows.");
    }
    for (const auto& row : stack->arrangedSubviews()) {
        if (!std::dynamic_pointer_cast<ui::Label>(row)) {
            row->setAlpha(alpha);
        }
    }
}

// The picker view is embedded before the fade starts, and the rows animate to the opposite
// visibility of the picker.
void ImageMenu::setColorPickerVisible(bool visible) {
    const auto& picker = colorPicker();
    if (visible) {
        picker->embedColorPickerView();
    }
    const std::weak_ptr<ImageMenu> weak = std::static_pointer_cast<ImageMenu>(shared_from_this());
    ui::animate(rowsFadeDuration, 0, ui::AnimationOptions::curveLinear, [weak, visible] {
        if (const auto self = weak.lock()) {
            self->setRowsAlpha(visible ? 0 : 1);
        }
    });
    if (visible) {
        picker->show();
    } else {
        picker->hide();
    }
}

void ImageMenu::fadeRowsIn() {
    const std::weak_ptr<ImageMenu> weak = std::static_pointer_cast<ImageMenu>(shared_from_this());
    ui::animate(rowsFadeDuration, 0, ui::AnimationOptions::curveLinear, [weak] {
        if (const auto self = weak.lock()) {
            self->setRowsAlpha(1);
        }
    });
}

// Made once: the frame uses the bounds at first call, so later size changes do not move the
// picker, and it starts transparent until `show`.
const std::shared_ptr<ColorPicker>& ImageMenu::colorPicker() {
    if (colorPicker_) {
        return colorPicker_;
    }
    colorPicker_ = loadFirstObject<ColorPicker>("ColorPicker");
    const gfx::Size size = bounds().size;
    const double above = Display::type() == DisplayType::iphoneXFamily ? pickerTopNotched : pickerTop;
    colorPicker_->setFrame({{0, size.height - above}, {size.width, pickerHeight}});
    colorPicker_->embedColorPickerView();
    colorPicker_->setAlpha(0);
    colorPicker_->setDelegate(std::static_pointer_cast<ImageMenu>(shared_from_this()));
    addSubview(colorPicker_);
    return colorPicker_;
}

// MARK: The photo picker

const std::shared_ptr<ImagePicker>& ImageMenu::imagePicker() {
    // Made on first use with the menu as its host; later calls return the same wrapper.
    if (!imagePicker_) {
        imagePicker_ = ImagePicker::create(std::static_pointer_cast<ImageMenu>(shared_from_this()));
    }
    return imagePicker_;
}

// The picker is presented from the host's controller; with no host there is no presenter.
std::shared_ptr<ui::ViewController> ImageMenu::pickerPresenter() {
    const auto host = this->host();
    return host ? host->hostController().shared_from_this() : nullptr;
}

std::shared_ptr<ui::View> ImageMenu::cameraOverlayView() {
    const auto host = this->host();
    return host ? host->cameraOverlayView() : nullptr;
}

std::shared_ptr<ChangeableBackground> ImageMenu::changeableBackground() {
    const auto host = this->host();
    return host ? host->changeableBackground() : nullptr;
}

// MARK: The colour picker's reports

void ImageMenu::colorPickerDidSelectColor(const gfx::Color& color) {
    updateBackgroundSettings([color](Background& slot) { slot.textColor = color; });
}

// The picker reports a double, but the slot stores text brightness as float.
void ImageMenu::colorPickerDidChangeTextBrightness(double brightness) {
    const auto value = static_cast<float>(brightness);
    updateBackgroundSettings([value](Background& slot) { slot.textBrightness = value; });
}

// The foreground shows the change before it is stored.
void ImageMenu::colorPickerDidToggleShadows(bool enabled) {
    if (const auto host = this->host()) {
        if (const auto foreground = host->changeableForeground()) {
            foreground->applyShadows(enabled);
        }
    }
    updateBackgroundSettings([enabled](Background& slot) { slot.enableShadows = enabled; });
}

// Preview only: the colour is stored by `colorPickerDidSelectColor`.
void ImageMenu::colorPickerDidUpdateColor(const gfx::Color& color) {
    if (const auto host = this->host()) {
        if (const auto foreground = host->changeableForeground()) {
            foreground->applyTextColor(color);
        }
    }
}

// Rows start fading in before the picker is hidden, so both animations overlap.
void ImageMenu::colorPickerDidConfirm() {
    fadeRowsIn();
    colorPicker()->hide();
}

// `showCount_` is captured now; if the host counts another showing before the fade ends (say it
// was 3 and `noteShown` makes it 4), the completion sees 4 != 3 and leaves the new button alone.
void ImageMenu::removeConfirmButton() {
    const std::weak_ptr<ImageMenu> weak = std::static_pointer_cast<ImageMenu>(shared_from_this());
    const std::weak_ptr<ConfirmBackgroundButton> button = confirmButton;
    const std::uint64_t shown = showCount_;
    ui::animate(confirmFadeDuration, 0, ui::AnimationOptions::curveLinear, [button] {
        if (const auto fading = button.lock()) {
            fading->setAlpha(0);
        }
    }, [weak, button, shown](bool) {
        const auto self = weak.lock();
        // Shown again meanwhile: the new confirm button stays.
        if (!self || self->showCount_ != shown) {
            return;
        }
        if (const auto fading = button.lock()) {
            fading->removeFromSuperview();
        }
        // The field is cleared only if it still holds the button that faded, not a replacement.
        if (self->confirmButton == button.lock()) {
            self->confirmButton = nullptr;
        }
    });
}

// Closes the menu first, then removes the confirm button and restores the rows and colour picker
// for the next showing.
void ImageMenu::closeAfterConfirm() {
    if (const auto host = this->host()) {
        host->hideImageMenu();
    }
    removeConfirmButton();
    fadeRowsIn();
    colorPicker()->hide();
}

} // namespace vayuna
