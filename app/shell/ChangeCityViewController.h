#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/maps/LocalSearch.h"
#include "services/network/PathMonitor.h"
#include "ui/ActivityIndicator.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/LayoutConstraint.h"
#include "ui/PropertyAnimator.h"
#include "ui/Storyboard.h"
#include "ui/TextField.h"
#include "ui/VisualEffectView.h"

#include "backgrounds/ChangeableBackground.h"
#include "backgrounds/CustomImageButton.h"
#include "backgrounds/ImageMenu.h"
#include "backgrounds/ImageMenuDelegate.h"
#include "backgrounds/ParallaxHost.h"
#include "shell/AutocompleteDelegate.h"
#include "shell/AutocompleteTable.h"
#include "shell/BaseViewController.h"
#include "shell/RecentPicksTable.h"
#include "shell/ScreenProtocols.h"

namespace declarative {
class HostingController;
}

namespace vayuna {

/// The views of the city-search screen's interface, built by `buildChangeCityScene` and connected as the
/// screen's outlets (the constraints too).
struct ChangeCityScene {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<CustomImageButton> changeImageButton;
    std::shared_ptr<CustomImageButton> exportButton;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::Button> currentLocationButton;
    std::shared_ptr<ui::View> autoCompleteContainer;
    std::shared_ptr<ui::View> attributionContainer;
    std::shared_ptr<ui::View> tableContainer;
    std::shared_ptr<ui::ImageView> backgroundImage;
    std::shared_ptr<ui::TextField> cityField;
    std::shared_ptr<ui::ActivityIndicator> cityFieldActivity;
    /// The completion container's height.
    std::shared_ptr<ui::LayoutConstraint> autoCompleteConstraint;
    /// The recent picks' distance below the completion container.
    std::shared_ptr<ui::LayoutConstraint> recentPicksTableConstraint;
    std::shared_ptr<ui::Button> checkBtn;
    std::shared_ptr<ui::View> backgroundContainer;
    /// The safe area's top and bottom, which the screen keeps up to date.
    std::shared_ptr<ui::LayoutConstraint> safeTop;
    std::shared_ptr<ui::LayoutConstraint> safeBottom;
};

/// The modal screen on which the user chooses a city: the city field with completion, the recent picks,
/// the check button (the first completion), the switch back to the device's location, the back, export
/// and change-image buttons, the weather service's credit and a warning when the device is offline. Its
/// background is its own: the city-search set's all-conditions picture, or "bgselect3".
///
/// Made from "ChangeCityStoryboard" ("Change") with the main page as weak weather delegate, and presented
/// by it. The two lists are strong children from the first appearance until the screen is dismissed
/// (a full-screen presentation over it, such as the photo picker, leaves them working), and so is the
/// network monitor. A chosen text is saved as the city, with the place's coordinates, only once the local
/// search resolved it; then the main page asks for its weather and the screen closes. Every deferred
/// closure holds the screen weakly. Main thread only (the monitor's reports are handed to the main queue).
class ChangeCityViewController final : public BaseViewController,
                                       public AutocompleteDelegate,
                                       public ExportHost,
                                       public Shadowable,
                                       public ChangeableBackground,
                                       public ParallaxHost,
                                       public ImageMenuDelegate {
public:
    static constexpr double rowHeight = 36;
    static constexpr double maximumCompletionHeight = 180;
    static constexpr double picksGapWithCompletions = 20;
    static constexpr double picksGapWithoutCompletions = 50;
    static constexpr const char* defaultBackgroundName = "bgselect3";

    /// Stops the program: the screen needs its weather delegate.
    static std::shared_ptr<ChangeCityViewController> create(const ui::Coder& coder);
    static std::shared_ptr<ChangeCityViewController> create(const ui::Coder& coder,
                                                            std::weak_ptr<WeatherRequestor> weatherDelegate);
    ~ChangeCityViewController() override;

    /// Takes the interface to show when the view loads (the storyboard's scene builder hands it over).
    void setScene(ChangeCityScene scene);

    // Outlets; each stops the program when the screen uses it unconnected.
    std::shared_ptr<CustomImageButton> changeImageButton() const { return required(changeImageButton_); }
    std::shared_ptr<CustomImageButton> exportButton() const { return required(exportButton_); }
    std::shared_ptr<ui::Button> backButton() const { return required(backButton_); }
    std::shared_ptr<ui::Button> currentLocationButton() const { return required(currentLocationButton_); }
    std::shared_ptr<ui::Button> checkBtn() const { return required(checkBtn_); }
    std::shared_ptr<ui::View> autoCompleteContainer() const { return autoCompleteContainer_.lock(); }
    std::shared_ptr<ui::View> tableContainer() const { return tableContainer_.lock(); }
    std::shared_ptr<ui::View> attributionContainer() const { return attributionContainer_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> autoCompleteConstraint() const { return required(autoCompleteConstraint_); }
    std::shared_ptr<ui::LayoutConstraint> recentPicksTableConstraint() const {
        return required(recentPicksTableConstraint_);
    }
    const std::shared_ptr<RecentPicksTable>& picksTable() const { return picksTable_; }
    const std::shared_ptr<AutocompleteTable>& autoCompleteTable() const { return autoCompleteTable_; }
    /// Whether the network monitor runs.
    bool isMonitoringNetwork() const { return networkMonitor_ != nullptr; }
    std::shared_ptr<WeatherRequestor> weatherDelegate() const { return weatherDelegate_.lock(); }

    // Actions.
    void checkWeatherButton();
    void currentLocationButtonPressed();
    void backButtonPressed();
    void imageChangePressed();
    void exportButtonPressed(ui::Control& sender) override;

    // AutocompleteDelegate (with RecentPicksDelegate's city selection).
    std::shared_ptr<ui::TextField> cityField() const override { return required(cityField_); }
    std::shared_ptr<ui::ActivityIndicator> cityFieldActivity() const override { return required(cityFieldActivity_); }
    void updateAutocompleteHeight() override;
    void hideAutocomplete() override;
    void updateCheckButtonTitle() override;
    void showSearchError(const foundation::ErrorPtr& error) override;
    void selectCity(const std::string& text) override;

    // Colorable, Shadowable, HidableScreenshotViews.
    std::vector<std::shared_ptr<ui::View>> colorableViews() const override;
    void applyTextColor(const gfx::Color& color) override;
    void applyShadows(bool) override {}
    std::vector<std::shared_ptr<ui::View>> screenshotHiddenViews() const override;

    // ChangeableBackground.
    std::shared_ptr<ui::ImageView> backgroundImage() const override { return backgroundImage_.lock(); }
    std::shared_ptr<ui::VisualEffectView> backgroundBlur() override;
    std::shared_ptr<ui::View> backgroundBrightness() override;
    std::shared_ptr<ui::PropertyAnimator> blurAnimator() override;
    bool blurAnimationInProgress() const override { return blurAnimationInProgress_; }
    void setBlurAnimationInProgress(bool inProgress) override { blurAnimationInProgress_ = inProgress; }
    void resetBackground() override { setDefaultBackground(); }
    std::weak_ptr<ChangeableBackground> weakBackground() override;

    // ImageMenuDelegate: the editor of the city-search set's all-conditions slot.
    std::shared_ptr<ImageMenu> imageMenu() override;
    std::shared_ptr<ChangeableBackground> changeableBackground() override;
    std::shared_ptr<Shadowable> changeableForeground() override;
    /// The stored blur shows on this screen too, whenever the menu is made.
    bool foregroundShowsStoredBlur() override { return true; }
    ui::ViewController& hostController() override { return *this; }
    bool present(const std::shared_ptr<ui::ViewController>& controller, bool animated,
                 ui::ViewController::Completion completion = {}) override {
        return BaseViewController::present(controller, animated, std::move(completion));
    }

    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::lightContent; }

protected:
    std::weak_ptr<ImageMenuDelegate> weakHost() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillTransition(gfx::Size size) override;

private:
    struct Passkey {
        explicit Passkey() = default;
    };
    /// Whether a "no internet" alert is queued or showing; shared with the monitor's handler.
    struct OfflineAlertState {
        std::atomic<bool> active{false};
    };

public:
    ChangeCityViewController(Passkey, std::weak_ptr<WeatherRequestor> weatherDelegate);

private:
    template <class T>
    static std::shared_ptr<T> required(const std::weak_ptr<T>& outlet) {
        auto view = outlet.lock();
        if (!view) {
            missingOutlet();
        }
        return view;
    }
    template <class T>
    static std::shared_ptr<T> required(const std::shared_ptr<T>& outlet) {
        if (!outlet) {
            missingOutlet();
        }
        return outlet;
    }
    [[noreturn]] static void missingOutlet();
    std::shared_ptr<ChangeCityViewController> self();

    void runOnce();
    /// Closes the menu, fades it and, once faded, replaces it with a new one for the same slot (which
    /// applies the slot's stored settings to the screen).
    void hideImageMenuForRebuild();
    void embed(const std::shared_ptr<ui::ViewController>& child, const std::shared_ptr<ui::View>& container);
    void embedRecentPicks();
    void embedAutocomplete();
    void embedAttribution();
    void loadBackground();
    void setDefaultBackground();
    void startNetworkMonitor();
    void showNoInternetAlert();
    void tearDown();
    void finishSelection(const std::string& text, const maps::MapItem& place);
    void presentOkAlert(const std::string& title, const std::string& message);
    std::optional<gfx::Image> snapshot();

    std::weak_ptr<WeatherRequestor> weatherDelegate_;
    std::optional<ChangeCityScene> pendingScene_;
    std::weak_ptr<CustomImageButton> changeImageButton_;
    std::weak_ptr<CustomImageButton> exportButton_;
    std::weak_ptr<ui::Button> backButton_;
    std::weak_ptr<ui::Button> currentLocationButton_;
    std::weak_ptr<ui::View> autoCompleteContainer_;
    std::weak_ptr<ui::View> attributionContainer_;
    std::weak_ptr<ui::View> tableContainer_;
    std::weak_ptr<ui::ImageView> backgroundImage_;
    std::weak_ptr<ui::TextField> cityField_;
    std::weak_ptr<ui::ActivityIndicator> cityFieldActivity_;
    std::shared_ptr<ui::LayoutConstraint> autoCompleteConstraint_;
    std::shared_ptr<ui::LayoutConstraint> recentPicksTableConstraint_;
    std::shared_ptr<ui::LayoutConstraint> safeTop_;
    std::shared_ptr<ui::LayoutConstraint> safeBottom_;
    std::weak_ptr<ui::Button> checkBtn_;
    std::weak_ptr<ui::View> backgroundContainer_;
    std::shared_ptr<RecentPicksTable> picksTable_;
    std::shared_ptr<AutocompleteTable> autoCompleteTable_;
    std::shared_ptr<declarative::HostingController> attribution_;
    std::shared_ptr<ImageMenu> imageMenu_;
    std::shared_ptr<ui::VisualEffectView> backgroundBlur_;
    std::shared_ptr<ui::View> backgroundBrightness_;
    std::shared_ptr<ui::PropertyAnimator> blurAnimator_;
    bool blurAnimationInProgress_ = false;
    bool setUpOnce_ = false;
    bool dismissing_ = false;
    bool tornDown_ = false;
    std::unique_ptr<net::PathMonitor> networkMonitor_;
    std::shared_ptr<OfflineAlertState> offlineAlert_ = std::make_shared<OfflineAlertState>();
    /// The selection's search in flight; a newer selection replaces it.
    std::shared_ptr<maps::LocalSearch> selectionSearch_;
};

} // namespace vayuna
