#pragma once

#include <memory>

#include <glib-object.h>
#include <pango/pango.h>

#include "graphics/Font.h"
#include "graphics/TextLayout.h"

namespace gfx::detail {

/// Releases a GObject reference (Pango layouts and contexts, rsvg handles).
struct GObjectUnref {
    void operator()(void* object) const {
        if (object) {
            g_object_unref(object);
        }
    }
};

/// An owned reference to a GObject-derived handle.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

/// The shaped Pango layout behind a `TextLayout`. Private to the graphics module's sources; everywhere
/// else the type is opaque.
struct TextLayoutBackend {
    GObjectPtr<PangoLayout> layout;
};

/// The layout's shaped Pango layout, for drawing; callers must not change it.
inline PangoLayout* pangoLayout(const TextLayout& layout) { return layout.backend().layout.get(); }

/// An owned Pango font description.
using FontDescription = std::unique_ptr<PangoFontDescription, void (*)(PangoFontDescription*)>;

/// A new Pango description of `font` (absolute size in user-space units).
FontDescription pangoDescription(const Font& font);

} // namespace gfx::detail
