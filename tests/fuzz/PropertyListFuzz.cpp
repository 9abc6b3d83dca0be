// A stored settings value in the defaults store's binary form.
#include "FuzzSupport.h"
#include "foundation/PropertyListEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto value = foundation::decodePropertyList(fuzzing::bytes(data, size));
    if (value) {
        // Compared as bytes: a stored double may be a NaN, which equals nothing.
        const auto encoded = foundation::encodePropertyList(*value);
        const auto again = foundation::decodePropertyList(encoded);
        fuzzing::require(again && foundation::encodePropertyList(*again) == encoded,
                         "a decoded value encodes to itself");
    }
    return 0;
}
