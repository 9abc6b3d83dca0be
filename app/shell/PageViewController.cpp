/*
 * Runs the root pager. It makes the daily, main and weekly pages from the storyboard and gives
 * them all the pager's shared weather source. Behind the pages it keeps one background controller,
 * and it makes an image menu and a dashboard lazily and replaces them on each reset. `foreground_`
 * tracks the page the editor acts on; it is set to the main page at setup and updated as swipes
 * begin or spring back. Pages reach the pager through callbacks that hold it weakly, for export
 * snapshots, the uniform tint and, on the main page, the background, memories and dashboard. On
 * iPad, paging is never enabled, so only the main page shows.
 */
#include "shell/PageViewController.h"

#include <algorithm>

#include "foundation/Console.h"
#include "ui/Device.h"
#include "ui/ImageView.h"
#include "ui/PageControl.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Snapshot.h"
#include "ui/View.h"
#include "ui/ViewAnimation.h"

#include "backgrounds/BackgroundImageStore.h"
#include "shell/AppSettings.h"
#include "shell/ForecastPageController.h"
#include "shell/MemoriesViewController.h"
#include "shell/WeatherViewController.h"

namespace vayuna {

namespace {

// Position of the main page in `pages_`: daily, main, weekly.
constexpr std::size_t mainPageIndex = 1;
// Largest side of the square dashboard frame, in points.
constexpr double dashboardSide = 550;
// How much a forecast page blurs an unblurred background while it shows.
constexpr double uniformBlur = 0.125;
// How long the menus fade before `resetMenus` rebuilds them.
constexpr double menuResetFade = 0.1;

template <class T>
std::shared_ptr<T> firstDirectSubview(ui::View& view) {
    // Looks only one level down, at the view's direct subviews.
    for (const auto& subview : view.subviews()) {
        if (auto found = std::dynamic_pointer_cast<T>(subview)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::shared_ptr<PageViewController> PageViewController::create(const ui::Coder& coder) {
    // Without an injected source, the pager uses the shared one.
    return create(coder, stratocore::Stratocore::shared());
}

std::shared_ptr<PageViewController> PageViewController::create(const ui::Coder&,
                                                               std::shared_ptr<stratocore::Stratocore> manager) {
    return std::shared_ptr<PageViewController>(new PageViewController(std::move(manager)));
}

PageViewController::PageViewController(std::shared_ptr<stratocore::Stratocore> manager)
    : manager_(std::move(manager)) {}

std::shared_ptr<WeatherViewController> PageViewController::mainPage() const {
    // Null until `setupViewControllers` has filled `pages_`.
    return pages_.size() > mainPageIndex ? std::static_pointer_cast<WeatherViewController>(pages_[mainPageIndex])
                                         : nullptr;
}

// MARK: Life cycle

void PageViewController::viewDidLoad() {
    ui::PageViewController::viewDidLoad();
    const std::string icon = manager_->data->currentLegacyIcon();
    // The weather type comes from the current icon before the pages and menus are built, since the
    // menus' host type reads it.
    setCurrentImageWeatherType(icon);
    setDefaultBackgroundName(icon);
    setupViewControllers();
    resetMenus();
    (void)backgroundController();
    enablePaging();
}

void PageViewController::viewDidAppear(bool animated) {
    ui::PageViewController::viewDidAppear(animated);
    // Menus are rebuilt on every appearance as well as on every size change.
    resetMenus();
}

void PageViewController::viewWillTransition(gfx::Size size) {
    ui::PageViewController::viewWillTransition(size);
    resetMenus();
}

void PageViewController::viewDidLayoutSubviews() {
    ui::PageViewController::viewDidLayoutSubviews();
    for (const auto& subview : view()->subviews()) {
        if (const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subview)) {
            // The pager's scroll view spans the whole screen. It passes touches to page content
            // without delay.
            scroll->setFrame(ui::Screen::main().bounds());
            scroll->setDelaysContentTouches(false);
        } else if (const auto dots = std::dynamic_pointer_cast<ui::PageControl>(subview)) {
            dots->setBackgroundColor(gfx::Color::clear());
            // The page dots are transparent and take no taps.
            dots->setUserInteractionEnabled(false);
        }
    }
}

ui::InterfaceOrientationMask PageViewController::supportedInterfaceOrientations() const {
    return ui::Device::current().isPad() ? ui::InterfaceOrientationMask::all()
                                         : ui::InterfaceOrientationMask::portrait();
}

void PageViewController::setupViewControllers() {
    const auto board = storyboard();
    if (!board) {
        foundation::fatalError("The root page controller has no storyboard to make its pages from.");
    }
    const auto manager = manager_;
    // Each page is made from its scene with a factory that hands it the pager's weather source, so
    // all three share one source.
    auto daily = board->instantiateViewController<DailyForecastViewController>(
        "first", [&](const ui::Coder& coder) { return DailyForecastViewController::create(coder, manager); });
    auto main = board->instantiateViewController<WeatherViewController>(
        "second", [&](const ui::Coder& coder) { return WeatherViewController::create(coder, manager); });
    auto weekly = board->instantiateViewController<WeeklyForecastViewController>(
        "third", [&](const ui::Coder& coder) { return WeeklyForecastViewController::create(coder, manager); });
    // The main page gets 25 pt of extra bottom safe area.
    main->setAdditionalSafeAreaInsets({.top = 0, .left = 0, .bottom = 25, .right = 0});
    pages_ = {daily, main, weekly};
    // This makes the main page the first foreground.
    configureMainScreen(*main);

    const std::weak_ptr<PageViewController> weak = std::static_pointer_cast<PageViewController>(shared_from_this());
    for (const auto& page : pages_) {
        page->generateSnapshotForExport = [weak]() -> std::optional<gfx::Image> {
            const auto self = weak.lock();
            return self ? self->snapshotForExport() : std::nullopt;
        };
        page->updateTintToUniform = [weak](bool uniform) {
            if (const auto self = weak.lock()) {
                self->tintToUniform(uniform);
            }
        };
    }
    // Shows the main page; on devices other than iPad, `enablePaging` sets it again together with
    // the data source.
    setViewControllers({main}, ui::PageDirection::reverse, false);
}

void PageViewController::configureMainScreen(WeatherViewController& page) {
    // If the main page is not both an export host and shadowable, `setForeground` returns false
    // and the foreground stays unset.
    setForeground(page.shared_from_this());
    const std::weak_ptr<PageViewController> weak = std::static_pointer_cast<PageViewController>(shared_from_this());
    page.updateBackground = [weak] {
        if (const auto self = weak.lock()) {
            self->updateBackground();
        }
    };
    page.memoriesPressed = [weak] {
        if (const auto self = weak.lock()) {
            self->showMemories();
        }
    };
    page.showDashboard = [weak] {
        if (const auto self = weak.lock()) {
            self->showDashboardFromMainScreen();
        }
    };
}

void PageViewController::enablePaging() {
    if (ui::Device::current().isPad()) {
        return;
    }
    setViewControllers({pages_[mainPageIndex]}, ui::PageDirection::forward, false);
    const auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    // With the pager as its own data source and delegate, swiping between pages works. On iPad
    // this is never reached, so there is no swiping.
    setDataSource(self);
    setDelegate(self);
}

// MARK: The background

std::shared_ptr<BackgroundViewController> PageViewController::backgroundController() {
    // Made once and then reused.
    if (background_) {
        return background_;
    }
    const auto board = storyboard();
    auto made = board ? std::dynamic_pointer_cast<BackgroundViewController>(board->instantiateViewController("background"))
                      : nullptr;
    if (!made) {
        foundation::fatalError("Unable to instantiate changeable background");
    }
    background_ = made;
    const std::weak_ptr<PageViewController> weak = std::static_pointer_cast<PageViewController>(shared_from_this());
    made->setResetBackgroundHandler([weak] {
        if (const auto self = weak.lock()) {
            self->updateBackground();
        }
    });
    // The child is added in containment order: the child, then its view, then `didMove`. Its view
    // is pinned and sent to the back so the pages draw over it.
    addChild(made);
    const auto root = view();
    root->addSubview(made->view());
    made->didMove(shared_from_this());
    made->view()->pinEdges(*root);
    root->sendSubviewToBack(made->view());
    return made;
}

void PageViewController::updateBackground() {
    const auto picture = backgroundController()->backgroundImage();
    if (!picture) {
        foundation::fatalError("The background has no picture view to update.");
    }
    // With no main-screen image, the picture is set to an empty image.
    picture->setImage(mainScreenBackgroundImage().value_or(gfx::Image()));
    const auto menu = imageMenu();
    // The menu is re-targeted to the current weather type before its controls refresh.
    menu->hostType = PickerHostType::mainScreen(backgroundWeatherType());
    menu->refreshControls();
}

ImageWeatherType PageViewController::backgroundWeatherType() const {
    // When a single background is in effect, the type covers all weather.
    return AppSettings::mainscreenBackgrounds().singleBackgroundInEffect() ? ImageWeatherType::all
                                                                          : currentImageWeatherType();
}

bool PageViewController::blurSliderIsOff() {
    const auto slider = imageMenu()->blurSlider();
    if (!slider) {
        foundation::fatalError("The image menu has no blur slider.");
    }
    // The slider counts as off at zero or below.
    return slider->value() <= 0;
}

void PageViewController::tintToUniform(bool uniform) {
    const auto background = backgroundController();
    if (blurSliderIsOff()) {
        // Only with the user's blur off: a uniform tint blurs to 0.125 and otherwise back to 0.
        // The tint itself is updated in every case.
        background->animateBlur(uniform ? uniformBlur : 0);
    }
    background->updateUniformTint(uniform);
}

// MARK: The background editor

std::shared_ptr<ImageMenu> PageViewController::imageMenu() {
    if (!imageMenu_) {
        imageMenu_ = createImageMenu(PickerHostType::mainScreen(backgroundWeatherType()));
    }
    return imageMenu_;
}

std::weak_ptr<ImageMenuDelegate> PageViewController::weakHost() {
    return std::static_pointer_cast<PageViewController>(shared_from_this());
}

std::shared_ptr<Shadowable> PageViewController::changeableForeground() {
    const auto page = foreground_.page.lock();
    // Shares ownership with the page while pointing at its `Shadowable` part. It is null once the
    // page is gone.
    return page ? std::shared_ptr<Shadowable>(page, foreground_.shadowable) : nullptr;
}

bool PageViewController::foregroundShowsStoredBlur() {
    // The forecast pages keep the tint blur `tintToUniform` gives them.
    const auto page = foreground_.page.lock();
    // True only while the main page is the foreground.
    return page && page == mainPage();
}

void PageViewController::hideImageMenu() {
    ImageMenuDelegate::hideImageMenu();
    // Closing the menu normally keeps the dashboard preview; dismissing it from the overlay ends
    // the preview instead.
    commitDashboardPreview();
}

void PageViewController::didDismissImageMenuFromOverlay() {
    endDashboardPreview();
}

void PageViewController::setImageMenuShown(bool shown) {
    const auto menu = imageMenu();
    menu->isVisible = shown;
    // The toggle callback is optional and is called only when set.
    if (menu->toggleImageMenu) {
        menu->toggleImageMenu(shown);
    }
}

void PageViewController::resetMenus() {
    setImageMenuShown(false);
    backgroundController()->resetBackground();
    const auto dashboard = dashboardMenu();
    // Checked before `closeDashboard`: an animating dashboard will not close, so the rebuild must
    // restore scrolling and the source button itself.
    const bool closeRefused = dashboard->dashboardStatus().kind() == DashboardStatus::Kind::animating;
    closeDashboard();
    const std::weak_ptr<ImageMenu> weakMenu = imageMenu();
    const std::weak_ptr<Dashboard> weakDashboard = dashboard;
    // Both menus fade to 0 over 0.1 s and are rebuilt when the fade ends, but only if the pager
    // still exists.
    ui::animate(menuResetFade, [weakMenu, weakDashboard] {
        if (const auto fading = weakMenu.lock()) {
            fading->setAlpha(0);
        }
        if (const auto fading = weakDashboard.lock()) {
            fading->setAlpha(0);
        }
    }, [weak = std::weak_ptr<PageViewController>(std::static_pointer_cast<PageViewController>(shared_from_this())),
        weakMenu, weakDashboard, closeRefused](bool) {
        const auto self = weak.lock();
        if (self) {
            self->rebuildMenus(weakMenu.lock());
            self->rebuildDashboard(weakDashboard.lock(), closeRefused);
        }
    });
}

void PageViewController::rebuildMenus(const std::shared_ptr<ImageMenu>& old) {
    // Two resets within the fade (the load, then the first appearance) rebuild once.
    if (!old || old != imageMenu_) {
        return;
    }
    // The old menu's view, overlay and confirm button all leave the view tree; the new menu keeps
    // the old host type.
    old->removeFromSuperview();
    if (old->overlay) {
        old->overlay->removeFromSuperview();
    }
    if (old->confirmButton) {
        old->confirmButton->removeFromSuperview();
    }
    imageMenu_ = createImageMenu(old->hostType);
    for (const auto& page : pages_) {
        // Every page is pointed at the new menu.
        page->weakImageMenu = imageMenu_;
    }
}

void PageViewController::rebuildDashboard(const std::shared_ptr<Dashboard>& old, bool closeRefused) {
    // As with the menu, two resets within the fade rebuild once.
    if (!old || old != dashboard_) {
        return;
    }
    old->removeFromSuperview();
    dashboard_ = createDashboard(old->hostType());
    if (closeRefused) {
        // Undoes what the refused close left behind: scrolling comes back on and the source button
        // fades back to full alpha.
        setScrollingEnabled(true);
        if (const auto button = dashboardSourceButton()) {
            ui::animate(buttonFadeDuration, [button] { button->setAlpha(1); });
        }
    }
}

std::shared_ptr<Dashboard> PageViewController::dashboardMenu() {
    if (!dashboard_) {
        // Made once, for the current weather type.
        dashboard_ = createDashboard(PickerHostType::mainScreen(backgroundWeatherType()));
    }
    return dashboard_;
}

std::shared_ptr<ui::View> PageViewController::dashboardSourceButton() {
    const auto page = mainPage();
    // The dashboard opens from the main page's change-image button, which is null before the pages
    // exist.
    return page ? page->changeImageButton() : nullptr;
}

std::weak_ptr<DashboardDelegate> PageViewController::weakDashboardHost() {
    return std::static_pointer_cast<PageViewController>(shared_from_this());
}

std::shared_ptr<ui::View> PageViewController::makeDashboardOverlay(std::function<void()> dismissHandler) {
    // The overlay covers the pager's root view.
    return makeOverlay(*view(), std::move(dismissHandler));
}

// MARK: Paging

std::optional<std::size_t> PageViewController::indexOf(const ui::ViewController& page) const {
    // Pages are matched by address, not by type.
    const auto found = std::ranges::find_if(pages_, [&](const auto& candidate) { return candidate.get() == &page; });
    if (found == pages_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - pages_.begin());
}

std::shared_ptr<ui::ViewController> PageViewController::viewControllerBefore(ui::PageViewController&,
                                                                             ui::ViewController& page) {
    const auto index = indexOf(page);
    // The first page has nothing before it, so the page before index 0 is null and index 1 gives
    // the daily page.
    return index && *index > 0 ? pages_[*index - 1] : nullptr;
}

std::shared_ptr<ui::ViewController> PageViewController::viewControllerAfter(ui::PageViewController&,
                                                                            ui::ViewController& page) {
    const auto index = indexOf(page);
    return index && *index + 1 < pages_.size() ? pages_[*index + 1] : nullptr;
}

std::optional<int> PageViewController::presentationCount(ui::PageViewController&) {
    // Always three dots, one per page.
    return static_cast<int>(pages_.size());
}

int PageViewController::presentationIndex(ui::PageViewController& pager) {
    if (pager.viewControllers().empty()) {
        return 0;
    }
    // The first visible page's index; an empty or unknown page gives 0.
    return static_cast<int>(indexOf(*pager.viewControllers().front()).value_or(0));
}

bool PageViewController::setForeground(const std::shared_ptr<ui::ViewController>& page) {
    auto* exportHost = dynamic_cast<ExportHost*>(page.get());
    auto* shadowable = dynamic_cast<Shadowable*>(page.get());
    // Both interfaces are required; otherwise the foreground is left as it was.
    if (!exportHost || !shadowable) {
        return false;
    }
    // The raw interface pointers are stored next to the page, which `changeableForeground` and
    // `foregroundShowsStoredBlur` lock before use.
    foreground_ = {page, exportHost, shadowable};
    return true;
}

void PageViewController::willTransitionTo(ui::PageViewController&,
                                          const std::vector<std::shared_ptr<ui::ViewController>>& pending) {
    // The incoming page's appearance already reads the foreground, so it changes before the swipe ends.
    if (!pending.empty()) {
        setForeground(pending.front());
    }
    // A forecast page blurs the background once it has settled: its blurs are worked out while the pages
    // move over the background.
    if (!pending.empty() && pending.front() != mainPage() && blurSliderIsOff()) {
        // Prepares the blur only for a swipe toward a forecast page, and only while the user's
        // blur is off.
        backgroundController()->prepareBlur(uniformBlur);
    }
}

void PageViewController::didFinishAnimating(ui::PageViewController&, bool,
                                            const std::vector<std::shared_ptr<ui::ViewController>>&, bool completed) {
    // A swipe that springs back leaves the page it started from on screen: the editor follows it again.
    if (!completed && !viewControllers().empty()) {
        setForeground(viewControllers().front());
    }
}

// MARK: Export and the dashboard's place

void PageViewController::setScrollingEnabled(bool enabled) {
    for (const auto& subview : view()->subviews()) {
        // Affects only the pager's scroll views among its direct subviews.
        if (const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subview)) {
            scroll->setScrollEnabled(enabled);
        }
    }
}

gfx::Rect PageViewController::dashboardFrame() const {
    const gfx::Rect screen = ui::Screen::main().bounds();
    // A centred square no wider than the screen. A 390×844 screen gives side 390 at (0, 227), and
    // a 1024×1366 screen gives side 550 at (237, 408).
    const double side = std::min(screen.size.width, dashboardSide);
    return {{screen.size.width / 2 - side / 2, screen.size.height / 2 - side / 2}, {side, side}};
}

std::shared_ptr<ui::PageControl> PageViewController::pageControl() {
    if (auto dots = firstDirectSubview<ui::PageControl>(*view())) {
        return dots;
    }
    // Without dots in the view, a fresh detached control is returned, so hiding and showing it
    // changes nothing on screen.
    return ui::PageControl::create();
}

std::optional<gfx::Image> PageViewController::snapshotForExport() {
    const auto dots = pageControl();
    // The dots are hidden only for the capture and shown again right after.
    dots->setHidden(true);
    auto& root = *view();
    // Views carry no opacity flag of their own: a fully opaque background colour stands for it.
    const auto fill = root.backgroundColor();
    const bool opaque = fill && fill->alphaComponent() >= 1;
    gfx::Image picture = ui::snapshot(root, {.opaque = opaque, .scale = 0, .afterScreenUpdates = true});
    dots->setHidden(false);
    return picture;
}

void PageViewController::showMemories() {
    auto& root = *view();
    // Unlike the export snapshot, this one is never opaque and leaves the page dots as they are.
    gfx::Image picture = ui::snapshot(root, {.opaque = false, .scale = 0, .afterScreenUpdates = true});
    MemoriesViewController::present(shared_from_this(), std::move(picture), memoriesDemoImages_);
}

std::vector<std::shared_ptr<ui::View>> PageViewController::screenshotHiddenViews() const {
    // Returns nothing for a view not yet loaded, rather than loading it.
    if (const auto root = viewIfLoaded()) {
        if (auto dots = firstDirectSubview<ui::PageControl>(*root)) {
            return {dots};
        }
    }
    return {};
}

} // namespace vayuna
