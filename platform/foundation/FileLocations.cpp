/*
 * Resolves where storage lives and hands out its folders. A mutex-guarded root override, set by
 * the host, wins over the XDG default, which is recomputed from the environment on each call. Each
 * folder getter builds its path, asks `createPrivateDirectories` to make it, prints any failure
 * and returns the path regardless. The pictures folder comes from the environment, then
 * `user-dirs.dirs`, then `~/Pictures`.
 */
#include "foundation/FileLocations.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

#include "foundation/AppGroups.h"
#include "foundation/AtomicFile.h"
#include "foundation/Console.h"

namespace foundation {
namespace {

// Holds the host's root override; `root` is read or written only while `mutex` is held.
struct RootSetting {
    std::mutex mutex;
    std::optional<std::filesystem::path> root;
};

RootSetting& rootSetting() {
    static RootSetting instance;
    return instance;
}

// XDG says a relative value is to be ignored; so is an empty one.
std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // One test rejects both cases: an empty value's first character is the terminator, not '/'.
    if (value == nullptr || *value != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::filesystem::path homeDirectory() {
    if (auto home = absoluteFromEnvironment("HOME")) {
        return *home;
    }
    // Falls back to the password database entry for the real user id; with neither source the
    // process stops here.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    fatalError("FileLocations: the user has no home folder and XDG_DATA_HOME is not set");
}

std::filesystem::path defaultStorageRoot() {
    if (auto dataHome = absoluteFromEnvironment("XDG_DATA_HOME")) {
        return *dataHome / "vayuna";
    }
    return homeDirectory() / ".local" / "share" / "vayuna";
}

// user-dirs.dirs holds shell assignments as xdg-user-dirs writes them, XDG_PICTURES_DIR="$HOME/Pictures";
// only a quoted value that is absolute or starts with $HOME counts, and a later line wins as in the shell.
std::optional<std::filesystem::path> picturesFromUserDirs() {
    // `value_or` evaluates its argument first, so `homeDirectory` runs, and may stop the process,
    // even when `XDG_CONFIG_HOME` is set.
    const auto config = absoluteFromEnvironment("XDG_CONFIG_HOME").value_or(homeDirectory() / ".config");
    // The read is capped at 64 KiB; a missing or unreadable file means no configured folder.
    const auto bytes = readFile(config / "user-dirs.dirs", 64 * 1024);
    if (!bytes) {
        return std::nullopt;
    }
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    std::optional<std::filesystem::path> found;
    std::string_view rest(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    while (!rest.empty()) {
        // On the last line `find` gives npos, so both `min` calls clamp to the remaining size and
        // the loop ends.
        const auto end = std::min(rest.find('\n'), rest.size());
        auto line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        // The search starts just past the opening quote: for `XDG_PICTURES_DIR="$HOME/Pics"` the
        // key is 18 characters and the value is `$HOME/Pics`.
        const auto close = line.find('"', key.size());
        if (!line.starts_with(key) || close == std::string_view::npos) {
            continue;
        }
        const auto value = line.substr(key.size(), close - key.size());
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            // Dropping six characters removes "$HOME/"; for a bare "$HOME", min gives 5 and the
            // folder is the home folder itself.
            found = homeDirectory() / value.substr(std::min<std::size_t>(6, value.size()));
        } else if (value.starts_with('/')) {
            found = std::filesystem::path(value);
        }
    }
    return found;
}

std::filesystem::path privateFolder(const std::filesystem::path& path) {
    if (auto created = createPrivateDirectories(path); !created) {
        print(created.error()->localizedDescription());
    }
    return path;
}

} // namespace

void FileLocations::setStorageRoot(std::optional<std::filesystem::path> root) {
    std::lock_guard lock(rootSetting().mutex);
    rootSetting().root = std::move(root);
}

std::filesystem::path FileLocations::storageRoot() {
    {
        std::lock_guard lock(rootSetting().mutex);
        if (rootSetting().root) {
            return *rootSetting().root;
        }
    }
    // Left outside the lock so the environment lookups and a possible fatal stop never run while
    // the mutex is held.
    return defaultStorageRoot();
}

std::filesystem::path FileLocations::documentsDirectory() {
    return privateFolder(storageRoot() / "documents");
}

std::filesystem::path FileLocations::preferencesDirectory() {
    return privateFolder(storageRoot() / "preferences");
}

std::filesystem::path FileLocations::temporaryDirectory() {
    return privateFolder(storageRoot() / "tmp");
}

std::filesystem::path FileLocations::picturesDirectory() {
    if (auto configured = absoluteFromEnvironment("XDG_PICTURES_DIR")) {
        return privateFolder(*configured);
    }
    return privateFolder(picturesFromUserDirs().value_or(homeDirectory() / "Pictures"));
}

std::optional<std::filesystem::path> FileLocations::appGroupContainer(std::string_view identifier) {
    // Only a configured identifier, which is well-formed and so a plain file name, becomes part of a path.
    if (!AppGroups::isConfigured(identifier)) {
        return std::nullopt;
    }
    return privateFolder(storageRoot() / "app-groups" / std::string(identifier));
}

} // namespace foundation
