/*
 * Builds the "ColorPicker" interface in code and registers it under that name. The layout function
 * makes the picker and its subviews, pins them into three rows with constraints, and then connects
 * the outlets and actions by name through the registry's connections. The picker's `setOutlet` and
 * `action` resolve those names.
 */
#include "backgrounds/ColorPickerNib.h"

#include "graphics/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NibRegistry.h"
#include "ui/Slider.h"
#include "ui/Switch.h"

#include "backgrounds/ColorPicker.h"

namespace vayuna {

namespace {

constexpr double margin = 20.0;
constexpr double swatchSide = 31.0;

// Adds `view` to `picker` for constraint layout.
template <class T>
std::shared_ptr<T> placed(ColorPicker& picker, std::shared_ptr<T> view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    picker.addSubview(view);
    return view;
}

std::vector<std::shared_ptr<ui::View>> colorPickerLayout(ui::NibConnections& c) {
    // The frame is only a starting size: the constraints below fix the rows, and the host decides
    // the width.
    auto picker = c.object("ColorPicker", ColorPicker::create({0, 0, 375, 150}));

    // The swatch keeps its size: its round mask is cut from the bounds it has when connected.
    auto swatch = placed(*picker, ui::View::create({margin, 12, swatchSide, swatchSide}));
    auto container = placed(*picker, ui::View::create());
    auto brightness = placed(*picker, ui::Slider::create());
    // The slider starts at 1, so the first hue picked drops it to 0.5 in
    // `ColorPicker::selectColor`.
    brightness->setValue(1.0F);
    auto shadowsLabel = placed(*picker, ui::Label::create());
    shadowsLabel->setText("Text shadows");
    shadowsLabel->setFont(gfx::Font::system(15));
    shadowsLabel->setTextColor(gfx::Color::white());
    auto shadows = placed(*picker, ui::Switch::create());
    auto ok = placed(*picker, ui::Button::create(ui::ButtonType::system));
    ok->setTitle("OK");

    // Row one is the swatch with the band container beside it, centred on the swatch at slider
    // height. The brightness slider sits 12 points below, and the switch 14 points below that,
    // with its label and the OK button on its centre line.
    ui::LayoutConstraint::activate({
        swatch->leadingAnchor().constraint(picker->leadingAnchor(), margin),
        swatch->topAnchor().constraint(picker->topAnchor(), 12),
        swatch->widthAnchor().constraint(swatchSide),
        swatch->heightAnchor().constraint(swatchSide),
        container->leadingAnchor().constraint(swatch->trailingAnchor(), 12),
        container->trailingAnchor().constraint(picker->trailingAnchor(), -margin),
        container->centerYAnchor().constraint(swatch->centerYAnchor()),
        container->heightAnchor().constraint(ui::Slider::defaultHeight),
        brightness->leadingAnchor().constraint(picker->leadingAnchor(), margin),
        brightness->trailingAnchor().constraint(picker->trailingAnchor(), -margin),
        brightness->topAnchor().constraint(swatch->bottomAnchor(), 12),
        brightness->heightAnchor().constraint(ui::Slider::defaultHeight),
        shadowsLabel->leadingAnchor().constraint(picker->leadingAnchor(), margin),
        shadowsLabel->centerYAnchor().constraint(shadows->centerYAnchor()),
        shadows->leadingAnchor().constraint(shadowsLabel->trailingAnchor(), 12),
        shadows->topAnchor().constraint(brightness->bottomAnchor(), 14),
        ok->trailingAnchor().constraint(picker->trailingAnchor(), -margin),
        ok->centerYAnchor().constraint(shadows->centerYAnchor()),
    });

    // Connecting the brightness slider also adds its touch-up action inside
    // `ColorPicker::setOutlet`.
    c.outlet(*picker, "pickedColorView", swatch);
    c.outlet(*picker, "colorPickerContainer", container);
    c.outlet(*picker, "brightnessSlider", brightness);
    c.outlet(*picker, "okButton", ok);
    c.outlet(*picker, "shadowsSwitch", shadows);
    // These action names must match the strings `ColorPicker::action` checks, or the controls fire
    // nothing.
    c.action(*ok, ui::ControlEvent::touchUpInside, *picker, "okTapped");
    c.action(*shadows, ui::ControlEvent::valueChanged, *picker, "shadowSwitchToggled");
    c.action(*brightness, ui::ControlEvent::valueChanged, *picker, "brightnessChanged");
    // The picker is the only top-level object.
    return {picker};
}

} // namespace

void registerColorPickerNib() {
    ui::NibRegistry::registerNib("ColorPicker", colorPickerLayout);
}

} // namespace vayuna
