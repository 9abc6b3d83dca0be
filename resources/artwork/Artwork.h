#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "foundation/Data.h"
#include "graphics/Image.h"
#include "graphics/ImageAssetCatalogue.h"

namespace artwork {

/// The picture of a registered asset, drawn at the registry's pixel size and scale.
std::optional<gfx::Image> render(const gfx::ImageAsset& asset);

/// The file bytes of a rendered asset: JPEG for ".jpg" files, PNG otherwise.
std::optional<foundation::Data> encode(const gfx::ImageAsset& asset, const gfx::Image& image);

/// Renders one asset and writes its bytes to `file`; false when it fails.
bool writeTo(const gfx::ImageAsset& asset, const std::filesystem::path& file);

/// Renders one asset and writes it to `file` as a PNG at one pixel a point, to look at.
bool writePreview(const gfx::ImageAsset& asset, const std::filesystem::path& file);

/// Renders every registered asset into `root`, several at a time; false when any fails.
bool writeAll(const std::filesystem::path& root);

/// One PNG showing every asset as a labelled thumbnail, to look at; false when it fails.
bool writeContactSheet(const std::filesystem::path& file);

} // namespace artwork
