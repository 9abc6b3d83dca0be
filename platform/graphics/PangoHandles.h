#pragma once

#include <memory>

#include <glib-object.h>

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

} // namespace gfx::detail
