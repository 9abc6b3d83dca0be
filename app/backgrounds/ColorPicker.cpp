/*
 * Turns hue-band moves, slider moves and switch and button taps into delegate calls. A hue from
 * the band goes through `selectColor` into `colorValue_`, and `displayedColor` shifts it by the
 * brightness slider before `updatePickedColor` paints the swatch and reports the result. Outlets
 * and actions arrive by name through `setOutlet` and `action`. `embedColorPickerView` then needs
 * the container outlet to place a fresh band. Every closure holds the picker weakly and does
 * nothing once it is gone.
 */
#include "backgrounds/ColorPicker.h"

#include "foundation/Console.h"
#include "ui/AnimationOptions.h"
#include "ui/LayoutConstraint.h"
#include "ui/TargetAction.h"
#include "ui/ViewAnimation.h"

#include "shell/ColorExtensions.h"
#include "shell/ViewExtensions.h"

namespace vayuna {

namespace {

// Locks a weak outlet or stops the program, naming the missing outlet in the message.
template <class T>
std::shared_ptr<T> required(const std::weak_ptr<T>& outlet, std::string_view name) {
    auto view = outlet.lock();
    if (!view) {
        foundation::fatalError("The colour picker's outlet '" + std::string(name) + "' is not connected.");
    }
    return view;
}

} // namespace

std::shared_ptr<ColorPicker> ColorPicker::create(const gfx::Rect& frame) {
    std::shared_ptr<ColorPicker> picker(new ColorPicker());
    picker->setFrame(frame);
    return picker;
}

std::shared_ptr<ColorPicker> ColorPicker::self() {
    return std::static_pointer_cast<ColorPicker>(shared_from_this());
}

std::shared_ptr<ui::View> ColorPicker::requiredSwatch() const {
    return required(pickedColorView_, "pickedColorView");
}
std::shared_ptr<ui::Slider> ColorPicker::requiredBrightnessSlider() const {
    return required(brightnessSlider_, "brightnessSlider");
}
std::shared_ptr<ui::Switch> ColorPicker::requiredShadowsSwitch() const {
    return required(shadowsSwitch_, "shadowsSwitch");
}

gfx::Color ColorPicker::displayedColor() const {
    // The slider value s in [0, 1] maps to a shift from −1 to 1. s = 0.75 gives 0.5 as the first
    // adjustment, and s = 0.25 gives −0.5, so 0.5 goes in as the second.
    const double shift = 2.0 * requiredBrightnessSlider()->value() - 1.0;
    return shift > 0.0 ? adjusted(colorValue_, shift, 0, -1) : adjusted(colorValue_, 0, -shift, -1);
}

void ColorPicker::embedColorPickerView() {
    const auto container = colorPickerContainer();
    if (!container) {
        return;
    }
    // Any earlier band is taken out first, so repeated calls leave one band in the container.
    colorPickerView_->removeFromSuperview();
    auto band = ColorPickerView::create(container->bounds());
    container->addSubview(band);
    band->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({band->widthAnchor().constraint(container->widthAnchor()),
                                    band->heightAnchor().constraint(container->heightAnchor()),
                                    band->centerXAnchor().constraint(container->centerXAnchor()),
                                    band->centerYAnchor().constraint(container->centerYAnchor())});
    // The picker owns the band strongly, so its handlers capture the picker weakly to avoid a
    // reference cycle.
    const std::weak_ptr<ColorPicker> weak = self();
    band->setDidChangeColor([weak](std::optional<gfx::Color> color) {
        const auto picker = weak.lock();
        if (picker && color) {
            picker->selectColor(*color);
        }
    });
    band->setTouchUpHandler([weak] {
        const auto picker = weak.lock();
        if (const auto delegate = picker ? picker->delegate() : nullptr) {
            // Reports the stored hue from before the brightness shift, not the swatch colour.
            delegate->colorPickerDidSelectColor(picker->colorValue_);
        }
    });
    colorPickerView_ = std::move(band);
}

void ColorPicker::selectColor(const gfx::Color& color) {
    const auto slider = requiredBrightnessSlider();
    // The comparison is exact, so a slider at 0.99 keeps its value.
    if (slider->value() == 1.0F) {
        slider->setValue(0.5F);
        if (const auto delegate = this->delegate()) {
            delegate->colorPickerDidChangeTextBrightness(0.5);
        }
    }
    colorValue_ = color;
    updatePickedColor();
}

void ColorPicker::updatePickedColor() {
    const gfx::Color shown = displayedColor();
    requiredSwatch()->setBackgroundColor(shown);
    if (const auto delegate = this->delegate()) {
        delegate->colorPickerDidUpdateColor(shown);
    }
}

void ColorPicker::updateSavedTextBrightnessSettings() {
    const double brightness = requiredBrightnessSlider()->value();
    if (const auto delegate = this->delegate()) {
        delegate->colorPickerDidChangeTextBrightness(brightness);
    }
}

void ColorPicker::shadowSwitchToggled(ui::Switch& sender) {
    if (const auto delegate = this->delegate()) {
        delegate->colorPickerDidToggleShadows(sender.isOn());
    }
}

void ColorPicker::fade(double alpha) {
    // The animation block holds the view weakly, so a picker freed mid-fade is left alone.
    const std::weak_ptr<ui::View> weak = weak_from_this();
    ui::animate(fadeDuration, 0, ui::AnimationOptions::curveLinear, [weak, alpha] {
        if (const auto picker = weak.lock()) {
            picker->setAlpha(alpha);
        }
    });
}

void ColorPicker::show() {
    fade(1);
}

void ColorPicker::hide() {
    fade(0);
}

void ColorPicker::okTapped(ui::Control& /*sender*/) {
    if (const auto delegate = this->delegate()) {
        delegate->colorPickerDidConfirm();
    }
}

void ColorPicker::brightnessChanged(ui::Control& /*sender*/) {
    updatePickedColor();
}

// Returns false only for names it does not know. A connected outlet of the wrong class is stored
// as empty and still returns true.
bool ColorPicker::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    if (name == "pickedColorView") {
        pickedColorView_ = view;
        if (view) {
            // The round mask is cut from the swatch's bounds at this moment.
            maskToEllipse(*view);
        }
    } else if (name == "colorPickerContainer") {
        colorPickerContainer_ = view;
    } else if (name == "brightnessSlider") {
        auto slider = std::dynamic_pointer_cast<ui::Slider>(view);
        brightnessSlider_ = slider;
        if (slider) {
            // Touch-up inside stores the brightness. Value changes reach `brightnessChanged`
            // separately through the action wiring, which only repaints.
            slider->addAction(ui::ControlEvent::touchUpInside,
                              [weak = std::weak_ptr(self())](ui::Control&) {
                                  if (const auto picker = weak.lock()) {
                                      picker->updateSavedTextBrightnessSettings();
                                  }
                              });
        }
    } else if (name == "okButton") {
        okButton_ = std::dynamic_pointer_cast<ui::Button>(view);
    } else if (name == "shadowsSwitch") {
        shadowsSwitch_ = std::dynamic_pointer_cast<ui::Switch>(view);
    } else {
        return false;
    }
    return true;
}

std::function<void(ui::Control&)> ColorPicker::action(std::string_view name) {
    constexpr std::string_view mismatch = "A colour picker action came from another kind of control.";
    if (name == "okTapped") {
        return ui::weakTargetAction<ui::Control>(self(), &ColorPicker::okTapped, mismatch);
    }
    if (name == "shadowSwitchToggled") {
        return ui::weakTargetAction<ui::Control>(self(), &ColorPicker::shadowSwitchToggled, mismatch);
    }
    if (name == "brightnessChanged") {
        return ui::weakTargetAction<ui::Control>(self(), &ColorPicker::brightnessChanged, mismatch);
    }
    // Unknown action names get an empty function.
    return {};
}

std::vector<std::string> ColorPicker::requiredOutlets() const {
    // The container and OK button are optional: without a container, `embedColorPickerView` does
    // nothing.
    return {"pickedColorView", "brightnessSlider", "shadowsSwitch"};
}

} // namespace vayuna
