/*
 * Holds the main bundle's resources folder and information dictionary behind one mutex. The folder
 * defaults to an installed location beside the executable, else a build-time folder, and the
 * dictionary starts with a build-time version string. A resource lookup copies the folder under
 * the lock, then checks the file name and stats the file without holding it.
 */
#include "foundation/Bundle.h"

#include <system_error>

#include <sys/stat.h>

namespace foundation {
namespace {

constexpr std::string_view shortVersionKey = "CFBundleShortVersionString";

std::optional<std::filesystem::path> executableFolder() {
    std::error_code error;
    // /proc/self/exe links to the running executable; when it cannot be read, only the build-time
    // folder is used.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return executable.parent_path();
}

// An installed program finds its resources beside it; a program run from the build tree uses the tree's.
std::filesystem::path defaultResourcesPath() {
    if (auto folder = executableFolder()) {
        auto installed = *folder / ".." / "share" / "vayuna" / "resources";
        std::error_code error;
        // The error_code overload turns a missing or unreadable folder into false instead of an
        // exception.
        if (std::filesystem::is_directory(installed, error)) {
            return installed.lexically_normal();
        }
    }
    return VAYUNA_BUILD_RESOURCES_DIR;
}

bool isPlainFileName(std::string_view name) {
    // Refusing ".." anywhere, not only as the whole name, also turns away names such as "a..b".
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

bool isRegularFile(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

std::shared_ptr<Bundle> Bundle::main() {
    // A function-local static, so it is built once and every call returns the same object.
    static const auto bundle = std::make_shared<Bundle>(Passkey());
    return bundle;
}

Bundle::Bundle(Passkey)
    : resourcesPath_(defaultResourcesPath()), infoDictionary_{{std::string(shortVersionKey),
                                                               PropertyList(VAYUNA_VERSION_STRING)}} {}

std::filesystem::path Bundle::resourcesPath() const {
    std::lock_guard lock(mutex_);
    return resourcesPath_;
}

void Bundle::setResourcesPath(std::filesystem::path path) {
    std::lock_guard lock(mutex_);
    resourcesPath_ = std::move(path);
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name,
                                                             std::string_view type) const {
    std::string fileName(name);
    if (!type.empty()) {
        fileName += '.';
        fileName += type;
    }
    // Checked whole, so neither part can smuggle in a separator and "a." + ".b" cannot make "..".
    if (!isPlainFileName(name) || !isPlainFileName(fileName) || fileName == ".") {
        // The bare "." passes isPlainFileName, so it is refused separately; it comes from name "."
        // with an empty type.
        return std::nullopt;
    }
    // resourcesPath() takes and releases the lock, so the stat below runs without it.
    auto path = resourcesPath() / fileName;
    if (!isRegularFile(path)) {
        return std::nullopt;
    }
    return path;
}

PropertyList::Dictionary Bundle::infoDictionary() const {
    std::lock_guard lock(mutex_);
    return infoDictionary_;
}

void Bundle::setInfoDictionary(PropertyList::Dictionary dictionary) {
    std::lock_guard lock(mutex_);
    infoDictionary_ = std::move(dictionary);
}

std::optional<std::string> Bundle::shortVersionString() const {
    std::lock_guard lock(mutex_);
    const auto entry = infoDictionary_.find(shortVersionKey);
    if (entry == infoDictionary_.end()) {
        return std::nullopt;
    }
    // An entry of another type gives none rather than a converted value.
    if (const auto* text = entry->second.asString()) {
        return *text;
    }
    return std::nullopt;
}

} // namespace foundation
