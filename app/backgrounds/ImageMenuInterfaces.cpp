/*
 * Registers two interface files and builds their view trees in code, wiring outlets and actions by
 * name through the loader's connections. "ImageMenu" yields a blurred panel holding a centred
 * title and a vertical stack of rows: two sliders with labels, with a row of four buttons between
 * them. "ConfirmBackgroundButton" yields a blurred box with a single button laid over it. Each
 * builder returns exactly one object, which `loadFirstObject` then takes as the first one.
 * `registerImageMenuInterfaces` must run before either name is loaded.
 */
#include "backgrounds/ImageMenuInterfaces.h"

#include <memory>
#include <string>
#include <vector>

#include "graphics/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NibRegistry.h"
#include "ui/Slider.h"
#include "ui/StackView.h"
#include "ui/VisualEffectView.h"

#include "backgrounds/ConfirmBackgroundButton.h"
#include "backgrounds/CustomSlider.h"
#include "backgrounds/ImageMenu.h"
#include "shell/ExportAction.h"

namespace vayuna {

namespace {

// The panel's rows sit in its lower part: on the main screen the lower 205 points show, on the
// city-search screen the lower 170. The sliders take touches 50 points beyond their bounds, so the
// buttons lie between them (and in front of both), and the two sliders lie more than 50 points apart:
// neither takes the touches meant for the other.
constexpr double rowsTop = 150;
// Inset of the title and the rows from the panel's left and right edges.
constexpr double sideMargin = 20;
// The title sits 26 points above `rowsTop`, in the band just above the rows.
constexpr double titleTop = 124;
// Vertical gap between neighbouring rows of the stack.
constexpr double rowSpacing = 2;
// Height of the button row; it is also the height of the frame given to that stack.
constexpr double buttonsHeight = 40;

// Label for a slider row: white text, medium weight, 13 points.
std::shared_ptr<ui::Label> rowLabel(const std::string& text) {
    auto label = ui::Label::create();
    label->setText(text);
    label->setFont(gfx::Font::system(13, gfx::FontWeight::medium));
    label->setTextColor(gfx::Color::white());
    return label;
}

// A slider running from 0 to 1 with a white filled track, 200 wide at the slider's default height
// before layout.
std::shared_ptr<CustomSlider> rowSlider() {
    auto slider = CustomSlider::create({{0, 0}, {200, ui::Slider::defaultHeight}});
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setMinimumTrackTintColor(gfx::Color::white());
    return slider;
}

// `action` names the menu method a touch-up-inside calls; the button is white-tinted, and a title
// or symbol may be empty.
std::shared_ptr<ui::Button> menuButton(ui::NibConnections& connections, ImageMenu& menu, const std::string& title,
                                       std::string_view symbol, const std::string& action) {
    auto button = ui::Button::create(ui::ButtonType::system);
    button->setTitle(title);
    // An empty symbol gives a text-only button, as for "Text" and "Reset".
    if (!symbol.empty()) {
        button->setImage(buttonIcon(symbol));
    }
    button->setTintColor(gfx::Color::white());
    connections.action(*button, ui::ControlEvent::touchUpInside, menu, action);
    return button;
}

std::vector<std::shared_ptr<ui::View>> imageMenuLayout(ui::NibConnections& connections) {
    // The panel is registered under "ImageMenu" at 375 wide and `ImageMenu::frameHeight` high;
    // `createImageMenu` later sets its real frame.
    auto menu = connections.object("ImageMenu", ImageMenu::create({{0, 0}, {375, ImageMenu::frameHeight}}));

    auto backdrop = ui::VisualEffectView::create(gfx::BlurStyle::dark);
    menu->addSubview(backdrop);
    // The blur backdrop is added first and pinned to every edge, so everything added after it
    // draws on top of the blur.
    backdrop->pinEdges(*menu);
    connections.outlet(*menu, "blurEffectView", backdrop);

    auto title = ui::Label::create();
    title->setFont(gfx::Font::system(15, gfx::FontWeight::semibold));
    title->setTextColor(gfx::Color::white());
    title->setTextAlignment(gfx::TextAlignment::center);
    menu->addSubview(title);
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Title: 124 from the panel's top and 20 in from each side, so long titles stay centred within
    // those margins.
    ui::LayoutConstraint::activate({title->topAnchor().constraint(menu->topAnchor(), titleTop),
                                    title->leadingAnchor().constraint(menu->leadingAnchor(), sideMargin),
                                    title->trailingAnchor().constraint(menu->trailingAnchor(), -sideMargin)});
    connections.outlet(*menu, "titleLabel", title);

    auto blur = rowSlider();
    connections.outlet(*menu, "blurSlider", blur);
    // Each slider reports every value change to its own menu action, "blurChanged:" or
    // "brightnessChanged:".
    connections.action(*blur, ui::ControlEvent::valueChanged, *menu, "blurChanged:");
    auto brightness = rowSlider();
    connections.outlet(*menu, "brightnessSlider", brightness);
    connections.action(*brightness, ui::ControlEvent::valueChanged, *menu, "brightnessChanged:");

    // Camera and album are icon-only, and Text and Reset are title-only.
    auto buttons = ui::StackView::create({menuButton(connections, *menu, "", "camera", "cameraButton:"),
                                          menuButton(connections, *menu, "", "photo", "albumButton:"),
                                          menuButton(connections, *menu, "Text", "", "textColorButton:"),
                                          menuButton(connections, *menu, "Reset", "", "resetButton:")});
    // With equal filling, each of the four buttons gets a quarter of the row's width.
    buttons->setDistribution(ui::StackDistribution::fillEqually);
    buttons->setFrame({{0, 0}, {200, buttonsHeight}});

    // Top to bottom: Blur label, blur slider, buttons, Brightness label, brightness slider; this
    // list is what puts the buttons between the two sliders.
    auto rows = ui::StackView::create({rowLabel("Blur"), blur, buttons, rowLabel("Brightness"), brightness});
    rows->setAxis(ui::StackAxis::vertical);
    rows->setSpacing(rowSpacing);
    // Changes only the drawing order among the rows, not their order in the stack.
    rows->bringSubviewToFront(buttons);
    menu->addSubview(rows);
    rows->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The stack's height is fixed to its intrinsic height measured here, while its width follows
    // the panel minus the margins.
    ui::LayoutConstraint::activate({rows->topAnchor().constraint(menu->topAnchor(), rowsTop),
                                    rows->heightAnchor().constraint(rows->intrinsicContentSize()->height),
                                    rows->leadingAnchor().constraint(menu->leadingAnchor(), sideMargin),
                                    rows->trailingAnchor().constraint(menu->trailingAnchor(), -sideMargin)});
    connections.outlet(*menu, "verticalStackView", rows);
    // The panel alone is returned; the loader's first object must be the `ImageMenu`.
    return {menu};
}

std::vector<std::shared_ptr<ui::View>> confirmButtonLayout(ui::NibConnections& connections) {
    // A 132 × 44 box registered under "ConfirmBackgroundButton".
    auto confirm =
        connections.object("ConfirmBackgroundButton", ConfirmBackgroundButton::create({{0, 0}, {132, 44}}));
    auto backdrop = ui::VisualEffectView::create(gfx::BlurStyle::dark);
    confirm->addSubview(backdrop);
    backdrop->pinEdges(*confirm);
    connections.outlet(*confirm, "buttonVisualEffectView", backdrop);
    auto button = ui::Button::create(ui::ButtonType::system);
    button->setTitle("Confirm");
    button->setImage(buttonIcon("checkmark"));
    button->setTintColor(gfx::Color::white());
    confirm->addSubview(button);
    // The button is added after the backdrop and covers the same area, so the whole box takes the
    // tap.
    button->pinEdges(*confirm);
    connections.outlet(*confirm, "button", button);
    return {confirm};
}

} // namespace

// Both names must be registered before any `loadFirstObject` call that uses them.
void registerImageMenuInterfaces() {
    ui::NibRegistry::registerNib("ImageMenu", imageMenuLayout);
    ui::NibRegistry::registerNib("ConfirmBackgroundButton", confirmButtonLayout);
}

} // namespace vayuna
