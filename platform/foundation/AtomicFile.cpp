/*
 * Writes files through an exclusive temporary sibling. It is created with a random name, set to
 * mode 0600, written in full, synced and closed, then moved onto the target by rename or by a
 * no-replace rename, after which the folder is synced. Failures before the move unlink the
 * temporary file and become errors carrying the errno. Reading caps the size, and folder creation
 * walks the path one component at a time with mode 0700.
 */
#include "foundation/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/FileDescriptor.h"

namespace foundation {
namespace {

constexpr mode_t privateFileMode = 0600;
constexpr mode_t privateFolderMode = 0700;

std::filesystem::path folderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    // A bare file name has no parent, so "." keeps the temporary file and the folder flush in the
    // current directory.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string randomSuffix() {
    // One generator per thread, so concurrent writers share no generator state.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(12, 'x');
    for (char& c : suffix) {
        // Twelve characters, each drawn from 36; the minus one leaves out the string's terminating
        // NUL.
        c = alphabet[generator() % (sizeof alphabet - 1)];
    }
    return suffix;
}

// Opens a new, exclusive temporary file beside `path`, retrying the rare name clash.
Result<std::filesystem::path> createTemporarySibling(const std::filesystem::path& path, int& fd) {
    const auto folder = folderOf(path);
    for (int attempt = 0; attempt < 16; ++attempt) {
        // For "notes.json" the candidate is ".notes.json.tmp-" plus twelve random characters, in
        // the same folder so the later rename stays on one file system.
        auto candidate = folder / ("." + path.filename().string() + ".tmp-" + randomSuffix());
        // O_EXCL makes a clash fail with EEXIST instead of opening an existing file. Only that
        // error leads to another try, up to sixteen in all.
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFileMode);
        if (fd >= 0) {
            return candidate;
        }
        if (errno != EEXIST) {
            return makeFileError("saved", path, errno);
        }
    }
    return makeFileError("saved", path, EEXIST);
}

int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // write may accept fewer bytes than asked. The loop advances past what was written and
        // retries on EINTR.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// Fills the temporary file and makes it durable; returns the errno of the first failure, or 0.
int fillAndSync(FileDescriptor& file, std::span<const std::uint8_t> bytes) {
    // The umask may have taken bits away; the file is exactly owner read-write.
    if (::fchmod(file.get(), privateFileMode) != 0) {
        return errno;
    }
    if (const int failure = writeAll(file.get(), bytes); failure != 0) {
        return failure;
    }
    if (::fsync(file.get()) != 0) {
        return errno;
    }
    // release() hands the descriptor to close() so a close error is reported here as the result.
    if (::close(file.release()) != 0) {
        return errno;
    }
    return 0;
}

} // namespace

int flushToDisk(const std::filesystem::path& path) {
    // A read-only descriptor is enough for fsync, and opening a folder this way lets its entries
    // be flushed.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) {
        return errno;
    }
    return ::fsync(file.get()) == 0 ? 0 : errno;
}

ErrorPtr makeFileError(std::string_view action, const std::filesystem::path& path, int errorNumber) {
    std::string description = "The file \"" + path.filename().string() + "\" could not be " +
                              std::string(action) + ": " + std::strerror(errorNumber) + ".";
    return SimpleError::make(std::string(fileErrorDomain), errorNumber, std::move(description));
}

namespace {

// Writes `bytes` to a fresh temporary sibling of `path`, then lets `publish` move it into place (an errno,
// or 0), then flushes the folder. The temporary file never outlives a failure.
Result<void> writeThroughTemporary(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                   int (*publish)(const char* temporary, const char* path)) {
    int fd = -1;
    auto temporary = createTemporarySibling(path, fd);
    if (!temporary) {
        return temporary.error();
    }
    FileDescriptor file(fd);
    int failure = fillAndSync(file, bytes);
    if (failure == 0) {
        failure = publish(temporary->c_str(), path.c_str());
    }
    // Only the temporary path is unlinked; the target is untouched because publish either failed
    // or was never called.
    if (failure != 0) {
        ::unlink(temporary->c_str());
        return makeFileError("saved", path, failure);
    }
    // The move has already happened, so this error means the new content is in place but may not
    // be durable.
    if (const int folderFailure = flushToDisk(folderOf(path)); folderFailure != 0) {
        return makeFileError("saved", path, folderFailure);
    }
    return Result<void>::success();
}

} // namespace

Result<void> writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return writeThroughTemporary(path, bytes, [](const char* temporary, const char* target) {
        return ::rename(temporary, target) == 0 ? 0 : errno;
    });
}

Result<void> writeNewFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return writeThroughTemporary(path, bytes, [](const char* temporary, const char* target) {
        // RENAME_NOREPLACE makes the existence check and the move one step, failing with EEXIST
        // when anything is at the target.
        return ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_NOREPLACE) == 0 ? 0 : errno;
    });
}

Result<Data> readFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen()) {
        return makeFileError("read", path, errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return makeFileError("read", path, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return makeFileError("read", path, EINVAL);
    }
    // An early rejection based on the size stat reports, before any bytes are read.
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes) {
        return makeFileError("read", path, EFBIG);
    }
    Data bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return makeFileError("read", path, errno);
        }
        if (count == 0) {
            return bytes;
        }
        // The file may grow while it is read; the limit holds for what is read, not what stat said.
        if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
            return makeFileError("read", path, EFBIG);
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
}

Result<void> createPrivateDirectories(const std::filesystem::path& path) {
    // The common case, a folder that is already there, costs one call.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return Result<void>::success();
    }
    std::filesystem::path partial;
    // For "/a/b" the loop tries "/", "/a" and "/a/b". EEXIST on a component lets it go on; any
    // other error stops, naming that component.
    for (const auto& component : path) {
        partial /= component;
        // The chmod below only runs for a folder this call just created, so existing folders keep
        // their mode.
        if (::mkdir(partial.c_str(), privateFolderMode) == 0) {
            // As for files: the umask must not widen or narrow a private folder.
            if (::chmod(partial.c_str(), privateFolderMode) != 0) {
                return makeFileError("created", partial, errno);
            }
            continue;
        }
        if (errno != EEXIST) {
            return makeFileError("created", partial, errno);
        }
    }
    // EEXIST does not prove a folder, so the final path is checked again; a file there gives
    // ENOTDIR.
    if (::stat(path.c_str(), &status) != 0) {
        return makeFileError("created", path, errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return makeFileError("created", path, ENOTDIR);
    }
    return Result<void>::success();
}

} // namespace foundation
