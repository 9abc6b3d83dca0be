/*
 * Drives the demo scene through device::HeadlessHost with scripts written to a temporary folder,
 * then checks the scene's state, the recording app's calls and the PNG snapshots. The fixture
 * builds one DemoScene and RecordingApp per test. Its run() writes the script, points the options
 * at it and, unless told otherwise, adds a closing snapshot end.png. The tests cover taps and
 * drags, device commands in lifecycle order, script errors, and a HeadlessDevice running on
 * virtual time.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DemoScene.h"
#include "device/DeviceState.h"
#include "graphics/Image.h"
#include "host/HeadlessDevice.h"
#include "host/HeadlessHost.h"
#include "support/TestEnvironment.h"

namespace {

using device_test::DemoScene;
using device_test::RecordingApp;

// Reads the whole file into Data and decodes it at scale 2. A failed decode records a test failure
// and returns an empty image, so later checks fail instead of crashing.
gfx::Image readPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    foundation::Data bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto image = gfx::Image::decode(bytes, 2.0);
    EXPECT_TRUE(image) << path;
    return image ? *image : gfx::Image();
}

// A pixel of a @2x picture, addressed in points.
gfx::Color smallPhonePixel(const gfx::Image& image, double x, double y) {
    // Multiplies points by 2 and truncates to whole pixels: point (275, 130) is pixel (550, 260).
    return image.pixelAt(static_cast<int>(x * 2), static_cast<int>(y * 2));
}

class HeadlessRun : public ::testing::Test {
protected:
    // Each call builds a new host around the same app and scene, so the scene's tap count and the
    // app's records carry over between runs in one test.
    int run(const std::string& script, bool finalSnapshot = true) {
        device::DeviceOptions options;
        options.deviceName = "phone-small";
        options.script = folder.path() / "run.txt";
        std::ofstream(*options.script) << script;
        // Passing false leaves out the closing snapshot, so only the script's own snapshot lines
        // write files.
        if (finalSnapshot) {
            options.snapshot = folder.path() / "end.png";
        }
        device::HeadlessHost host(options);
        return host.run(app);
    }
    std::string file(const char* name) const { return (folder.path() / name).string(); }

    testing_support::TemporaryDirectory folder;
    DemoScene scene;
    std::shared_ptr<RecordingApp> app = RecordingApp::create(scene.root);
};

TEST_F(HeadlessRun, ScriptTapsDragsWaitsAndSnapshots) {
    // The tap hits the button's middle (200 + 150/2, 100 + 60/2 = 275, 130). The drag starts at
    // the square's centre (20 + 50, 100 + 50 = 70, 150) and moves it 300 points down over 0.3
    // seconds.
    const std::string script = "# tap the button, drag the square 300 points down\n"
                               "snapshot " + file("before.png") + "\n"
                               "tap 275 130\n"
                               "drag 70 150 70 450 0.3\n"
                               "wait 0.5\n"
                               "snapshot " + file("after.png") + "\n";
    ASSERT_EQ(run(script), 0);
    EXPECT_EQ(scene.taps, 1);
    EXPECT_EQ(scene.square->center(), (gfx::Point{70, 450}));

    const gfx::Image before = readPng(file("before.png"));
    // The small phone is 375 × 667 points at scale 2, so 750 × 1334 pixels.
    ASSERT_EQ(before.pixelWidth(), 750);
    ASSERT_EQ(before.pixelHeight(), 1334);
    EXPECT_EQ(smallPhonePixel(before, 275, 130), gfx::Color::red());
    EXPECT_EQ(smallPhonePixel(before, 70, 150), gfx::Color::blue());
    EXPECT_EQ(smallPhonePixel(before, 70, 450), gfx::Color::white());

    const gfx::Image after = readPng(file("after.png"));
    EXPECT_EQ(smallPhonePixel(after, 275, 130), gfx::Color::green());
    EXPECT_EQ(smallPhonePixel(after, 70, 150), gfx::Color::white());
    EXPECT_EQ(smallPhonePixel(after, 70, 450), gfx::Color::blue());
    // The square is 100 points tall, so centred at y 450 its bottom edge is at 500 and y 501 is
    // background.
    EXPECT_EQ(smallPhonePixel(after, 70, 501), gfx::Color::white());
    // end.png has the same pixel count as after.png, with no rotation between them.
    EXPECT_EQ(readPng(file("end.png")).pixels().size(), after.pixels().size());
}

TEST_F(HeadlessRun, DeviceCommandsReachTheAppInThePlatformsOrder) {
    // The tilt's -2e-1 checks that exponent notation is read, here as -0.2. The text after "type "
    // keeps its space and accent and arrives as one insert.
    const std::string script = "background\nforeground\nrotate landscape\ntilt 0.5 -2e-1\ntype hé llo\nkey return\n";
    ASSERT_EQ(run(script), 0);
    // Launch and activation come first. Background resigns, then enters the background, and
    // foreground undoes this in reverse. Then comes the rotation, and at the script's end the app
    // resigns, goes to the background and terminates.
    const std::vector<std::string> expected{"launch", "didBecomeActive", "willResignActive", "didEnterBackground",
                                            "willEnterForeground", "didBecomeActive", "rotate", "willResignActive",
                                            "didEnterBackground", "willTerminate"};
    EXPECT_EQ(app->calls, expected);
    EXPECT_EQ(app->typed, (std::vector<device::TextInputEvent>{device::TextInputEvent::insert("hé llo"),
                                                                device::TextInputEvent::pressed(device::Key::returnKey)}));
    EXPECT_EQ(app->tilts, (std::vector<gfx::Offset>{{0.5, -0.2}}));
    // The orientation also lands in the shared DeviceState, which still holds it after the host in
    // run() is gone.
    EXPECT_EQ(device::DeviceState::shared().orientation(), device::Orientation::landscape);
    // The root follows the turned screen, and the final snapshot is landscape.
    EXPECT_EQ(scene.root->bounds().size, (gfx::Size{667, 375}));
    const gfx::Image end = readPng(file("end.png"));
    EXPECT_EQ(end.pixelWidth(), 1334);
    EXPECT_EQ(end.pixelHeight(), 750);
}

TEST_F(HeadlessRun, ScriptErrorsStopWithTheLineAndAFailingStatus) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("tap 1 2\nwait forever\n"), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("run.txt:2: expected \"wait SECONDS\""),
              std::string::npos);
    EXPECT_TRUE(app->calls.empty()) << "a script that does not parse launches nothing";

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("tap 275 130\nsnapshot " + file("no/such/folder/x.png") + "\ntap 275 130\n", false), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("run.txt:2: Cannot write the snapshot"),
              std::string::npos);
    EXPECT_EQ(scene.taps, 1) << "the run stops at the failing line";
}

// Uses HeadlessDevice directly. The driver's clock must advance by exactly settleSeconds for
// start() plus the scripted 600 seconds.
TEST(HeadlessDevice, RunsOnVirtualTime) {
    DemoScene scene;
    device::HeadlessDevice phone(*device::DeviceProfile::named("phone"), device::ViewHostedApp::create(scene.root));
    const double start = phone.driver().now();
    phone.start();
    ASSERT_TRUE(phone.perform(device::Script::Wait{600}));
    EXPECT_DOUBLE_EQ(phone.driver().now() - start, device::HeadlessDevice::settleSeconds + 600);
    const gfx::Image screen = phone.snapshot();
    // The phone profile is 393 points wide at scale 3, so 1179 pixels.
    EXPECT_EQ(screen.pixelWidth(), 393 * 3);
    EXPECT_EQ(phone.window().windowSafeAreaInsets(), (gfx::EdgeInsets{59, 0, 34, 0}));
}

} // namespace
