#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "foundation/Console.h"
#include "support/RecordingSpawner.h"
#include "support/TestEnvironment.h"
#include "ui/BrowserViewController.h"
#include "ui/Button.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace {

using ::testing::ElementsAre;

TEST(BrowserViewController, TakesOnlyWebAddressesWithAHost) {
    const std::pair<const char*, bool> cases[] = {
        {"https://apps.example.org/app/id123", true},
        {"HTTP://example.org", true},
        {"http://[::1]:8080/x", true},
        {"ftp://example.org/file", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"itms-apps://itunes.apple.com/app/id1", false},
        {"https://", false},
        {"https:///path", false},
        {"https:example.org", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--new-window", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(ui::BrowserViewController::accepts(url), accepted);
        auto sink = std::make_shared<testing_support::CapturingSink>();
        auto previous = foundation::setSystemLogSink(sink);
        EXPECT_EQ(ui::BrowserViewController::create(url) != nullptr, accepted);
        foundation::setSystemLogSink(previous);
        EXPECT_EQ(sink->lines().size(), accepted ? 0u : 1u);
    }
}

TEST(BrowserViewController, ShowsTheHostAloneInItsBar) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:secret@apps.example.org:8443/app?id=1#top", "apps.example.org"},
        {"http://example.org", "example.org"},
        {"http://[::1]:8080/x", "[::1]"},
    };
    for (const auto& [url, shown] : cases) {
        EXPECT_EQ(ui::BrowserViewController::create(url)->displayedAddress(), shown) << url;
    }
}

TEST(BrowserViewController, DoneDismissesItAndTheOtherButtonOpensThePageInTheDesktopsBrowser) {
    dispatch::TestDriver driver;
    testing_support::ScopedRecordingSpawner spawner;
    auto window = ui::Window::create({393, 852}, 1);
    auto root = ui::ViewController::create();
    root->view()->setFrame(window->bounds());
    window->addSubview(root->view());
    window->makeKeyAndVisible();

    auto browser = ui::BrowserViewController::create("https://apps.example.org/app/id123?l=en&x=1");
    ASSERT_TRUE(browser);
    browser->setModalPresentationStyle(ui::ModalPresentationStyle::pageSheet);
    ASSERT_TRUE(root->present(browser, true));
    driver.advance(0.5);

    browser->openInBrowserButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_THAT(spawner->launches,
                ElementsAre(ElementsAre("xdg-open", "https://apps.example.org/app/id123?l=en&x=1")));
    EXPECT_EQ(root->presentedViewController(), browser) << "the browser stays up";

    EXPECT_EQ(browser->doneButton()->currentTitle(), "Done");
    browser->doneButton()->sendActions(ui::ControlEvent::touchUpInside);
    driver.advance(0.5);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(browser->view()->superview(), nullptr);
}

} // namespace
