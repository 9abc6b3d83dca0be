#include "foundation/DefaultsDatabase.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/AtomicFile.h"
#include "foundation/Console.h"
#include "foundation/Date.h"
#include "foundation/FileDescriptor.h"

namespace foundation {
namespace {

// "VYDF" in the header's application-id field marks a file as ours; user_version is the schema version.
constexpr int applicationId = 0x56594446;
constexpr int schemaVersion = 1;
constexpr int busyTimeoutMilliseconds = 10000;
constexpr int writeAttempts = 2;

enum class Sql : std::size_t { locate, select, contains, upsert, remove, copy, begin, commit, rollback, count };

constexpr std::array<const char*, static_cast<std::size_t>(Sql::count)> sqlText{
    // Where a value lives and how long it is, without loading it: a blob is then read straight into
    // a buffer of ours, rather than into one SQLite allocates for the whole value each time.
    "SELECT rowid, typeof(value) = 'blob', length(value) FROM defaults WHERE key = ?1",
    "SELECT value FROM defaults WHERE key = ?1",
    "SELECT 1 FROM defaults WHERE key = ?1",
    "INSERT INTO defaults(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM defaults WHERE key = ?1",
    "INSERT INTO defaults(key, value) SELECT ?2, value FROM defaults WHERE key = ?1",
    // Immediate: the write lock is taken (or waited for) up front, so a writer never fails half-way
    // because another process committed after it started reading.
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

constexpr const char* createSchema = "PRAGMA journal_mode = WAL;"
                                     "PRAGMA application_id = 1448690758;"
                                     "PRAGMA user_version = 1;"
                                     "CREATE TABLE defaults(key TEXT PRIMARY KEY, value BLOB);";
static_assert(applicationId == 1448690758);

// SQLite builds every stored row in one allocation as large as the value. The C library hands blocks
// that large back to the system when they are freed, so each write of a large value faulted in and
// zeroed megabytes of fresh pages, about half of its time. SQLite's memory therefore comes through
// here: small blocks straight from malloc, large ones kept when freed (a few, bounded) for the next
// large value to reuse.
class KeptLargeBlocks {
public:
    static void install() {
        static std::once_flag once;
        std::call_once(once, [] {
            static const sqlite3_mem_methods methods{allocate, release, resize, sizeOf, roundUp, start, stop, nullptr};
            // Fails harmlessly when SQLite is already in use in this process; it then keeps its own.
            sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        });
    }

private:
    // Each block starts with its usable size, padded so the caller's bytes stay 16-byte aligned.
    static constexpr std::size_t header = 16;
    static constexpr std::size_t largeBlock = 256 * 1024;
    static constexpr std::size_t keptBlocks = 2;
    static constexpr std::size_t largestKept = 64 * 1024 * 1024;

    struct Shelf {
        std::mutex mutex;
        std::array<void*, keptBlocks> blocks{};
    };

    // Never destroyed: connections closing as the process exits still hand their blocks back here.
    static Shelf& shelf() {
        static Shelf& instance = *new Shelf();
        return instance;
    }

    static std::size_t& sizeField(void* block) { return *static_cast<std::size_t*>(block); }
    static void* userBytes(void* block) { return static_cast<std::uint8_t*>(block) + header; }
    static void* blockOf(void* bytes) { return static_cast<std::uint8_t*>(bytes) - header; }

    static void* allocate(int requested) {
        const auto size = static_cast<std::size_t>(roundUp(requested));
        if (size >= largeBlock) {
            std::lock_guard lock(shelf().mutex);
            for (auto& kept : shelf().blocks) {
                if (kept != nullptr && sizeField(kept) >= size) {
                    return userBytes(std::exchange(kept, nullptr));
                }
            }
        }
        void* block = std::malloc(header + size);
        if (block == nullptr) {
            return nullptr;
        }
        sizeField(block) = size;
        return userBytes(block);
    }

    static void release(void* bytes) {
        if (bytes == nullptr) {
            return;
        }
        void* block = blockOf(bytes);
        const std::size_t size = sizeField(block);
        if (size >= largeBlock && size <= largestKept) {
            std::lock_guard lock(shelf().mutex);
            // Keeps the larger blocks: they serve every value up to their size.
            auto smallest = std::min_element(shelf().blocks.begin(), shelf().blocks.end(), [](void* a, void* b) {
                return (a == nullptr ? 0 : sizeField(a)) < (b == nullptr ? 0 : sizeField(b));
            });
            if (*smallest == nullptr || sizeField(*smallest) < size) {
                std::swap(*smallest, block);
            }
        }
        std::free(block);
    }

    static void* resize(void* bytes, int requested) {
        if (bytes != nullptr && static_cast<std::size_t>(roundUp(requested)) <= sizeField(blockOf(bytes))) {
            return bytes;
        }
        void* moved = allocate(requested);
        if (moved != nullptr && bytes != nullptr) {
            std::memcpy(moved, bytes, sizeField(blockOf(bytes)));
            release(bytes);
        }
        return moved;
    }

    static int sizeOf(void* bytes) { return bytes == nullptr ? 0 : static_cast<int>(sizeField(blockOf(bytes))); }
    static int roundUp(int requested) {
        constexpr std::int64_t largest = std::numeric_limits<int>::max() & ~7;
        return static_cast<int>(std::min<std::int64_t>((std::max<std::int64_t>(requested, 1) + 7) & ~7, largest));
    }
    static int start(void*) { return SQLITE_OK; }
    static void stop(void*) {}
};

// SQLite takes lengths as int; a longer key cannot be bound, so it can neither be stored nor found.
bool isBindable(std::string_view key) {
    return key.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

ErrorPtr databaseError(std::string_view action, int code) {
    return SimpleError::make("foundation.defaults", code,
                             "The settings could not be " + std::string(action) + ": " +
                                 sqlite3_errstr(code) + ".");
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement when a call is done with it, however it leaves.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

std::string utcStamp() {
    const auto seconds = static_cast<std::time_t>(Date::now().timeIntervalSince1970());
    std::tm parts{};
    ::gmtime_r(&seconds, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    auto result = file;
    result += suffix;
    return result;
}

// "<name>.corrupt-<UTC time>", with "-2", "-3" ... added while `taken` says the name is in use.
std::string unusedAsideName(std::string name, const std::function<bool(const std::string&)>& taken) {
    const auto stem = std::move(name) + ".corrupt-" + utcStamp();
    auto candidate = stem;
    for (int n = 2; taken(candidate); ++n) {
        candidate = stem + "-" + std::to_string(n);
    }
    return candidate;
}

std::filesystem::path temporaryName(const std::filesystem::path& file) {
    std::random_device device;
    return file.parent_path() / ("." + file.filename().string() + ".new-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(device()));
}

// Fills a new database at `path` (already created, empty, mode 0600) with the schema.
Result<void> buildSchema(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK) {
        return databaseError("created", opened);
    }
    if (const int built = sqlite3_exec(db.get(), createSchema, nullptr, nullptr, nullptr);
        built != SQLITE_OK) {
        return databaseError("created", built);
    }
    // Closing checkpoints the WAL into the file and removes it, so the file alone is complete.
    if (const int closed = sqlite3_close_v2(db.release()); closed != SQLITE_OK) {
        return databaseError("created", closed);
    }
    if (const int synced = flushToDisk(path); synced != 0) {
        return makeFileError("created", path, synced);
    }
    return Result<void>::success();
}

} // namespace

struct DefaultsDatabase::Connection {
    explicit Connection(sqlite3* db) : handle(db) {}
    ~Connection() {
        for (auto& statement : statements) {
            statement.reset();
        }
        sqlite3_close_v2(handle);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The cached statement, prepared on first use; null after a failure, whose code is in `failure`.
    sqlite3_stmt* statement(Sql which, int& failure) {
        auto& slot = statements[static_cast<std::size_t>(which)];
        if (!slot) {
            sqlite3_stmt* prepared = nullptr;
            failure = sqlite3_prepare_v3(handle, sqlText[static_cast<std::size_t>(which)], -1,
                                         SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
            slot.reset(prepared);
        }
        return slot.get();
    }

    // Runs a statement without results; SQLITE_DONE becomes SQLITE_OK.
    int run(Sql which) {
        int failure = SQLITE_OK;
        sqlite3_stmt* statement = this->statement(which, failure);
        if (statement == nullptr) {
            return failure;
        }
        StatementUse use(statement);
        const int stepped = sqlite3_step(statement);
        return stepped == SQLITE_DONE ? SQLITE_OK : stepped;
    }

    // Runs a statement with `key` bound as ?1 and `bindMore` binding the rest: SQLITE_ROW when it gave a
    // row (handed to `row` first), SQLITE_OK when done without one, else the failure.
    int runWithKey(Sql which, std::string_view key, const std::function<void(sqlite3_stmt*)>& bindMore,
                   const std::function<void(sqlite3_stmt*)>& row) {
        int failure = SQLITE_OK;
        sqlite3_stmt* statement = this->statement(which, failure);
        if (statement == nullptr) {
            return failure;
        }
        StatementUse use(statement);
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (bindMore) {
            bindMore(statement);
        }
        const int stepped = sqlite3_step(statement);
        if (stepped == SQLITE_ROW && row) {
            row(statement);
        }
        return stepped == SQLITE_DONE ? SQLITE_OK : stepped;
    }

    // The value under `key` handed to `consume`: SQLITE_ROW when there is one, SQLITE_OK when not.
    int select(std::string_view key, const std::function<void(std::span<const std::uint8_t>)>& consume) {
        int code = SQLITE_OK;
        const int located = runWithKey(Sql::locate, key, nullptr, [&](sqlite3_stmt* statement) {
            // Read while the statement still holds its row, so the value is the one just located.
            code = readBlob(statement, [&](sqlite3_blob* blob, int size) {
                std::uint8_t* bytes = room(static_cast<std::size_t>(size));
                const int read = size == 0 ? SQLITE_OK : sqlite3_blob_read(blob, bytes, size, 0);
                if (read == SQLITE_OK) {
                    consume(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)));
                }
                return read;
            });
        });
        // Not a blob (another program's text or null): as SQLite hands it over.
        if (located == SQLITE_ROW && code == SQLITE_MISMATCH) {
            return runWithKey(Sql::select, key, nullptr, [&](sqlite3_stmt* statement) {
                const auto* begin = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 0));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
                consume(begin == nullptr ? std::span<const std::uint8_t>() : std::span(begin, size));
            });
        }
        return located == SQLITE_ROW && code != SQLITE_OK ? code : located;
    }

    // True when the blob under `key` holds exactly `bytes`, compared a chunk at a time. Otherwise false,
    // with `code` the failure (SQLITE_OK when the value is simply different or missing).
    bool holds(std::string_view key, std::span<const std::uint8_t> bytes, int& code) {
        bool same = false;
        int failure = SQLITE_OK;
        const int located = runWithKey(Sql::locate, key, nullptr, [&](sqlite3_stmt* statement) {
            const int read = readBlob(statement, [&](sqlite3_blob* blob, int size) {
                if (static_cast<std::size_t>(size) != bytes.size()) {
                    return SQLITE_OK;
                }
                constexpr int chunk = 64 * 1024;
                std::uint8_t* piece = room(chunk);
                for (int offset = 0; offset < size; offset += chunk) {
                    const int length = std::min(chunk, size - offset);
                    if (const int result = sqlite3_blob_read(blob, piece, length, offset);
                        result != SQLITE_OK) {
                        return result;
                    }
                    if (!std::equal(piece, piece + length, bytes.begin() + offset)) {
                        return SQLITE_OK;
                    }
                }
                same = true;
                return SQLITE_OK;
            });
            if (read != SQLITE_OK && read != SQLITE_MISMATCH) {
                same = false;
                failure = read;
            }
        });
        code = located == SQLITE_ROW || located == SQLITE_OK ? failure : located;
        return same;
    }

    // Opens the blob of the located row for `use(blob, size)`, whose code it returns; SQLITE_MISMATCH
    // when the value is not a blob.
    int readBlob(sqlite3_stmt* located, const std::function<int(sqlite3_blob*, int)>& use) {
        if (sqlite3_column_int(located, 1) == 0) {
            return SQLITE_MISMATCH;
        }
        sqlite3_blob* blob = nullptr;
        const int opened = sqlite3_blob_open(handle, "main", "defaults", "value", sqlite3_column_int64(located, 0), 0, &blob);
        if (opened != SQLITE_OK) {
            sqlite3_blob_close(blob);
            return opened;
        }
        const int used = use(blob, sqlite3_column_int(located, 2));
        const int closed = sqlite3_blob_close(blob);
        return used != SQLITE_OK ? used : closed;
    }

    // Runs a one-row query and puts its first column into `value` (0 without a row); returns the code.
    int queryInteger(const char* sql, int& value) {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
        Statement statement(raw);
        if (prepared != SQLITE_OK) {
            return prepared;
        }
        const int stepped = sqlite3_step(statement.get());
        if (stepped == SQLITE_ROW) {
            value = sqlite3_column_int(statement.get(), 0);
            return SQLITE_OK;
        }
        value = 0;
        return stepped == SQLITE_DONE ? SQLITE_OK : stepped;
    }

    // Runs `PRAGMA quick_check`: `sound` is true when it says "ok"; returns the code.
    int isSound(bool& sound) {
        sqlite3_stmt* raw = nullptr;
        const int prepared = sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &raw, nullptr);
        Statement statement(raw);
        if (prepared != SQLITE_OK) {
            return prepared;
        }
        const int stepped = sqlite3_step(statement.get());
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        sound = stepped == SQLITE_ROW && text != nullptr && std::string_view(text) == "ok";
        return stepped == SQLITE_ROW || stepped == SQLITE_DONE ? SQLITE_OK : stepped;
    }

    // At least `size` bytes of `buffer`, uninitialised: the reads overwrite them, so a large value is not
    // cleared first.
    std::uint8_t* room(std::size_t size) {
        if (size > bufferSize) {
            buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
            bufferSize = size;
        }
        return buffer.get();
    }

    sqlite3* handle;
    std::array<Statement, static_cast<std::size_t>(Sql::count)> statements;
    // Where values are read to; it only grows, so that reading a large value again allocates nothing.
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t bufferSize = 0;
};

DefaultsDatabase::DefaultsDatabase(std::filesystem::path file) : file_(std::move(file)) {
    KeptLargeBlocks::install();
}

DefaultsDatabase::~DefaultsDatabase() = default;

Result<bool> DefaultsDatabase::read(std::string_view key,
                                    const std::function<void(std::span<const std::uint8_t>)>& consume) {
    if (auto ready = prepare(Purpose::reading); !ready) {
        return ready.error();
    }
    if (state_ != State::open || !isBindable(key)) {
        return false;
    }
    const int code = connection_->select(key, consume);
    if (code == SQLITE_ROW || code == SQLITE_OK) {
        return code == SQLITE_ROW;
    }
    return readFailure(code);
}

Result<void> DefaultsDatabase::write(std::string_view key, const Data& bytes) {
    return modify(Purpose::writing, [&](DefaultsTransaction& transaction) {
        transaction.write(key, bytes);
        return Result<void>::success();
    });
}

Result<void> DefaultsDatabase::remove(std::string_view key) {
    // Removing from a missing or unreadable store has nothing to do, and is no reason to start a new one.
    return modify(Purpose::reading, [&](DefaultsTransaction& transaction) {
        transaction.remove(key);
        return Result<void>::success();
    });
}

Result<void> DefaultsDatabase::update(const Change& change) {
    return modify(Purpose::writing, change);
}

Result<bool> DefaultsDatabase::readFailure(int code) {
    if (isDamage(code)) {
        markForeign();
        return false;
    }
    return databaseError("read", code);
}

Result<void> DefaultsDatabase::modify(Purpose purpose, const Change& change) {
    // A file found damaged only now is moved aside by the second attempt.
    Result<void> outcome;
    for (int attempt = 0; attempt < writeAttempts; ++attempt) {
        if (auto ready = prepare(purpose); !ready) {
            return ready.error();
        }
        if (state_ != State::open) {
            if (purpose == Purpose::reading) {
                return Result<void>::success();
            }
            // The file in place was judged bad as it opened (another process put it there): the next
            // attempt moves it aside too. A write never reports success without being stored.
            outcome = databaseError("saved", SQLITE_NOTADB);
            continue;
        }
        int code = SQLITE_OK;
        outcome = transaction(change, code);
        if (code == SQLITE_OK) {
            return outcome;
        }
        outcome = databaseError("saved", code);
        if (!isDamage(code)) {
            return outcome;
        }
        markForeign();
    }
    return outcome;
}

// The change's own outcome; `code` is the database's failure, SQLITE_OK when it had none.
Result<void> DefaultsDatabase::transaction(const Change& change, int& code) {
    code = connection_->run(Sql::begin);
    if (code != SQLITE_OK) {
        return Result<void>::success();
    }
    DefaultsTransaction transaction(*connection_);
    auto outcome = change(transaction);
    code = transaction.failure_;
    if (code == SQLITE_OK && outcome) {
        code = connection_->run(Sql::commit);
    }
    if (!sqlite3_get_autocommit(connection_->handle)) {
        connection_->run(Sql::rollback);
    }
    return outcome;
}

Result<void> DefaultsDatabase::prepare(Purpose purpose) {
    const auto identity = currentIdentity();
    // Another process moved the file aside, or somebody removed it: what we hold is not the store any more.
    if (state_ != State::closed && identity != identity_) {
        close();
    }
    if (state_ == State::closed && identity) {
        if (auto opened = openExisting(); !opened) {
            return opened;
        }
    }
    if (state_ == State::open || purpose == Purpose::reading) {
        return Result<void>::success();
    }
    // A write never goes into a file judged bad, even one judged only just now.
    if (state_ == State::foreign) {
        moveForeignFileAside();
    }
    if (!currentIdentity()) {
        if (auto created = createFile(); !created) {
            return created;
        }
    }
    return openExisting();
}

void DefaultsDatabase::close() {
    connection_.reset();
    judgedFile_.reset();
    state_ = State::closed;
    identity_ = {};
}

Result<void> DefaultsDatabase::openExisting() {
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto connection = std::make_unique<Connection>(raw);
    if (opened != SQLITE_OK) {
        return databaseError("opened", opened);
    }
    sqlite3_busy_timeout(raw, busyTimeoutMilliseconds);
    const auto identity = currentIdentity();
    if (!identity) {
        return databaseError("opened", SQLITE_CANTOPEN);
    }
    connection_ = std::move(connection);
    identity_ = *identity;
    int id = 0;
    int version = 0;
    int tables = 0;
    int code = connection_->queryInteger("PRAGMA application_id", id);
    if (code == SQLITE_OK) {
        code = connection_->queryInteger("PRAGMA user_version", version);
    }
    if (code == SQLITE_OK) {
        code = connection_->queryInteger(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'defaults'", tables);
    }
    bool sound = true;
    if (code == SQLITE_OK && id == applicationId && version == schemaVersion && tables == 1) {
        // Damage inside the pages passes the marks; found now, no write can land in it and be lost.
        code = connection_->isSound(sound);
    }
    if (isDamage(code) || !sound ||
        (code == SQLITE_OK && (id != applicationId || version != schemaVersion || tables != 1))) {
        markForeign();
        return Result<void>::success();
    }
    if (code == SQLITE_OK) {
        // FULL makes each commit reach the disk before it returns; WAL alone would only keep it consistent.
        code = sqlite3_exec(connection_->handle, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) {
        // Room for a few megabytes of pages (the weather history is over two), taken only as used, so a
        // large value read again comes from memory while no other connection changed the file.
        code = sqlite3_exec(connection_->handle, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        close();
        return databaseError("opened", code);
    }
    state_ = State::open;
    return Result<void>::success();
}

Result<void> DefaultsDatabase::createFile() {
    if (auto folder = createPrivateDirectories(file_.parent_path()); !folder) {
        return folder;
    }
    const auto temporary = temporaryName(file_);
    FileDescriptor created(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!created.isOpen()) {
        return makeFileError("created", file_, errno);
    }
    const int modeFailure = ::fchmod(created.get(), 0600) == 0 ? 0 : errno;
    created.reset();
    auto built = modeFailure == 0 ? buildSchema(temporary) : makeFileError("created", file_, modeFailure);
    // A hard link never replaces: when another process put its file in place first, that one is kept.
    if (built && ::link(temporary.c_str(), file_.c_str()) != 0 && errno != EEXIST) {
        built = makeFileError("created", file_, errno);
    }
    ::unlink(temporary.c_str());
    ::unlink(withSuffix(temporary, "-wal").c_str());
    ::unlink(withSuffix(temporary, "-shm").c_str());
    if (built) {
        // The new name is durable only once the folder is; the store works without it, so no error.
        flushToDisk(file_.parent_path());
    }
    return built;
}

void DefaultsDatabase::moveForeignFileAside() {
    const auto judged = identity_;
    connection_.reset();
    // Processes that judged the same file bad take turns on its lock, so that only the very file judged
    // bad moves, never the fresh store another process has just put in its place.
    if (judgedFile_.isOpen()) {
        ::flock(judgedFile_.get(), LOCK_EX);
    }
    if (currentIdentity() == judged) {
        const std::filesystem::path aside = unusedAsideName(
            file_.string(), [](const std::string& name) { return std::filesystem::exists(name); });
        if (::rename(file_.c_str(), aside.c_str()) == 0) {
            // The WAL belongs to the bad file: replayed onto a fresh one it could bring the damage back.
            ::rename(withSuffix(file_, "-wal").c_str(), withSuffix(aside, "-wal").c_str());
            ::unlink(withSuffix(file_, "-shm").c_str());
            print("Moved the damaged settings file aside as \"" + aside.filename().string() +
                  "\"; new settings start afresh.");
        }
    }
    close();
}

void DefaultsDatabase::markForeign() {
    connection_.reset();
    // Held open so that its inode cannot be reused by a new file, which would then pass for this one.
    judgedFile_.reset(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
    state_ = State::foreign;
    if (!reportedForeign_) {
        reportedForeign_ = true;
        print("The settings file \"" + file_.filename().string() +
              "\" is damaged or not a settings database; its settings read as empty.");
    }
}

std::optional<DefaultsDatabase::FileIdentity> DefaultsDatabase::currentIdentity() const {
    struct stat status {};
    if (::stat(file_.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

bool DefaultsTransaction::usable(std::string_view key) {
    if (failure_ == SQLITE_OK && !isBindable(key)) {
        failure_ = SQLITE_TOOBIG;
    }
    return failure_ == SQLITE_OK;
}

void DefaultsTransaction::fail(int code) {
    if (code != SQLITE_OK && code != SQLITE_ROW && failure_ == SQLITE_OK) {
        failure_ = code;
    }
}

bool DefaultsTransaction::read(std::string_view key,
                               const std::function<void(std::span<const std::uint8_t>)>& consume) {
    if (!usable(key)) {
        return false;
    }
    const int code = connection_.select(key, consume);
    fail(code);
    return code == SQLITE_ROW;
}

bool DefaultsTransaction::contains(std::string_view key) {
    if (!usable(key)) {
        return false;
    }
    const int code = connection_.runWithKey(Sql::contains, key, nullptr, nullptr);
    fail(code);
    return code == SQLITE_ROW;
}

void DefaultsTransaction::write(std::string_view key, const Data& bytes) {
    if (!usable(key)) {
        return;
    }
    fail(connection_.runWithKey(Sql::upsert, key, [&](sqlite3_stmt* statement) {
        sqlite3_bind_blob64(statement, 2, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                            bytes.size(), SQLITE_STATIC);
    }, nullptr));
    if (failure_ != SQLITE_OK) {
        return;
    }
    int code = SQLITE_OK;
    const bool readBack = connection_.holds(key, bytes, code);
    // A damaged page or index can take a write and then not find it, or find another row in its place.
    fail(code == SQLITE_OK ? (readBack ? SQLITE_OK : SQLITE_CORRUPT) : code);
}

void DefaultsTransaction::remove(std::string_view key) {
    if (usable(key)) {
        fail(connection_.runWithKey(Sql::remove, key, nullptr, nullptr));
    }
}

std::optional<std::string> DefaultsTransaction::copyAside(std::string_view key) {
    if (!contains(key)) {
        return std::nullopt;
    }
    const auto aside = unusedAsideName(std::string(key), [&](const std::string& name) { return contains(name); });
    if (!usable(aside)) {
        return std::nullopt;
    }
    fail(connection_.runWithKey(Sql::copy, key, [&](sqlite3_stmt* statement) {
        sqlite3_bind_text(statement, 2, aside.data(), static_cast<int>(aside.size()), SQLITE_STATIC);
    }, nullptr));
    return failure_ == SQLITE_OK ? std::optional(aside) : std::nullopt;
}

} // namespace foundation
