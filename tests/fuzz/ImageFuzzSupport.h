#pragma once

#include "FuzzSupport.h"
#include "foundation/Result.h"
#include "graphics/Image.h"
#include "graphics/ImageCodec.h"

namespace fuzzing {

/// A decoded picture within the limits, with a pixel for each place; a failure in the image domain.
inline void requireSoundImage(const foundation::Result<gfx::Image>& image) {
    if (!image) {
        require(image.error()->domain() == std::string_view(gfx::imageErrorDomain), "image errors in their domain");
        return;
    }
    const gfx::DecodeLimits limits;
    require(image->pixelWidth() <= limits.maxSide && image->pixelHeight() <= limits.maxSide, "sides within limits");
    require(image->pixels().size() ==
                static_cast<std::size_t>(image->pixelWidth()) * static_cast<std::size_t>(image->pixelHeight()),
            "a pixel for each place");
}

} // namespace fuzzing
