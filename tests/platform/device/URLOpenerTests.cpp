/*
 * Tests `canOpenURL` and `openURL` with a recording Spawner installed for each test. Web schemes
 * are answered without spawning anything. Other schemes are checked with an `xdg-mime` query, and
 * file URLs and malformed schemes are refused without any call. Opening hands the URL to
 * `xdg-open` as one argument, while the settings URL goes to `gnome-control-center`. The last test
 * runs a real `PosixSpawner` on `printf`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/Spawner.h"
#include "device/URLOpener.h"

namespace {

using ::testing::ElementsAre;

/// Writes down every argument vector and answers queries for the schemes it was told about.
class RecordingSpawner final : public device::Spawner {
public:
    // Only the exact four-argument query for the instagram scheme gets handler output. Every other
    // run exits 0 with empty output, which the tests expect to read as "no handler".
    device::SpawnResult run(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        const bool known = argv.size() == 4 && argv[3] == "x-scheme-handler/instagram";
        return {0, known ? "instagram.desktop\n" : ""};
    }
    bool launch(const std::vector<std::string>& argv) override {
        calls.push_back(argv);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

class URLOpenerTest : public ::testing::Test {
protected:
    // `install` returns the spawner it replaces. The destructor puts that one back so later tests
    // see the original.
    URLOpenerTest() { previous = device::Spawner::install(spawner); }
    ~URLOpenerTest() override { device::Spawner::install(previous); }

    std::shared_ptr<RecordingSpawner> spawner = std::make_shared<RecordingSpawner>();
    std::shared_ptr<device::Spawner> previous;
};

TEST_F(URLOpenerTest, SchemeQueriesAskTheDesktopOnlyForNonWebSchemes) {
    struct Case {
        const char* url;
        bool openable;
        bool asks;
    };
    // "HTTP" in upper case is still a web scheme, so the desktop is not asked.
    for (const Case c : {Case{"https://example.org", true, false}, Case{"HTTP://example.org", true, false},
                         Case{"instagram://app", true, true}, Case{"unknown-app://x", false, true},
                         Case{"file:///etc/passwd", false, false}, Case{"no scheme", false, false},
                         Case{"bad$scheme:x", false, false}}) {
        SCOPED_TRACE(c.url);
        spawner->calls.clear();
        EXPECT_EQ(device::canOpenURL(c.url), c.openable);
        // Each case is checked for exactly one query or none, because `calls` is cleared before
        // every case.
        EXPECT_EQ(spawner->calls.size(), c.asks ? 1u : 0u);
    }
    device::canOpenURL("instagram://app");
    EXPECT_THAT(spawner->calls.back(), ElementsAre("xdg-mime", "query", "default", "x-scheme-handler/instagram"));
}

TEST_F(URLOpenerTest, OpeningPassesTheURLAsOneArgumentAndRefusesFilesAndUnknownSchemes) {
    // The URL holds a space, quotes, a semicolon and shell words. It must reach `xdg-open`
    // unchanged as its single argument.
    const std::string hostile = "https://example.org/a b?q=\"x\";rm -rf ~ 'y'";
    EXPECT_TRUE(device::openURL(hostile));
    EXPECT_THAT(spawner->calls.back(), ElementsAre("xdg-open", hostile));

    spawner->calls.clear();
    EXPECT_FALSE(device::openURL("file:///home/user/secret.txt"));
    EXPECT_FALSE(device::openURL("unknown-app://x"));
    // Only one call was recorded: the file URL was refused without spawning, and the unknown
    // scheme was queried but not opened.
    EXPECT_THAT(spawner->calls, ElementsAre(ElementsAre("xdg-mime", "query", "default", "x-scheme-handler/unknown-app")));

    EXPECT_TRUE(device::openURL("instagram://library"));
    EXPECT_THAT(spawner->calls.back(), ElementsAre("xdg-open", "instagram://library"));
    EXPECT_TRUE(device::openURL(device::applicationSettingsURL));
    EXPECT_EQ(spawner->calls.back().front(), "gnome-control-center");
}

TEST(PosixSpawnerTest, AnArgumentWithSpacesQuotesAndSemicolonsArrivesWhole) {
    device::PosixSpawner spawner;
    const std::string argument = "https://x.org/a b?\"q\";echo 'hi' $HOME";
    // `printf` wraps its argument in brackets. The exact output shows no splitting on spaces and
    // no expansion of `$HOME`.
    const auto result = spawner.run({"printf", "[%s]\\n", argument});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, "[" + argument + "]\n");
    // A program that cannot be started reports exit status -1.
    EXPECT_EQ(spawner.run({"vayuna-no-such-program"}).exitStatus, -1);
}

} // namespace
