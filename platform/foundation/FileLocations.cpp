#include "foundation/FileLocations.h"

#include <cstdlib>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

#include "foundation/AppGroups.h"
#include "foundation/AtomicFile.h"
#include "foundation/Console.h"

namespace foundation {
namespace {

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
    if (value == nullptr || *value != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::filesystem::path homeDirectory() {
    if (auto home = absoluteFromEnvironment("HOME")) {
        return *home;
    }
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

std::optional<std::filesystem::path> FileLocations::appGroupContainer(std::string_view identifier) {
    // Only a configured identifier, which is well-formed and so a plain file name, becomes part of a path.
    if (!AppGroups::isConfigured(identifier)) {
        return std::nullopt;
    }
    return privateFolder(storageRoot() / "app-groups" / std::string(identifier));
}

} // namespace foundation
