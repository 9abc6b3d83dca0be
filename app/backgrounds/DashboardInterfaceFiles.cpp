/*
 * Builds the dashboard's two interface files in code and registers them by name, so loading either
 * name runs its builder. Each builder creates its root view, lays out the parts with constraints
 * relative to that root, connects every part to the root through outlet calls, and returns only
 * the root, which loadDashboardFile then checks for the expected type. The dashboard stacks a
 * blur, the polygon picture and six button-and-label pairs placed by hidden guide views. The
 * switch row stacks a blur, a switch and its caption.
 */
#include "backgrounds/DashboardInterfaceFiles.h"

#include <array>
#include <string>

#include "graphics/Font.h"
#include "ui/LayoutConstraint.h"
#include "ui/NibRegistry.h"

#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/Dashboard.h"
#include "backgrounds/DashboardSwitch.h"

namespace vayuna {

namespace {

// Where each button's centre sits, as fractions of the panel's side: all conditions in the middle,
// the five conditions on a circle around it, clear at the top and the others clockwise.
struct Place {
    // The outlet names under which the dashboard receives this place's button and label.
    const char* button;
    const char* label;
    const char* caption;
    // Fractions of the panel's width and height: with the 400-point panel, cloudy's 0.785 and
    // 0.407 put its centre at 314, 162.8.
    double x;
    double y;
};
constexpr std::array<Place, 6> places{{
    {"imageCenter", "labelCenter", "All", 0.5, 0.5},
    {"clearImage", "clearLabel", "Clear", 0.5, 0.2},
    {"cloudyImage", "cloudyLabel", "Cloudy", 0.785, 0.407},
    {"rainyImage", "rainyLabel", "Rainy", 0.676, 0.743},
    {"stormyImage", "stormyLabel", "Stormy", 0.324, 0.743},
    {"snowyImage", "snowyLabel", "Snowy", 0.215, 0.407},
}};
// The button side as a fraction of the panel's width, used for both width and height so the
// buttons stay square: 76 points on a 400-point panel.
constexpr double dashboardButtonSide = 0.19;

void pin(ui::View& view, ui::View& container) {
    view.pinEdges(container);
}

// A point at fractions of the panel, made of an invisible guide: its far corner is the point, so the
// place scales with the panel as constraints cannot multiply positions.
std::shared_ptr<ui::View> guide(ui::View& panel, double x, double y) {
    auto corner = ui::View::create();
    // Hidden and not interactive, so the guide never draws and never takes a touch meant for a
    // button.
    corner->setHidden(true);
    corner->setUserInteractionEnabled(false);
    panel.addSubview(corner);
    corner->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Pinning the top-left corner and scaling the size by x and y makes the bottom-right corner
    // land at that fraction of the panel.
    ui::LayoutConstraint::activate({corner->leftAnchor().constraint(panel.leftAnchor()),
                                    corner->topAnchor().constraint(panel.topAnchor()),
                                    corner->widthAnchor().constraint(panel.widthAnchor(), x),
                                    corner->heightAnchor().constraint(panel.heightAnchor(), y)});
    return corner;
}

std::vector<std::shared_ptr<ui::View>> imageDashboard(ui::NibConnections& c) {
    auto dashboard = c.object("Dashboard", Dashboard::create({0, 0, 400, 400}));
    auto blur = DashboardBlurEffect::create(gfx::BlurStyle::dark);
    // A light veil, so the polygon is opaque where the panel shows and clear outside it.
    blur->setBackgroundColor(gfx::Color::white().withAlphaComponent(0.12));
    dashboard->addSubview(blur);
    pin(*blur, *dashboard);
    c.outlet(*dashboard, "blurEffectView", blur);

    auto picture = ui::ImageView::create();
    picture->setImage(builtInBackgroundImage("dashboardPolygon", BuiltInForm::full));
    dashboard->addSubview(picture);
    pin(*picture, *dashboard);
    c.outlet(*dashboard, "storyboardBackground", picture);

    for (const Place& place : places) {
        const auto corner = guide(*dashboard, place.x, place.y);
        auto button = DashboardButton::create();
        dashboard->addSubview(button);
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        auto label = ui::Label::create();
        label->setText(place.caption);
        label->setFont(gfx::Font::system(13, gfx::FontWeight::semibold));
        label->setTextColor(gfx::Color::white());
        label->setTextAlignment(gfx::TextAlignment::center);
        dashboard->addSubview(label);
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The button's centre follows the guide's far corner, and the label sits 4 points below
        // the button, centred under it.
        ui::LayoutConstraint::activate({
            button->centerXAnchor().constraint(corner->rightAnchor()),
            button->centerYAnchor().constraint(corner->bottomAnchor()),
            button->widthAnchor().constraint(dashboard->widthAnchor(), dashboardButtonSide),
            button->heightAnchor().constraint(dashboard->widthAnchor(), dashboardButtonSide),
            label->centerXAnchor().constraint(button->centerXAnchor()),
            label->topAnchor().constraint(button->bottomAnchor(), 4),
        });
        c.outlet(*dashboard, place.button, button);
        c.outlet(*dashboard, place.label, label);
    }
    // Only the dashboard is returned, as the first object, which loadDashboardFile casts to the
    // expected type.
    return {dashboard};
}

std::vector<std::shared_ptr<ui::View>> dashboardSwitch(ui::NibConnections& c) {
    auto row = c.object("DashboardSwitch", DashboardSwitch::create({0, 0, 230, 44}));
    auto effects = ui::VisualEffectView::create(gfx::BlurStyle::dark);
    row->addSubview(effects);
    pin(*effects, *row);
    c.outlet(*row, "effectsView", effects);

    auto toggle = ui::Switch::create();
    row->addSubview(toggle);
    toggle->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto caption = ui::Label::create();
    caption->setText("Same for all weather");
    caption->setFont(gfx::Font::system(14, gfx::FontWeight::medium));
    caption->setTextColor(gfx::Color::white());
    row->addSubview(caption);
    caption->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The caption starts past the switch: a 10-point margin, then the switch's default width, then
    // a 10-point gap.
    ui::LayoutConstraint::activate({
        toggle->leftAnchor().constraint(row->leftAnchor(), 10),
        toggle->centerYAnchor().constraint(row->centerYAnchor()),
        caption->leftAnchor().constraint(row->leftAnchor(), 10 + ui::Switch::defaultSize.width + 10),
        caption->centerYAnchor().constraint(row->centerYAnchor()),
    });
    c.outlet(*row, "imageSwitch", toggle);
    c.outlet(*row, "label", caption);
    // The row's own action resolver maps this name to a handler, and the switch's value-changed
    // event runs it.
    c.action(*toggle, ui::ControlEvent::valueChanged, *row, "imageSwitchToggled");
    return {row};
}

} // namespace

void registerDashboardInterfaceFiles() {
    ui::NibRegistry::registerNib("ImageDashboard", imageDashboard);
    ui::NibRegistry::registerNib("DashboardSwitch", dashboardSwitch);
}

} // namespace vayuna
