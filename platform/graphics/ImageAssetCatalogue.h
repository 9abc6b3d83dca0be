#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "graphics/Image.h"

namespace gfx {

/// One built-in picture: its asset name, the file that holds it below the resources folder, and the
/// pixel size and scale it is drawn at.
struct ImageAsset {
    std::string_view name;
    std::string_view file;
    int pixelWidth = 0;
    int pixelHeight = 0;
    double scale = 1.0;
};

/// The application's built-in pictures by asset name ("bg1clear", "dashboardPolygon", "clear", ...).
///
/// Names are keys into a fixed registry; a name is never joined onto a path, so an unknown name (or one
/// like "../etc/passwd") gives none. The files live below a root folder: by default the build tree's
/// resources folder, where vayuna-artwork draws them; the application's bundle can set another. Small
/// pictures (icons, marks) are kept decoded and handed out again while their file is unchanged: a list
/// shows the same few icons in every row. Large ones (the backgrounds) are decoded anew at each call:
/// callers keep what they use.
class ImageAssetCatalogue {
public:
    /// The process-wide catalogue; safe to use from any thread.
    static ImageAssetCatalogue& shared();

    /// Every built-in picture, in a fixed order.
    static std::span<const ImageAsset> registry();
    /// The registry entry of `name`; none for a name that is not registered.
    static std::optional<ImageAsset> asset(std::string_view name);

    /// The picture named `name`, decoded from its file at the asset's scale; none for an unregistered
    /// name or a file that is missing or no picture.
    std::optional<Image> image(std::string_view name) const;

    /// The folder the registry's files are found in.
    std::filesystem::path rootDirectory() const;
    /// Changes that folder (the bundle's resources folder, or a test's).
    void setRootDirectory(std::filesystem::path root);

    /// The most pixels a picture may have to be kept decoded.
    static constexpr int keptPixelLimit = 512 * 512;

    ~ImageAssetCatalogue();

private:
    struct Kept;

    ImageAssetCatalogue();

    mutable std::mutex mutex_;
    std::filesystem::path root_;
    std::unique_ptr<Kept> kept_;
};

} // namespace gfx
