/*
 * Base controller for the two forecast pages and its daily and weekly subclasses. The layout comes
 * from the scene name, and outlets and the export action are wired by name through setOutlet and
 * action. viewDidLoad then applies the page's extra safe-area insets and embeds the subclass's
 * makeForecastView list in the container, and each layout places the export button in the bottom
 * inset. Appearing tints the shared background and disappearing untints it; the subclasses differ
 * in scene, top inset and how they tint the export button.
 */
#include "shell/ForecastPageController.h"

#include "foundation/Console.h"
#include "ui/NibRegistry.h"

#include "shell/ExportAction.h"
#include "shell/HostedView.h"
#include "views/DailyForecastView.h"
#include "views/WeeklyForecastView.h"

namespace vayuna {

namespace {

constexpr double forecastButtonSide = 36;
constexpr double buttonMargin = 20;
constexpr double buttonGap = 4;

} // namespace

ForecastPageController::ForecastPageController(std::string scene, std::shared_ptr<stratocore::Stratocore> manager,
                                               gfx::EdgeInsets insets)
    : scene_(std::move(scene)), manager_(std::move(manager)), insets_(insets) {}

bool ForecastPageController::setOutlet(std::string_view name, std::shared_ptr<ui::View> view) {
    // Any view is accepted here, even none; without a container embedHostedView falls back to the
    // root view.
    if (name == "swiftUIContainer") {
        swiftUIContainer_ = view;
        return true;
    }
    if (name == "exportButton") {
        // False when the view is missing or is not a CustomImageButton.
        exportButton_ = std::dynamic_pointer_cast<CustomImageButton>(view);
        return exportButton_.lock() != nullptr;
    }
    return false;
}

std::function<void(ui::Control&)> ForecastPageController::action(std::string_view name) {
    if (name != "exportButtonPressed") {
        return {};
    }
    // Held weakly so the returned action does not keep the page alive; weak_from_this gives the
    // view-controller type, hence the cast back.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    return [weak](ui::Control& sender) {
        if (const auto self = std::dynamic_pointer_cast<ForecastPageController>(weak.lock())) {
            self->exportButtonPressed(sender);
        }
    };
}

void ForecastPageController::exportButtonPressed(ui::Control& sender) {
    const auto button = exportButton();
    // Only the export button is hidden during the snapshot, and the menu opens below the sender;
    // the returned export is kept through setSocialExport.
    setSocialExport(performExport(*this, sender.shared_from_this(), {button}, generateSnapshotForExport, true));
}

// The export button sits at the right in the bottom inset the page keeps free of its list.
void ForecastPageController::viewDidLayoutSubviews() {
    const auto button = exportButton();
    const auto root = view();
    const gfx::Rect bounds = root->bounds();
    // For example, a view 800 high with a bottom safe inset of 84 puts the 36-point button at y
    // 720, 20 points in from the right edge.
    const double bottom = bounds.size.height - root->safeAreaInsets().bottom + buttonGap;
    button->setFrame({{bounds.size.width - buttonMargin - forecastButtonSide, bottom}, {forecastButtonSide, forecastButtonSide}});
}

void ForecastPageController::loadView() {
    loadLayout(*this, scene_);
}

void ForecastPageController::viewDidLoad() {
    // The insets are applied before the list is embedded; the 50-point bottom inset of both pages
    // is the strip the export button uses.
    setAdditionalSafeAreaInsets(insets_);
    host_ = embedHostedView(*this, makeForecastView(), swiftUIContainer_.lock());
}

void ForecastPageController::viewDidAppear(bool) {
    tintToUniform(true);
}

void ForecastPageController::viewWillDisappear(bool) {
    // Both disappearance callbacks turn the tint off, so it stays on only while the page shows.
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

void DailyForecastViewController::applyTextColor(const gfx::Color& color) {
    exportButton()->setTintColor(color);
}

void DailyForecastViewController::viewWillAppear(bool animated) {
    // The button is raised above its siblings each time the page appears, before the base class's
    // own appearance work.
    if (const auto button = exportButton()) {
        if (const auto parent = button->superview()) {
            parent->bringSubviewToFront(button);
        }
    }
    BaseViewController::viewWillAppear(animated);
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

std::vector<std::shared_ptr<ui::View>> WeeklyForecastViewController::colorableViews() const {
    return {exportButton()};
}

void WeeklyForecastViewController::applyTextColor(const gfx::Color& color) {
    exportButton()->setTintColor(color);
}

void WeeklyForecastViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The tint is reapplied from the manager's current text colour after the base class's
    // appearance work.
    exportButton()->setTintColor(manager()->textColor.get());
}

} // namespace vayuna
