/*
 * Shapes plain text with Pango into `TextLayout` objects measured in points. `make` makes the text
 * valid UTF-8, then asks a thread-local cache, which builds missing layouts on its own Pango
 * context, configures them from the parameters and lets the `TextLayout` constructor read size,
 * baselines, line count and truncation once. Because the cache, its context and every layout stay
 * on the calling thread, a layout must not be used from another thread.
 */
#include "graphics/TextLayout.h"

#include <bit>
#include <functional>

#include <pango/pangocairo.h>

#include "graphics/LruCache.h"
#include "graphics/PangoHandles.h"

namespace gfx {
namespace {

using CairoFontOptions = std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)>;

// Outlines are never hinted and glyph positions never rounded, so a layout measured in points is the
// same layout at every canvas scale and glyphs come out crisp at the scale they are drawn at.
detail::GObjectPtr<PangoContext> makeMeasuringContext() {
    detail::GObjectPtr<PangoContext> context(pango_font_map_create_context(pango_cairo_font_map_get_default()));
    CairoFontOptions options(cairo_font_options_create(), cairo_font_options_destroy);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context.get(), options.get());
    // At 72 dpi a Pango point equals one user-space unit, so sizes come back directly in points.
    pango_cairo_context_set_resolution(context.get(), 72.0);
    pango_context_set_round_glyph_positions(context.get(), FALSE);
    return context;
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::center: return PANGO_ALIGN_CENTER;
    case TextAlignment::right: return PANGO_ALIGN_RIGHT;
    case TextAlignment::left:
    // Natural maps to left; `configure` turns on auto direction for it, under which Pango swaps
    // left and right for right-to-left paragraphs.
    case TextAlignment::natural: return PANGO_ALIGN_LEFT;
    }
    // Reached only for a value outside the enumerators.
    return PANGO_ALIGN_LEFT;
}

std::string validUtf8(std::string_view text) {
    // Pango needs valid UTF-8; invalid sequences are replaced with U+FFFD and the result copied
    // into a std::string before GLib's buffer is freed.
    std::unique_ptr<gchar, decltype(&g_free)> valid(
        g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())), g_free);
    return valid.get();
}

void configure(PangoLayout* layout, const std::string& text, const TextLayout::Parameters& parameters) {
    const auto description = detail::pangoDescription(parameters.font);
    pango_layout_set_font_description(layout, description.get());
    // Plain text only: never markup.
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_alignment(layout, pangoAlignment(parameters.alignment));
    pango_layout_set_auto_dir(layout, parameters.alignment == TextAlignment::natural);
    if (parameters.width) {
        // A negative width clamps to 0, which wraps at every break opportunity.
        pango_layout_set_width(layout, pango_units_from_double(std::max(*parameters.width, 0.0)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (parameters.lineLimit > 0) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            // Pango reads a negative height as a count of lines, so ellipsizing stops after
            // `lineLimit` lines.
            pango_layout_set_height(layout, -parameters.lineLimit);
        }
    }
}

double lastLineBaseline(PangoLayout* layout) {
    std::unique_ptr<PangoLayoutIter, decltype(&pango_layout_iter_free)> iter(pango_layout_get_iter(layout),
                                                                             pango_layout_iter_free);
    // Steps to the last line; for a single line or empty text the loop body never runs.
    while (pango_layout_iter_next_line(iter.get())) {
    }
    return pango_units_to_double(pango_layout_iter_get_baseline(iter.get()));
}

struct CacheKey {
    std::string text;
    TextLayout::Parameters parameters;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const {
        std::size_t hash = std::hash<std::string>{}(key.text);
        const auto mix = [&hash](std::size_t value) { detail::hashCombine(hash, value); };
        mix(std::bit_cast<std::uint64_t>(key.parameters.font.pointSize()));
        mix(static_cast<std::size_t>(key.parameters.font.weight()));
        // No width mixes a fixed 1; the hash skips the font's other attributes, so such keys may
        // collide and only the full equality tells them apart.
        mix(key.parameters.width ? std::bit_cast<std::uint64_t>(*key.parameters.width) : 1);
        mix(static_cast<std::size_t>(key.parameters.alignment));
        mix(static_cast<std::size_t>(key.parameters.lineLimit));
        return hash;
    }
};

} // namespace

// The most recently used layouts of one thread; Pango's font map is per thread too.
class TextLayoutCache {
public:
    std::shared_ptr<const TextLayout> layout(std::string text, const TextLayout::Parameters& parameters) {
        const CacheKey key{std::move(text), parameters};
        // The key takes the text by move, so the builder reads it back from `key.text`.
        return layouts_.get(key, [&] { return make(key.text, parameters); });
    }

private:
    std::shared_ptr<const TextLayout> make(const std::string& text, const TextLayout::Parameters& parameters) {
        auto backend = std::make_unique<detail::TextLayoutBackend>();
        backend->layout.reset(pango_layout_new(context_.get()));
        configure(backend->layout.get(), text, parameters);
        // Built with `new` because the constructor is private, reachable here through the friend
        // declaration; `make_shared` could not call it.
        return std::shared_ptr<const TextLayout>(new TextLayout(text, parameters, std::move(backend)));
    }

    // Each thread's cache has its own measuring context, matching Pango's per-thread font map.
    detail::GObjectPtr<PangoContext> context_ = makeMeasuringContext();
    detail::LruCache<CacheKey, std::shared_ptr<const TextLayout>, CacheKeyHash> layouts_{TextLayout::cacheCapacity};
};

TextLayout::TextLayout(std::string text, const Parameters& parameters, std::unique_ptr<detail::TextLayoutBackend> backend)
    : text_(std::move(text)), parameters_(parameters), backend_(std::move(backend)) {
    PangoLayout* const layout = backend_->layout.get();
    PangoRectangle logical{};
    // The logical extents include line spacing and give the size `size()` reports.
    pango_layout_get_extents(layout, nullptr, &logical);
    size_ = {pango_units_to_double(logical.width), pango_units_to_double(logical.height)};
    firstBaseline_ = pango_units_to_double(pango_layout_get_baseline(layout));
    lastBaseline_ = lastLineBaseline(layout);
    lineCount_ = pango_layout_get_line_count(layout);
    truncated_ = pango_layout_is_ellipsized(layout);
}

TextLayout::~TextLayout() = default;

double TextLayout::caretOffset(std::size_t index) const {
    PangoRectangle position{};
    // Byte indexes beyond `int` range would not survive this cast.
    pango_layout_index_to_pos(backend_->layout.get(), static_cast<int>(index), &position);
    return pango_units_to_double(position.x);
}

std::shared_ptr<const TextLayout> TextLayout::make(std::string_view text, const Parameters& parameters) {
    thread_local TextLayoutCache cache;
    // Validating before the lookup makes the cache key the cleaned text, so an invalid input and
    // its repaired form share one layout.
    return cache.layout(validUtf8(text), parameters);
}

} // namespace gfx
