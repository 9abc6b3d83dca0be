/*
 * Builds the interface layouts of the three pager pages and registers them, with the "Main"
 * storyboard, under the names the storyboard's scenes load. `pageContent` makes a page's root view
 * and the container for the hosted forecast view, and `iconButton` adds one icon button. Each
 * button is wired to a named outlet and to a named action on touch-up-inside. The daily and weekly
 * pages share one layout with only an export button, while the main page's layout adds the image
 * and memories buttons. `registerMainStoryboard` first registers the interface files the pages
 * present, then the three layouts, then the storyboard's scenes.
 */
#include "shell/MainStoryboard.h"

#include "ui/NibRegistry.h"
#include "ui/Storyboard.h"
#include "ui/View.h"

#include "backgrounds/BackgroundViewController.h"
#include "backgrounds/ColorPickerNib.h"
#include "backgrounds/CustomImageButton.h"
#include "backgrounds/DashboardInterfaceFiles.h"
#include "backgrounds/ImageMenuInterfaces.h"
#include "shell/ChangeCityStoryboard.h"
#include "shell/ExportAction.h"
#include "shell/ForecastPageController.h"
#include "shell/PageViewController.h"
#include "shell/WeatherViewController.h"

namespace vayuna {

namespace {

// A page's layout: one view over the whole page holding the container of the hosted forecast view;
// the page places its buttons itself, from its safe area.
std::shared_ptr<ui::View> pageContent(ui::NibConnections& connections) {
    auto content = ui::View::create();
    auto container = ui::View::create();
    content->addSubview(container);
    // The container fills the content view, so the hosted view is as large as the whole page.
    container->pinEdges(*content);
    // The loading controller finds this container under this outlet name; the same name is used in
    // both layouts.
    connections.outlet("swiftUIContainer", container);
    return content;
}

std::shared_ptr<CustomImageButton> iconButton(ui::NibConnections& connections, ui::View& content,
                                              std::string_view symbol, const std::string& outlet,
                                              const std::string& action) {
    auto button = CustomImageButton::create(buttonIcon(symbol));
    content.addSubview(button);
    connections.outlet(outlet, button);
    // Only a finished tap inside the button sends the named action to the page controller.
    connections.action(*button, ui::ControlEvent::touchUpInside, action);
    return button;
}

std::vector<std::shared_ptr<ui::View>> forecastPageLayout(ui::NibConnections& connections) {
    auto content = pageContent(connections);
    // The share icon is tied to the same outlet and action names as on the main page, so one
    // export handler serves every page.
    iconButton(connections, *content, "square.and.arrow.up", "exportButton", "exportButtonPressed");
    return {content};
}

std::vector<std::shared_ptr<ui::View>> mainPageLayout(ui::NibConnections& connections) {
    auto content = pageContent(connections);
    iconButton(connections, *content, "photo", "changeImageButton", "imageChangePressed");
    iconButton(connections, *content, "square.and.arrow.up", "exportButton", "exportButtonPressed");
    iconButton(connections, *content, "rectangle.stack", "memoriesButton", "memoriesPressed");
    return {content};
}

} // namespace

void registerMainStoryboard() {
    registerDashboardInterfaceFiles();
    // The main page presents the city search from its own interface file.
    registerChangeCityStoryboard();
    // "first" and "third" load the same layout; the nib names are the same as the scene
    // identifiers below.
    ui::NibRegistry::registerNib("first", forecastPageLayout);
    ui::NibRegistry::registerNib("second", mainPageLayout);
    ui::NibRegistry::registerNib("third", forecastPageLayout);
    registerImageMenuInterfaces();
    registerColorPickerNib();
    // "pager" is the initial scene. The background scene alone is built through a factory,
    // `buildBackgroundScene`, rather than the plain scene constructor.
    ui::Storyboard::registerStoryboard("Main", "pager",
                                       {
                                           {"pager", ui::Scene::of<PageViewController>()},
                                           {"first", ui::Scene::of<DailyForecastViewController>()},
                                           {"second", ui::Scene::of<WeatherViewController>()},
                                           {"third", ui::Scene::of<WeeklyForecastViewController>()},
                                           {"background", ui::Scene::of<BackgroundViewController>(buildBackgroundScene)},
                                       });
}

} // namespace vayuna
