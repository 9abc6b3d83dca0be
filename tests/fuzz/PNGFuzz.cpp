// A PNG from outside (a downloaded picture, a chosen photo).
#include "ImageFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::requireSoundImage(gfx::decodePNG(fuzzing::bytes(data, size)));
    return 0;
}
