#pragma once

namespace gfx {

/// The font weights, lightest first; ultraLight is below thin.
enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

/// The text styles (dynamic type at its default size). `title` and `caption` are the
/// styles some APIs call title1 and caption1.
enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };

/// The OpenType weight (100..900) of Inter that stands in for `weight`.
int openTypeWeight(FontWeight weight);

} // namespace gfx
