#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/PropertyList.h"

namespace foundation {

/// The program's bundle: its read-only resources and its information dictionary.
///
/// Resources live in one flat folder: `<executable dir>/../share/vayuna/resources` when that exists (an
/// installed program), else the build tree's resources folder. The device host and tests may point it
/// elsewhere. Safe from any thread.
class Bundle {
public:
    /// The main bundle; always the same object.
    static std::shared_ptr<Bundle> main();

    /// The folder the resources are looked up in.
    std::filesystem::path resourcesPath() const;

    /// Looks resources up in `path` from now on. Does not check that it exists.
    void setResourcesPath(std::filesystem::path path);

    /// The path of the resource file `name` + "." + `type` (just `name` when `type` is empty) when such a
    /// regular file exists in the resources folder. Only plain file names are looked up: a name or type
    /// with '/', "..", a NUL or nothing at all gives none without touching the file system.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;

    /// The information dictionary; "CFBundleShortVersionString" holds the program's version ("0.1.0").
    PropertyList::Dictionary infoDictionary() const;

    /// Replaces the information dictionary, for tests and hosts that describe another program.
    void setInfoDictionary(PropertyList::Dictionary dictionary);

    /// The "CFBundleShortVersionString" entry when it is present and a string, else none.
    std::optional<std::string> shortVersionString() const;

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    explicit Bundle(Passkey);

private:
    mutable std::mutex mutex_;
    std::filesystem::path resourcesPath_;
    PropertyList::Dictionary infoDictionary_;
};

} // namespace foundation
