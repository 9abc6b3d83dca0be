// A JPEG's APP1 Exif block, and the orientation it names applied to a small picture.
#include "ImageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int orientation = gfx::exifOrientation(fuzzing::bytes(data, size));
    fuzzing::require(orientation >= 1 && orientation <= 8, "an orientation from 1 to 8");
    const auto turned = gfx::applyingExifOrientation(gfx::Image::filled({3, 2}, 1, gfx::Color::white()), orientation);
    fuzzing::require(turned.pixelWidth() * turned.pixelHeight() == 6, "turning keeps every pixel");
    return 0;
}
