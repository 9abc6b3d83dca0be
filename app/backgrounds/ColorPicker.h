#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Color.h"
#include "ui/Button.h"
#include "ui/NibOwner.h"
#include "ui/Slider.h"
#include "ui/Switch.h"
#include "ui/View.h"

#include "backgrounds/ColorPickerDelegate.h"
#include "backgrounds/ColorPickerView.h"

namespace vayuna {

/// The text-colour panel at the bottom of the image menu: a hue band, a round swatch of the resulting
/// colour, a brightness slider, a shadows switch and an OK button. Every change shows at once through the
/// delegate; the hue and the brightness are stored when the finger lifts inside their slider.
///
/// It comes from the interface file "ColorPicker" (`registerColorPickerNib`), which connects its outlets,
/// all held weakly (they are its own subviews), and its actions. The swatch, the brightness slider and
/// the switch are required: using the picker without one stops the program. Main thread only.
class ColorPicker : public ui::View, public ui::NibOwner {
public:
    /// An empty picker, as the interface file makes it before connecting its outlets.
    static std::shared_ptr<ColorPicker> create(const gfx::Rect& frame = {});

    std::shared_ptr<ui::View> pickedColorView() const { return pickedColorView_.lock(); }
    std::shared_ptr<ui::View> colorPickerContainer() const { return colorPickerContainer_.lock(); }
    std::shared_ptr<ui::Slider> brightnessSlider() const { return brightnessSlider_.lock(); }
    std::shared_ptr<ui::Button> okButton() const { return okButton_.lock(); }
    std::shared_ptr<ui::Switch> shadowsSwitch() const { return shadowsSwitch_.lock(); }
    /// The hue band now in the container.
    const std::shared_ptr<ColorPickerView>& colorPickerView() const { return colorPickerView_; }

    std::shared_ptr<ColorPickerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ColorPickerDelegate> delegate) { delegate_ = std::move(delegate); }
    /// The hue picked last, before the brightness shift; red until one is picked.
    gfx::Color colorValue() const { return colorValue_; }
    void setColorValue(const gfx::Color& color) { colorValue_ = color; }

    /// `colorValue` shifted by the brightness slider: d = 2s − 1 lowers the saturation by d when positive,
    /// else the brightness by −d; hue and alpha stay. White at s = 1 for a saturated colour, black at 0.
    virtual gfx::Color displayedColor() const;
    /// Puts a fresh hue band, its slider at 0, into the container (nothing without a container).
    virtual void embedColorPickerView();
    /// The hue band moved to `color`. A brightness slider at exactly 1 drops to 0.5 first (stored at once),
    /// or every new colour would show as white.
    virtual void selectColor(const gfx::Color& color);
    /// Paints the swatch with `displayedColor` and shows it on the texts.
    virtual void updatePickedColor();
    /// Stores the brightness slider's value (its touch-up inside).
    virtual void updateSavedTextBrightnessSettings();
    virtual void shadowSwitchToggled(ui::Switch& sender);
    /// A 0.2 s linear fade in or out.
    virtual void show();
    virtual void hide();

    void okTapped(ui::Control& sender);
    void brightnessChanged(ui::Control& sender);

    // NibOwner.
    bool setOutlet(std::string_view name, std::shared_ptr<ui::View> view) override;
    std::function<void(ui::Control&)> action(std::string_view name) override;
    std::vector<std::string> requiredOutlets() const override;

    static constexpr double fadeDuration = 0.2;

protected:
    ColorPicker() = default;

private:
    std::shared_ptr<ColorPicker> self();
    std::shared_ptr<ui::View> requiredSwatch() const;
    std::shared_ptr<ui::Slider> requiredBrightnessSlider() const;
    std::shared_ptr<ui::Switch> requiredShadowsSwitch() const;
    void fade(double alpha);

    std::weak_ptr<ui::View> pickedColorView_;
    std::weak_ptr<ui::View> colorPickerContainer_;
    std::weak_ptr<ui::Slider> brightnessSlider_;
    std::weak_ptr<ui::Button> okButton_;
    std::weak_ptr<ui::Switch> shadowsSwitch_;
    std::shared_ptr<ColorPickerView> colorPickerView_ = ColorPickerView::create();
    std::weak_ptr<ColorPickerDelegate> delegate_;
    gfx::Color colorValue_ = gfx::Color::red();
};

} // namespace vayuna
