/*
 * Renders each catalogued image asset, trying the background painters first and then the icon
 * painters, and writes the encoded bytes to disk through a temporary ".partial" file that is
 * renamed into place. `writeAll` splits the registry: backgrounds are rendered by up to eight
 * worker threads that claim indices from a shared atomic counter, and icons are rendered one by
 * one on the calling thread once those workers have joined. `writeContactSheet` draws every asset
 * into an eight-column grid of captioned thumbnails and writes the grid as one PNG.
 */
#include "Artwork.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>
#include <vector>

#include "graphics/ImageContext.h"
#include "graphics/TextRenderer.h"

#include "Backgrounds.h"
#include "Icons.h"

namespace artwork {
namespace {

constexpr double jpegQuality = 0.92;

bool writeFile(const std::filesystem::path& file, const foundation::Data& bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // The bytes go to a sibling ".partial" file first, so the final path only receives a file that
    // was fully written and flushed.
    const auto partial = std::filesystem::path(file).concat(".partial");
    {
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!stream.flush()) {
            return false;
        }
    }
    std::filesystem::rename(partial, file, error);
    return !error;
}

void drawThumbnail(gfx::Canvas& canvas, const gfx::ImageAsset& asset, const gfx::Image& image, const gfx::Rect& cell) {
    // The picture is inset 6 points on three sides and leaves 28 at the bottom for the caption: a
    // 160×300 cell gives a 148×266 picture at (6, 6).
    const gfx::Rect picture{cell.minX() + 6, cell.minY() + 6, cell.width() - 12, cell.height() - 34};
    // A chequer behind transparent pictures shows their alpha.
    for (int row = 0; row * 10 < picture.height(); ++row) {
        for (int column = 0; column * 10 < picture.width(); ++column) {
            const gfx::Rect square{picture.minX() + column * 10, picture.minY() + row * 10, 10, 10};
            // Intersecting with the picture trims the last squares: a 148-point width gives 15
            // columns, the last one 8 points wide.
            canvas.fillRect(square.intersection(picture), (row + column) % 2 ? gfx::Color::white(0.35, 1) : gfx::Color::white(0.45, 1));
        }
    }
    canvas.drawImage(image, picture, gfx::ContentMode::scaleAspectFit);
    const gfx::TextLayout::Parameters caption{gfx::Font::preferred(gfx::TextStyle::footnote), cell.width() - 8,
                                              gfx::TextAlignment::center, 1};
    gfx::TextRenderer::draw(canvas, asset.name, caption,
                            {cell.minX() + 4, cell.maxY() - 26, cell.width() - 8, 20}, gfx::Color::white());
}

} // namespace

std::optional<gfx::Image> render(const gfx::ImageAsset& asset) {
    // An asset the background painters can draw never reaches the icon painters.
    if (auto picture = background(asset.name, asset.pixelWidth, asset.pixelHeight, asset.scale)) {
        return picture;
    }
    return icon(asset.name, asset.pixelWidth, asset.pixelHeight, asset.scale);
}

std::optional<foundation::Data> encode(const gfx::ImageAsset& asset, const gfx::Image& image) {
    // Only a ".jpg" suffix selects JPEG; every other file name is encoded as PNG.
    return asset.file.ends_with(".jpg") ? image.jpegData(jpegQuality) : image.pngData();
}

bool writeTo(const gfx::ImageAsset& asset, const std::filesystem::path& file) {
    const auto image = render(asset);
    const auto bytes = image ? encode(asset, *image) : std::nullopt;
    return bytes && writeFile(file, *bytes);
}

bool writePreview(const gfx::ImageAsset& asset, const std::filesystem::path& file) {
    const auto image = render(asset);
    // The preview is always PNG at scale 1, whatever the asset's own format.
    const auto bytes = image ? image->resized(image->size(), 1.0).pngData() : std::nullopt;
    return bytes && writeFile(file, *bytes);
}

bool writeAll(const std::filesystem::path& root) {
    // The big pictures are drawn several at a time. The icons are quick and some of them set text, which
    // stays on this thread: Pango's font maps are per thread and leak a little when a thread ends.
    std::vector<gfx::ImageAsset> pictures, icons;
    for (const auto& asset : gfx::ImageAssetCatalogue::registry()) {
        (isBackground(asset.name) ? pictures : icons).push_back(asset);
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> ok{true};
    const auto worker = [&] {
        // `next++` returns the old value, so each index is claimed by exactly one thread; with 3
        // pictures and 8 threads, five threads exit at once.
        for (std::size_t i = next++; i < pictures.size(); i = next++) {
            if (!writeTo(pictures[i], root / pictures[i].file)) {
                ok = false;
            }
        }
    };
    {
        std::vector<std::jthread> workers;
        // `hardware_concurrency` may report 0, which the clamp raises to one worker.
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        for (unsigned i = 0; i < count; ++i) {
            workers.emplace_back(worker);
        }
    }
    // The `jthread`s joined when the block above ended, so the icons start only after every
    // background is written.
    for (const auto& asset : icons) {
        if (!writeTo(asset, root / asset.file)) {
            ok = false;
        }
    }
    return ok;
}

bool writeContactSheet(const std::filesystem::path& file) {
    const auto assets = gfx::ImageAssetCatalogue::registry();
    constexpr int columns = 8;
    constexpr double cellWidth = 160, cellHeight = 300;
    // Rounds up: 17 assets give 3 rows and a 1280×900 sheet.
    const int rows = static_cast<int>((assets.size() + columns - 1) / columns);
    gfx::ImageContext sheet({columns * cellWidth, rows * cellHeight}, {1.0, true});
    sheet.canvas().fillRect({0, 0, columns * cellWidth, rows * cellHeight}, gfx::Color::white(0.12, 1));
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const auto image = render(assets[i]);
        // The first asset that renders nothing aborts the sheet and writes no file.
        if (!image) {
            return false;
        }
        // Index 9 lands in column 1 and row 1, at (160, 300).
        const gfx::Rect cell{static_cast<double>(i % columns) * cellWidth, static_cast<double>(i / columns) * cellHeight,
                             cellWidth, cellHeight};
        drawThumbnail(sheet.canvas(), assets[i], *image, cell);
    }
    const auto bytes = sheet.image().pngData();
    return bytes && writeFile(file, *bytes);
}

} // namespace artwork
