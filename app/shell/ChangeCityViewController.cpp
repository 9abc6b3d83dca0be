/*
 * Runs the modal city-search screen, from the interface handed to it through to its dismissal. The
 * scene from setScene is unpacked into outlets in loadView. viewDidLoad then loads the background
 * and starts the network monitor, and the first viewWillAppear embeds the recent-picks and
 * completion lists, schedules the image-menu rebuild and embeds the credit. The completion table
 * calls back into the delegate methods to resize its container, retitle the check button and
 * report a chosen text. selectCity resolves that text with a local search before finishSelection
 * saves it, asks the main page for weather, updates the picks and dismisses. The offline-alert
 * flag is the one piece of state shared with the network monitor's queue.
 */
#include "shell/ChangeCityViewController.h"

#include <algorithm>

#include "declarative/HostingController.h"
#include "dispatch/Queue.h"
#include "dispatch/SerialQueue.h"
#include "foundation/Console.h"
#include "foundation/Strings.h"
#include "ui/AlertController.h"
#include "ui/Label.h"
#include "ui/Snapshot.h"
#include "ui/ViewAnimation.h"

#include "stratocore/DataPersistor.h"
#include "stratocore/Stratocore.h"

#include "backgrounds/BackgroundImageStore.h"
#include "backgrounds/PickerHostType.h"
#include "shell/AppSettings.h"
#include "shell/ExportAction.h"
#include "shell/HostedView.h"
#include "shell/LocationManager.h"
#include "shell/ViewExtensions.h"
#include "views/WeatherKitAttribution.h"

namespace vayuna {

namespace {

// Durations passed to ui::animate: the completion container's grow and collapse, the check
// button's fade back in after a collapse, and the image menu's fade before it is rebuilt.
constexpr double growDuration = 0.2;
constexpr double collapseDuration = 0.3;
constexpr double checkButtonFadeDuration = 0.2;
constexpr double menuRebuildFade = 0.1;

} // namespace

std::shared_ptr<ChangeCityViewController> ChangeCityViewController::create(const ui::Coder&) {
    foundation::fatalError("Wrong initializer used");
}

// The coder is not used. The Passkey keeps construction to these factories while the constructor
// stays public so make_shared can reach it.
std::shared_ptr<ChangeCityViewController> ChangeCityViewController::create(const ui::Coder&,
                                                                           std::weak_ptr<WeatherRequestor> weatherDelegate) {
    return std::make_shared<ChangeCityViewController>(Passkey(), std::move(weatherDelegate));
}

ChangeCityViewController::ChangeCityViewController(Passkey, std::weak_ptr<WeatherRequestor> weatherDelegate)
    : weatherDelegate_(std::move(weatherDelegate)) {}

ChangeCityViewController::~ChangeCityViewController() = default;

void ChangeCityViewController::missingOutlet() {
    foundation::fatalError("An outlet of the city-search screen is not connected.");
}

// shared_from_this only works once the screen is owned by a shared_ptr, so this cannot be used
// from the constructor.
std::shared_ptr<ChangeCityViewController> ChangeCityViewController::self() {
    return std::static_pointer_cast<ChangeCityViewController>(shared_from_this());
}

// This must be called before the view loads; loadView stops the program when no scene is pending.
void ChangeCityViewController::setScene(ChangeCityScene scene) {
    pendingScene_ = std::move(scene);
}

// MARK: Life cycle

void ChangeCityViewController::loadView() {
    if (!pendingScene_) {
        foundation::fatalError("The city-search screen has no interface to load.");
    }
    // The optional is emptied after the move, so a later load without a new scene stops the
    // program instead of reusing moved-from views.
    auto scene = std::move(*pendingScene_);
    pendingScene_.reset();
    scene.root->setFrame(makeRootView()->frame());
    // Most outlets are kept as weak pointers and stay valid only while something else holds those
    // views. The four constraints are held strongly.
    changeImageButton_ = scene.changeImageButton;
    exportButton_ = scene.exportButton;
    backButton_ = scene.backButton;
    currentLocationButton_ = scene.currentLocationButton;
    autoCompleteContainer_ = scene.autoCompleteContainer;
    attributionContainer_ = scene.attributionContainer;
    tableContainer_ = scene.tableContainer;
    backgroundImage_ = scene.backgroundImage;
    cityField_ = scene.cityField;
    cityFieldActivity_ = scene.cityFieldActivity;
    autoCompleteConstraint_ = scene.autoCompleteConstraint;
    recentPicksTableConstraint_ = scene.recentPicksTableConstraint;
    safeTop_ = scene.safeTop;
    safeBottom_ = scene.safeBottom;
    checkBtn_ = scene.checkBtn;
    backgroundContainer_ = scene.backgroundContainer;
    setView(scene.root);
}

// The background and its export snapshot closure are set up before the monitor starts; both
// capture the screen weakly through self().
void ChangeCityViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    loadBackground();
    startNetworkMonitor();
}

void ChangeCityViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // viewWillAppear fires again when a full-screen presentation such as the photo picker returns.
    // The flag keeps the lists from being embedded a second time.
    if (!setUpOnce_) {
        setUpOnce_ = true;
        runOnce();
    }
}

void ChangeCityViewController::viewWillLayoutSubviews() {
    const auto insets = view()->safeAreaInsets();
    // The safe-area constraints are optional. The bottom constant is the negated inset, so an
    // inset of 34 sets -34.
    if (safeTop_) {
        safeTop_->setConstant(insets.top);
    }
    if (safeBottom_) {
        safeBottom_->setConstant(-insets.bottom);
    }
}

void ChangeCityViewController::viewWillTransition(gfx::Size size) {
    BaseViewController::viewWillTransition(size);
    // Each size change closes the image menu and rebuilds it.
    hideImageMenuForRebuild();
}

void ChangeCityViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // isBeingDismissed is sampled here and kept for viewDidDisappear, which decides on teardown
    // from it.
    dismissing_ = isBeingDismissed();
}

// Only the screen's own dismissal ends the lists and the monitor: a full-screen presentation over it
// (the photo picker) makes it disappear too, and it must still work when that returns.
void ChangeCityViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (dismissing_) {
        tearDown();
    }
}

void ChangeCityViewController::tearDown() {
    // The flag is set first, so a search answer that arrives later, or a new selectCity call, does
    // nothing.
    tornDown_ = true;
    if (selectionSearch_) {
        selectionSearch_->cancel();
        selectionSearch_.reset();
    }
    if (networkMonitor_) {
        networkMonitor_->cancel();
        networkMonitor_.reset();
    }
    // Each child leaves in the containment order: willMove(nullptr), its view removed, then
    // removeFromParent. A list that was never created is skipped.
    for (const auto& child : {std::static_pointer_cast<ui::ViewController>(picksTable_),
                              std::static_pointer_cast<ui::ViewController>(autoCompleteTable_)}) {
        if (child) {
            child->willMove(nullptr);
            child->view()->removeFromSuperview();
            child->removeFromParent();
        }
    }
    picksTable_.reset();
    autoCompleteTable_.reset();
}

// The lists are embedded before the deferred menu rebuild is queued. The rebuild runs on a later
// main-queue turn and is skipped if the screen is already gone.
void ChangeCityViewController::runOnce() {
    embedRecentPicks();
    embedAutocomplete();
    const std::weak_ptr<ChangeCityViewController> weak = self();
    dispatch::main().async([weak] {
        if (const auto screen = weak.lock()) {
            screen->hideImageMenuForRebuild();
        }
    });
    embedAttribution();
}

// MARK: The background editor

std::shared_ptr<ImageMenu> ChangeCityViewController::imageMenu() {
    // The menu is made lazily for the city-search set's all-conditions slot;
    // hideImageMenuForRebuild later swaps in a fresh one.
    if (!imageMenu_) {
        imageMenu_ = createImageMenu(PickerHostType::changeCity(ImageWeatherType::all));
    }
    return imageMenu_;
}

std::shared_ptr<ChangeableBackground> ChangeCityViewController::changeableBackground() {
    return self();
}

std::shared_ptr<Shadowable> ChangeCityViewController::changeableForeground() {
    return self();
}

std::weak_ptr<ImageMenuDelegate> ChangeCityViewController::weakHost() {
    return self();
}

void ChangeCityViewController::hideImageMenuForRebuild() {
    const auto menu = imageMenu();
    // The menu is marked hidden and told to close before the fade, so it is not showing while it
    // is swapped.
    menu->isVisible = false;
    if (menu->toggleImageMenu) {
        menu->toggleImageMenu(false);
    }
    const std::weak_ptr<ImageMenu> weakMenu = menu;
    const std::weak_ptr<ChangeCityViewController> weak = self();
    ui::animate(
        menuRebuildFade,
        [weakMenu] {
            if (const auto fading = weakMenu.lock()) {
                fading->setAlpha(0);
            }
        },
        [weak, weakMenu](bool) {
            const auto screen = weak.lock();
            const auto old = weakMenu.lock();
            // Two rebuilds may overlap (the first appearance's and a rotation): only one replaces the menu.
            if (!screen || !old || screen->imageMenu_ != old) {
                return;
            }
            // The old menu, its overlay and its confirm button leave their superviews; any part
            // that is null is skipped.
            for (const auto& part : {std::static_pointer_cast<ui::View>(old), std::static_pointer_cast<ui::View>(old->overlay),
                                     std::static_pointer_cast<ui::View>(old->confirmButton)}) {
                if (part) {
                    part->removeFromSuperview();
                }
            }
            // The replacement uses the old menu's host type, so it edits the same slot.
            screen->imageMenu_ = screen->createImageMenu(old->hostType);
        });
}

// MARK: Embedding

void ChangeCityViewController::embed(const std::shared_ptr<ui::ViewController>& child,
                                     const std::shared_ptr<ui::View>& container) {
    addChild(child);
    // A null container falls back to the root view. The child's view is pinned to the edges of
    // whichever host was used.
    auto& host = container ? *container : *view();
    host.addSubview(child->view());
    child->didMove(shared_from_this());
    child->view()->pinEdges(host);
}

void ChangeCityViewController::embedRecentPicks() {
    const auto board = storyboard();
    // With no storyboard, or a "picks" scene of another type, the table stays null and the screen
    // runs without recent picks.
    picksTable_ = board ? std::dynamic_pointer_cast<RecentPicksTable>(board->instantiateViewController("picks")) : nullptr;
    if (!picksTable_) {
        return;
    }
    // The delegate is set before embedding, and the data is reloaded once the table is in place.
    picksTable_->setDelegate(self());
    embed(picksTable_, tableContainer());
    picksTable_->tableView()->reloadData();
}

void ChangeCityViewController::embedAutocomplete() {
    const auto board = storyboard();
    autoCompleteTable_ =
        board ? std::dynamic_pointer_cast<AutocompleteTable>(board->instantiateViewController("autocomplete")) : nullptr;
    if (autoCompleteTable_) {
        configureAutocompleteTable(*autoCompleteTable_, self());
    }
    // The field's delegate is the completion table's handler, or null when there is no table.
    cityField()->setDelegate(autoCompleteTable_ ? autoCompleteTable_->handler() : nullptr);
    if (autoCompleteTable_) {
        embed(autoCompleteTable_, autoCompleteContainer());
    }
    // The height is zeroed even without a table, so the completion container always starts
    // collapsed.
    autoCompleteConstraint()->setConstant(0);
}

void ChangeCityViewController::embedAttribution() {
    attribution_ = embedHostedView(*this, WeatherKitAttribution{}, attributionContainer());
}

// MARK: Background

void ChangeCityViewController::loadBackground() {
    const auto slot = PickerHostType::changeCity(ImageWeatherType::all);
    const auto picture = loadBackgroundImage(slot);
    const auto image = backgroundImage();
    if (!image) {
        missingOutlet();
    }
    // The stored picture is used only when it loaded and the city-search set reports some custom
    // background; otherwise the built-in default is shown.
    if (picture && AppSettings::changecityBackgrounds().hasAnyCustomBackground()) {
        image->setImage(*picture);
    } else {
        setDefaultBackground();
    }
    required(backgroundContainer_)->setClipsToBounds(true);
    addParallax(image);
    const std::weak_ptr<ChangeCityViewController> weak = self();
    // The export snapshot closure holds the screen weakly and yields nullopt once the screen is
    // gone.
    generateSnapshotForExport = [weak]() -> std::optional<gfx::Image> {
        const auto screen = weak.lock();
        return screen ? screen->snapshot() : std::nullopt;
    };
}

std::optional<gfx::Image> ChangeCityViewController::snapshot() {
    auto& root = *view();
    // Views carry no opacity flag of their own: a fully opaque background colour stands for it.
    const auto fill = root.backgroundColor();
    // For example, a background alpha of 0.5, or no background colour at all, gives a non-opaque
    // snapshot.
    const bool opaque = fill && fill->alphaComponent() >= 1;
    return ui::snapshot(root, {.opaque = opaque, .scale = 0, .afterScreenUpdates = true});
}

void ChangeCityViewController::setDefaultBackground() {
    if (const auto image = backgroundImage()) {
        image->setImage(builtInBackgroundImage(defaultBackgroundName, BuiltInForm::full));
    }
}

std::shared_ptr<ui::VisualEffectView> ChangeCityViewController::backgroundBlur() {
    if (!backgroundBlur_) {
        // The blur view is created on first request with no blur style. It is sized from the root
        // view's frame and added into the background container.
        backgroundBlur_ = ui::VisualEffectView::create(gfx::BlurStyle::none);
        addScaledLayer(backgroundBlur_, view()->frame(), *required(backgroundContainer_));
    }
    return backgroundBlur_;
}

std::shared_ptr<ui::View> ChangeCityViewController::backgroundBrightness() {
    if (!backgroundBrightness_) {
        backgroundBrightness_ = addScaledLayer(ui::View::create(), view()->frame(), *required(backgroundContainer_));
    }
    return backgroundBrightness_;
}

std::shared_ptr<ui::PropertyAnimator> ChangeCityViewController::blurAnimator() {
    if (!blurAnimator_) {
        // Asking for the animator also creates the blur view, because the animator is built around
        // it.
        blurAnimator_ = makeBlurAnimator(backgroundBlur());
    }
    return blurAnimator_;
}

std::weak_ptr<ChangeableBackground> ChangeCityViewController::weakBackground() {
    return std::static_pointer_cast<ChangeCityViewController>(shared_from_this());
}

// MARK: Network

// Reports come on the monitor's queue. One "no internet" alert at a time: while one is queued or
// showing, further reports add none; an alert the screen could not present (something else is
// showing) does not count, so the next report tries again.
void ChangeCityViewController::startNetworkMonitor() {
    // The flag is captured by shared_ptr, so it outlives the screen and can be cleared from the
    // main queue even after the screen is gone.
    const std::weak_ptr<ChangeCityViewController> weak = self();
    const auto alertState = offlineAlert_;
    networkMonitor_ = net::PathMonitor::create();
    networkMonitor_->setPathUpdateHandler([weak, alertState](const net::Path& path) {
        // exchange returns the previous value. For two unsatisfied reports in a row, the first
        // sets the flag and goes on, and the second sees true and returns.
        if (path.status == net::PathStatus::satisfied || alertState->active.exchange(true)) {
            return;
        }
        dispatch::main().async([weak, alertState] {
            if (const auto screen = weak.lock()) {
                screen->showNoInternetAlert();
            } else {
                alertState->active = false;
            }
        });
    });
    // The handler is installed before start, so no report is missed; reports arrive on this serial
    // queue.
    networkMonitor_->start(dispatch::SerialQueue::create("network-monitor-queue"));
}

void ChangeCityViewController::showNoInternetAlert() {
    const auto alertState = offlineAlert_;
    auto alert = ui::AlertController::create("No internet connectivity",
                                             "Please connect to the internet in order to retrieve weather information",
                                             ui::AlertControllerStyle::alert);
    // Tapping Ok clears the flag, so the next offline report can alert again.
    alert->addAction(ui::AlertAction::create("Ok", ui::AlertActionStyle::defaultStyle,
                                             [alertState](ui::AlertAction&) { alertState->active = false; }));
    if (!present(alert, true)) {
        alertState->active = false;
    }
}

// MARK: Actions

void ChangeCityViewController::checkWeatherButton() {
    // With completions listed, the check button selects the first one; otherwise an alert with an
    // empty message asks for a valid location.
    if (autoCompleteTable_ && !autoCompleteTable_->completionResults().empty()) {
        autoCompleteTable_->selectFirstResult();
        return;
    }
    presentOkAlert("Please enter a valid location", "");
}

void ChangeCityViewController::currentLocationButtonPressed() {
    // The main page restarts location updates and the saved city is removed, with the result
    // ignored, before the screen closes.
    if (const auto page = weatherDelegate()) {
        page->locationManager()->startUpdating();
    }
    (void)stratocore::DataPersistor::removeSavedCity();
    dismiss(true);
}

void ChangeCityViewController::backButtonPressed() {
    dismiss(true);
}

void ChangeCityViewController::imageChangePressed() {
    const auto menu = imageMenu();
    menu->isVisible = true;
    if (menu->toggleImageMenu) {
        menu->toggleImageMenu(true);
    }
}

void ChangeCityViewController::exportButtonPressed(ui::Control& sender) {
    // The export hides the back, change-image and export buttons and uses the snapshot closure;
    // its result is kept through setSocialExport.
    setSocialExport(performExport(*this, sender.shared_from_this(), screenshotHiddenViews(), generateSnapshotForExport,
                                  false));
}

void ChangeCityViewController::presentOkAlert(const std::string& title, const std::string& message) {
    auto alert = ui::AlertController::create(title, message, ui::AlertControllerStyle::alert);
    alert->addAction(ui::AlertAction::create("Ok", ui::AlertActionStyle::defaultStyle));
    (void)present(alert, true);
}

// MARK: Completion

void ChangeCityViewController::updateAutocompleteHeight() {
    const auto count = autoCompleteTable_ ? autoCompleteTable_->completionResults().size() : 0;
    // Each row is 36 points, up to a cap of 180. Three results give 108, seven give 252 capped to
    // 180, and no table gives 0.
    const double height = std::min(static_cast<double>(count) * rowHeight, maximumCompletionHeight);
    const auto root = view();
    // Inside the animation the picks gap drops to 20 and the check button hides. Forcing layout
    // makes the constraint changes animate.
    ui::animate(growDuration, 0, ui::AnimationOptions::curveEaseOut, [this, height, root] {
        autoCompleteConstraint()->setConstant(height);
        recentPicksTableConstraint()->setConstant(picksGapWithCompletions);
        checkBtn()->setAlpha(0);
        root->layoutIfNeeded();
    });
}

void ChangeCityViewController::hideAutocomplete() {
    const std::weak_ptr<ChangeCityViewController> weak = self();
    const auto root = view();
    // The container collapses and the picks gap returns to 50. Only after that finishes does the
    // check button fade back in, through a weak capture.
    ui::animate(
        collapseDuration, 0, ui::AnimationOptions::curveEaseOut,
        [this, root] {
            autoCompleteConstraint()->setConstant(0);
            recentPicksTableConstraint()->setConstant(picksGapWithoutCompletions);
            root->layoutIfNeeded();
        },
        [weak](bool) {
            if (const auto screen = weak.lock()) {
                const auto button = screen->checkBtn();
                ui::animate(checkButtonFadeDuration, [button] { button->setAlpha(1); });
            }
        });
}

void ChangeCityViewController::updateCheckButtonTitle() {
    // The title changes only when a table exists and has no results: "Search Location" for an
    // empty field, "No results found." otherwise.
    if (!autoCompleteTable_ || !autoCompleteTable_->completionResults().empty()) {
        return;
    }
    checkBtn()->setTitle(cityField()->text().empty() ? "Search Location" : "No results found.");
}

void ChangeCityViewController::showSearchError(const foundation::ErrorPtr& error) {
    // The error's description follows after a blank line; a null error leaves only the fixed
    // message.
    presentOkAlert("Unable to search", "Cannot perform search queries. Please try again later.\n\n" +
                                           (error ? error->localizedDescription() : std::string()));
}

// MARK: Selection

// The text is saved only once the search found its place, and then with that place's coordinates: a
// failed or empty search leaves the saved city, the request and the screen as they were.
void ChangeCityViewController::selectCity(const std::string& text) {
    if (tornDown_ || isBeingDismissed()) {
        return;
    }
    // A newer selection cancels the search in flight and replaces it.
    if (selectionSearch_) {
        selectionSearch_->cancel();
    }
    selectionSearch_ = maps::LocalSearch::create({text});
    const std::weak_ptr<ChangeCityViewController> weak = self();
    selectionSearch_->start([weak, text](std::optional<maps::LocalSearch::Response> response, foundation::ErrorPtr) {
        const auto screen = weak.lock();
        // An answer that comes once the screen is going changes nothing.
        if (!screen || screen->tornDown_ || screen->isBeingDismissed()) {
            return;
        }
        // The finished search is dropped first. An absent response, text of fewer than two
        // graphemes such as "P", or no map items then ends here.
        screen->selectionSearch_.reset();
        if (!response || foundation::graphemeCount(text) < 2 || response->mapItems.empty()) {
            return;
        }
        screen->finishSelection(text, response->mapItems.front());
    });
}

void ChangeCityViewController::finishSelection(const std::string& text, const maps::MapItem& place) {
    const auto coordinate = place.placemark.coordinate;
    // A city the store cannot keep is still asked for; the store prints why.
    (void)stratocore::DataPersistor::saveCity(text, {coordinate.latitude, coordinate.longitude});
    if (const auto page = weatherDelegate()) {
        // The city name is the text up to the first comma: "Paris, France" gives "Paris". With no
        // comma, find returns npos and substr keeps the whole text.
        const auto city = text.substr(0, text.find(','));
        // This strong copy keeps the main page alive until the weather reply has been handled.
        std::shared_ptr<WeatherRequestor> keep = page;
        page->manager()->requestWeatherFor(coordinate.latitude, coordinate.longitude, city, stratocore::InterfaceType::app,
                                           [keep](foundation::Result<stratocore::WeatherData> result) {
                                               keep->handleWeatherResult(std::move(result));
                                           });
    }
    // The text is lower-cased before capitalized, so spellings that differ only in case become the
    // same pick.
    const auto pick = foundation::capitalized(foundation::lowercased(text));
    if (picksTable_) {
        auto picks = picksTable_->recentPicks();
        // An existing copy is removed, and the list is set without it, before the pick is put at
        // the front. The pick appears once, newest first.
        if (const auto listed = std::find(picks.begin(), picks.end(), pick); listed != picks.end()) {
            picks.erase(listed);
            picksTable_->setRecentPicks(picks);
        }
        picks.insert(picks.begin(), pick);
        picksTable_->setRecentPicks(std::move(picks));
    }
    dismiss(true);
}

// MARK: Colours and export

std::vector<std::shared_ptr<ui::View>> ChangeCityViewController::colorableViews() const {
    // All five buttons are required outlets, so an unconnected one stops the program here.
    return {changeImageButton(), checkBtn(), currentLocationButton(), backButton(), exportButton()};
}

void ChangeCityViewController::applyTextColor(const gfx::Color& color) {
    vayuna::applyTextColor(colorableViews(), color);
    // The buttons get the colour through the shared helper, and the picks table applies it itself.
    if (picksTable_) {
        picksTable_->applyColor(color);
    }
}

std::vector<std::shared_ptr<ui::View>> ChangeCityViewController::screenshotHiddenViews() const {
    return {backButton(), changeImageButton(), exportButton()};
}

} // namespace vayuna
