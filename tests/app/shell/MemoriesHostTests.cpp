/*
 * Tests MemoriesViewController on a headless device with the phone-small profile. The fixture
 * seeds the shared random source and fills the global snapshot list with five plain colours, red
 * newest and each next one a day older. It starts the device and presents the screen over a grey
 * image. Script lines of drags and taps move the cards, and middle() reads the colour under the
 * centre of the stack. Teardown empties the list, and ProfileRestore puts the program's profile
 * back after the device is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/DeviceProfile.h"
#include "device/DeviceState.h"
#include "foundation/DateFormatter.h"
#include "foundation/RandomSource.h"
#include "graphics/ImageContext.h"
#include "host/HeadlessDevice.h"
#include "host/Script.h"
#include "host/ViewHostedApp.h"
#include "ui/ViewController.h"

#include "backgrounds/KestSwipeableView.h"
#include "shell/MemoriesViewController.h"

// The memories screen opened straight on a headless small phone with five recorded snapshots of plain
// colours, driven by script lines and checked at the pixels of the stack's middle.
namespace {

using vayuna::MemoriesSnapshot;

// Scale 1 and opaque, so each snapshot is a single flat colour with no transparency.
gfx::Image plain(gfx::Size size, gfx::Color color) {
    gfx::ImageContext context(size, {.scale = 1, .opaque = true});
    context.canvas().fillRect({{0, 0}, size}, color);
    return context.image();
}

const gfx::Color red = gfx::Color::rgb(1, 0, 0);
const gfx::Color green = gfx::Color::rgb(0, 1, 0);
const gfx::Color blue = gfx::Color::rgb(0, 0, 1);
const gfx::Color yellow = gfx::Color::rgb(1, 1, 0);
const gfx::Color magenta = gfx::Color::rgb(1, 0, 1);

// Each channel may differ by less than 0.05 to allow for blending; alpha is ignored.
bool near(gfx::Color a, gfx::Color b) {
    return std::abs(a.redComponent() - b.redComponent()) < 0.05 &&
           std::abs(a.greenComponent() - b.greenComponent()) < 0.05 &&
           std::abs(a.blueComponent() - b.blueComponent()) < 0.05;
}

class MemoriesHost : public ::testing::Test {
protected:
    MemoriesHost() {
        // The same seed each run keeps any random choice the screen makes repeatable.
        foundation::RandomSource::shared().seed(11);
        // day++ stamps red at 800000000 and each next colour one day earlier, down to magenta four
        // days back.
        int day = 0;
        for (const auto& color : {red, green, blue, yellow, magenta}) {
            vayuna::memoriesSnapshotList().push_back(
                MemoriesSnapshot::create(plain({300, 600}, color), foundation::Date(800000000.0 - 86400.0 * day++)));
        }
        phone.start();
        screen = vayuna::MemoriesViewController::present(root, plain({375, 667}, gfx::Color::white(0.3, 1)), {});
        // Gives the presentation time to finish before any test reads pixels.
        play("wait 1");
    }
    // The snapshot list is global, so it is emptied to keep the colours out of other tests.
    ~MemoriesHost() override { vayuna::memoriesSnapshotList().clear(); }

    void play(const std::string& lines) {
        const auto script = device::Script::parse(lines, "memories");
        ASSERT_TRUE(script);
        ASSERT_TRUE(phone.play(*script));
    }
    // The colour in the middle of the stack, in points.
    gfx::Color middle() {
        const gfx::Image shown = phone.snapshot();
        // The point (187, 354) is doubled to address the snapshot's pixels.
        return shown.pixelAt(2 * 187, 2 * 354);
    }

    // The device profile goes back to the test program's once the phone is gone.
    struct ProfileRestore {
        // Declared before phone, so it is destroyed after phone and root; the profile changes back
        // only once the device is gone.
        const device::DeviceProfile& saved = device::DeviceState::shared().profile();
        ~ProfileRestore() { device::DeviceState::shared().setProfile(saved); }
    } restore;
    std::shared_ptr<ui::ViewController> root = ui::ViewController::create();
    // Assumes the named profile exists; the pointer is dereferenced without a check.
    device::HeadlessDevice phone{*device::DeviceProfile::named("phone-small"), device::ViewHostedApp::create(root->view())};
    std::shared_ptr<vayuna::MemoriesViewController> screen;
};

TEST_F(MemoriesHost, CardsGoLeftAndRightOldestLeavesTheLastNewestAndRewindBringThemBack) {
    ASSERT_FALSE(screen->isDemo());
    EXPECT_TRUE(near(middle(), red)) << "the newest snapshot on top";
    EXPECT_EQ(screen->swipeableView()->activeCards().size(), 5u);

    // Throwing the top card left brings the next-newest colour, green, into the middle.
    play("drag 250 354 40 360 0.12\nwait 1");
    EXPECT_TRUE(near(middle(), green));
    play("drag 120 354 340 340 0.12\nwait 1");
    EXPECT_TRUE(near(middle(), blue));
    // Two thrown cards have left the container, leaving three of the five.
    EXPECT_TRUE(screen->swipeableView()->containerView()->subviews().size() == 3u) << "the thrown cards left";

    // Oldest throws every card but the last, so only magenta remains.
    play("tap 43 645\nwait 2.5");  // "Oldest"
    EXPECT_TRUE(near(middle(), magenta)) << "the oldest stays";
    EXPECT_EQ(screen->swipeableView()->activeCards().size(), 1u);

    // Newest brings all five back with red on top.
    play("tap 328 645\nwait 1.5");  // "Newest"
    EXPECT_TRUE(near(middle(), red));
    EXPECT_EQ(screen->swipeableView()->activeCards().size(), 5u);

    play("drag 250 354 40 354 0.12\nwait 1");
    EXPECT_TRUE(near(middle(), green));
    // Rewind brings the last thrown card, red, back on top.
    play("tap 183 645\nwait 1");  // "Rewind"
    EXPECT_TRUE(near(middle(), red));
    // The title follows the top card's date, formatted with the pattern shown here.
    EXPECT_EQ(screen->title(),
              foundation::DateFormatter::withFormat("MMM dd, yyyy h:mm a")->string(foundation::Date(800000000.0)));
}

} // namespace
