/*
 * Tests the share sheet: which activities it offers for its items, what a chosen activity asks the
 * item sources, which URL it opens, what it writes to the clipboard or the picture folder, and how
 * it is laid out on phone and tablet. ShareSheetTest gives each test a root controller shown in a
 * window and a driver whose advance lets presenting and dismissing finish. It also sets
 * XDG_PICTURES_DIR to a temporary path and installs a spawner that records launches.
 * PromotionSource logs every question into asked, and finished records each completion-handler
 * call together with whether the sheet was still presented at that moment.
 */
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/Clipboard.h"
#include "foundation/AtomicFile.h"
#include "graphics/Image.h"
#include "platform/ui/ControllerTestSupport.h"
#include "support/RecordingSpawner.h"
#include "support/TestEnvironment.h"
#include "ui/ActivityViewController.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/Snapshot.h"

namespace {

using controller_testing::Log;
using controller_testing::RecordingController;
using controller_testing::showInWindow;
using testing_support::RecordingSpawner;
using ::testing::ElementsAre;
using ui::ActivityType;

// link holds a space, ?, & and #, so every share URL built from it must percent-encode them;
// encodedLink is that expected encoded form.
constexpr const char* link = "https://example.org/get app?ref=a&b#top";
const std::string encodedLink = "https%3A%2F%2Fexample.org%2Fget%20app%3Fref%3Da%26b%23top";

// Short names used in log entries and traces. "none" stands for no activity, as when the sheet is
// closed.
std::string nameOf(std::optional<ActivityType> type) {
    if (!type) {
        return "none";
    }
    switch (*type) {
    case ActivityType::postToTwitter:
        return "twitter";
    case ActivityType::postToFacebook:
        return "facebook";
    case ActivityType::mail:
        return "mail";
    case ActivityType::copyToPasteboard:
        return "copy";
    case ActivityType::saveToCameraRoll:
        return "save";
    }
    // Reached only when the type holds a value outside the listed cases.
    return "?";
}

/// Answers like the product's promotional text and writes down every question it is asked.
class PromotionSource final : public ui::ActivityItemSource {
public:
    explicit PromotionSource(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    // The placeholder is of no known kind, which makes this source acceptable to every activity
    // type (see the unknown kind case below).
    ui::ActivityItem placeholderItem() override { return std::monostate{}; }
    // Twitter gets short text and Facebook gets a URL item. Every other type, including none, gets
    // the text with the link appended, which is what mail and copy use.
    ui::ActivityItem itemForActivityType(std::optional<ActivityType> type) override {
        log_->push_back("item " + nameOf(type));
        if (type == ActivityType::postToTwitter) {
            return std::string("Download #Vayuna via @Pelorin");
        }
        if (type == ActivityType::postToFacebook) {
            return ui::ActivityURL{link};
        }
        return "Download #Vayuna at " + std::string(link);
    }
    // Gives the same subject for every type. In these tests only mail is expected to ask for it.
    std::string subjectForActivityType(std::optional<ActivityType> type) override {
        log_->push_back("subject " + nameOf(type));
        return "Vayuna";
    }

private:
    std::shared_ptr<Log> log_;
};

// "Image yyyy-MM-dd HH.mm.ss.png", or with " (2)" before ".png": a name made of the time alone.
bool isTimestampName(const std::string& name) {
    // Each '0' in shape matches any digit and every other character must match exactly. A letter
    // where a digit belongs is therefore rejected.
    const std::string shape = "Image 0000-00-00 00.00.00";
    if (name.size() < shape.size() || !name.ends_with(".png")) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (shape[i] == '0' ? !digit : name[i] != shape[i]) {
            return false;
        }
    }
    const auto rest = name.substr(shape.size());
    // Only the first collision suffix is accepted, because the saving test saves exactly twice.
    return rest == ".png" || rest == " (2).png";
}

gfx::Image picture() {
    // A 4×3 image at scale 1 filled with pure red. The saving test decodes the written file and
    // checks for width 4 and red at pixel (1, 1).
    return gfx::Image::filled({4, 3}, 1, gfx::Color::rgb(1, 0, 0));
}

class ShareSheetTest : public ::testing::Test {
protected:
    ShareSheetTest() {
        device::Clipboard::installBackend(nullptr);
        // Top inset 59, bottom inset 34. The phone layout test expects the panel to end 34 + 8
        // points above the window's bottom edge.
        window->setWindowSafeAreaInsets({59, 0, 34, 0});
        root->view()->setBackgroundColor(gfx::Color::white());
    }
    // Restores the phone idiom, because the tablet test changes the shared current device.
    ~ShareSheetTest() override { ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::phone); }

    // The sheet gets two sources: the picture as a fixed value and a PromotionSource logging into
    // asked. The handler records whether root still presents something when it runs, which shows
    // whether it ran before or after the dismissal finished.
    std::shared_ptr<ui::ActivityViewController> makeSheet() {
        auto sheet = ui::ActivityViewController::create(
            {ui::ActivityItemSource::value(picture()), std::make_shared<PromotionSource>(asked)});
        sheet->setCompletionWithItemsHandler([this](std::optional<ActivityType> type, bool completed) {
            finished.push_back(nameOf(type) + (completed ? " completed" : " not completed") +
                               (root->presentedViewController() ? ", sheet up" : ", sheet gone"));
        });
        return sheet;
    }

    std::shared_ptr<ui::ActivityViewController> presentSheet() {
        auto sheet = makeSheet();
        EXPECT_TRUE(root->present(sheet, true));
        // Lets the presentation finish, then clears asked so that questions asked while presenting
        // are not counted in the tests' expectations.
        driver.advance(0.5);
        asked->clear();
        return sheet;
    }

    dispatch::TestDriver driver;
    testing_support::TemporaryDirectory pictures;
    // Points XDG_PICTURES_DIR at a Pictures folder that does not exist yet, so the first save must
    // create it.
    testing_support::ScopedEnvironment picturesVariable{"XDG_PICTURES_DIR", (pictures.path() / "Pictures").c_str()};
    testing_support::ScopedRecordingSpawner spawner;
    std::shared_ptr<Log> asked = std::make_shared<Log>();
    std::vector<std::string> finished;
    std::shared_ptr<RecordingController> root = RecordingController::create("root", std::make_shared<Log>());
    // Members initialise in declaration order, so root exists before showInWindow(root) runs.
    std::shared_ptr<ui::Window> window = showInWindow(root);
};

TEST_F(ShareSheetTest, PostingAndMailAskEverySourceForTheChosenTypeAndOpenAnEncodedComposer) {
    // The spawner answers the mail-handler query with a desktop file, so a mail program is found.
    // The mail test without this answer finds none.
    spawner->answer({"xdg-mime", "query", "default", "x-scheme-handler/mailto"}, "thunderbird.desktop\n");
    const struct {
        ActivityType type;
        std::string url;
        std::vector<std::string> questions;
    } cases[] = {
        {ActivityType::postToTwitter,
         "https://twitter.com/intent/tweet?text=Download%20%23Vayuna%20via%20%40Pelorin",
         {"item twitter"}},
        {ActivityType::postToFacebook, "https://www.facebook.com/sharer/sharer.php?u=" + encodedLink,
         {"item facebook"}},
        {ActivityType::mail, "mailto:?subject=Vayuna&body=Download%20%23Vayuna%20at%20" + encodedLink,
         {"item mail", "subject mail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(nameOf(c.type));
        finished.clear();
        spawner->launches.clear();
        // Each case uses a fresh sheet, and finished and launches are cleared first so each case
        // checks only its own results.
        auto sheet = presentSheet();

        ASSERT_TRUE(sheet->chooseActivity(c.type));
        // Mail asks for both item and subject, while posting asks only for the item.
        EXPECT_EQ(*asked, c.questions);
        EXPECT_THAT(spawner->launches, ElementsAre(ElementsAre("xdg-open", c.url)));
        EXPECT_TRUE(finished.empty()) << "the handler waits for the sheet to go";
        // The URL is opened as soon as the activity is chosen, but the handler runs only once this
        // advance finishes the dismissal.
        driver.advance(0.5);
        EXPECT_THAT(finished, ElementsAre(nameOf(c.type) + " completed, sheet gone"));
        // After dismissal, the sheet's view has been removed from the hierarchy.
        EXPECT_EQ(sheet->viewIfLoaded()->superview(), nullptr);
    }
}

TEST_F(ShareSheetTest, MailWithoutAMailProgramIsNotCompleted) {
    controller_testing::SystemLogCapture log;
    // No answer is set for the mime query here, so no mail program is found, nothing is launched,
    // the refusal is logged and the handler reports not completed.
    auto sheet = presentSheet();
    ASSERT_TRUE(sheet->chooseActivity(ActivityType::mail));
    driver.advance(0.5);
    EXPECT_TRUE(spawner->launches.empty());
    EXPECT_THAT(log.lines(), ElementsAre("Refused to open a URL: no program handles its scheme."));
    EXPECT_THAT(finished, ElementsAre("mail not completed, sheet gone"));
}

TEST_F(ShareSheetTest, CopyPutsTheTextOnTheClipboard) {
    auto sheet = presentSheet();
    ASSERT_TRUE(sheet->chooseActivity(ActivityType::copyToPasteboard));
    driver.advance(0.5);
    // Copy puts on the clipboard the text PromotionSource gives to types other than Twitter and
    // Facebook.
    EXPECT_EQ(device::Clipboard::text(), "Download #Vayuna at " + std::string(link));
    EXPECT_THAT(*asked, ElementsAre("item copy"));
    EXPECT_THAT(finished, ElementsAre("copy completed, sheet gone"));
}

TEST_F(ShareSheetTest, SavingWritesPrivatePngFilesNamedByTimeAndNeverReplacesOne) {
    const auto folder = pictures.path() / "Pictures";
    std::filesystem::path first;
    foundation::Data firstBytes;
    // Two saves are made in a row. The second is expected to collide with the first's name and
    // take the " (2)" suffix rather than overwrite the first file.
    for (int round = 0; round < 2; ++round) {
        auto sheet = presentSheet();
        // A tap on the button, as the user chooses.
        sheet->buttonFor(ActivityType::saveToCameraRoll)->sendActions(ui::ControlEvent::touchUpInside);
        driver.advance(0.5);
        if (round == 0) {
            ASSERT_TRUE(std::filesystem::is_directory(folder)) << "the missing folder is made";
            struct stat status {};
            ASSERT_EQ(::stat(folder.c_str(), &status), 0);
            // The folder the save creates is owner-only, mode 0700.
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            first = std::filesystem::directory_iterator(folder)->path();
            // The first file's bytes are kept so the test can later check that the second save
            // left them unchanged. 1 << 20 caps each read at 1 MiB.
            firstBytes = foundation::readFile(first, 1 << 20).valueOr(foundation::Data{});
        }
    }
    EXPECT_THAT(finished, ElementsAre("save completed, sheet gone", "save completed, sheet gone"));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 2u) << "the second save, in the same second, took a new name";
    EXPECT_EQ(files[0], first);
    EXPECT_EQ(foundation::readFile(first, 1 << 20).valueOr(foundation::Data{}), firstBytes);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_TRUE(isTimestampName(file.filename().string()));
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0);
        // Each saved file is owner read and write only, mode 0600.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        const auto bytes = foundation::readFile(file, 1 << 20);
        ASSERT_TRUE(bytes);
        // Decoding back to a 4-wide image with red at (1, 1) shows that the PNG holds the shared
        // picture.
        const auto decoded = gfx::Image::decode(*bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->pixelWidth(), 4);
        EXPECT_EQ(decoded->pixelAt(1, 1), gfx::Color::rgb(1, 0, 0));
    }
}

TEST_F(ShareSheetTest, OffersWhatTheItemsCanServeLessTheExcludedTypes) {
    using enum ActivityType;
    const struct {
        const char* name;
        ui::ActivityItem placeholder;
        std::vector<ActivityType> excluded;
        std::vector<ActivityType> offered;
    } cases[] = {
        {"image", picture(), {}, {saveToCameraRoll}},
        {"empty image", gfx::Image(), {}, {}},
        {"text", std::string("hi"), {}, {postToTwitter, mail, copyToPasteboard}},
        {"link", ui::ActivityURL{link}, {}, {postToTwitter, postToFacebook, mail, copyToPasteboard}},
        {"unknown kind", std::monostate{}, {}, {postToTwitter, postToFacebook, mail, copyToPasteboard, saveToCameraRoll}},
        {"unknown kind, two excluded", std::monostate{}, {postToTwitter, saveToCameraRoll},
         {postToFacebook, mail, copyToPasteboard}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each sheet has one item, and its placeholder decides what is offered. An image offers
        // only saving and an empty image offers nothing. Text offers the text activities, a URL
        // adds Facebook, and an unknown kind offers everything.
        auto sheet = ui::ActivityViewController::create({ui::ActivityItemSource::value(c.placeholder)});
        sheet->loadViewIfNeeded();
        sheet->setExcludedActivityTypes(c.excluded);
        // Every expected list keeps the same order: Twitter, Facebook, mail, copy, save.
        EXPECT_EQ(sheet->offeredActivityTypes(), c.offered);
        for (const auto type : ui::allActivityTypes) {
            const bool offered = std::find(c.offered.begin(), c.offered.end(), type) != c.offered.end();
            // A button exists for exactly the offered types.
            EXPECT_EQ(sheet->buttonFor(type) != nullptr, offered) << nameOf(type);
        }
    }
    auto sheet = makeSheet();
    sheet->setExcludedActivityTypes({postToTwitter});
    // An excluded type is refused before any source is asked or the handler is called.
    EXPECT_FALSE(sheet->chooseActivity(postToTwitter));
    EXPECT_TRUE(asked->empty());
    EXPECT_TRUE(finished.empty());
}

TEST_F(ShareSheetTest, ClosingReportsNoActivityAndTheSheetTakesOneChoiceOnly) {
    auto sheet = presentSheet();
    // Closing starts the dismissal, so a later choice is refused. The handler then receives no
    // type and completed set to false.
    sheet->closeButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_FALSE(sheet->chooseActivity(ActivityType::copyToPasteboard)) << "it is already going";
    driver.advance(0.5);
    EXPECT_THAT(finished, ElementsAre("none not completed, sheet gone"));
    EXPECT_TRUE(asked->empty());
    EXPECT_EQ(device::Clipboard::text(), std::nullopt);
}

TEST_F(ShareSheetTest, APhoneShowsThePanelAlongTheBottomOverTheDimmedScreen) {
    auto sheet = presentSheet();
    // At scale 1, snapshot pixels line up with window points.
    const auto picture = ui::snapshot(*window, {.scale = 1});
    const auto panel = sheet->panel()->convertTo(sheet->panel()->bounds(), nullptr);
    // 852 - 34 - 8 is the bottom inset set in the fixture plus an 8-point gap.
    EXPECT_EQ(panel.maxY(), 852 - 34 - 8) << "above the home indicator";
    EXPECT_EQ(panel.minX(), 8);
    const auto pixel = [&](double x, double y) { return picture.pixelAt(static_cast<int>(x), static_cast<int>(y)); };
    // Above the panel the white screen shows through the dimming.
    EXPECT_NEAR(pixel(200, 300).redComponent(), 0.7, 0.02);
    // The panel's own grey, between its header and its buttons.
    EXPECT_NEAR(pixel(panel.midX(), panel.minY() + 54).redComponent(), 0.95, 0.02);
    // The first tile is Twitter's blue, the fourth (copy) white; read beside the symbol.
    const auto twitter = sheet->buttonFor(ActivityType::postToTwitter);
    // Converting to a null view gives window coordinates, which match the snapshot's pixels.
    const auto tile = twitter->convertTo(twitter->bounds(), nullptr);
    const auto blue = pixel(tile.midX(), tile.minY() + 6);
    EXPECT_NEAR(blue.blueComponent(), 0.95, 0.02);
    EXPECT_NEAR(blue.redComponent(), 0.11, 0.02);
    const auto copy = sheet->buttonFor(ActivityType::copyToPasteboard);
    const auto copyTile = copy->convertTo(copy->bounds(), nullptr);
    EXPECT_NEAR(pixel(copyTile.midX(), copyTile.minY() + 6).redComponent(), 1.0, 0.02);
    // Somewhere in the middle of that tile the dark symbol is drawn.
    bool symbolFound = false;
    // Scans 30 points down the tile's middle column. Any pixel below 0.5 red counts as the symbol.
    for (double y = copyTile.minY() + 15; y < copyTile.minY() + 45; ++y) {
        symbolFound = symbolFound || pixel(copyTile.midX(), y).redComponent() < 0.5;
    }
    EXPECT_TRUE(symbolFound);
}

TEST_F(ShareSheetTest, ATabletShowsItAsAPopoverAtItsSource) {
    // Switches the shared device to pad. The fixture's destructor switches it back.
    ui::Device::current().setUserInterfaceIdiom(ui::UserInterfaceIdiom::pad);
    window->setSize({820, 1180});
    root->view()->setFrame(window->bounds());
    auto source = ui::View::create({{300, 100}, {40, 40}});
    root->view()->addSubview(source);
    auto sheet = makeSheet();
    sheet->popoverAnchor().sourceView = source;
    ASSERT_TRUE(root->present(sheet, false));
    window->layoutIfNeeded();
    // The source's centre x is 320 and its bottom edge is y 140. The 320×400 popover is centred on
    // that x (320 - 160 = 160) and starts at the source's bottom edge.
    EXPECT_EQ(sheet->view()->frame(), (gfx::Rect{{160, 140}, {320, 400}}));
    EXPECT_EQ(sheet->panel()->frame(), sheet->view()->bounds());
}

} // namespace
