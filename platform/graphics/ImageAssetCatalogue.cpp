/*
 * Maps asset names to files below a root folder through a fixed registry, reads and decodes those
 * files, and caches decoded small pictures by name together with a stamp of the file's path,
 * modification time and size. image() looks the name up, builds the path from the current root,
 * decodes large pictures on every call, and for small ones returns the cached image while the
 * stamp still matches, otherwise decoding again and replacing the entry. One mutex guards both the
 * root and the cache; decoding runs outside it.
 */
#include "graphics/ImageAssetCatalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>

namespace gfx {
namespace {

// Full-screen pictures are drawn at the largest phone's native size (430 x 932 points at scale 3).
constexpr int backgroundWidth = 1290;
constexpr int backgroundHeight = 2796;
// 64 << 20 bytes is 64 MiB.
constexpr std::uintmax_t maximumFileSize = 64u << 20;

constexpr ImageAsset background(std::string_view name, std::string_view file) {
    return {name, file, backgroundWidth, backgroundHeight, 3.0};
}

constexpr ImageAsset icon(std::string_view name, std::string_view file) {
    return {name, file, 180, 180, 3.0};
}

// Lookups scan this array in order and take the first entry whose name matches.
constexpr ImageAsset assets[] = {
    background("bg1clear", "images/bg1clear.jpg"),
    background("bg2clear", "images/bg2clear.jpg"),
    background("bg3clear", "images/bg3clear.jpg"),
    background("bg2cleariPhone1", "images/bg2cleariPhone1.jpg"),
    background("bg2cleariPhone2", "images/bg2cleariPhone2.jpg"),
    background("bg2cleariPhone3", "images/bg2cleariPhone3.jpg"),
    background("bg1clearnight", "images/bg1clearnight.jpg"),
    background("bg2clearnight", "images/bg2clearnight.jpg"),
    background("bg1cloudy2night", "images/bg1cloudy2night.jpg"),
    background("bg2cloudy2night", "images/bg2cloudy2night.jpg"),
    background("bg2cloudy", "images/bg2cloudy.jpg"),
    background("bg2cloudyiPhone", "images/bg2cloudyiPhone.jpg"),
    background("bg1fog", "images/bg1fog.jpg"),
    background("bg2fog", "images/bg2fog.jpg"),
    background("bg1snow", "images/bg1snow.jpg"),
    background("bg2snow", "images/bg2snow.jpg"),
    background("bglight_rain", "images/bglight_rain.jpg"),
    background("bgtstorm", "images/bgtstorm.jpg"),
    background("bgsleet", "images/bgsleet.jpg"),
    background("bgselect3", "images/bgselect3.jpg"),
    {"dashboardPolygon", "images/dashboardPolygon.png", 1200, 1200, 3.0},
    {"NumbrushIcon", "images/NumbrushIcon.png", 360, 360, 3.0},
    {"iconCapture", "images/iconCapture.png", 216, 216, 3.0},
    icon("clear", "images/icons/clear.png"),
    icon("clearnight", "images/icons/clearnight.png"),
    icon("cloudy2", "images/icons/cloudy2.png"),
    icon("cloudy2night", "images/icons/cloudy2night.png"),
    icon("overcast", "images/icons/overcast.png"),
    icon("fog", "images/icons/fog.png"),
    icon("wind", "images/icons/wind.png"),
    icon("shower3", "images/icons/shower3.png"),
    icon("light_rain", "images/icons/light_rain.png"),
    icon("snow", "images/icons/snow.png"),
    icon("sleet", "images/icons/sleet.png"),
    icon("tstorm1", "images/icons/tstorm1.png"),
    icon("tstorm2", "images/icons/tstorm2.png"),
    icon("umbrella", "images/icons/umbrella.png"),
    icon("sunrise", "images/icons/sunrise.png"),
    // The weather service's combined mark, for light and for dark backgrounds (its attribution names them).
    {"attribution/open-meteo-light", "images/attribution/open-meteo-light.png", 540, 72, 3.0},
    {"attribution/open-meteo-dark", "images/attribution/open-meteo-dark.png", 540, 72, 3.0},
};

std::optional<foundation::Data> readFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The size is checked before the file is opened, so a missing or oversized file fails without
    // reading anything or allocating a buffer for it.
    if (error || size > maximumFileSize) {
        return std::nullopt;
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    foundation::Data bytes(static_cast<std::size_t>(size));
    stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read, as when the file shrank after its size was taken, gives none instead of a
    // partly filled buffer.
    if (stream.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

/// What a file was when it was read: a rewritten or replaced file is read again.
struct FileStamp {
    // The path is part of the stamp, so after the root changes, cached entries no longer match and
    // files are read from the new root.
    std::filesystem::path path;
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& path) {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    return FileStamp{path, modified, size};
}

std::optional<Image> decodeFile(const std::filesystem::path& path, double scale) {
    const auto bytes = readFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    auto decoded = Image::decode(*bytes, scale);
    if (!decoded) {
        return std::nullopt;
    }
    // Decode errors are dropped; callers of image() only see that there is no picture.
    return std::move(decoded).value();
}

} // namespace

/// The small pictures decoded so far, by asset name (so at most one per registered name).
struct ImageAssetCatalogue::Kept {
    struct Entry {
        FileStamp stamp;
        Image image;
    };
    // Keys are views of the registry's name literals, so they stay valid for the life of the
    // program.
    std::unordered_map<std::string_view, Entry> entries;
};

ImageAssetCatalogue::ImageAssetCatalogue() : root_(VAYUNA_BUILD_RESOURCES_DIR), kept_(std::make_unique<Kept>()) {}

ImageAssetCatalogue::~ImageAssetCatalogue() = default;

ImageAssetCatalogue& ImageAssetCatalogue::shared() {
    // A function-local static is initialised once, on first call, even when several threads call
    // at once.
    static ImageAssetCatalogue catalogue;
    return catalogue;
}

std::span<const ImageAsset> ImageAssetCatalogue::registry() {
    return assets;
}

std::optional<ImageAsset> ImageAssetCatalogue::asset(std::string_view name) {
    const auto found = std::find_if(std::begin(assets), std::end(assets),
                                    [&](const ImageAsset& entry) { return entry.name == name; });
    return found == std::end(assets) ? std::nullopt : std::optional<ImageAsset>(*found);
}

std::optional<Image> ImageAssetCatalogue::image(std::string_view name) const {
    const auto entry = asset(name);
    if (!entry) {
        return std::nullopt;
    }
    const std::filesystem::path path = rootDirectory() / entry->file;
    // Backgrounds are 1290 x 2796 = 3,606,840 pixels and dashboardPolygon 1,440,000, both over the
    // 262,144 limit, so they are decoded on every call; a 180 x 180 icon (32,400 pixels) is kept.
    if (entry->pixelWidth * entry->pixelHeight > keptPixelLimit) {
        return decodeFile(path, entry->scale);
    }
    // Stamping before the lookup means a rewritten file, with a new time or size, misses the
    // cache.
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        return std::nullopt;
    }
    {
        std::lock_guard lock(mutex_);
        if (const auto found = kept_->entries.find(entry->name);
            found != kept_->entries.end() && found->second.stamp == *stamp) {
            return found->second.image;
        }
    }
    // The lock is released while decoding, so two threads asking for the same uncached name may
    // both decode it; insert_or_assign keeps whichever result is stored last.
    std::optional<Image> decoded = decodeFile(path, entry->scale);
    if (decoded) {
        std::lock_guard lock(mutex_);
        // A failed decode leaves any older entry in place, but its stamp no longer matches, so the
        // next call decodes again.
        kept_->entries.insert_or_assign(entry->name, Kept::Entry{*stamp, *decoded});
    }
    return decoded;
}

std::filesystem::path ImageAssetCatalogue::rootDirectory() const {
    std::lock_guard lock(mutex_);
    return root_;
}

void ImageAssetCatalogue::setRootDirectory(std::filesystem::path root) {
    std::lock_guard lock(mutex_);
    root_ = std::move(root);
}

} // namespace gfx
