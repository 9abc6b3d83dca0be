#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Result.h"
#include "graphics/Image.h"
#include "graphics/ImageCodec.h"

namespace photos {

/// The photos on this machine that the picker offers: the PNG and JPEG files directly inside the user's
/// pictures folder (`foundation::FileLocations::picturesDirectory`) and inside its album folder.
///
/// Only plain files are taken: hidden files, folders and symbolic links are skipped, and files are opened
/// without following a link, so nothing in the folder can lead the picker to a file elsewhere. Photos are
/// untrusted: a file is read up to `maximumFileBytes` and decoded within the limits it is given, before
/// any pixel memory is allocated. Listing and reading are safe from any thread.
class PhotoLibrary {
public:
    PhotoLibrary() = delete;

    /// The largest photo file read.
    static constexpr std::size_t maximumFileBytes = 64 * 1024 * 1024;

    /// What a listing found: the photos, newest first (by modification time, then by name), and a
    /// sentence for people when the pictures folder could not be read (the photos found elsewhere stay).
    struct Listing {
        std::vector<std::filesystem::path> photos;
        std::optional<std::string> problem;
    };

    /// The folders listed: the pictures folder, then its album folder when `albumName` is a valid name.
    static std::vector<std::filesystem::path> folders(const std::optional<std::string>& albumName);
    /// The photos in `folders` (missing folders list nothing and are no problem).
    static Listing list(const std::vector<std::filesystem::path>& folders);

    /// The photo in the file at `path`, decoded within `limits`. Errors are sentences for people
    /// ("This photo is too large to use.", ...), in the domain `photos`.
    static foundation::Result<gfx::Image> readPhoto(const std::filesystem::path& path, const gfx::DecodeLimits& limits);

    /// True for a name that can only be a folder directly inside the pictures folder: not empty, at most
    /// 255 bytes, no '/' or NUL, not "." or "..", not hidden.
    static bool isAlbumName(std::string_view name);
    /// Writes `image` as a new JPEG file into the album folder (made when missing, never through a link),
    /// under a name made from the time alone. The path written, or why nothing was.
    static foundation::Result<std::filesystem::path> saveToAlbum(const gfx::Image& image, std::string_view albumName);
};

/// `image` cut to its centred square when `square`, then shrunk so its longer side is at most
/// `maximumSide` pixels (never enlarged; none keeps the size).
gfx::Image preparedPhoto(const gfx::Image& image, bool square, std::optional<int> maximumSide);

} // namespace photos
