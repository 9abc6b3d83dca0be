#include "shell/MainStoryboard.h"

#include "ui/NibRegistry.h"
#include "ui/Storyboard.h"
#include "ui/View.h"

#include "shell/ForecastPageController.h"
#include "shell/PageViewController.h"
#include "shell/WeatherViewController.h"

namespace vayuna {

namespace {

// A page's layout: one view over the whole page holding the container of the hosted forecast view.
std::vector<std::shared_ptr<ui::View>> pageLayout(ui::NibConnections& connections) {
    auto content = ui::View::create();
    auto container = ui::View::create();
    content->addSubview(container);
    container->pinEdges(*content);
    connections.outlet("swiftUIContainer", container);
    return {content};
}

} // namespace

void registerMainStoryboard() {
    for (const char* scene : {"first", "second", "third"}) {
        ui::NibRegistry::registerNib(scene, pageLayout);
    }
    ui::Storyboard::registerStoryboard("Main", "pager",
                                       {
                                           {"pager", ui::Scene::of<PageViewController>()},
                                           {"first", ui::Scene::of<DailyForecastViewController>()},
                                           {"second", ui::Scene::of<WeatherViewController>()},
                                           {"third", ui::Scene::of<WeeklyForecastViewController>()},
                                       });
}

} // namespace vayuna
