#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "foundation/Data.h"
#include "foundation/Error.h"
#include "foundation/Result.h"

namespace foundation {

/// The domain of the errors below; the code is the `errno` value behind the failure.
inline constexpr std::string_view fileErrorDomain = "foundation.file";

/// Replaces `path` with `bytes` so that a reader sees either the old file or the whole new one: the bytes
/// go to a temporary file in the same folder, which is flushed to disk, renamed over `path`, and the
/// folder flushed too. The new file has mode 0600 whatever the old one had. On failure the temporary file
/// is removed and `path` is untouched; an error from flushing the folder comes after the rename, so the
/// new content is then in place but may not survive a power cut. A symbolic link at `path` is replaced,
/// not followed.
Result<void> writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// Like `writeFileAtomically`, but never replaces anything: when `path` already exists (a file, a folder or
/// a link) the write fails with EEXIST and the existing entry is untouched. The check and the move into
/// place are one step (rename without replace), so two writers never clobber each other.
Result<void> writeNewFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

/// The whole content of the regular file `path`; fails when it is missing, not a regular file, or larger
/// than `maxBytes`.
Result<Data> readFile(const std::filesystem::path& path, std::size_t maxBytes);

/// Makes `path` and any missing parent as folders with mode 0700; existing folders keep their mode.
Result<void> createPrivateDirectories(const std::filesystem::path& path);

/// Flushes the file or folder at `path` to disk (a folder: its entries). Returns 0, or the `errno` value
/// of the failure, so callers can wrap it in the error their operation reports.
int flushToDisk(const std::filesystem::path& path);

/// An error of `fileErrorDomain` saying that `action` ("saved", "read", "created") failed for the file
/// named by the last component of `path`, with the system's reason for `errorNumber`.
ErrorPtr makeFileError(std::string_view action, const std::filesystem::path& path, int errorNumber);

} // namespace foundation
