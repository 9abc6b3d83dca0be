#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <sys/types.h>

#include "foundation/Data.h"
#include "foundation/FileDescriptor.h"
#include "foundation/Result.h"

struct sqlite3;

namespace foundation {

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

private:
    enum class State { closed, open, foreign };
    enum class Purpose { reading, writing };
    enum class Change { upsert, remove };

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
    Result<void> modify(Change change, std::string_view key, const Data* bytes);
    int transaction(Change change, std::string_view key, const Data* bytes);
    std::optional<FileIdentity> currentIdentity() const;

    std::filesystem::path file_;
    std::unique_ptr<Connection> connection_;
    FileDescriptor judgedFile_;
    State state_ = State::closed;
    FileIdentity identity_;
    bool reportedForeign_ = false;
};

} // namespace foundation
