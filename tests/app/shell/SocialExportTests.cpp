/*
 * Tests the sharing flow that SocialExport builds: where its popover anchor sits, the action sheet
 * and share sheet it presents, the texts the share sheet gets for each activity, and handing a
 * JPEG file to Instagram or, when Instagram is absent, opening its store page in the in-app
 * browser. Each test launches the shared application with a bare page and a 44-point button, and
 * records spawned commands with scripted answers. Any hand-off file is removed first, so results
 * come from this test alone. Instagram counts as installed only when the xdg-mime queries are
 * scripted, and opened files are read back from the recorded xdg-open launches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "dispatch/TestDriver.h"
#include "foundation/AtomicFile.h"
#include "graphics/ImageContext.h"
#include "ui/BrowserViewController.h"
#include "shell/ImageProvider.h"
#include "shell/SocialExport.h"
#include "shell/TextProvider.h"
#include "support/RecordingSpawner.h"
#include "support/TestEnvironment.h"
#include "ui/ActivityViewController.h"
#include "ui/AlertController.h"
#include "ui/Application.h"
#include "ui/Device.h"
#include "ui/Window.h"

namespace {

using ::testing::ElementsAre;
using Arguments = testing_support::RecordingSpawner::Arguments;

// Draws at scale 1, so the pixel width equals the point width; the replacement check relies on
// this when it expects a decoded width of 30 for a 30-wide picture.
gfx::Image picture(double width, double height, gfx::Color color) {
    gfx::ImageContext context({width, height}, {.scale = 1});
    context.canvas().fillRect({0, 0, width, height}, color);
    return context.image();
}

// Masks with 0777 so only the permission bits remain, and 0600 compares without the file-type
// bits. The stat result is not checked, so a missing path reads as mode 0 from the
// zero-initialised struct.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

// Members are built in declaration order before the constructor body runs, so the driver, spawner,
// window, page and button all exist when the application is launched.
class SocialExportTest : public ::testing::Test {
protected:
    SocialExportTest() {
        // The page is made the root of the test's window, so anything it presents shows up in its
        // presentedViewController.
        ui::Application::shared().launch(std::make_shared<Delegate>(), window, "no storyboard");
        ui::Application::shared().setRootViewController(page);
        // The anchor expectations come from this frame: centre x = 300 + 44/2 = 322, minus half of
        // the 1-point anchor, gives 321.5; the bottom edge is 700 + 44 = 744.
        button->setFrame({300, 700, 44, 44});
        page->view()->addSubview(button);
        // Uses remove_all rather than remove because one case leaves a directory where the
        // hand-off file goes.
        std::filesystem::remove_all(vayuna::SocialExport::handOffFile());
    }
    // Resets the shared application so the next test launches it fresh.
    ~SocialExportTest() override { ui::Application::shared().reset(); }

    /// Says Instagram is installed and that the desktop opens the hand-off file with its program.
    void installInstagram() {
        // Scripts three queries: the default handler for the instagram scheme, the MIME type of
        // the hand-off file, and the default handler for that type. The handler queries answer
        // with the same desktop entry.
        spawner->answer({"xdg-mime", "query", "default", "x-scheme-handler/instagram"}, "instagram.desktop\n");
        spawner->answer({"xdg-mime", "query", "filetype", vayuna::SocialExport::handOffFile().string()},
                                 "image/jpeg\n");
        spawner->answer({"xdg-mime", "query", "default", "image/jpeg"}, "instagram.desktop\n");
    }
    // Anchors above the button (below = false) and shares at once; the export is returned so its
    // share file can be inspected.
    std::shared_ptr<vayuna::SocialExport> exportOf(std::optional<gfx::Image> image) {
        auto made = vayuna::SocialExport::create(page, button, std::move(image), false);
        made->shareToInstagram();
        return made;
    }
    // Keeps only xdg-open launches, which leaves out the xdg-mime queries recorded by the same
    // spawner.
    std::vector<Arguments> opened() const {
        std::vector<Arguments> files;
        for (const auto& launch : spawner->launches) {
            if (launch.front() == "xdg-open") {
                files.push_back(launch);
            }
        }
        return files;
    }

    struct Delegate : ui::ApplicationDelegate {};
    dispatch::TestDriver driver;
    testing_support::ScopedRecordingSpawner spawner;
    std::shared_ptr<ui::Window> window = ui::Window::create({393, 852}, 1);
    std::shared_ptr<ui::ViewController> page = ui::ViewController::create();
    std::shared_ptr<ui::View> button = ui::View::create();
};

// For the nested view, the container origin (20, 100) plus the nested frame (10, 30, 40, 20)
// places it at x 30…70 and y 130…150 in the page. That gives a centre of 50, so 49.5, and a bottom
// edge of 150.
TEST_F(SocialExportTest, TheAnchorSitsCentredOnTheButtonsBottomOrTopEdgeInThePresentersView) {
    auto container = ui::View::create();
    container->setFrame({20, 100, 200, 200});
    auto nested = ui::View::create();
    nested->setFrame({10, 30, 40, 20});
    container->addSubview(nested);
    page->view()->addSubview(container);
    struct Case {
        std::shared_ptr<ui::View> source;
        bool below;
        gfx::Rect anchor;
    };
    // below = true puts the anchor on the source's bottom edge (744 for the button), and false
    // puts it on the top edge (700).
    for (const auto& [source, below, anchor] : {Case{button, true, {321.5, 744, 1, 1}},
                                                Case{button, false, {321.5, 700, 1, 1}},
                                                Case{nested, true, {49.5, 150, 1, 1}}}) {
        const auto made = vayuna::SocialExport::create(page, source, std::nullopt, below);
        EXPECT_EQ(made->anchor()->frame(), anchor);
        // The anchor is always added to the presenter's view, even when the source is nested
        // deeper.
        EXPECT_EQ(made->anchor()->superview().get(), page->view().get());
    }
}

TEST_F(SocialExportTest, TheMenuOffersInstagramTheShareSheetAndCancelFromTheAnchor) {
    const auto made = vayuna::SocialExport::create(page, button, picture(40, 80, gfx::Color::blue()), true);
    const auto menu = made->showMenu();
    EXPECT_EQ(page->presentedViewController(), menu);
    EXPECT_EQ(menu->title(), "Share image");
    EXPECT_EQ(menu->preferredStyle(), ui::AlertControllerStyle::actionSheet);
    std::vector<std::string> titles;
    for (const auto& action : menu->displayedActions()) {
        titles.push_back(action->title());
    }
    EXPECT_THAT(titles, ElementsAre("Instagram", "Other...", "Cancel"));
    // Both the menu and the later share sheet point their popovers at the same anchor view, with
    // up or down arrows allowed and sideways ones not.
    EXPECT_EQ(menu->popoverAnchor().sourceView.lock(), made->anchor());
    EXPECT_TRUE(menu->popoverAnchor().permits(ui::PopoverArrowDirection::up));
    EXPECT_TRUE(menu->popoverAnchor().permits(ui::PopoverArrowDirection::down));
    EXPECT_FALSE(menu->popoverAnchor().permits(ui::PopoverArrowDirection::left));

    driver.advance(1);
    // The virtual clock moves one second before and after the tap, so timed presentation work runs
    // before the next check.
    ASSERT_TRUE(menu->tapAction("Other..."));
    driver.advance(1);
    // The share sheet takes the menu's place as the page's presented controller.
    const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(page->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->popoverAnchor().sourceView.lock(), made->anchor());
    EXPECT_THAT(sheet->offeredActivityTypes(), ElementsAre(ui::ActivityType::postToTwitter,
                                                           ui::ActivityType::postToFacebook, ui::ActivityType::mail,
                                                           ui::ActivityType::copyToPasteboard,
                                                           ui::ActivityType::saveToCameraRoll));
}

TEST_F(SocialExportTest, TheShareSheetTextsFollowTheActivity) {
    const auto text = vayuna::TextProvider::create("https://example.org/vayuna");
    // Text as itself, a link as "link " and its address.
    const auto shown = [](const ui::ActivityItem& item) {
        if (const auto* link = std::get_if<ui::ActivityURL>(&item)) {
            return "link " + link->absoluteString;
        }
        const auto* words = std::get_if<std::string>(&item);
        return words ? *words : std::string("?");
    };
    using Type = std::optional<ui::ActivityType>;
    // The expected texts by activity: the first type gets a text with no address, the second gets
    // the link alone, and mail, the pasteboard and an unknown (null) type get the text with the
    // address.
    const std::pair<Type, const char*> cases[] = {
        {ui::ActivityType::postToTwitter, "Download #Vayuna via @Pelorin"},
        {ui::ActivityType::postToFacebook, "link https://example.org/vayuna"},
        {ui::ActivityType::mail, "Download #Vayuna at https://example.org/vayuna"},
        {ui::ActivityType::copyToPasteboard, "Download #Vayuna at https://example.org/vayuna"},
        {std::nullopt, "Download #Vayuna at https://example.org/vayuna"},
    };
    for (const auto& [type, expected] : cases) {
        EXPECT_EQ(shown(text->itemForActivityType(type)), expected);
        // The subject is the same for every type, including no type.
        EXPECT_EQ(text->subjectForActivityType(type), "Vayuna");
    }
    // The text provider's placeholder is empty, while the image provider's placeholder is the
    // image itself.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(text->placeholderItem()));
    const auto image = vayuna::ImageProvider::create(picture(4, 4, gfx::Color::red()));
    EXPECT_TRUE(std::holds_alternative<gfx::Image>(image->placeholderItem()));
    EXPECT_EQ(image->subjectForActivityType(ui::ActivityType::mail), "Vayuna");

    // Without a picture there is no share sheet.
    vayuna::SocialExport::create(page, button, std::nullopt, true)->presentShareSheet(std::nullopt, page, button);
    // With no picture, presentShareSheet returns without presenting anything.
    EXPECT_EQ(page->presentedViewController(), nullptr);
}

TEST_F(SocialExportTest, InstagramGetsAPrivateJPEGWrittenForThisExportOnly) {
    installInstagram();
    const auto first = exportOf(picture(40, 80, gfx::Color::blue()));
    const auto file = vayuna::SocialExport::handOffFile();
    // The share file points at the fixed hand-off path and carries the exclusive type and a
    // caption annotation.
    ASSERT_NE(first->instagramShareFile(), nullptr);
    EXPECT_EQ(first->instagramShareFile()->url(), file);
    EXPECT_EQ(first->instagramShareFile()->uti(), "com.instagram.exclusivegram");
    EXPECT_EQ(first->instagramShareFile()->annotation(),
              (foundation::PropertyList::Dictionary{{"InstagramCaption", foundation::PropertyList(std::string("#Vayuna"))}}));
    // Exactly one xdg-open launch, and it receives the file path.
    EXPECT_THAT(opened(), ElementsAre(Arguments{"xdg-open", file.string()}));
    // The file is readable only by its owner (0600), inside a directory only its owner can enter
    // (0700).
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);

    // A second export replaces the file with its own picture.
    exportOf(picture(30, 20, gfx::Color::red()));
    // 1 << 20 caps the read at 1,048,576 bytes. Decoding at scale 1 gives a pixel width of 30,
    // which shows the second picture replaced the 40-wide first.
    const auto bytes = foundation::readFile(file, 1 << 20);
    ASSERT_TRUE(bytes);
    const auto decoded = gfx::Image::decode(*bytes, 1);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 30);
    EXPECT_EQ(opened().size(), 2u);

    // A picture that cannot be encoded, or a file that cannot be written: the older file is not sent.
    const testing_support::ConsoleCapture console;
    // An empty image cannot be encoded, so no share file is made.
    const auto empty = exportOf(gfx::Image());
    EXPECT_EQ(empty->instagramShareFile(), nullptr);
    std::filesystem::remove(file);
    // Putting a directory where the file goes makes the next write fail.
    std::filesystem::create_directory(file);
    EXPECT_EQ(exportOf(picture(10, 10, gfx::Color::green()))->instagramShareFile(), nullptr);
    // Neither failed export launches xdg-open, so the count stays at the two earlier opens.
    EXPECT_EQ(opened().size(), 2u);
    // Two console lines, one for each failed export.
    EXPECT_EQ(console.lines().size(), 2u);
    std::filesystem::remove_all(file);
}

// Without installInstagram the spawner has no scripted answers, so Instagram counts as absent.
TEST_F(SocialExportTest, WithoutInstagramItsStorePageOpensInTheInAppBrowser) {
    const auto made = exportOf(picture(40, 80, gfx::Color::blue()));
    EXPECT_EQ(made->instagramShareFile(), nullptr);
    const auto browser = std::dynamic_pointer_cast<ui::BrowserViewController>(page->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->url(), vayuna::StoreSettings::standard().productPage(vayuna::StoreApp::instagram));
    EXPECT_EQ(browser->modalPresentationStyle(), ui::ModalPresentationStyle::pageSheet);
    EXPECT_TRUE(opened().empty());

    // A product page that is no web address opens nothing.
    driver.advance(1);
    // Dismisses the browser so the page can present again.
    page->dismiss(false);
    auto settings = vayuna::StoreSettings::standard();
    // A product page without a web scheme makes openStorePage present nothing.
    settings.productPages[static_cast<std::size_t>(vayuna::StoreApp::numbrush)] = "itms-apps://id1";
    vayuna::openStorePage(vayuna::StoreApp::numbrush, *page, settings);
    EXPECT_EQ(page->presentedViewController(), nullptr);
}

} // namespace
