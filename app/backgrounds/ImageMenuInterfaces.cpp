#include "backgrounds/ImageMenuInterfaces.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Console.h"
#include "graphics/Font.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LayoutConstraint.h"
#include "ui/NibRegistry.h"
#include "ui/Slider.h"
#include "ui/StackView.h"
#include "ui/VisualEffectView.h"

#include "backgrounds/ConfirmBackgroundButton.h"
#include "backgrounds/ImageMenu.h"
#include "shell/ExportAction.h"

namespace vayuna {

namespace {

// The panel's rows sit in its lower part: on the main screen the lower 205 points show, on the
// city-search screen the lower 170.
constexpr double rowsTop = 152;
constexpr double rowsBottom = 8;
constexpr double sideMargin = 20;
constexpr double titleTop = 124;
constexpr double rowSpacing = 2;

/// Wires the file's own objects: an outlet or action the object lacks stops the program, and so does
/// a required outlet left unconnected.
class ObjectConnections {
public:
    ObjectConnections(std::string file, ui::NibOwner& object) : file_(std::move(file)), object_(object) {}

    void outlet(const std::string& name, std::shared_ptr<ui::View> view) {
        if (!object_.setOutlet(name, std::move(view))) {
            foundation::fatalError("The interface file '" + file_ + "' has no outlet '" + name + "' to connect.");
        }
        connected_.push_back(name);
    }
    void action(ui::Control& control, ui::ControlEvents events, const std::string& name) {
        auto handler = object_.action(name);
        if (!handler) {
            foundation::fatalError("The interface file '" + file_ + "' has no action '" + name + "' to connect.");
        }
        control.addAction(events, std::move(handler));
    }
    void checkRequired() const {
        for (const auto& required : object_.requiredOutlets()) {
            if (std::find(connected_.begin(), connected_.end(), required) == connected_.end()) {
                foundation::fatalError("The interface file '" + file_ + "' left the outlet '" + required +
                                       "' unconnected.");
            }
        }
    }

private:
    std::string file_;
    ui::NibOwner& object_;
    std::vector<std::string> connected_;
};

std::shared_ptr<ui::Label> rowLabel(const std::string& text) {
    auto label = ui::Label::create();
    label->setText(text);
    label->setFont(gfx::Font::system(13, gfx::FontWeight::medium));
    label->setTextColor(gfx::Color::white());
    return label;
}

std::shared_ptr<ui::Slider> rowSlider() {
    auto slider = ui::Slider::create({{0, 0}, {200, ui::Slider::defaultHeight}});
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setMinimumTrackTintColor(gfx::Color::white());
    return slider;
}

std::shared_ptr<ui::Button> menuButton(ObjectConnections& connections, const std::string& title,
                                       std::string_view symbol, const std::string& action) {
    auto button = ui::Button::create(ui::ButtonType::system);
    button->setTitle(title);
    if (!symbol.empty()) {
        button->setImage(buttonIcon(symbol));
    }
    button->setTintColor(gfx::Color::white());
    connections.action(*button, ui::ControlEvent::touchUpInside, action);
    return button;
}

std::vector<std::shared_ptr<ui::View>> imageMenuLayout(ui::NibConnections&) {
    auto menu = ImageMenu::create({{0, 0}, {375, ImageMenu::frameHeight}});
    ObjectConnections connections("ImageMenu", *menu);

    auto backdrop = ui::VisualEffectView::create(gfx::BlurStyle::dark);
    menu->addSubview(backdrop);
    backdrop->pinEdges(*menu);
    connections.outlet("blurEffectView", backdrop);

    auto title = ui::Label::create();
    title->setFont(gfx::Font::system(15, gfx::FontWeight::semibold));
    title->setTextColor(gfx::Color::white());
    title->setTextAlignment(gfx::TextAlignment::center);
    menu->addSubview(title);
    title->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({title->topAnchor().constraint(menu->topAnchor(), titleTop),
                                    title->leadingAnchor().constraint(menu->leadingAnchor(), sideMargin),
                                    title->trailingAnchor().constraint(menu->trailingAnchor(), -sideMargin)});
    connections.outlet("titleLabel", title);

    auto blur = rowSlider();
    connections.outlet("blurSlider", blur);
    connections.action(*blur, ui::ControlEvent::valueChanged, "blurChanged:");
    auto brightness = rowSlider();
    connections.outlet("brightnessSlider", brightness);
    connections.action(*brightness, ui::ControlEvent::valueChanged, "brightnessChanged:");

    auto buttons = ui::StackView::create({menuButton(connections, "", "camera", "cameraButton:"),
                                          menuButton(connections, "", "photo", "albumButton:"),
                                          menuButton(connections, "Text", "", "textColorButton:"),
                                          menuButton(connections, "Reset", "", "resetButton:")});
    buttons->setDistribution(ui::StackDistribution::fillEqually);

    auto rows = ui::StackView::create({rowLabel("Blur"), blur, rowLabel("Brightness"), brightness, buttons});
    rows->setAxis(ui::StackAxis::vertical);
    rows->setSpacing(rowSpacing);
    menu->addSubview(rows);
    rows->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({rows->topAnchor().constraint(menu->topAnchor(), rowsTop),
                                    rows->bottomAnchor().constraint(menu->bottomAnchor(), -rowsBottom),
                                    rows->leadingAnchor().constraint(menu->leadingAnchor(), sideMargin),
                                    rows->trailingAnchor().constraint(menu->trailingAnchor(), -sideMargin)});
    connections.outlet("verticalStackView", rows);
    connections.checkRequired();
    return {menu};
}

std::vector<std::shared_ptr<ui::View>> confirmButtonLayout(ui::NibConnections&) {
    auto confirm = ConfirmBackgroundButton::create({{0, 0}, {132, 44}});
    ObjectConnections connections("ConfirmBackgroundButton", *confirm);
    auto backdrop = ui::VisualEffectView::create(gfx::BlurStyle::dark);
    confirm->addSubview(backdrop);
    backdrop->pinEdges(*confirm);
    connections.outlet("buttonVisualEffectView", backdrop);
    auto button = ui::Button::create(ui::ButtonType::system);
    button->setTitle("Confirm");
    button->setImage(buttonIcon("checkmark"));
    button->setTintColor(gfx::Color::white());
    confirm->addSubview(button);
    button->pinEdges(*confirm);
    connections.outlet("button", button);
    connections.checkRequired();
    return {confirm};
}

} // namespace

void registerImageMenuInterfaces() {
    ui::NibRegistry::registerNib("ImageMenu", imageMenuLayout);
    ui::NibRegistry::registerNib("ConfirmBackgroundButton", confirmButtonLayout);
}

} // namespace vayuna
