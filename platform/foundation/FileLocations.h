#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace foundation {

/// Where the device keeps its storage. Everything lives under one storage root:
///
///     <root>/documents              the documents directory
///     <root>/preferences            one defaults database per suite
///     <root>/app-groups/<group>     the container of each configured app group
///     <root>/tmp                    the private temporary folder
///
/// The root is what the device host sets (`--home DIR`), else `$XDG_DATA_HOME/vayuna` when that variable
/// holds an absolute path, else `~/.local/share/vayuna`. Folders are made on demand, mode 0700, together
/// with any missing parent; a folder that already exists keeps its mode. All members are safe from any
/// thread.
class FileLocations {
public:
    FileLocations() = delete;

    /// Sets the storage root; none goes back to the XDG default. Stores already open keep their files,
    /// so the host sets this before anything touches storage.
    static void setStorageRoot(std::optional<std::filesystem::path> root);

    /// The storage root in effect. Does not create it.
    static std::filesystem::path storageRoot();

    /// The documents, preferences and temporary folders. Each is created when missing; when that fails the
    /// reason is printed and the path is still returned, so the failure shows again, as an
    /// error, when a file is written there. The platform too always supplies these folders.
    static std::filesystem::path documentsDirectory();
    static std::filesystem::path preferencesDirectory();
    static std::filesystem::path temporaryDirectory();

    /// The desktop user's pictures folder, where saved images go: `$XDG_PICTURES_DIR` when it holds an
    /// absolute path, else the `XDG_PICTURES_DIR` line of `user-dirs.dirs` in the XDG config folder, else
    /// `~/Pictures`. Created like the folders above when missing. Outside the storage root: it is the
    /// desktop's, not the device's.
    static std::filesystem::path picturesDirectory();

    /// The container of the app group `identifier`, created like the folders above; none when the group is
    /// not configured (see `AppGroups`), so no unregistered name ever becomes part of a path.
    static std::optional<std::filesystem::path> appGroupContainer(std::string_view identifier);
};

} // namespace foundation
