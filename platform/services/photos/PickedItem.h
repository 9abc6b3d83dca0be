#pragma once

#include <optional>

#include "graphics/Image.h"
#include "services/photos/PhotoFilter.h"

namespace photos {

/// One photo the picker hands back: as picked or taken (cut and scaled as configured), and with the
/// filter the user chose applied (the same picture for `none`).
struct PickedItem {
    gfx::Image originalImage;
    gfx::Image filteredImage;
    PhotoFilter filter = PhotoFilter::none;
    bool fromCamera = false;

    /// The picture to use: the filtered one when a filter was applied, else the original.
    const gfx::Image& image() const { return filter == PhotoFilter::none ? originalImage : filteredImage; }
};

} // namespace photos
