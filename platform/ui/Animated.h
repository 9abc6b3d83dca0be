#pragma once

namespace ui {

/// Whether a change moves there over time (on the display link) or at once.
enum class Animated { no, yes };

} // namespace ui
