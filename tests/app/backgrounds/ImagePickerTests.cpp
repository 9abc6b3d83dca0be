/*
 * Tests ImagePicker, which builds and presents the photo picker, against a stub host whose screen
 * is a weakly held view controller shown in a window. Presentation lands on that controller, so
 * presentedViewController shows whether a picker or an alert is up. The TestDriver advances time
 * so that scheduled dismissals and alerts can be seen after a pick. The tests cover the
 * configuration, the camera overlay, refusing to present without a screen or host, and what a
 * pick, cancel or failed save does to the stored set, the picture file and the live background.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/UserDefaults.h"
#include "platform/services/photos/PhotoFixtures.h"
#include "platform/ui/ControllerTestSupport.h"
#include "services/photos/ImagePickerController.h"
#include "ui/AlertController.h"
#include "ui/ImageView.h"

#include "BackgroundFixture.h"
#include "backgrounds/ImagePicker.h"
#include "shell/AppSettings.h"

namespace {

using background_testing::photo;
using photos::ImagePickerController;
using photos::PickerPage;
using vayuna::AppSettings;
using vayuna::ImagePicker;
using vayuna::ImageWeatherType;
using vayuna::PickerHostType;

// Both slots belong to the main screen. The pick tests write only rainy, so a change to any other
// slot of the stored set shows up in the comparison.
const auto rainy = PickerHostType::mainScreen(ImageWeatherType::rainy);
const auto clear = PickerHostType::mainScreen(ImageWeatherType::clear);

/// A live background that is only its picture view.
class PictureBackground final : public vayuna::ChangeableBackground,
                                public std::enable_shared_from_this<PictureBackground> {
public:
    // Hands back the one image view it owns, so tests can read what the wrapper put on it. The
    // other accessors return null and the setters do nothing, which leaves the image as the only
    // effect to observe.
    std::shared_ptr<ui::ImageView> backgroundImage() const override { return image_; }
    std::shared_ptr<ui::VisualEffectView> backgroundBlur() override { return nullptr; }
    std::shared_ptr<ui::View> backgroundBrightness() override { return nullptr; }
    std::shared_ptr<ui::PropertyAnimator> blurAnimator() override { return nullptr; }
    bool blurAnimationInProgress() const override { return false; }
    void setBlurAnimationInProgress(bool) override {}
    void resetBackground() override {}
    // shared_from_this needs the object to be owned by a shared_ptr, which MenuHost's make_shared
    // provides; a PictureBackground not held that way would throw std::bad_weak_ptr here.
    std::weak_ptr<ChangeableBackground> weakBackground() override { return shared_from_this(); }

private:
    std::shared_ptr<ui::ImageView> image_ = ui::ImageView::create();
};

/// The image menu as the wrapper sees it: a host screen, its overlay and its background.
class MenuHost final : public vayuna::ImagePickerHost {
public:
    std::shared_ptr<ui::ViewController> pickerPresenter() override { return screen.lock(); }
    // Once the weak screen has expired, the presenter, the overlay and the background all answer
    // null; this is how a menu whose screen is gone is modelled.
    std::shared_ptr<ui::View> cameraOverlayView() override { return screen.expired() ? nullptr : overlay; }
    std::shared_ptr<vayuna::ChangeableBackground> changeableBackground() override {
        return screen.expired() ? nullptr : background;
    }

    std::weak_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::View> overlay = ui::View::create();
    std::shared_ptr<PictureBackground> background = std::make_shared<PictureBackground>();
};

class PhotoPickerWrapper : public background_testing::BackgroundTest {
protected:
    PhotoPickerWrapper() {
        host->screen = screen;
        AppSettings::setBackgrounds(PickerHostType::Screen::mainScreen, vayuna::SavedBackgrounds::defaultSet());
    }

    // Null when nothing is presented, or when the presented controller is not a picker, such as
    // the save-failure alert.
    std::shared_ptr<ImagePickerController> presented() const {
        return std::dynamic_pointer_cast<ImagePickerController>(screen->presentedViewController());
    }
    // The raw stored bytes, so that a cancel or a failed save can be checked to leave storage
    // exactly as it was.
    static std::optional<foundation::Data> storedSet() {
        return foundation::UserDefaults::standard()->data(AppSettings::mainscreenBackgroundsKey);
    }

    /// Opens the library for `slot` and picks its only photo through the filter step.
    void pickTheOnlyPhoto(PickerHostType slot) {
        picker->presentLibrary(slot);
        const auto shown = presented();
        ASSERT_TRUE(shown);
        // The window is laid out first, then the driver is pumped until the library has a listing
        // and later until the filter page exists. Either wait gives up at 10 and fails the helper
        // rather than hanging.
        window->layoutIfNeeded();
        ASSERT_TRUE(driver.runUntil([&] { return shown->libraryPage()->hasListing(); }, 10));
        // Photo 0 is the only picture the test wrote into the pictures folder. Choosing on the
        // filter page completes the pick, because the configuration has showsFilters on.
        shown->libraryPage()->tapPhoto(0);
        ASSERT_TRUE(driver.runUntil([&] { return shown->filterPage() != nullptr; }, 10));
        shown->filterPage()->choose();
    }

    photo_testing::PicturesFolder pictures;
    dispatch::TestDriver driver;
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::Window> window = controller_testing::showInWindow(screen);
    std::shared_ptr<MenuHost> host = std::make_shared<MenuHost>();
    std::shared_ptr<ImagePicker> picker = ImagePicker::create(host);
};

TEST_F(PhotoPickerWrapper, TheConfigurationIsTheEditorsOwn) {
    // Both values of the camera flag are checked; only the start page depends on it.
    for (const bool camera : {true, false}) {
        SCOPED_TRACE(camera);
        const auto c = ImagePicker::configuration(camera);
        EXPECT_EQ(c.minimumItems, 1);
        EXPECT_EQ(c.maximumItems, 1);
        EXPECT_EQ(c.libraryColumns, 4);
        EXPECT_EQ(c.librarySpacing, 2.0);
        EXPECT_EQ(c.libraryTitle, "Gallery");
        EXPECT_FALSE(c.cropsLibraryPhotosToSquare);
        EXPECT_FALSE(c.cropsCameraPhotosToSquare);
        EXPECT_TRUE(c.showsFilters);
        EXPECT_EQ(c.albumName, "Vayuna");
        EXPECT_EQ(c.pages, (std::vector{PickerPage::library, PickerPage::camera}));
        EXPECT_EQ(c.startPage, camera ? PickerPage::camera : PickerPage::library);
        EXPECT_EQ(c.maximumImageSide, std::nullopt) << "full size";
        ASSERT_TRUE(c.captureButtonImage);
        EXPECT_TRUE(isAsset(c.captureButtonImage, "iconCapture"));
        EXPECT_EQ(c.cameraOverlay, nullptr);
    }
    // With the asset catalogue rooted in an empty folder, the capture icon cannot be found, and
    // the configuration leaves the button image empty instead of failing.
    testing_support::TemporaryDirectory noAssets;
    gfx::ImageAssetCatalogue::shared().setRootDirectory(noAssets.path());
    EXPECT_FALSE(ImagePicker::configuration(true).captureButtonImage) << "the picker keeps its own button";
}

TEST_F(PhotoPickerWrapper, OnlyAddOverlayLaysTheHostsForegroundOverThePreview) {
    // The second argument decides whether the host's overlay is attached. Attaching it also sets
    // that view to aspect-fit at alpha 0.6; without it, the overlay stays null.
    const auto withOverlay = picker->makePicker(true, true);
    EXPECT_EQ(withOverlay->configuration().cameraOverlay, host->overlay);
    EXPECT_EQ(host->overlay->contentMode(), gfx::ContentMode::scaleAspectFit);
    EXPECT_DOUBLE_EQ(host->overlay->alpha(), 0.6);
    EXPECT_EQ(picker->makePicker(true, false)->configuration().cameraOverlay, nullptr);

    picker->presentLibrary(rainy);
    ASSERT_TRUE(presented());
    EXPECT_EQ(presented()->currentPage(), PickerPage::library);
    EXPECT_EQ(presented()->configuration().cameraOverlay, nullptr) << "the album button never overlays";
}

TEST_F(PhotoPickerWrapper, WithoutTheMenuOrItsScreenNothingIsPresented) {
    auto other = ui::ViewController::create();
    // The host now names a controller whose only strong owner is dropped on the next line.
    // pickerPresenter therefore gives null, and neither call presents anything.
    host->screen = other;
    other.reset();
    picker->presentCamera(rainy, true);
    picker->presentLibrary(rainy);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    auto orphan = ImagePicker::create();
    orphan->presentLibrary(rainy);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(PhotoPickerWrapper, APickedPhotoBecomesTheSlotsPictureMarkedCustomAndShowsAtOnce) {
    // A 60 by 40 blue PNG is the only photo. Its width and its centre pixel at (30, 20) identify
    // it on the live background after the pick.
    photo_testing::write(pictures.path() / "rain.png", *photo(gfx::Color::blue(), {60, 40}).pngData());
    const auto before = AppSettings::storedBackgrounds(PickerHostType::Screen::mainScreen);
    testing_support::ConsoleCapture console;
    pickTheOnlyPhoto(rainy);

    EXPECT_TRUE(std::filesystem::exists(documents() / "Mainscreen_rainy.png"));
    auto expected = before;
    expected.background(ImageWeatherType::rainy).customBackground = true;
    EXPECT_EQ(AppSettings::storedBackgrounds(PickerHostType::Screen::mainScreen), expected)
        << "only the rainy slot's mark changes";
    const auto& shown = host->background->backgroundImage()->image();
    EXPECT_EQ(shown.pixelWidth(), 60);
    EXPECT_EQ(shown.pixelAt(30, 20), gfx::Color::blue());
    // The background already shows the photo while the picker is still presented; the dismissal
    // only runs once the driver advances.
    EXPECT_TRUE(screen->presentedViewController()) << "shown before the picker has gone";
    driver.advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "the wrapper dismisses it";
    EXPECT_FALSE(console.contains("Picker was cancelled"));
}

TEST_F(PhotoPickerWrapper, CancellingSaysSoDismissesAndChangesNothing) {
    const auto before = storedSet();
    testing_support::ConsoleCapture console;
    picker->presentCamera(clear, false);
    ASSERT_TRUE(presented());
    presented()->cancel(); // while it still slides in
    EXPECT_TRUE(console.contains("Picker was cancelled"));
    driver.advance(1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Comparing the raw bytes shows that the cancel wrote nothing to the stored set.
    EXPECT_EQ(storedSet(), before);
    EXPECT_TRUE(host->background->backgroundImage()->image().isEmpty());
}

TEST_F(PhotoPickerWrapper, AFailedSaveLeavesTheSettingsAndBackgroundAndTellsTheUserOnceThePickerIsGone) {
    photo_testing::write(pictures.path() / "rain.png", *photo(gfx::Color::blue(), {60, 40}).pngData());
    // Something the picture file cannot replace stands in its place.
    std::filesystem::create_directories(documents() / "Mainscreen_rainy.png" / "inside");
    const auto before = storedSet();
    const auto earlier = photo(gfx::Color::green(), {10, 10});
    // A green placeholder set beforehand lets the test check, by identity, that a failed save
    // leaves the earlier image in place.
    host->background->backgroundImage()->setImage(earlier);

    pickTheOnlyPhoto(rainy);
    EXPECT_EQ(storedSet(), before) << "no custom mark without the picture";
    EXPECT_EQ(host->background->backgroundImage()->image().identity(), earlier.identity());
    // The picker is still up after the pick; the failure alert is presented only once the driver
    // has run its dismissal.
    EXPECT_TRUE(presented()) << "the alert waits for the picker to go";
    driver.advance(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), ImagePicker::saveFailedTitle);
    EXPECT_EQ(alert->message(), ImagePicker::saveFailedMessage);
}

} // namespace
