/*
 * Tests DocumentInteractionController against the desktop's xdg-mime and xdg-open. A
 * ScopedRecordingSpawner records each command run (runs) or launched (launches) and returns the
 * answers set with answer(). The fixture writes a file in a temporary folder, gives a view to
 * present from, and has a Listener that collects the application names the delegate is told about.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ControllerTestSupport.h"
#include "support/RecordingSpawner.h"
#include "support/TestEnvironment.h"
#include "ui/DocumentInteractionController.h"
#include "ui/View.h"

namespace {

using testing_support::RecordingSpawner;
using ::testing::ElementsAre;

class Listener final : public ui::DocumentInteractionControllerDelegate {
public:
    void willBeginSendingToApplication(ui::DocumentInteractionController&, const std::string& application) override {
        // Receives the desktop entry name, with the trailing newline trimmed, as the expected
        // values show.
        applications.push_back(application);
    }
    std::vector<std::string> applications;
};

class DocumentInteractionTest : public ::testing::Test {
protected:
    // Writes a few bytes so the file exists and can be read; the controller never parses them
    // here.
    DocumentInteractionTest() { std::ofstream(file) << "\xFF\xD8\xFF not quite a JPEG"; }

    bool present(ui::DocumentInteractionController& controller) {
        // Anchors the open-in menu on the whole view, animated.
        return controller.presentOpenInMenu(view->bounds(), view, true);
    }

    testing_support::TemporaryDirectory folder;
    std::filesystem::path file = folder.path() / "instagram file.igo";
    testing_support::ScopedRecordingSpawner spawner;
    std::shared_ptr<ui::View> view = ui::View::create({{0, 0}, {393, 852}});
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

// A public UTI maps to a MIME type directly, so the only query is for the default handler. The
// file is launched with xdg-open, and the delegate gets the handler's name. The annotation adds
// nothing to either command line.
TEST_F(DocumentInteractionTest, ThePublicTypesAskOnlyForTheDefaultApplicationWhichOpensTheFile) {
    spawner->answer({"xdg-mime", "query", "default", "image/jpeg"}, "org.gnome.Loupe.desktop\n");
    auto controller = ui::DocumentInteractionController::create(file);
    controller->setUTI("public.jpeg");
    controller->setAnnotation({{"InstagramCaption", "#Vayuna"}});
    controller->setDelegate(listener);

    EXPECT_TRUE(present(*controller));
    EXPECT_THAT(spawner->runs, ElementsAre(ElementsAre("xdg-mime", "query", "default", "image/jpeg")));
    EXPECT_THAT(spawner->launches, ElementsAre(ElementsAre("xdg-open", file.string())));
    EXPECT_THAT(listener->applications, ElementsAre("org.gnome.Loupe.desktop"));
}

// A UTI outside the public ones makes mimeType() ask xdg-mime for the file's type. Trace of the
// cases: a "; charset" suffix is cut off and surrounding spaces are trimmed, while an empty
// answer, a leading "--", text with no slash, and a trailing second word all give no type.
TEST_F(DocumentInteractionTest, OtherTypesAreKnownByWhatTheDesktopSaysOfTheFile) {
    const std::vector<std::string> filetype = {"xdg-mime", "query", "filetype", file.string()};
    const struct {
        const char* answer;
        std::optional<std::string> mime;
    } cases[] = {
        {"image/jpeg; charset=binary\n", "image/jpeg"},
        {"  image/png  \n", "image/png"},
        {"", std::nullopt},
        {"--help/x\n", std::nullopt},
        {"no type here\n", std::nullopt},
        {"image/jpeg x\n", std::nullopt},
    };
    auto controller = ui::DocumentInteractionController::create(file);
    controller->setUTI("com.instagram.exclusivegram");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        spawner->answer(filetype, c.answer);
        EXPECT_EQ(controller->mimeType(), c.mime);
    }
    // The file name holds a space, yet the spawner sees it as a single argument.
    EXPECT_EQ(spawner->runs.back(), filetype) << "the path travels as one argument";
}

// PNG has no default answered, so presenting fails after one query. With a handler answered, a
// missing file, a relative path and a directory each fail before any query or launch, each writing
// one system-log line: three in all.
TEST_F(DocumentInteractionTest, NothingOpensWithoutAHandlerOrAReadableFile) {
    auto controller = ui::DocumentInteractionController::create(file);
    controller->setUTI("public.png");
    controller->setDelegate(listener);
    EXPECT_FALSE(present(*controller)) << "no default application for PNG";
    EXPECT_EQ(spawner->runs.size(), 1u);

    spawner->answer({"xdg-mime", "query", "default", "image/png"}, "viewer.desktop\n");
    controller_testing::SystemLogCapture log;
    for (const std::filesystem::path& url : {folder.path() / "missing.png", std::filesystem::path("relative.png"),
                                             folder.path()}) {
        controller->setURL(url);
        EXPECT_FALSE(present(*controller)) << url;
    }
    EXPECT_EQ(spawner->runs.size(), 1u) << "nothing is asked for a file that is not there";
    EXPECT_TRUE(spawner->launches.empty());
    EXPECT_TRUE(listener->applications.empty());
    EXPECT_EQ(log.lines().size(), 3u);
}

} // namespace
