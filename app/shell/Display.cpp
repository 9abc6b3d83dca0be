#include "shell/Display.h"

#include <algorithm>

#include "ui/Device.h"
#include "ui/Screen.h"

namespace vayuna {

DisplayType Display::type() {
    const auto& screen = ui::Screen::main();
    const bool phone = ui::Device::current().userInterfaceIdiom() == ui::UserInterfaceIdiom::phone;
    const auto size = screen.bounds().size;
    const double longer = std::max(size.width, size.height);
    const double shorter = std::min(size.width, size.height);

    // The order matters: a zoomed phone is zoomed whatever its size unless it is tiny, and a wide phone
    // is a large device before it is one of the tall family.
    if (phone && longer < 568) {
        return DisplayType::iphone4;
    }
    if (phone && (screen.nativeScale() != screen.scale() || longer == 568)) {
        return DisplayType::iphoneSEorZoomed;
    }
    if (phone && longer == 667) {
        return DisplayType::iphone6;
    }
    if (shorter >= 414) {
        return DisplayType::largeDevice;
    }
    if (!phone) {
        return DisplayType::unknown;
    }
    return longer >= 812 ? DisplayType::iphoneXFamily : DisplayType::unknown;
}

} // namespace vayuna
