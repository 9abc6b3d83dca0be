// A stored colour ("VCLR").
#include "FuzzSupport.h"
#include "graphics/Color.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const foundation::Data bytes(data, data + size);
    if (const auto color = gfx::Color::decode(bytes)) {
        // Bytes that decode must encode back to exactly those bytes.
        fuzzing::require(color->encode() == bytes, "a decoded colour encodes to the same bytes");
    }
    return 0;
}
