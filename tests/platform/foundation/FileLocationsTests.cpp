/*
 * Tests FileLocations, AppGroups and the atomic file helpers against a temporary storage root.
 * StorageRootTest points the root at a folder that does not exist yet and resets it after each
 * test, while a zero umask ensures any private mode seen was set by the code. Folders appear only
 * when their accessor is called, with mode 0700 on every missing parent too, and app-group
 * containers exist only for configured, well-formed identifiers. writeFileAtomically either
 * replaces the whole target with a 0600 file or leaves it unchanged, with no temporary file left
 * either way; readFile refuses files over its limit and anything that is not a regular file.
 */
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/AppGroups.h"
#include "foundation/AtomicFile.h"
#include "foundation/FileLocations.h"

#include "platform/foundation/StorageTestHelpers.h"
#include "support/TestEnvironment.h"

using foundation::Data;
using foundation::FileLocations;

using testing_support::ScopedEnvironment;

using storage_testing::modeOf;
using storage_testing::namesIn;

namespace {

using testing_support::bytesOf;
using testing_support::contentOf;

// A umask that would leave group and world bits on, so the tests see that modes are set, not inherited.
class PermissiveUmask {
public:
    // umask returns the previous mask, which the destructor puts back.
    PermissiveUmask() : old_(::umask(0)) {}
    ~PermissiveUmask() { ::umask(old_); }
    PermissiveUmask(const PermissiveUmask&) = delete;
    PermissiveUmask& operator=(const PermissiveUmask&) = delete;

private:
    mode_t old_;
};

class StorageRootTest : public ::testing::Test {
protected:
    void SetUp() override { FileLocations::setStorageRoot(root_); }
    void TearDown() override { FileLocations::setStorageRoot(std::nullopt); }

    // folder_ is declared before root_ because root_ is built from its path; umask_ is in place
    // before SetUp runs.
    testing_support::TemporaryDirectory folder_;
    // Neither device nor home exists yet, so the tests can see which calls create them.
    std::filesystem::path root_ = folder_.path() / "device" / "home";
    PermissiveUmask umask_;
};

} // namespace

TEST(FileLocations, DefaultRootFollowsXdgDataHome) {
    testing_support::TemporaryDirectory home;
    const struct {
        const char* name;
        const char* dataHome;
        std::filesystem::path expected;
    } cases[] = {
        {"absolute XDG_DATA_HOME", "/srv/data", "/srv/data/vayuna"},
        {"relative XDG_DATA_HOME is ignored", "relative/data", home.path() / ".local/share/vayuna"},
        {"empty XDG_DATA_HOME is ignored", "", home.path() / ".local/share/vayuna"},
        {"no XDG_DATA_HOME", nullptr, home.path() / ".local/share/vayuna"},
    };
    // HOME points at a temporary folder so the fallback path is predictable.
    ScopedEnvironment homeVariable("HOME", home.path().c_str());
    for (const auto& c : cases) {
        // Each ScopedEnvironment lasts one iteration, so no case sees the previous case's value.
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        // Only an absolute, non-empty XDG_DATA_HOME is used; otherwise the root falls back to
        // .local/share under HOME.
        EXPECT_EQ(FileLocations::storageRoot(), c.expected) << c.name;
    }
}

TEST_F(StorageRootTest, FoldersAreMadeOnDemandAndPrivate) {
    EXPECT_EQ(FileLocations::storageRoot(), root_);
    EXPECT_FALSE(std::filesystem::exists(root_)) << "asking for the root makes nothing";

    foundation::AppGroups::configure("group.com.vayuna.locations-tests");
    // A container is given only for a configured group, which is why configure comes first;
    // value_or makes a missing container fail the comparison below.
    const std::filesystem::path folders[] = {
        FileLocations::documentsDirectory(),
        FileLocations::preferencesDirectory(),
        FileLocations::temporaryDirectory(),
        FileLocations::appGroupContainer("group.com.vayuna.locations-tests").value_or("missing"),
    };
    EXPECT_EQ(folders[0], root_ / "documents");
    EXPECT_EQ(folders[1], root_ / "preferences");
    EXPECT_EQ(folders[2], root_ / "tmp");
    EXPECT_EQ(folders[3], root_ / "app-groups" / "group.com.vayuna.locations-tests");
    for (const auto& folder : folders) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        // The umask is zero, so 0700 must come from a mode the code sets itself.
        EXPECT_EQ(modeOf(folder), 0700u) << folder;
    }
    EXPECT_EQ(modeOf(root_), 0700u) << "missing parents are private too";
    EXPECT_EQ(modeOf(folder_.path() / "device"), 0700u);
}

TEST_F(StorageRootTest, AFolderThatCannotBeMadeIsReportedAndItsPathStillGiven) {
    std::filesystem::create_directories(root_);
    // A regular file takes the place of the documents folder, so the folder cannot be created.
    std::ofstream(root_ / "documents") << "a file where the folder belongs";
    testing_support::ConsoleCapture console;
    EXPECT_EQ(FileLocations::documentsDirectory(), root_ / "documents");
    // The accessor still returns the path and prints exactly one line about the failure.
    EXPECT_EQ(console.lines().size(), 1u);
    EXPECT_FALSE(foundation::writeFileAtomically(root_ / "documents" / "x.png", bytesOf("png")));
}

TEST_F(StorageRootTest, OnlyConfiguredAppGroupsHaveAContainer) {
    foundation::AppGroups::configure("group.com.vayuna.container-tests");
    // Unconfigured, empty and dot-only identifiers, paths with separators and an embedded NUL are
    // all refused.
    const std::string refused[] = {"group.com.vayuna.unknown",
                                   "../x",
                                   "..",
                                   "",
                                   "group.com.vayuna.container-tests/x",
                                   std::string("group.com.vayuna.container-tests\0", 33)};
    // The last identifier's explicit length keeps a trailing NUL after a configured name, so a
    // check that stopped at the NUL would accept it.
    for (const auto& identifier : refused) {
        EXPECT_EQ(FileLocations::appGroupContainer(identifier), std::nullopt) << identifier;
    }
    // Refusals create nothing, not even the app-groups parent.
    EXPECT_FALSE(std::filesystem::exists(root_ / "app-groups"));
    EXPECT_TRUE(FileLocations::appGroupContainer("group.com.vayuna.container-tests").has_value());
}

TEST(AppGroups, IdentifiersAreReverseDnsNames) {
    // Each generated identifier is all 'a' with a dot at index 1, giving two labels; 255
    // characters is accepted and 256 is not. Spaces, separators, empty labels and non-ASCII bytes
    // are refused.
    const struct {
        std::string identifier;
        bool valid;
    } cases[] = {
        {"group.com.example.weather", true},
        {"com.example", true},
        {"group.com.ex-ample_2.Weather", true},
        {std::string(255, 'a').replace(1, 1, "."), true},
        {std::string(256, 'a').replace(1, 1, "."), false},
        {"weather", false},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"group..com", false},
        {".group.com", false},
        {"group.com.", false},
        {"group/com", false},
        {"group.com/..", false},
        {"group. com", false},
        {std::string("group.com\0x", 11), false},
        {"group.c\xc3\xb6m", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foundation::AppGroups::isValidIdentifier(c.identifier), c.valid) << c.identifier;
    }
    foundation::AppGroups::configure("group.com.vayuna.listed");
    // Configuring the same identifier twice lists it only once.
    foundation::AppGroups::configure("group.com.vayuna.listed");
    EXPECT_TRUE(foundation::AppGroups::isConfigured("group.com.vayuna.listed"));
    const auto configured = foundation::AppGroups::configured();
    EXPECT_EQ(std::count(configured.begin(), configured.end(), "group.com.vayuna.listed"), 1);
}

TEST(AppGroupsDeathTest, ConfiguringAMalformedIdentifierIsAProgrammingError) {
    // Passing a malformed identifier to configure aborts, with "reverse-DNS" in the message.
    EXPECT_DEATH(foundation::AppGroups::configure("../x"), "reverse-DNS");
}

TEST_F(StorageRootTest, AtomicWriteReplacesWholeWithAPrivateFileAndLeavesNothingBehind) {
    const auto folder = FileLocations::documentsDirectory();
    const auto target = folder / "mainScreen.png";
    std::ofstream(target) << "old picture";
    ::chmod(target.c_str(), 0644);

    // The old file was 0644 and the umask is zero, yet the replacement is 0600, so the mode is set
    // by the write itself.
    ASSERT_TRUE(foundation::writeFileAtomically(target, bytesOf("new picture")));
    EXPECT_EQ(contentOf(target), "new picture");
    EXPECT_EQ(modeOf(target), 0600u);
    // Empty Data still produces an empty file.
    ASSERT_TRUE(foundation::writeFileAtomically(folder / "empty", Data{}));
    EXPECT_EQ(contentOf(folder / "empty"), "");
    // Only the two targets remain, so no temporary file is left behind.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"empty", "mainScreen.png"}));
}

TEST_F(StorageRootTest, AFailedAtomicWriteLeavesTheTargetAndNoTemporaryFile) {
    const auto folder = FileLocations::documentsDirectory();
    const auto occupied = folder / "occupied";
    std::filesystem::create_directories(occupied / "inside");
    // Writing onto an existing folder fails and leaves the folder and its contents in place.
    EXPECT_FALSE(foundation::writeFileAtomically(occupied, bytesOf("bytes")))
        << "a folder cannot be replaced";
    EXPECT_TRUE(std::filesystem::is_directory(occupied / "inside"));

    const auto missing =
        foundation::writeFileAtomically(folder / "no-such-folder" / "file", bytesOf("bytes"));
    ASSERT_FALSE(missing);
    // A missing parent folder surfaces as an error in fileErrorDomain whose code is the errno
    // value ENOENT.
    EXPECT_EQ(missing.error()->domain(), foundation::fileErrorDomain);
    EXPECT_EQ(missing.error()->code(), ENOENT);
    // The failed writes leave no temporary file beside the folder.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"occupied"});
}

TEST_F(StorageRootTest, AWriteThatRunsOutOfSpaceHalfWayKeepsTheOldFile) {
    const auto folder = FileLocations::documentsDirectory();
    const auto target = folder / "settings.json";
    std::ofstream(target) << "old";
    // A file-size limit makes write() fail after the first 1 KiB, as a full disk would. Only a child
    // process takes the limit, so the test program's own output is unaffected.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes write() fail with EFBIG instead of the signal killing the child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // 64 KiB is far past the 1024-byte limit, so the write fails partway through.
        const auto written = foundation::writeFileAtomically(target, Data(64 * 1024, 'x'));
        ::_exit(!written && written.error()->code() == EFBIG ? 0 : 1);
    }
    // The child's exit status carries the result, 0 only when the write failed with EFBIG; _exit
    // skips the child's exit handlers.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed with EFBIG";
    // The parent still sees the old content and only the target, so the partial write neither
    // replaced it nor left a temporary file.
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"settings.json"});
}

TEST_F(StorageRootTest, ReadFileEnforcesItsLimitAndWantsARegularFile) {
    const auto folder = FileLocations::documentsDirectory();
    ASSERT_TRUE(foundation::writeFileAtomically(folder / "ten", bytesOf("0123456789")));
    // A file exactly at the limit is read; valueOr gives empty Data on failure, which would not
    // match.
    EXPECT_EQ(foundation::readFile(folder / "ten", 10).valueOr(Data{}), bytesOf("0123456789"));

    // Each failure maps to an errno code: over the limit gives EFBIG, a missing file ENOENT and a
    // folder EINVAL.
    const struct {
        const char* name;
        std::filesystem::path path;
        std::size_t limit;
        int code;
    } failures[] = {
        {"over the limit", folder / "ten", 9, EFBIG},
        {"missing", folder / "none", 100, ENOENT},
        {"a folder", folder, 100, EINVAL},
    };
    for (const auto& failure : failures) {
        const auto read = foundation::readFile(failure.path, failure.limit);
        ASSERT_FALSE(read) << failure.name;
        EXPECT_EQ(read.error()->code(), failure.code) << failure.name;
        // Every error carries a non-empty description.
        EXPECT_FALSE(read.error()->localizedDescription().empty());
    }
}
