#include "device/DeviceProfile.h"

#include <array>

namespace device {

namespace {

// A current large phone, a small phone with a home button, the large phone under display zoom (fewer
// points on the same pixels, hence a native scale above the scale) and an 11-inch class tablet.
const std::array<DeviceProfile, 4> profiles{{
    {"phone", "large phone, 393 x 852 pt @3x", Idiom::phone, {393, 852}, 3.0, 3.0,
     {59, 0, 34, 0}, {0, 59, 21, 59}},
    {"phone-small", "small phone with a home button, 375 x 667 pt @2x", Idiom::phone, {375, 667}, 2.0, 2.0,
     {20, 0, 0, 0}, {0, 0, 0, 0}},
    {"phone-zoomed", "large phone with display zoom, 320 x 693 pt @3x on 3.684 px/pt", Idiom::phone,
     {320, 693}, 3.0, 1179.0 / 320.0, {48, 0, 28, 0}, {0, 48, 21, 48}},
    {"tablet", "tablet, 820 x 1180 pt @2x", Idiom::pad, {820, 1180}, 2.0, 2.0,
     {24, 0, 20, 0}, {24, 0, 20, 0}},
}};

} // namespace

gfx::Size DeviceProfile::size(Orientation orientation) const {
    if (orientation == Orientation::portrait) {
        return portraitSize;
    }
    return {portraitSize.height, portraitSize.width};
}

gfx::EdgeInsets DeviceProfile::safeAreaInsets(Orientation orientation) const {
    return orientation == Orientation::portrait ? portraitInsets : landscapeInsets;
}

std::span<const DeviceProfile> DeviceProfile::all() {
    return profiles;
}

const DeviceProfile& DeviceProfile::defaultProfile() {
    return profiles.front();
}

const DeviceProfile* DeviceProfile::named(std::string_view name) {
    for (const auto& profile : profiles) {
        if (profile.name == name) {
            return &profile;
        }
    }
    return nullptr;
}

std::string_view orientationName(Orientation orientation) {
    return orientation == Orientation::portrait ? "portrait" : "landscape";
}

} // namespace device
