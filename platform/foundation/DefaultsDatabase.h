#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "foundation/Data.h"
#include "foundation/FileDescriptor.h"
#include "foundation/Result.h"

struct sqlite3;

namespace foundation {

class DefaultsTransaction;

/// The SQLite file behind one `UserDefaults` store: a `defaults(key TEXT PRIMARY KEY, value BLOB)` table
/// in WAL mode, marked with our application id and schema version.
///
/// Not thread-safe: the owner serialises calls. Several processes may use one file at once (SQLite's
/// locking, a busy timeout, every write in its own immediate transaction with synchronous=FULL).
///
/// Reads never create the file. The first write creates it atomically: it is built under a temporary name
/// with mode 0600 and linked into place only when complete, never over a file another process made first.
/// A file that is not ours (not SQLite, another schema, damaged) is reported once with `print` and reads
/// as empty; the next write renames it, with its WAL file, to "<file>.corrupt-<UTC time>" and starts anew.
/// A file is judged when it is opened: our marks and `PRAGMA quick_check`, so damage inside its pages is
/// found before anything is written to it. Every write reads its value back inside its transaction; a
/// value that does not read back is damage too, and nothing is committed.
/// Each call notices when the file was replaced or removed behind it and reopens.
class DefaultsDatabase {
public:
    explicit DefaultsDatabase(std::filesystem::path file);
    ~DefaultsDatabase();
    DefaultsDatabase(const DefaultsDatabase&) = delete;
    DefaultsDatabase& operator=(const DefaultsDatabase&) = delete;

    /// Hands the bytes stored under `key` to `consume` (valid only during the call) and returns true;
    /// false, without calling it, when there are none or the file is missing or not ours.
    Result<bool> read(std::string_view key,
                      const std::function<void(std::span<const std::uint8_t>)>& consume);

    /// Stores `bytes` under `key` in one durable transaction.
    Result<void> write(std::string_view key, const Data& bytes);

    /// Removes `key`; succeeds when it is not there or there is no file.
    Result<void> remove(std::string_view key);

    using Change = std::function<Result<void>(DefaultsTransaction&)>;

    /// Runs `change` inside one `BEGIN IMMEDIATE` transaction and commits what it did when it succeeds;
    /// when it fails, or any of its calls fails, nothing changes and the error is returned. Other
    /// processes wait (up to the busy timeout) while it runs, so a read-modify-write inside it is atomic
    /// across processes. When the file turns out damaged it is moved aside and `change` runs once more
    /// on the fresh store, so `change` must not act outside the transaction.
    Result<void> update(const Change& change);

private:
    friend class DefaultsTransaction;

    enum class State { closed, open, foreign };
    enum class Purpose { reading, writing };

    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    struct Connection;

    Result<void> prepare(Purpose purpose);
    Result<void> openExisting();
    Result<void> createFile();
    void moveForeignFileAside();
    void markForeign();
    void close();
    Result<bool> readFailure(int code);
    Result<void> modify(Purpose purpose, const Change& change);
    Result<void> transaction(const Change& change, int& code);
    std::optional<FileIdentity> currentIdentity() const;

    std::filesystem::path file_;
    std::unique_ptr<Connection> connection_;
    FileDescriptor judgedFile_;
    State state_ = State::closed;
    FileIdentity identity_;
    bool reportedForeign_ = false;
};

/// The store as one `DefaultsDatabase::update` sees it: reads see its own writes. The first failure of
/// any call is kept; later calls do nothing and the update fails as a whole.
class DefaultsTransaction {
public:
    DefaultsTransaction(const DefaultsTransaction&) = delete;
    DefaultsTransaction& operator=(const DefaultsTransaction&) = delete;

    /// As `DefaultsDatabase::read`; false after a failure.
    bool read(std::string_view key, const std::function<void(std::span<const std::uint8_t>)>& consume);

    /// True when bytes are stored under `key`.
    bool contains(std::string_view key);

    /// Stores `bytes` under `key`, and reads them back: bytes that do not read back are damage.
    void write(std::string_view key, const Data& bytes);

    void remove(std::string_view key);

    /// Copies the bytes under `key`, unchanged, to the unused key "<key>.corrupt-<UTC time>" ("-2", "-3"
    /// added on a clash) and returns that key; none when nothing is stored under `key` or after a failure.
    std::optional<std::string> copyAside(std::string_view key);

private:
    friend class DefaultsDatabase;
    explicit DefaultsTransaction(DefaultsDatabase::Connection& connection) : connection_(connection) {}

    bool usable(std::string_view key);
    void fail(int code);

    DefaultsDatabase::Connection& connection_;
    int failure_ = 0;
};

} // namespace foundation
