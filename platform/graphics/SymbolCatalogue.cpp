/*
 * Looks symbols up by name in the embedded table and renders them into tinted square images.
 * `image` sizes the square from `size`, optionally rewrites the SVG with a stroke for heavier
 * weights, rasterises it with librsvg into an alpha-only Cairo surface, and turns that coverage
 * into tint-coloured pixels. Finished images sit in an LRU cache keyed by name, pixel side, weight
 * and tint, guarded by one mutex.
 */
#include "graphics/SymbolCatalogue.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <librsvg/rsvg.h>

#include "graphics/CairoHandles.h"
#include "graphics/EmbeddedSymbols.h"
#include "graphics/PangoHandles.h"

namespace gfx {
namespace {

// Caps the pixel side of a rendered symbol, whatever the point size and scale.
constexpr int maximumPixels = 4096;

const detail::EmbeddedSymbol* find(std::string_view name) {
    const auto table = detail::embeddedSymbols();
    // Linear search of the embedded table; the first entry with the name wins.
    const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.name == name; });
    return found == table.end() ? nullptr : &*found;
}

// How much a weight thickens the outline, in view-box units: symbols grow their strokes with the
// weight of the text beside them.
double strokeWidth(FontWeight weight) {
    // Counts weight steps above regular by the enum's values: a weight two above regular strokes
    // with 0.6 view-box units; regular and lighter give 0.
    const int steps = static_cast<int>(weight) - static_cast<int>(FontWeight::regular);
    return steps > 0 ? 0.3 * steps : 0.0;
}

std::string weightedSvg(std::string_view svg, std::string_view path, FontWeight weight) {
    const double width = strokeWidth(weight);
    if (width == 0.0) {
        return std::string(svg);
    }
    // A heavier weight replaces the whole SVG with one stroked path in the 24 x 24 view box, so
    // only the outline taken from `pathData` survives.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path d=\"" + std::string(path) +
           "\" stroke=\"#000\" stroke-linejoin=\"round\" stroke-width=\"" + std::to_string(width) + "\"/></svg>";
}

CairoSurface renderAlpha(const std::string& svg, int pixels) {
    // An A8 surface keeps only coverage, all the tint step needs.
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, pixels, pixels));
    GError* error = nullptr;
    detail::GObjectPtr<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    // Unparseable SVG returns the surface as created, which Cairo clears, so the symbol comes out
    // fully transparent.
    if (error) {
        g_error_free(error);
        return surface;
    }
    CairoContext cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(pixels), static_cast<double>(pixels)};
    // A render failure is dropped: whatever was drawn before it stays on the surface.
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error) && error) {
        g_error_free(error);
    }
    return surface;
}

// The SVG's coverage used as a mask for the tint: a template image, whatever colours the file has.
Image tinted(cairo_surface_t* alpha, int pixels, Color tint, double scale) {
    std::vector<std::uint32_t> output(static_cast<std::size_t>(pixels) * pixels);
    cairo_surface_flush(alpha);
    const unsigned char* data = cairo_image_surface_get_data(alpha);
    const int stride = cairo_image_surface_get_stride(alpha);
    for (int y = 0; y < pixels; ++y) {
        for (int x = 0; x < pixels; ++x) {
            // Rows are read through the stride because Cairo may pad each row beyond `pixels`
            // bytes.
            const double coverage = data[y * stride + x] / 255.0;
            output[static_cast<std::size_t>(y) * pixels + x] =
                tint.withAlphaComponent(tint.alphaComponent() * coverage).toARGB32();
        }
    }
    return Image::fromPremultipliedPixels(pixels, pixels, std::move(output), scale);
}

} // namespace

// Combines all four key fields; equal keys therefore hash alike, as the cache needs.
std::size_t SymbolCatalogue::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::string>{}(key.name);
    detail::hashCombine(hash, static_cast<std::size_t>(key.pixels));
    detail::hashCombine(hash, static_cast<std::size_t>(key.weight));
    detail::hashCombine(hash, key.tint);
    return hash;
}

SymbolCatalogue& SymbolCatalogue::shared() {
    // A function-local static is built once, on first use, even with several threads calling.
    static SymbolCatalogue catalogue;
    return catalogue;
}

bool SymbolCatalogue::contains(std::string_view name) const {
    return find(name) != nullptr;
}

std::vector<std::string_view> SymbolCatalogue::names() const {
    std::vector<std::string_view> names;
    for (const auto& entry : detail::embeddedSymbols()) {
        names.emplace_back(entry.name);
    }
    return names;
}

std::optional<std::string_view> SymbolCatalogue::svg(std::string_view name) const {
    const auto* entry = find(name);
    return entry ? std::optional<std::string_view>(entry->svg) : std::nullopt;
}

std::optional<std::string_view> SymbolCatalogue::pathData(std::string_view name) const {
    const auto text = svg(name);
    if (!text) {
        return std::nullopt;
    }
    constexpr std::string_view marker = " d=\"";
    const auto start = text->find(marker);
    // A missing marker sets `end` to npos too, so both failure cases share the single check below.
    const auto end = start == std::string_view::npos ? start : text->find('"', start + marker.size());
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // Returns the first ` d="` attribute's value: for `<path d="M0 0Z"/>` it is `M0 0Z`.
    return text->substr(start + marker.size(), end - start - marker.size());
}

std::optional<Size> SymbolCatalogue::size(std::string_view name, double pointSize) const {
    if (!contains(name)) {
        return std::nullopt;
    }
    // Negative point sizes clamp to 0, NaN and infinity give 0; 17 pt gives a 20.4 pt square.
    const double side = std::isfinite(pointSize) ? std::max(pointSize, 0.0) * sideFactor : 0.0;
    return Size{side, side};
}

std::optional<Image> SymbolCatalogue::image(std::string_view name, double pointSize,
                                            std::optional<FontWeight> weight, Color tint, double scale) {
    const auto points = size(name, pointSize);
    if (!points) {
        return std::nullopt;
    }
    // A non-positive or non-finite scale falls back to 1.
    const double pixelScale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    // 20.4 pt at scale 3 is 61.2, rounded to 61 pixels.
    const int pixels = static_cast<int>(std::clamp(std::round(points->width * pixelScale), 0.0, double(maximumPixels)));
    if (pixels == 0) {
        // A side that rounds to zero pixels gives a default image, not none, and skips the cache.
        return Image();
    }
    // Weights lighter than regular keep their own value in the key, so they get separate entries
    // though they render the same as regular.
    Key key{std::string(name), pixels, weight.value_or(FontWeight::regular), tint.toARGB32()};
    // The lock is held through any rendering, so concurrent callers wait for one another.
    std::lock_guard lock(mutex_);
    return rendered_.get(key, [&]() -> std::optional<Image> {
        // `svg` cannot be none here: `size` already confirmed the name.
        const auto svgText = weightedSvg(*svg(name), pathData(name).value_or(""), key.weight);
        const auto alpha = renderAlpha(svgText, pixels);
        // Pixels divided by points keeps the image's size at exactly the requested points despite
        // rounding: 61 / 20.4 is about 2.99.
        return tinted(alpha.get(), pixels, tint, pixels / points->width);
    });
}

} // namespace gfx
