/*
 * Tests PropertyList value kinds, their binary encoding, and SQLite-backed UserDefaults stores.
 * The fixture points FileLocations at a fresh temporary directory for each test and clears it
 * afterwards, so standard and suite stores land there. Helper functions reach past the store with
 * raw SQLite or plain file writes to plant foreign or undecodable rows and to damage pages. Tests
 * then check the typed readers' conversion rules, persistence and file modes, lazy creation,
 * console reporting, writers across threads and forked processes, transactions, moving damaged
 * files aside, suites, the standard store, and large values.
 */
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/AppGroups.h"
#include "foundation/AtomicFile.h"
#include "foundation/FileLocations.h"
#include "foundation/PropertyList.h"
#include "foundation/PropertyListEncoding.h"
#include "foundation/UserDefaults.h"

#include "platform/foundation/StorageTestHelpers.h"
#include "support/TestEnvironment.h"

using foundation::Data;
using foundation::Date;
using foundation::PropertyList;
using foundation::UserDefaults;

using storage_testing::modeOf;
using storage_testing::namesIn;

namespace {

// Runs one or more SQL statements on `file`; sqlite3_open creates the file when it is missing,
// which the foreign-schema case relies on. On failure the SQLite message is added to the test
// output.
void runSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The bytes stored under `key`, read past the store; none when there is no such row.
std::optional<Data> storedBytes(const std::filesystem::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<Data> bytes;
    // Opened read-only, so the check never creates the file or writes to the store under test.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // The key is bound as a parameter, so keys with quotes need no escaping.
        sqlite3_prepare_v2(db, "SELECT value FROM defaults WHERE key = ?1", -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // Only the first matching row is read.
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* begin = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 0));
            bytes = Data(begin, begin + sqlite3_column_bytes(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return bytes;
}

// Overwrites the bytes of `file` from `offset` on with `bytes`.
void overwrite(const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
    // Read-write mode keeps the file's existing contents and length, and it needs the file to
    // exist; output mode alone would truncate it.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(offset));
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Catches a missing file or a short write, so a damage case never passes on an undamaged file.
    ASSERT_TRUE(stream.good()) << file;
}

// `size` bytes that differ from their neighbours, in an order set by `seed`.
Data scrambled(std::size_t size, std::size_t seed = 0) {
    Data bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The product is size_t and bits 24 to 31 become the byte; for seed 0, i = 0 gives 0 and i
        // = 1 gives 2654435761 >> 24 = 158.
        bytes[i] = static_cast<std::uint8_t>((i + seed) * 2654435761u >> 24);
    }
    return bytes;
}

// Every test gets its own storage root, so stores never meet across tests.
class UserDefaultsTest : public ::testing::Test {
protected:
    // Stores made through FileLocations, standard and suites included, now resolve under this
    // test's directory.
    void SetUp() override { foundation::FileLocations::setStorageRoot(folder_.path()); }
    void TearDown() override { foundation::FileLocations::setStorageRoot(std::nullopt); }

    std::filesystem::path storeFile(std::string_view name = "test.sqlite") const {
        return folder_.path() / std::string(name);
    }

    // Constructed before SetUp and removed after TearDown, so the storage root never points at a
    // deleted folder while the test runs.
    testing_support::TemporaryDirectory folder_;
};

} // namespace

TEST(PropertyList, KindsNeverBlur) {
    const PropertyList yes(true);
    const PropertyList one(1);
    const PropertyList oneAsDouble(1.0);
    EXPECT_EQ(yes.asBool(), true);
    EXPECT_EQ(yes.asInteger(), std::nullopt);
    EXPECT_EQ(one.asInteger(), 1);
    EXPECT_EQ(one.asBool(), std::nullopt);
    EXPECT_EQ(one.asDouble(), std::nullopt);
    EXPECT_NE(one, yes);
    EXPECT_NE(one, oneAsDouble);
    // int and int64_t both make the integer kind, so they compare equal.
    EXPECT_EQ(PropertyList(0), PropertyList(std::int64_t{0}));

    // A string literal must become a string, never the Boolean its pointer would convert to.
    const PropertyList text("Paris");
    EXPECT_EQ(text.kind(), PropertyList::Kind::string);
    EXPECT_EQ(text, PropertyList(std::string("Paris")));
    EXPECT_EQ(PropertyList(Date(5.0)).asDate(), Date(5.0));
    // A date keeps its own kind and is not readable as a double.
    EXPECT_EQ(PropertyList(Date(5.0)).asDouble(), std::nullopt);
}

TEST(PropertyListEncoding, RoundTripsEveryKindAndExtremeValues) {
    // Built with an explicit length so the embedded NUL survives, which a plain C string would cut
    // off.
    std::string withNul("a\0b", 3);
    // Every byte value from 0 to 255 once, so no value can be dropped or escaped wrongly.
    Data allBytes(256);
    for (std::size_t i = 0; i < allBytes.size(); ++i) {
        allBytes[i] = static_cast<std::uint8_t>(i);
    }
    const PropertyList value(PropertyList::Dictionary{
        {"flags", PropertyList::Array{true, false}},
        {"integers", PropertyList::Array{std::numeric_limits<std::int64_t>::min(),
                                         std::numeric_limits<std::int64_t>::max(), 0, -1}},
        {"doubles", PropertyList::Array{-0.0, 1e-310, std::numeric_limits<double>::infinity(), 0.1}},
        {"strings", PropertyList::Array{"", withNul, "Zürich"}},
        {"data", PropertyList::Array{Data{}, allBytes}},
        {"dates", PropertyList::Array{Date::distantPast(), Date(-0.5)}},
        {"nested", PropertyList::Dictionary{{"", PropertyList::Array{PropertyList(PropertyList::Array{})}},
                                            {"empty", PropertyList::Dictionary{}}}},
    });
    // The dictionary covers every kind, the int64 extremes, a subnormal, infinity, empty
    // containers and an empty key in one round trip.
    const auto decoded = foundation::decodePropertyList(foundation::encodePropertyList(value));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, value);
    for (const Data& data : {Data{}, allBytes}) {
        // The buffer starts with junk: encodeData must replace the buffer's contents, not append
        // to them, for it to equal the full encoding.
        Data encoded{9, 9};
        foundation::encodeData(data, encoded);
        EXPECT_EQ(encoded, foundation::encodePropertyList(PropertyList(data))) << data.size() << " bytes";
    }
    // -0.0 == 0.0, so the sign needs its own look.
    const auto negativeZero = foundation::decodePropertyList(foundation::encodePropertyList(-0.0));
    ASSERT_TRUE(negativeZero && negativeZero->asDouble());
    EXPECT_TRUE(std::signbit(negativeZero->asDouble().value_or(0.0)));

    // NaN never equals itself, so it is checked with isnan and left out of the dictionary compared
    // above.
    const auto nan = foundation::decodePropertyList(foundation::encodePropertyList(std::nan("")));
    ASSERT_TRUE(nan && nan->asDouble());
    EXPECT_TRUE(std::isnan(*nan->asDouble()));
}

TEST(PropertyListEncoding, RejectsMalformedInput) {
    const Data integerOne = foundation::encodePropertyList(1);
    // A format byte followed by arrays nested far beyond the decoder's depth limit, which must be
    // rejected.
    Data deep(1, 1);
    deep.insert(deep.end(), 300, {7});
    for (int i = 0; i < 300; ++i) {
        deep.push_back(1);
        deep.push_back(7);
    }
    const struct {
        const char* name;
        Data bytes;
    } cases[] = {
        {"empty", {}},
        {"format byte only", {1}},
        {"other format", {2, 1}},
        {"unknown tag", {1, 9}},
        {"integer cut short", Data(integerOne.begin(), integerOne.end() - 1)},
        {"trailing byte",
         [&] {
             // A valid encoding plus one extra byte: the decoder must use up exactly all of its
             // input.
             auto bytes = integerOne;
             bytes.push_back(0);
             return bytes;
         }()},
        {"string longer than the input", {1, 4, 5, 'a', 'b'}},
        {"data with a trailing byte", {1, 5, 1, 'a', 0}},
        {"array count past the input", {1, 7, 0xff, 0xff, 0xff, 0xff, 0x0f}},
        {"varint without end", {1, 4, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}},
        {"repeated dictionary key", {1, 8, 2, 1, 'k', 1, 1, 'k', 0}},
        {"dictionary key not a string payload", {1, 8, 1, 5}},
        {"nesting deeper than the limit", deep},
    };
    for (const auto& c : cases) {
        // The owning decoder and the viewing reader must both reject each case.
        EXPECT_EQ(foundation::decodePropertyList(c.bytes), std::nullopt) << c.name;
        EXPECT_FALSE(foundation::viewPropertyList(c.bytes).has_value()) << c.name;
    }
}

// Rows give the conversions: doubles truncate toward zero (-4.7 gives -4) and give 0 outside the
// int64 range; strings convert only when they parse completely ("12abc" and "inf" give 0). The
// 2^53+1 string is exact as an integer but rounds to 2^53 as a double. Only a stored true reads as
// true, and string() answers only for strings.
TEST_F(UserDefaultsTest, TypedReadersFollowTheKindRules) {
    const Data bytes{1, 2, 3};
    const struct {
        const char* name;
        std::optional<PropertyList> stored;
        std::int64_t integer;
        bool boolean;
        double doubleValue;
        std::optional<std::string> string;
    } rows[] = {
        {"missing", std::nullopt, 0, false, 0.0, std::nullopt},
        {"true", true, 0, true, 0.0, std::nullopt},
        {"false", false, 0, false, 0.0, std::nullopt},
        {"integer 1", 1, 1, false, 1.0, std::nullopt},
        {"integer -7", -7, -7, false, -7.0, std::nullopt},
        {"double 4.7", 4.7, 4, false, 4.7, std::nullopt},
        {"double -4.7", -4.7, -4, false, -4.7, std::nullopt},
        {"double too large", 1e300, 0, false, 1e300, std::nullopt},
        {"string integer", "42", 42, false, 42.0, "42"},
        {"string large integer", "9007199254740993", 9007199254740993, false, 9007199254740992.0,
         "9007199254740993"},
        {"string decimal", "-3.9", -3, false, -3.9, "-3.9"},
        {"string with trailing text", "12abc", 0, false, 0.0, "12abc"},
        {"string true", "true", 0, false, 0.0, "true"},
        {"string inf", "inf", 0, false, 0.0, "inf"},
        {"data", bytes, 0, false, 0.0, std::nullopt},
        {"date", Date(100.0), 0, false, 0.0, std::nullopt},
        {"array", PropertyList::Array{1}, 0, false, 0.0, std::nullopt},
        {"dictionary", PropertyList::Dictionary{{"a", 1}}, 0, false, 0.0, std::nullopt},
    };
    auto defaults = UserDefaults::create(storeFile());
    for (const auto& row : rows) {
        // The missing row stores nothing, so every reader shows its default.
        if (row.stored) {
            ASSERT_TRUE(defaults->set(row.name, *row.stored)) << row.name;
        }
        EXPECT_EQ(defaults->object(row.name), row.stored) << row.name;
        EXPECT_EQ(defaults->integer(row.name), row.integer) << row.name;
        EXPECT_EQ(defaults->boolean(row.name), row.boolean) << row.name;
        EXPECT_EQ(defaults->doubleValue(row.name), row.doubleValue) << row.name;
        EXPECT_EQ(defaults->string(row.name), row.string) << row.name;
        // Each kind-specific reader answers only for its own kind.
        const auto holds = [&](PropertyList::Kind kind) { return row.stored && row.stored->kind() == kind; };
        EXPECT_EQ(defaults->data(row.name).has_value(), holds(PropertyList::Kind::data)) << row.name;
        EXPECT_EQ(defaults->date(row.name).has_value(), holds(PropertyList::Kind::date)) << row.name;
        EXPECT_EQ(defaults->array(row.name).has_value(), holds(PropertyList::Kind::array)) << row.name;
        EXPECT_EQ(defaults->dictionary(row.name).has_value(), holds(PropertyList::Kind::dictionary))
            << row.name;
    }
    EXPECT_EQ(defaults->data("data"), bytes);
    EXPECT_EQ(defaults->date("date"), Date(100.0));
}

TEST_F(UserDefaultsTest, StringArrayNeedsEveryElementToBeAString) {
    using Strings = std::vector<std::string>;
    const struct {
        const char* name;
        std::optional<PropertyList> stored;
        std::optional<Strings> expected;
    } rows[] = {
        {"missing", std::nullopt, std::nullopt},
        {"strings", PropertyList::Array{"Paris", "Rome"}, Strings{"Paris", "Rome"}},
        {"empty", PropertyList::Array{}, Strings{}},
        {"written as a string list", Strings{"Oslo", ""}, Strings{"Oslo", ""}},
        {"one number among strings", PropertyList::Array{"Paris", 5}, std::nullopt},
        // The inner list spelled as an element: clang reads Array{Array{...}} as a copy.
        {"nested array", PropertyList::Array{PropertyList(PropertyList::Array{"Paris"})}, std::nullopt},
        {"a lone string", "Paris", std::nullopt},
    };
    auto defaults = UserDefaults::create(storeFile());
    for (const auto& row : rows) {
        if (row.stored) {
            ASSERT_TRUE(defaults->set(row.name, *row.stored));
        }
        EXPECT_EQ(defaults->stringArray(row.name), row.expected) << row.name;
    }
}

TEST_F(UserDefaultsTest, ValuesPersistAcrossReopeningWithPrivateFiles) {
    const auto file = storeFile();
    {
        // Closed at the end of the block, so the reopened store below reads from disk, not from
        // this object.
        auto defaults = UserDefaults::create(file);
        ASSERT_TRUE(defaults->set("appLaunchCount", 3));
        ASSERT_TRUE(defaults->set("cityChosen", "Paris"));
        ASSERT_TRUE(defaults->set("gone", true));
        // A second set replaces the earlier value.
        ASSERT_TRUE(defaults->set("cityChosen", "Berlin"));
        ASSERT_TRUE(defaults->removeObject("gone"));
        // Removing a key that was never stored still reports success.
        ASSERT_TRUE(defaults->removeObject("never there"));
        EXPECT_EQ(modeOf(file), 0600u);
        // The WAL file exists only while SQLite keeps one, so its mode is checked only when it is
        // there.
        if (std::filesystem::exists(file.string() + "-wal")) {
            EXPECT_EQ(modeOf(file.string() + "-wal"), 0600u);
        }
    }
    auto reopened = UserDefaults::create(file);
    EXPECT_EQ(reopened->integer("appLaunchCount"), 3);
    EXPECT_EQ(reopened->string("cityChosen"), "Berlin");
    EXPECT_EQ(reopened->object("gone"), std::nullopt);
    // Only the database and SQLite's own companions: no temporary file of the creation is left.
    for (const auto& name : namesIn(folder_.path())) {
        EXPECT_THAT(name, ::testing::StartsWith("test.sqlite")) << name;
    }
}

TEST_F(UserDefaultsTest, AStoreFileAppearsOnlyWithTheFirstWrite) {
    // Neither parent folder exists yet, so the store must create both.
    const auto file = folder_.path() / "nested" / "deeper" / "test.sqlite";
    auto defaults = UserDefaults::create(file);
    // Reading and removing leave the disk untouched; no folder is made before something is
    // written.
    EXPECT_EQ(defaults->object("anything"), std::nullopt);
    EXPECT_TRUE(defaults->removeObject("anything"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "nested"));

    ASSERT_TRUE(defaults->set("anything", 1));
    // Each created folder is 0700 and the file 0600.
    EXPECT_EQ(modeOf(folder_.path() / "nested"), 0700u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
}

TEST_F(UserDefaultsTest, AWriteThatCannotReachTheDiskIsPrintedAndReturned) {
    // A regular file sits where the store's folder must go, so creating that folder fails.
    std::ofstream(folder_.path() / "occupied") << "a file where the folder belongs";
    auto defaults = UserDefaults::create(folder_.path() / "occupied" / "test.sqlite");
    testing_support::ConsoleCapture console;
    const auto written = defaults->set("cityChosen", "Paris");
    ASSERT_FALSE(written);
    // Exactly one console line, the error's own description, while set also returns the error.
    EXPECT_EQ(console.lines(), std::vector<std::string>{written.error()->localizedDescription()});
    EXPECT_EQ(defaults->string("cityChosen"), std::nullopt);
}

TEST_F(UserDefaultsTest, AValueItCannotDecodeReadsAsMissingWithOneConsoleLine) {
    auto defaults = UserDefaults::create(storeFile());
    ASSERT_TRUE(defaults->set("future", 1));
    // Replaces the stored bytes behind the store's back with bytes the decoder rejects.
    runSql(storeFile(), "UPDATE defaults SET value = x'0201' WHERE key = 'future'");
    testing_support::ConsoleCapture console;
    EXPECT_EQ(defaults->object("future"), std::nullopt);
    EXPECT_EQ(defaults->integer("future"), 0);
    // Two reads of the bad value, yet the console gets one line.
    EXPECT_EQ(console.lines().size(), 1u);
    // Writing the key again replaces the bad row, and reads work once more.
    ASSERT_TRUE(defaults->set("future", 2));
    EXPECT_EQ(defaults->integer("future"), 2);
}

TEST_F(UserDefaultsTest, TwoThreadsWritingOneStoreLoseNothing) {
    constexpr int keysPerThread = 200;
    auto defaults = UserDefaults::create(storeFile());
    // Each thread uses its own key prefix, so 400 distinct keys must all survive; an ASSERT
    // failure here ends only that thread's loop.
    auto writer = [&](const std::string& prefix) {
        for (int i = 0; i < keysPerThread; ++i) {
            ASSERT_TRUE(defaults->set(prefix + std::to_string(i), i));
            // Reads interleave with the other thread's writes.
            EXPECT_EQ(defaults->integer(prefix + std::to_string(i)), i);
        }
    };
    std::thread first(writer, "first-");
    std::thread second(writer, "second-");
    first.join();
    second.join();
    for (const char* prefix : {"first-", "second-"}) {
        for (int i = 0; i < keysPerThread; ++i) {
            // PropertyList(i) also checks that each value kept the integer kind.
            EXPECT_EQ(defaults->object(prefix + std::to_string(i)), PropertyList(i)) << prefix << i;
        }
    }
}

TEST_F(UserDefaultsTest, SeveralProcessesWritingOneStoreLoseNothing) {
    constexpr int processes = 3;
    constexpr int keysPerProcess = 60;
    const auto file = storeFile();
    // No store is open in this process while it forks: a SQLite connection must not cross a fork.
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Each child opens its own connection after the fork.
            auto defaults = UserDefaults::create(file);
            bool allWritten = true;
            for (int i = 0; i < keysPerProcess; ++i) {
                // The && stops further writes once one fails, and the exit status carries the
                // result.
                allWritten =
                    allWritten && defaults->set("p" + std::to_string(p) + "-" + std::to_string(i), i);
            }
            // _exit runs no destructors, so the store is closed here before the process ends.
            defaults.reset();
            ::_exit(allWritten ? 0 : 1);
        }
        children.push_back(child);
    }
    // The parent writes its own keys while the children write theirs.
    auto defaults = UserDefaults::create(file);
    for (int i = 0; i < keysPerProcess; ++i) {
        ASSERT_TRUE(defaults->set("parent-" + std::to_string(i), i));
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // An exit status of 0 means every write in that child succeeded.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The open store sees what the other processes wrote: nothing is cached.
    for (int i = 0; i < keysPerProcess; ++i) {
        EXPECT_EQ(defaults->integer("parent-" + std::to_string(i)), i);
        for (int p = 0; p < processes; ++p) {
            EXPECT_EQ(defaults->integer("p" + std::to_string(p) + "-" + std::to_string(i)), i)
                << p << " " << i;
        }
    }
}

TEST_F(UserDefaultsTest, AnUpdateCommitsAllItWroteOrNothing) {
    auto defaults = UserDefaults::create(storeFile());
    ASSERT_TRUE(defaults->set("count", 1));
    testing_support::ConsoleCapture console;
    // Two writes, then a failure: both writes must be rolled back.
    const auto failed = defaults->update([](UserDefaults::Transaction& store) {
        store.set("count", 2);
        store.set("other", "x");
        EXPECT_EQ(store.object("count"), PropertyList(2)) << "its own writes are seen";
        // The error returned by the closure is what update gives back.
        return foundation::Result<void>(foundation::SimpleError::make("test", 1, "The change gave up."));
    });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error()->localizedDescription(), "The change gave up.");
    EXPECT_TRUE(console.lines().empty()) << "the change's own failure is its caller's to print";
    // The value from before the transaction is still there, and the new key never appears.
    EXPECT_EQ(defaults->integer("count"), 1);
    EXPECT_EQ(defaults->object("other"), std::nullopt);

    // A value it cannot decode is still there to keep aside, byte for byte, under a new key each time.
    runSql(storeFile(), "INSERT INTO defaults VALUES('future', x'0201')");
    std::vector<std::string> kept;
    ASSERT_TRUE(defaults->update([&](UserDefaults::Transaction& store) {
        EXPECT_TRUE(store.contains("future"));
        // contains sees the row even though object cannot decode it.
        EXPECT_EQ(store.object("future"), std::nullopt);
        EXPECT_FALSE(store.contains("missing"));
        // Nothing to copy for a missing key, so no key comes back.
        EXPECT_EQ(store.keepCopyAside("missing"), std::nullopt);
        for (int copy = 0; copy < 2; ++copy) {
            // Each call must store a copy under a fresh key; an empty string stands for a failed
            // call.
            kept.push_back(store.keepCopyAside("future").value_or(""));
        }
        store.set("future", 3);
        return foundation::Result<void>::success();
    }));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0], kept[1]);
    for (const auto& key : kept) {
        EXPECT_THAT(key, ::testing::StartsWith("future.corrupt-"));
        // The copies keep the exact planted bytes, not a re-encoding.
        EXPECT_EQ(storedBytes(storeFile(), key), (Data{2, 1}));
    }
    // The write made after the copies committed along with them.
    EXPECT_EQ(defaults->integer("future"), 3);
}

TEST_F(UserDefaultsTest, AForeignOrDamagedFileReadsAsEmptyAndIsMovedAsideByTheNextWrite) {
    const auto makeGarbage = [](const std::filesystem::path& file) {
        // 4096 bytes of one repeated value, which SQLite cannot open as a database.
        std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a');
    };
    const auto makeForeignSchema = [](const std::filesystem::path& file) {
        runSql(file, "CREATE TABLE cities(name TEXT); INSERT INTO cities VALUES('Paris');");
    };
    const auto makeLookalike = [](const std::filesystem::path& file) {
        // The right table shape with none of the store's marks.
        runSql(file, "CREATE TABLE defaults(key TEXT PRIMARY KEY, value BLOB);");
    };
    // Creates a zero-length file.
    const auto makeEmptyFile = [](const std::filesystem::path& file) { std::ofstream{file}; };
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&);
    } cases[] = {
        {"garbage bytes", makeGarbage},
        {"another program's SQLite file", makeForeignSchema},
        {"a defaults table without our marks", makeLookalike},
        {"an empty file", makeEmptyFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so the aside files of one case never count toward
        // another.
        testing_support::TemporaryDirectory folder;
        const auto file = folder.path() / "bad.sqlite";
        c.make(file);
        // The exact bytes before the store touches the file, to compare with the copy that is
        // moved aside.
        const auto original = foundation::readFile(file, 1 << 20);
        ASSERT_TRUE(original);

        testing_support::ConsoleCapture console;
        auto defaults = UserDefaults::create(file);
        EXPECT_EQ(defaults->object("cityChosen"), std::nullopt);
        EXPECT_EQ(defaults->integer("tempScale"), 0);
        // Two reads of the bad file, reported in one line.
        EXPECT_EQ(console.lines().size(), 1u) << "reported once";

        // The first write moves the bad file aside and starts a new store in its place.
        ASSERT_TRUE(defaults->set("cityChosen", "Paris"));
        EXPECT_EQ(defaults->string("cityChosen"), "Paris");
        EXPECT_EQ(modeOf(file), 0600u);

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("bad.sqlite.corrupt-") &&
                !entry.path().string().ends_with("-wal")) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        // The moved-aside file keeps the bytes it had when found.
        EXPECT_EQ(foundation::readFile(aside.front(), 1 << 20).valueOr(Data{}), *original)
            << "kept unchanged";

        defaults.reset();
        // A fresh store on the same path reads the new value, so the replacement is a working
        // store.
        EXPECT_EQ(UserDefaults::create(file)->string("cityChosen"), "Paris");
    }
}

TEST_F(UserDefaultsTest, AFileDamagedInsideItsPagesIsFoundBeforeAWriteIsTrustedToIt) {
    // A closed store of four small settings: page 1 holds the schema, page 2 the rows, page 3 the keys'
    // index. The damage leaves the header, and so the marks, intact.
    constexpr std::size_t page = 4096;
    const struct {
        const char* name;
        std::size_t offset;
        std::string bytes;
    } cases[] = {
        {"a row's cell pointer sent to another row", page + 14, std::string(1, '\0')},
        {"the rows' cells overwritten", page + 8, std::string(page - 8, '\x5a')},
        {"the end of the index page overwritten", 2 * page + 3000, std::string(page - 3000, '\x5a')},
        {"the index page zeroed", 2 * page, std::string(page, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TemporaryDirectory folder;
        const auto file = folder.path() / "settings.sqlite";
        {
            auto defaults = UserDefaults::create(file);
            for (const char* key : {"tempScale", "cityChosen", "recentPicks", "appLaunched"}) {
                ASSERT_TRUE(defaults->set(key, "Paris"));
            }
        }
        // With no WAL left, every setting lives in the main file, so the damage below reaches
        // them.
        ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "closing leaves the file complete";
        overwrite(file, c.offset, c.bytes);
        const auto damaged = foundation::readFile(file, 1 << 20);
        ASSERT_TRUE(damaged);

        testing_support::ConsoleCapture console;
        auto defaults = UserDefaults::create(file);
        // The write must go to a new store, not into the damaged file.
        ASSERT_TRUE(defaults->set("city", "Rome"));
        EXPECT_EQ(defaults->string("city"), "Rome") << "a write that succeeded reads back";
        defaults.reset();
        // Read through a fresh store too, so the value is really on disk.
        EXPECT_EQ(UserDefaults::create(file)->string("city"), "Rome");
        EXPECT_TRUE(console.contains("is damaged")) << "found when the file was opened";

        const auto names = namesIn(folder.path());
        const auto aside = std::find_if(names.begin(), names.end(), [](const std::string& name) {
            return name.starts_with("settings.sqlite.corrupt-") && !name.ends_with("-wal");
        });
        ASSERT_NE(aside, names.end());
        // Compared with the bytes right after the damage, so the new write must not have landed in
        // the moved file.
        EXPECT_EQ(foundation::readFile(folder.path() / *aside, 1 << 20).valueOr(Data{}), *damaged)
            << "the damaged file is kept as it was, without the new write";
    }
}

TEST_F(UserDefaultsTest, ProcessesThatAllFindTheFileDamagedKeepEachOthersWrites) {
    constexpr int processes = 4;
    const auto file = storeFile("shared.sqlite");
    // Garbage bytes every child will find bad.
    std::ofstream(file, std::ios::binary) << std::string(8192, '\x5a');
    // Every child judges the file bad first, then all write at once, so they race to move it aside.
    int judged[2];
    int go[2];
    ASSERT_EQ(::pipe(judged), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(judged[0]);
            ::close(go[1]);
            auto defaults = UserDefaults::create(file);
            // The bad file reads as empty.
            const bool empty = !defaults->object("anything").has_value();
            char byte = 'j';
            char released = 0;
            // read returns 0 only at end of file, which comes when the parent closes its write end
            // of `go` and every child has closed its copy.
            const bool synchronised = ::write(judged[1], &byte, 1) == 1 && ::read(go[0], &released, 1) == 0;
            const bool written = defaults->set("process-" + std::to_string(p), p).hasValue();
            defaults.reset();
            ::_exit(empty && synchronised && written ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(judged[1]);
    ::close(go[0]);
    char byte = 0;
    for (int p = 0; p < processes; ++p) {
        // One byte per child: all four have judged the file before any is released.
        ASSERT_EQ(::read(judged[0], &byte, 1), 1);
    }
    ::close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::close(judged[0]);

    auto defaults = UserDefaults::create(file);
    for (int p = 0; p < processes; ++p) {
        // Every child's write survived the race.
        EXPECT_EQ(defaults->integer("process-" + std::to_string(p)), p) << p;
    }
    const auto names = namesIn(folder_.path());
    // Exactly one file moved aside: a process that arrives after the move must not move the new
    // store aside too.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) {
                                return name.starts_with("shared.sqlite.corrupt-") && !name.ends_with("-wal");
                            }),
              1)
        << "only the damaged file was moved aside";
}

TEST_F(UserDefaultsTest, OnlyConfiguredSuitesOpen) {
    // Only this one group is configured.
    foundation::AppGroups::configure("group.com.vayuna.defaults-tests");
    // An unconfigured group, path-escape attempts, empty and short names, and badly dotted names
    // must all be refused.
    for (const char* identifier : {"group.com.vayuna.not-configured", "../x", "", "x", "group/../../x",
                                   "group.com.vayuna.defaults-tests/../x", "group..com", ".group.com"}) {
        EXPECT_EQ(UserDefaults::suite(identifier), nullptr) << identifier;
    }
    auto suite = UserDefaults::suite("group.com.vayuna.defaults-tests");
    ASSERT_NE(suite, nullptr);
    // Asking again while the pointer is held returns the same object.
    EXPECT_EQ(UserDefaults::suite("group.com.vayuna.defaults-tests"), suite) << "one object while it is held";
    EXPECT_EQ(suite->databaseFile().parent_path(), foundation::FileLocations::preferencesDirectory());
    ASSERT_TRUE(suite->set("tempScale", 1));
    // A write to the suite does not show in standard.
    EXPECT_EQ(UserDefaults::standard()->object("tempScale"), std::nullopt)
        << "suites are apart from standard";
}

TEST_F(UserDefaultsTest, StandardIsOneObjectPerStorageRoot) {
    auto standard = UserDefaults::standard();
    EXPECT_EQ(UserDefaults::standard(), standard);
    // The standard store lives in the storage root's preferences folder.
    EXPECT_EQ(standard->databaseFile(), folder_.path() / "preferences" / "standard.sqlite");
    ASSERT_TRUE(standard->set("appLaunchCount", 1));

    testing_support::TemporaryDirectory otherDevice;
    foundation::FileLocations::setStorageRoot(otherDevice.path());
    // A new storage root gives a different standard object, and it reads the new root's empty
    // store.
    EXPECT_NE(UserDefaults::standard(), standard);
    EXPECT_EQ(UserDefaults::standard()->integer("appLaunchCount"), 0);
}

TEST_F(UserDefaultsTest, AStoreNoticesItsFileWasRemovedOrReplaced) {
    const auto file = storeFile();
    auto defaults = UserDefaults::create(file);
    ASSERT_TRUE(defaults->set("cityChosen", "Paris"));
    // Removes the database with its WAL and shared-memory companions while the store is open.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(file.string() + suffix);
    }
    // The open store must see that its file is gone, not serve the old contents.
    EXPECT_EQ(defaults->string("cityChosen"), std::nullopt)
        << "the open connection must not keep the old file";
    // After the removal, a write still succeeds, on a new file.
    ASSERT_TRUE(defaults->set("cityChosen", "Rome"));

    // Another program moves the store aside with its WAL, as damaged-file handling does, and puts a new
    // one in place.
    const auto replacement = storeFile("replacement.sqlite");
    {
        // Closed at the end of the block, so its file is complete before it is moved into place.
        auto other = UserDefaults::create(replacement);
        ASSERT_TRUE(other->set("cityChosen", "Oslo"));
    }
    const auto aside = storeFile("aside.sqlite");
    std::filesystem::rename(file, aside);
    // The WAL moves with the database, since the last write may exist only in the WAL.
    std::filesystem::rename(file.string() + "-wal", aside.string() + "-wal");
    std::filesystem::remove(file.string() + "-shm");
    std::filesystem::rename(replacement, file);
    // The open store reads the file now at its path, not the one it had open before.
    EXPECT_EQ(defaults->string("cityChosen"), "Oslo");
    EXPECT_EQ(UserDefaults::create(aside)->string("cityChosen"), "Rome") << "the moved store is intact";
}

// Large values come back whole, also after another connection replaced them (the store keeps their pages
// in memory between reads); values another program stored as text, null or nothing read as before.
TEST_F(UserDefaultsTest, LargeAndForeignValuesReadAsStored) {
    auto defaults = UserDefaults::create(storeFile());
    // Three MiB plus 17, so the value is not a round size.
    const Data large = scrambled(3 * 1024 * 1024 + 17);
    ASSERT_TRUE(defaults->set("previousWeatherData", large));
    EXPECT_EQ(defaults->data("previousWeatherData"), large);
    EXPECT_EQ(defaults->data("previousWeatherData"), large) << "read again";
    ASSERT_TRUE(defaults->update([&](UserDefaults::Transaction& store) {
        EXPECT_EQ(store.object("previousWeatherData"), PropertyList(large)) << "inside a transaction";
        return foundation::Result<void>::success();
    }));

    // Another program's write, one byte different, through its own connection.
    Data changed = large;
    // One flipped byte in the middle, so a stale copy of the old pages would fail the comparison.
    changed[large.size() / 2] ^= 0xFF;
    const Data encoded = foundation::encodePropertyList(PropertyList(changed));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE defaults SET value = ?1 WHERE key = 'previousWeatherData'", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    // SQLITE_STATIC is enough because `encoded` lives past the step.
    sqlite3_bind_blob64(statement, 1, encoded.data(), encoded.size(), SQLITE_STATIC);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // The store must return the other connection's new bytes, not pages it read before.
    EXPECT_EQ(defaults->data("previousWeatherData"), changed);

    // Rows planted as text, as NULL and as an empty blob.
    const struct {
        const char* sql;
        std::optional<PropertyList> read;
    } foreign[] = {
        {"INSERT INTO defaults VALUES('text', CAST(x'010403686921' AS TEXT))", PropertyList("hi!")},
        {"INSERT INTO defaults VALUES('null', NULL)", std::nullopt},
        {"INSERT INTO defaults VALUES('empty', x'')", std::nullopt},
    };
    for (const auto& value : foreign) {
        runSql(storeFile(), value.sql);
    }
    const testing_support::ConsoleCapture console;
    EXPECT_EQ(defaults->object("text"), foreign[0].read);
    EXPECT_EQ(defaults->object("null"), foreign[1].read);
    EXPECT_EQ(defaults->object("empty"), foreign[2].read);
    // Three reads, one console line.
    EXPECT_EQ(console.lines().size(), 1u) << "the undecodable values are reported once";
}

// Seen where the store holds it, every value reads as `object` decodes it: data and strings as their
// bytes, any other kind as other, and nothing for a missing or undecodable value, in a transaction too;
// data stored from its bytes reads back as data.
TEST_F(UserDefaultsTest, AValueReadWhereItIsStoredMatchesItsDecodedForm) {
    auto defaults = UserDefaults::create(storeFile());
    const Data large = scrambled(3 * 1024 * 1024 + 5);
    // setData stores the bytes directly.
    ASSERT_TRUE(defaults->setData("data", large));
    ASSERT_TRUE(defaults->set("emptyData", Data{}));
    ASSERT_TRUE(defaults->set("string", "Zürich"));
    ASSERT_TRUE(defaults->set("integer", 5));
    ASSERT_TRUE(defaults->set("dictionary", PropertyList::Dictionary{{"k", Data{1}}}));
    ASSERT_TRUE(defaults->set("future", 1));
    runSql(storeFile(), "UPDATE defaults SET value = x'0201' WHERE key = 'future'");
    runSql(storeFile(), "INSERT INTO defaults VALUES('text', CAST(x'010403686921' AS TEXT))");
    using Kind = foundation::EncodedValue::Kind;
    const std::string zurich = "Zürich";
    const struct {
        const char* key;
        std::optional<Kind> kind;
        Data payload;
    } cases[] = {
        {"data", Kind::data, large},
        {"emptyData", Kind::data, {}},
        {"string", Kind::string, Data(zurich.begin(), zurich.end())},
        {"text", Kind::string, Data{'h', 'i', '!'}},
        {"integer", Kind::other, {}},
        {"dictionary", Kind::other, {}},
        {"future", std::nullopt, {}},
        {"missing", std::nullopt, {}},
    };
    // Generic so the same check runs on a store and on a transaction, both of which have
    // readObject.
    const auto check = [](const auto& reader, const auto& c, const char* where) {
        int calls = 0;
        // The callback must run exactly once, also when the value is missing or undecodable.
        reader.readObject(c.key, [&](std::optional<foundation::EncodedValue> value) {
            ++calls;
            // A missing or undecodable value arrives as no value at all.
            ASSERT_EQ(value ? std::optional(value->kind) : std::nullopt, c.kind) << c.key << where;
            if (value) {
                // Compared element by element, so the payload need not be a Data.
                EXPECT_TRUE(std::ranges::equal(value->payload, c.payload)) << c.key << where;
            }
        });
        EXPECT_EQ(calls, 1) << c.key << where;
    };
    const testing_support::ConsoleCapture console;
    for (const auto& c : cases) {
        check(*defaults, c, "");
    }
    ASSERT_TRUE(defaults->update([&](UserDefaults::Transaction& store) {
        for (const auto& c : cases) {
            check(store, c, " in a transaction");
        }
        // Written inside the transaction and read after commit below.
        store.setData("written", large);
        return foundation::Result<void>::success();
    }));
    EXPECT_EQ(defaults->data("written"), large);
    // The bad value is read twice, once outside the transaction and once inside it, but reported
    // once.
    EXPECT_EQ(console.lines().size(), 1u) << "the undecodable value is reported once";
}

// The memory SQLite builds large rows in is kept and handed out again: values that grow and shrink,
// written in turn to two stores, each read back whole, also through a fresh store on the same file.
TEST_F(UserDefaultsTest, LargeValuesOfChangingSizesReadBackWhole) {
    auto first = UserDefaults::create(storeFile("first.sqlite"));
    auto second = UserDefaults::create(storeFile("second.sqlite"));
    // Sizes grow and shrink, so space kept from a larger row must still return the right length.
    const std::size_t sizes[] = {1024 * 1024, 5 * 1024 * 1024 + 1, 300 * 1024, 3 * 1024 * 1024, 5 * 1024 * 1024};
    Data last;
    for (std::size_t turn = 0; turn < std::size(sizes); ++turn) {
        Data value = scrambled(sizes[turn], turn);
        // Even turns (0, 2, 4) write to first and odd turns (1, 3) to second.
        auto& store = turn % 2 == 0 ? first : second;
        ASSERT_TRUE(store->set("value", value)) << sizes[turn];
        EXPECT_EQ(store->data("value"), value) << sizes[turn];
        if (turn % 2 == 0) {
            // Keeps first's latest value, which is turn 4's value by the end.
            last = std::move(value);
        }
    }
    // second last got turn 3's value, 3 MiB.
    EXPECT_EQ(second->data("value")->size(), sizes[3]);
    first.reset();
    // A fresh store on first's file returns the turn 4 value whole.
    EXPECT_EQ(UserDefaults::create(storeFile("first.sqlite"))->data("value"), last);
}
