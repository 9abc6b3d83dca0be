// A JPEG from outside, with its EXIF orientation applied.
#include "ImageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::requireSoundImage(gfx::decodeJPEG(fuzzing::bytes(data, size)));
    return 0;
}
