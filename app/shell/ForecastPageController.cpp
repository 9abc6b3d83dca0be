#include "shell/ForecastPageController.h"

#include "foundation/Console.h"
#include "ui/NibRegistry.h"

#include "shell/HostedView.h"
#include "views/DailyForecastView.h"
#include "views/WeeklyForecastView.h"

namespace vayuna {

ForecastPageController::ForecastPageController(std::string scene, std::shared_ptr<stratocore::Stratocore> manager,
                                               gfx::EdgeInsets insets)
    : scene_(std::move(scene)), manager_(std::move(manager)), insets_(insets) {}

bool ForecastPageController::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    if (name == "swiftUIContainer") {
        swiftUIContainer_ = view;
        return true;
    }
    return false;
}

void ForecastPageController::exportButtonPressed(ui::Control&) {
    // FIXME: the export menu opens here once the sharing component is merged.
}

void ForecastPageController::loadView() {
    loadLayout(*this, scene_);
}

void ForecastPageController::viewDidLoad() {
    setAdditionalSafeAreaInsets(insets_);
    host_ = embedHostedView(*this, makeForecastView(), swiftUIContainer_.lock());
}

void ForecastPageController::viewDidAppear(bool) {
    tintToUniform(true);
}

void ForecastPageController::viewWillDisappear(bool) {
    tintToUniform(false);
}

void ForecastPageController::viewDidDisappear(bool) {
    tintToUniform(false);
}

// MARK: The two pages

std::shared_ptr<DailyForecastViewController> DailyForecastViewController::create(const ui::Coder&) {
    foundation::fatalError("Wrong initializer used");
}

std::shared_ptr<DailyForecastViewController> DailyForecastViewController::create(
    const ui::Coder&, std::shared_ptr<stratocore::Stratocore> manager) {
    return std::shared_ptr<DailyForecastViewController>(new DailyForecastViewController(std::move(manager)));
}

DailyForecastViewController::DailyForecastViewController(std::shared_ptr<stratocore::Stratocore> manager)
    : ForecastPageController("first", std::move(manager), {.top = 20, .left = 0, .bottom = 50, .right = 0}) {}

declarative::AnyView DailyForecastViewController::makeForecastView() const {
    return DailyForecastView{manager()};
}

std::shared_ptr<WeeklyForecastViewController> WeeklyForecastViewController::create(const ui::Coder&) {
    foundation::fatalError("Wrong initializer used");
}

std::shared_ptr<WeeklyForecastViewController> WeeklyForecastViewController::create(
    const ui::Coder&, std::shared_ptr<stratocore::Stratocore> manager) {
    return std::shared_ptr<WeeklyForecastViewController>(new WeeklyForecastViewController(std::move(manager)));
}

WeeklyForecastViewController::WeeklyForecastViewController(std::shared_ptr<stratocore::Stratocore> manager)
    : ForecastPageController("third", std::move(manager), {.top = 15, .left = 0, .bottom = 50, .right = 0}) {}

declarative::AnyView WeeklyForecastViewController::makeForecastView() const {
    return WeeklyForecastView{manager()};
}

} // namespace vayuna
