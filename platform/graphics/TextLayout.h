#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Font.h"
#include "graphics/Size.h"

namespace gfx {

namespace detail {
/// The shaped text behind a layout; defined only in the graphics module's sources (PangoHandles.h).
struct TextLayoutBackend;
} // namespace detail

/// Where lines sit within the layout's width. `natural` is left for left-to-right text and right for
/// right-to-left text; the others are fixed.
enum class TextAlignment { left, center, right, natural };

/// Plain text shaped with Pango into lines: measured in points, independent of any canvas scale.
///
/// The text is never interpreted: markup characters are shown as they are. Lines break at words
/// (a word longer than the width breaks between characters); with a line limit, the last line that
/// fits ends in "…" when text is left over. Layouts are made through `make`, which keeps the most
/// recently used ones in a per-thread cache, so laying out the same inputs twice is cheap and gives
/// the same object. A layout belongs to the thread that made it.
class TextLayout {
public:
    /// The inputs of a layout besides the text.
    struct Parameters {
        /// The font of the whole text.
        Font font = Font::preferred(TextStyle::body);
        /// The width lines wrap at, in points; none means lines break only at line breaks in the text.
        std::optional<double> width;
        /// Where lines sit within `width` (or within the widest line when there is no width).
        TextAlignment alignment = TextAlignment::natural;
        /// The most lines shown; 0 means no limit. Applies only with a width.
        int lineLimit = 0;

        bool operator==(const Parameters&) const = default;
    };

    /// The layout of `text` with `parameters`, from the cache when it was made recently.
    static std::shared_ptr<const TextLayout> make(std::string_view text, const Parameters& parameters);

    /// The number of layouts the per-thread cache keeps.
    static constexpr std::size_t cacheCapacity = 256;

    const std::string& text() const { return text_; }
    const Parameters& parameters() const { return parameters_; }

    /// The size the text takes: the widest line's width and the lines' total height, in points.
    Size size() const { return size_; }
    /// Distance from the layout's top to the first line's baseline, in points.
    double firstBaseline() const { return firstBaseline_; }
    /// Distance from the layout's top to the last line's baseline, in points.
    double lastBaseline() const { return lastBaseline_; }
    /// The number of lines shown.
    int lineCount() const { return lineCount_; }
    /// Whether the line limit cut text off (the last line then ends in "…").
    bool isTruncated() const { return truncated_; }

    /// The distance in points from the layout's left to the caret before the character starting at byte
    /// `index` of the text (the end of the text when `index` is its length).
    double caretOffset(std::size_t index) const;

    /// The shaped text, for the graphics module's own drawing; an opaque type outside that module.
    const detail::TextLayoutBackend& backend() const { return *backend_; }

    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

private:
    TextLayout(std::string text, const Parameters& parameters, std::unique_ptr<detail::TextLayoutBackend> backend);

    std::string text_;
    Parameters parameters_;
    std::unique_ptr<detail::TextLayoutBackend> backend_;
    Size size_;
    double firstBaseline_ = 0.0;
    double lastBaseline_ = 0.0;
    int lineCount_ = 0;
    bool truncated_ = false;

    friend class TextLayoutCache;
};

} // namespace gfx
