/*
 * Tests three storage helpers: how FileLocations::picturesDirectory picks and creates the pictures
 * folder, how writeNewFileAtomically creates a file without replacing an existing one, and which
 * characters percentEncoded escapes. The folder test points HOME and XDG_CONFIG_HOME at a
 * temporary directory and rewrites user-dirs.dirs for each case, so no real user setting takes
 * part. Results are read back with readFile and the lstat-based helpers modeOf and namesIn.
 */
#include <cerrno>
#include <fstream>

#include <gtest/gtest.h>

#include "foundation/AtomicFile.h"
#include "foundation/FileLocations.h"
#include "foundation/PercentEncoding.h"

#include "platform/foundation/StorageTestHelpers.h"
#include "support/TestEnvironment.h"

using foundation::FileLocations;
using storage_testing::modeOf;
using storage_testing::namesIn;
using testing_support::ScopedEnvironment;

namespace {

foundation::Data bytesOf(std::string_view text) {
    return foundation::Data(text.begin(), text.end());
}

// Reads at most 1 << 20 bytes. A failed read yields "<unreadable>", which matches none of the
// expected contents, so a missing file fails with a readable message.
std::string contentOf(const std::filesystem::path& path) {
    const auto bytes = foundation::readFile(path, 1 << 20);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<unreadable>";
}

} // namespace

// The order under test is: an absolute XDG_PICTURES_DIR variable first, then the last uncommented
// XDG_PICTURES_DIR line in user-dirs.dirs with $HOME expanded, then HOME/Pictures. A relative
// value, whether in the variable or in the file, counts as absent.
TEST(PicturesDirectory, FollowsTheEnvironmentThenUserDirsThenHome) {
    testing_support::TemporaryDirectory home;
    const auto config = home.path() / "config";
    std::filesystem::create_directories(config);
    ScopedEnvironment homeVariable("HOME", home.path().c_str());
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.c_str());
    const auto absolute = (home.path() / "elsewhere").string();
    const struct {
        const char* name;
        const char* environment;
        std::string userDirs;
        std::filesystem::path expected;
    } cases[] = {
        {"absolute variable wins", absolute.c_str(), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", absolute},
        {"relative variable is ignored", "Pictures", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home.path() / "Bilder"},
        {"user-dirs with $HOME", nullptr, "# XDG_PICTURES_DIR=\"/commented\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home.path() / "Bilder"},
        {"a later line wins", nullptr, "XDG_PICTURES_DIR=\"$HOME/a\"\n  XDG_PICTURES_DIR=\"" + absolute + "\"\n",
         absolute},
        {"a relative value counts for nothing", nullptr, "XDG_PICTURES_DIR=\"Bilder\"\n", home.path() / "Pictures"},
        {"no line at all", nullptr, "XDG_MUSIC_DIR=\"$HOME/Music\"\n", home.path() / "Pictures"},
    };
    // Each case also requires the chosen folder to exist afterwards with mode 0700, so
    // picturesDirectory must create it owner-only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment pictures("XDG_PICTURES_DIR", c.environment);
        // trunc discards the previous case's lines. The temporary stream is flushed and closed at
        // the end of the statement, before picturesDirectory reads the file.
        std::ofstream(config / "user-dirs.dirs", std::ios::trunc) << c.userDirs;
        EXPECT_EQ(FileLocations::picturesDirectory(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected));
        EXPECT_EQ(modeOf(c.expected), 0700u);
    }
}

// The file must be created with mode 0600. A second write to the same path must fail with EEXIST
// and leave "first" in place.
TEST(WriteNewFile, CreatesAPrivateFileAndNeverReplacesWhatIsThere) {
    testing_support::TemporaryDirectory folder;
    const auto path = folder.path() / "picture.png";
    ASSERT_TRUE(foundation::writeNewFileAtomically(path, bytesOf("first")));
    EXPECT_EQ(contentOf(path), "first");
    EXPECT_EQ(modeOf(path), 0600u);

    const auto again = foundation::writeNewFileAtomically(path, bytesOf("second"));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error()->code(), EEXIST);
    EXPECT_EQ(contentOf(path), "first");

    // A link in the way is not followed, and its target is left alone.
    const auto target = folder.path() / "target";
    // The link points to a real file, so following it would visibly overwrite "kept".
    std::ofstream(target) << "kept";
    std::filesystem::create_symlink(target, folder.path() / "link.png");
    EXPECT_FALSE(foundation::writeNewFileAtomically(folder.path() / "link.png", bytesOf("third")));
    EXPECT_EQ(contentOf(target), "kept");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"link.png", "picture.png", "target"}))
        << "no temporary file is left behind";
}

// Every byte outside letters, digits and - _ . ~ becomes %XX with upper-case hex. This covers %
// itself (%25), spaces, newlines and each byte above 0x7F, one escape per byte.
TEST(PercentEncoding, KeepsOnlyUnreservedCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"Download #Vayuna at https://x.io/a?b=1&c", "Download%20%23Vayuna%20at%20https%3A%2F%2Fx.io%2Fa%3Fb%3D1%26c"},
        {"a-b_c.d~e", "a-b_c.d~e"},
        {"50% +\n", "50%25%20%2B%0A"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(foundation::percentEncoded(text), expected) << text;
    }
}
