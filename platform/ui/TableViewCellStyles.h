#pragma once

namespace ui {

/// How a cell lays out its labels: the text label alone, text with the detail at the trailing edge,
/// or text above a smaller detail.
enum class TableViewCellStyle { basic, value1, subtitle };

/// How a selected or highlighted cell shows it: not at all, or with the grey selection background
/// (`blue`, `gray` and `standard` all draw the grey).
enum class TableViewCellSelectionStyle { none, blue, gray, standard };

/// What editing a row does; `remove` deletes it.
enum class TableViewCellEditingStyle { none, remove, insert };

/// How rows leave or arrive; every style but `none` fades here.
enum class TableViewRowAnimation { none, fade, automatic };

} // namespace ui
