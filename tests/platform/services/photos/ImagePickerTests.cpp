/*
 * Drives the image picker through a presenter in a phone-sized window. It uses the test's own
 * pictures folder, a scripted frame source for the camera, and synthetic touches. PickerTest opens
 * a picker whose finish handler counts calls and keeps the last items and cancel flag. openLibrary
 * also runs the test driver until the library listing has arrived, and settle does the same for
 * any condition. The tests cover presentation style, page order, grid reuse with many files,
 * messages for empty, unreadable or oversized photos, single and multiple selection, cancelling,
 * and the camera page.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "platform/ui/ControllerTestSupport.h"
#include "services/photos/FrameSource.h"
#include "services/photos/ImagePickerController.h"
#include "services/photos/LibraryGridCell.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/EventDispatcher.h"
#include "ui/NavigationItem.h"
#include "ui/SyntheticTouches.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using photo_testing::PicturesFolder;
using photos::ImagePickerController;
using photos::PickedItem;
using photos::PickerConfiguration;
using photos::PickerPage;
using ::testing::ElementsAre;

/// A presenter on screen in a phone-sized window, a pictures folder of the test's own, and a picker
/// whose finish calls are counted.
class PickerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so creating the presenter and showing it may
    // already have logged. Clearing leaves only what the test itself causes.
    PickerTest() { log->clear(); }

    // Each finish call overwrites picked and wasCancelled, so finishes is what shows whether a
    // second report came.
    std::shared_ptr<ImagePickerController> open(PickerConfiguration configuration) {
        auto picker = ImagePickerController::create(std::move(configuration));
        picker->setFinishHandler([this](std::vector<PickedItem> items, bool cancelled) {
            ++finishes;
            picked = std::move(items);
            wasCancelled = cancelled;
        });
        // The picker is presented without animation, then laid out so its frames are final before
        // the test reads them.
        EXPECT_TRUE(presenter->present(picker, false));
        window->layoutIfNeeded();
        return picker;
    }

    // Always opens on the library, whatever startPage the caller set.
    std::shared_ptr<ImagePickerController> openLibrary(PickerConfiguration configuration = {}) {
        configuration.startPage = PickerPage::library;
        auto picker = open(std::move(configuration));
        // If the listing never appears within the driver's limit, the failure is recorded but the
        // picker is still returned.
        EXPECT_TRUE(driver.runUntil([&] { return picker->libraryPage()->hasListing(); }, 10));
        window->layoutIfNeeded();
        return picker;
    }

    // Returns whether done held within the limit, and lays out afterwards so frames match the new
    // state.
    bool settle(const std::function<bool()>& done) {
        const bool held = driver.runUntil(done, 10);
        window->layoutIfNeeded();
        return held;
    }

    // Declaration order matters. The pictures folder sets its environment variable before anything
    // reads it. The window exists before the dispatcher that refers to it, and the dispatcher and
    // driver exist before the touches.
    PicturesFolder pictures;
    dispatch::TestDriver driver;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<RecordingController> presenter = RecordingController::create("presenter", log);
    std::shared_ptr<ui::Window> window = controller_testing::showInWindow(presenter);
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
    int finishes = 0;
    std::vector<PickedItem> picked;
    std::optional<bool> wasCancelled;
};

// With an over-full-screen style, the presenter's view is neither removed nor told about the
// presentation.
TEST_F(PickerTest, ItCoversTheScreenWithoutTellingThePresenterAndNeverTurns) {
    auto picker = open({});
    EXPECT_EQ(picker->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
    EXPECT_EQ(picker->view()->frame(), window->bounds());
    EXPECT_EQ(picker->supportedInterfaceOrientations(), ui::InterfaceOrientationMask::portrait());
    // The dismissal is animated, so the driver advances one step to let it finish.
    presenter->dismiss(true);
    driver.advance(1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_THAT(controller_testing::withoutLayoutHooks(*log), ElementsAre())
        << "the presenter stays on screen and hears of neither presentation nor dismissal";
}

TEST_F(PickerTest, ThePagesComeInTheConfiguredOrderAndTheFirstOneShown) {
    struct Case {
        std::vector<PickerPage> pages;
        PickerPage start;
        PickerPage shown;
        std::vector<std::string> toolbar;
    };
    // The third case asks to start on the camera, but only the library is configured. The library
    // is shown and no toolbar switch is offered.
    const Case cases[] = {
        {{PickerPage::library, PickerPage::camera}, PickerPage::camera, PickerPage::camera, {"Gallery", "Camera"}},
        {{PickerPage::camera, PickerPage::library}, PickerPage::library, PickerPage::library, {"Camera", "Gallery"}},
        {{PickerPage::library}, PickerPage::camera, PickerPage::library, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.start));
        PickerConfiguration configuration;
        configuration.pages = c.pages;
        configuration.startPage = c.start;
        configuration.libraryTitle = "Gallery";
        // A scripted frame source keeps these cases away from any real camera.
        configuration.frameSource = photos::ScriptedFrameSource::create();
        auto picker = ImagePickerController::create(configuration);
        EXPECT_EQ(picker->currentPage(), c.shown);
        const auto top = picker->topViewController();
        EXPECT_EQ(top->title(), c.shown == PickerPage::library ? "Gallery" : "Camera");
        std::vector<std::string> titles;
        for (const auto& item : top->toolbarItems()) {
            // Spacer items have no title, so only the page buttons are compared.
            if (!item->isSpace()) {
                titles.push_back(item->title());
            }
        }
        EXPECT_EQ(titles, c.toolbar);
        picker->showPage(PickerPage::camera);
        // Asking for the camera page changes pages only when the camera is among the configured
        // pages.
        EXPECT_EQ(picker->currentPage(), c.pages.size() == 2 ? PickerPage::camera : PickerPage::library);
    }
}

// Ten thousand files are written, but the grid is expected to make only on-screen rows and decode
// only their tiles.
TEST_F(PickerTest, TenThousandPhotosOpenAtOnceAndOnlyTheTilesOnScreenAreDecoded) {
    const auto bytes = photo_testing::png(gfx::Color::orange(), 16, 16);
    for (int i = 0; i < 10'000; ++i) {
        photo_testing::write(pictures.path() / ("p" + std::to_string(i) + ".png"), bytes);
    }
    PickerConfiguration configuration;
    configuration.libraryColumns = 4;
    configuration.librarySpacing = 2;
    auto picker = openLibrary(configuration);
    const auto page = picker->libraryPage();
    ASSERT_EQ(page->photos().size(), 10'000u);
    EXPECT_TRUE(page->messageLabel()->isHidden());
    const auto rows = page->gridView()->visibleCells();
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.size(), 20u) << "the grid makes only the rows on screen";
    // Once no thumbnail decodes are pending, at most rows × 4 columns images are cached, which
    // shows only the visible tiles were decoded.
    ASSERT_TRUE(settle([&] { return page->thumbnails()->pendingCount() == 0; }));
    EXPECT_LE(page->thumbnails()->cachedCount(), rows.size() * 4);

    const auto row = std::static_pointer_cast<photos::LibraryGridCell>(rows.front());
    ASSERT_EQ(row->tiles().size(), 4u);
    // Four columns have three 2-point gaps. For example, a 390-point-wide window gives (390 − 6) /
    // 4 = 96 per tile, and the second tile then starts at 96 + 2 = 98.
    const double side = (window->bounds().size.width - 3 * 2) / 4;
    EXPECT_DOUBLE_EQ(row->tiles()[0]->frame().size.width, side);
    EXPECT_DOUBLE_EQ(row->tiles()[1]->frame().origin.x, side + 2);
    EXPECT_FALSE(row->tiles()[0]->currentImage().isEmpty()) << "the thumbnail arrived";
}

TEST_F(PickerTest, AnEmptyOrUnreadableFolderSaysSoInsteadOfAGrid) {
    // The empty case uses the fixture's folder with nothing in it. The unreadable case points the
    // pictures variable at a plain file.
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable);
        std::optional<testing_support::ScopedEnvironment> file;
        if (unreadable) {
            photo_testing::write(pictures.path() / "not-a-folder", {1});
            // The environment override lives in an optional that is destroyed at the end of each
            // iteration, which restores the variable.
            file.emplace("XDG_PICTURES_DIR", (pictures.path() / "not-a-folder").c_str());
        }
        auto picker = openLibrary();
        const auto page = picker->libraryPage();
        EXPECT_TRUE(page->photos().empty());
        EXPECT_FALSE(page->messageLabel()->isHidden());
        EXPECT_EQ(page->messageLabel()->text(), unreadable ? "The Pictures folder can't be read." : "No Photos");
        // The picker is dismissed so the next iteration can present a new one.
        presenter->dismiss(false);
    }
}

TEST_F(PickerTest, ATappedPhotoGoesThroughTheFilterStepAndFinishesOnceWithoutDismissing) {
    photo_testing::write(pictures.path() / "beach.png", photo_testing::png(gfx::Color::rgb(0.9, 0.5, 0.1), 30, 20));
    PickerConfiguration configuration;
    configuration.showsFilters = true;
    // No cropping and no size limit, so the 30 × 20 original should come back at full width.
    configuration.cropsLibraryPhotosToSquare = false;
    configuration.maximumImageSide = std::nullopt;
    auto picker = openLibrary(configuration);
    const auto row = std::static_pointer_cast<photos::LibraryGridCell>(picker->libraryPage()->gridView()->visibleCells().at(0));
    touches.tap(*row->tiles()[0]);
    ASSERT_TRUE(settle([&] { return picker->filterPage() != nullptr; }));
    // One more step finishes the push to the filter page before its buttons are read.
    driver.advance(1);
    const auto filter = picker->filterPage();
    ASSERT_EQ(filter->filterButtons().size(), 5u);
    EXPECT_EQ(filter->filterButtons()[0]->currentTitle(), "None");
    touches.tap(*filter->filterButtons()[1]);
    EXPECT_EQ(filter->selectedFilter(), photos::PhotoFilter::mono);
    // Done, choose and cancel are all sent. The check below expects only the first of them to
    // report.
    filter->navigationItem()->rightBarButtonItem()->sendAction();
    filter->choose();
    picker->cancel();

    EXPECT_EQ(finishes, 1) << "exactly one report";
    EXPECT_EQ(wasCancelled, false);
    ASSERT_EQ(picked.size(), 1u);
    const auto& item = picked[0];
    EXPECT_EQ(item.filter, photos::PhotoFilter::mono);
    EXPECT_EQ(item.originalImage.pixelWidth(), 30) << "full size, not cropped";
    const auto shown = item.image().pixelAt(10, 10);
    // The source colour has distinct red and blue, so near-equal red and blue show the mono filter
    // was applied to the returned image.
    EXPECT_NEAR(shown.redComponent(), shown.blueComponent(), 0.02) << "the filtered photo is the one to use";
    EXPECT_EQ(presenter->presentedViewController(), picker) << "the caller dismisses";
}

TEST_F(PickerTest, CancellingReportsNothingPickedOnce) {
    auto picker = open({});
    // The cancel button is sent, then cancel is called again, and still only one finish is
    // expected.
    picker->topViewController()->navigationItem()->leftBarButtonItem()->sendAction();
    picker->cancel();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(wasCancelled, true);
    EXPECT_TRUE(picked.empty());
}

TEST_F(PickerTest, APhotoThatCannotBeUsedShowsWhyAndThePickerStaysOpen) {
    // The header claims a size beyond the photo limits, so reading it fails and an alert is
    // expected instead of a finish.
    photo_testing::write(pictures.path() / "huge.png", photo_testing::pngClaiming(10000, 5000));
    auto picker = openLibrary();
    picker->libraryPage()->tapPhoto(0);
    // Waits until the picker is no longer busy loading, then advances one step so the alert's
    // presentation completes.
    ASSERT_TRUE(settle([&] { return !picker->isBusy(); }));
    driver.advance(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(picker->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), ImagePickerController::unusablePhotoTitle);
    EXPECT_EQ(alert->message(), "This photo is too large to use.");
    EXPECT_EQ(finishes, 0);
    // Tapping OK closes only the alert, and the picker stays presented.
    EXPECT_TRUE(alert->tapAction("OK"));
    driver.advance(1);
    EXPECT_EQ(presenter->presentedViewController(), picker);
}

TEST_F(PickerTest, SeveralPhotosArePickedWithDoneOnceEnoughAreSelected) {
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        photo_testing::write(pictures.path() / name, photo_testing::png(gfx::Color::green()));
    }
    PickerConfiguration configuration;
    // With minimum and maximum both 2, Done stays disabled after one tap, and a third tap is
    // ignored.
    configuration.minimumItems = 2;
    configuration.maximumItems = 2;
    configuration.showsFilters = true; // offered for one photo only
    auto picker = openLibrary(configuration);
    const auto page = picker->libraryPage();
    const auto done = page->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(done);
    page->tapPhoto(0);
    EXPECT_FALSE(done->isEnabled());
    page->tapPhoto(1);
    page->tapPhoto(2);
    EXPECT_EQ(page->selection().size(), 2u) << "no more than the most";
    EXPECT_TRUE(done->isEnabled());
    done->sendAction();
    // Done finishes asynchronously, so the driver runs until the handler has been called.
    ASSERT_TRUE(settle([&] { return finishes == 1; }));
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(PickerTest, TheCameraShowsFramesUnderTheOverlayTakesOneAndSavesItToTheAlbum) {
    auto source = photos::ScriptedFrameSource::create();
    auto overlay = ui::View::create();
    PickerConfiguration configuration;
    configuration.startPage = PickerPage::camera;
    configuration.frameSource = source;
    configuration.cameraOverlay = overlay;
    // This album name matches the folder PicturesFolder::album() returns, which the end of the
    // test checks.
    configuration.albumName = "Vayuna";
    configuration.cropsCameraPhotosToSquare = true;
    configuration.captureButtonImage = gfx::Image::filled({50, 50}, 1, gfx::Color::red());
    auto picker = open(configuration);
    const auto camera = picker->cameraPage();
    ASSERT_TRUE(source->isRunning());
    EXPECT_EQ(overlay->superview(), camera->view());
    EXPECT_EQ(overlay->frame(), camera->previewView()->frame());
    EXPECT_EQ(camera->captureButton()->currentImage().size(), gfx::Size(50, 50));
    // The capture button is disabled until the source has delivered a frame.
    EXPECT_FALSE(camera->captureButton()->isEnabled()) << "nothing to take before the first frame";

    ASSERT_TRUE(source->deliver(photo_testing::plain(gfx::Color::blue(), 64, 48)));
    EXPECT_EQ(camera->previewView()->image().pixelWidth(), 64);
    touches.tap(*camera->captureButton());

    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_TRUE(picked[0].fromCamera);
    // A 64 × 48 frame cut to its centred square keeps the shorter side, 48.
    EXPECT_EQ(picked[0].image().pixelWidth(), 48) << "cut to its square";
    EXPECT_FALSE(source->isRunning()) << "the camera stops once the picker has reported";
    ASSERT_TRUE(std::filesystem::is_directory(pictures.album()));
    // The album folder is created on save and holds exactly one file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pictures.album()), {}), 1);
}

TEST_F(PickerTest, WithoutACameraThePageSaysSo) {
    auto failing = photos::ScriptedFrameSource::create();
    // The failure text set here is expected under the "No Camera" line of the message.
    failing->setFailure("The camera can't be opened.");
    PickerConfiguration configuration;
    configuration.startPage = PickerPage::camera;
    configuration.frameSource = failing;
    configuration.cameraOverlay = ui::View::create();
    auto picker = open(configuration);
    const auto camera = picker->cameraPage();
    EXPECT_FALSE(camera->messageLabel()->isHidden());
    EXPECT_EQ(camera->messageLabel()->text(), "No Camera\nThe camera can't be opened.");
    EXPECT_TRUE(camera->captureButton()->isHidden());
    // configuration holds the same overlay view the picker hid, so it can be checked here.
    EXPECT_TRUE(configuration.cameraOverlay->isHidden());
    presenter->dismiss(false);

    // The second half expects no camera to be found when frameSource is null. It is skipped where
    // FrameSource::deviceCamera() returns one, and the checks above still count.
    if (photos::FrameSource::deviceCamera()) {
        GTEST_SKIP() << "this machine has a camera";
    }
    configuration.frameSource = nullptr;
    picker = open(configuration);
    EXPECT_EQ(picker->cameraPage()->messageLabel()->text(),
              std::string("No Camera\n") + photos::CameraPageController::noCameraMessage);
}

} // namespace
