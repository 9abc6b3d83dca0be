/*
 * Tests the line-based script reader, which turns text into steps, each holding one command
 * variant and the line it came from. Each string goes through `parse`, which names the source
 * "run.txt", so every error message starts with that name and the line number. The tests check
 * each command's arguments and their defaults, that comment and blank lines are skipped but still
 * counted, that one bad line fails the whole script with error code 3, and that `load` reads a
 * file and refuses missing or oversized ones.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "host/Script.h"
#include "support/TestEnvironment.h"

namespace {

using device::Script;

// Expects a successful parse with exactly one step holding alternative T. On any other outcome it
// records a failure and returns a value-initialised T, so the caller's comparison also fails
// instead of reading a missing step.
template <typename T>
T only(const foundation::Result<Script>& script) {
    EXPECT_TRUE(script) << (script ? "" : script.error()->localizedDescription());
    const T none{};
    // `!script` is tested first, so `steps()` is never called on a failed result.
    if (!script || script->steps().size() != 1 || !std::holds_alternative<T>(script->steps()[0].command)) {
        ADD_FAILURE() << "expected exactly one command of the asked kind";
        return none;
    }
    return std::get<T>(script->steps()[0].command);
}

// The fixed name "run.txt" is the prefix that the error test later matches, as in "run.txt:3: ".
foundation::Result<Script> parse(std::string_view text) {
    return Script::parse(text, "run.txt");
}

TEST(Script, EveryCommandParses) {
    EXPECT_EQ(only<Script::Tap>(parse("tap 10 20.5")).location, (gfx::Point{10, 20.5}));
    const auto drag = only<Script::Drag>(parse("drag 1 2 3 4 0.5"));
    EXPECT_EQ(drag.from, (gfx::Point{1, 2}));
    EXPECT_EQ(drag.to, (gfx::Point{3, 4}));
    EXPECT_EQ(drag.duration, 0.5);
    // With no duration, a swipe takes `defaultSwipeDuration`; "swipe right 1" shows an explicit
    // duration is accepted.
    EXPECT_EQ(only<Script::Swipe>(parse("swipe up")).duration, Script::defaultSwipeDuration);
    EXPECT_EQ(only<Script::Swipe>(parse("swipe right 1")).direction, Script::Direction::right);
    // The text keeps its inner spaces, comma and '#', and non-ASCII UTF-8. The two spaces after
    // "type" and the two trailing spaces are dropped.
    EXPECT_EQ(only<Script::Type>(parse("type  Hello, #1 wörld  ")).text, "Hello, #1 wörld");
    EXPECT_EQ(only<Script::Press>(parse("key backspace")).key, device::Key::backspace);
    // A leading tab and a trailing carriage return are tolerated around a command.
    EXPECT_EQ(only<Script::Wait>(parse("\twait 2.5\r")).seconds, 2.5);
    EXPECT_EQ(only<Script::Rotate>(parse("rotate landscape")).orientation, device::Orientation::landscape);
    only<Script::Background>(parse("background"));
    only<Script::Foreground>(parse("foreground"));
    EXPECT_EQ(only<Script::Tilt>(parse("tilt -1 0.5")).tilt, (gfx::Offset{-1, 0.5}));
    // Everything after "snapshot" is the file name, so it may contain spaces.
    EXPECT_EQ(only<Script::Snapshot>(parse("snapshot out dir/a.png")).file, "out dir/a.png");
}

TEST(Script, CommentsAndBlankLinesAreSkippedButCounted) {
    auto script = parse("# start\n\n   # indented comment\ntap 1 2\n\nwait 1\n");
    ASSERT_TRUE(script);
    ASSERT_EQ(script->steps().size(), 2u);
    EXPECT_EQ(script->steps()[0].line, 4);
    EXPECT_EQ(script->steps()[1].line, 6);
}

struct BadLine {
    const char* line;
    const char* reason;
};

// Besides non-numbers, the cases reject 1e6, infinity, hexadecimal and upper-case command names.
TEST(Script, AnErrorNamesItsLineAndStopsTheWholeScript) {
    const BadLine cases[] = {
        {"tapp 1 2", "unknown command \"tapp\""},
        {"tap 1", "expected \"tap X Y\""},
        {"tap 1 2 3", "expected \"tap X Y\""},
        {"tap one 2", "tap takes two numbers"},
        {"tap 1e6 2", "tap takes two numbers"},
        {"tap inf 2", "tap takes two numbers"},
        {"drag 1 2 3 4", "expected \"drag"},
        {"drag 1 2 3 4 -1", "duration"},
        {"swipe sideways", "left, right, up or down"},
        {"swipe left 4000", "duration"},
        {"type", "expected \"type TEXT...\""},
        {"type a\x01z", "printable UTF-8"},
        {"type \xff", "printable UTF-8"},
        {"key tab", "expected \"key"},
        {"wait", "wait SECONDS"},
        {"wait 0x10", "wait SECONDS"},
        {"rotate upside-down", "rotate portrait|landscape"},
        {"background now", "takes nothing after it"},
        {"tilt 2 0", "from -1 to 1"},
        {"snapshot", "snapshot FILE"},
        {"TAP 1 2", "unknown command"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto script = parse(std::string("# header\ntap 5 5\n") + c.line + "\ntap 6 6\n");
        ASSERT_FALSE(script);
        const std::string text = script.error()->localizedDescription();
        EXPECT_EQ(text.rfind("run.txt:3: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        // Every parse error here carries the same code, 3.
        EXPECT_EQ(script.error()->code(), 3);
    }
}

TEST(Script, LoadReadsAFileAndRefusesMissingOrHugeOnes) {
    testing_support::TemporaryDirectory folder;
    const auto path = folder.path() / "run.txt";
    std::ofstream(path) << "tap 1 2\nbogus\n";
    auto loaded = Script::load(path);
    ASSERT_FALSE(loaded);
    // `load` uses the full path in place of "run.txt", and the message ends with a period.
    EXPECT_EQ(loaded.error()->localizedDescription(), path.string() + ":2: unknown command \"bogus\".");

    EXPECT_FALSE(Script::load(folder.path() / "missing.txt"));
    // The file is one byte over `largestFile`, so the size check fires before any parsing.
    std::ofstream(folder.path() / "huge.txt") << std::string(Script::largestFile + 1, '#');
    auto huge = Script::load(folder.path() / "huge.txt");
    ASSERT_FALSE(huge);
    EXPECT_NE(huge.error()->localizedDescription().find("larger than 1 MiB"), std::string::npos);
}

} // namespace
