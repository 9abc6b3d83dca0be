#pragma once

namespace ui {

/// How a navigation bar or toolbar is drawn: `standard` is a light bar with dark text,
/// `black` a dark bar with white text.
enum class BarStyle { standard, black };

} // namespace ui
