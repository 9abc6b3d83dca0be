/*
 * Makes downscaled, opaque copies of pictures, sized for the current device.
 */
#include "shell/ImageExtensions.h"

#include <algorithm>

#include "graphics/ImageContext.h"
#include "ui/Device.h"

namespace vayuna {

std::optional<gfx::Image> resizedForDevice(const gfx::Image& image) {
    const double target = ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::phone ? 150 : 350;
    const auto size = image.size();
    const double longer = std::max(size.width, size.height);
    // A phone picture 600 by 400 gives a ratio of 4 and a 150 by 100 copy; one already within the
    // target keeps a ratio of 1.
    const double ratio = longer > target ? longer / target : 1.0;
    const gfx::Size reduced{size.width / ratio, size.height / ratio};

    gfx::ImageContext context(reduced, {.scale = 0, .opaque = true});
    context.canvas().drawImage(image, {{0, 0}, reduced});
    auto copy = context.image();
    if (copy.isEmpty()) {
        return std::nullopt;
    }
    return copy;
}

} // namespace vayuna
