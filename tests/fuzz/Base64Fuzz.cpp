// Base64 text (data in JSON values).
#include "FuzzSupport.h"
#include "foundation/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto decoded = foundation::base64Decoded(fuzzing::text(data, size))) {
        // Base64 that decodes must re-encode and decode back to the same bytes; undecodable input
        // is not checked.
        fuzzing::require(foundation::base64Decoded(foundation::base64EncodedString(*decoded)) == decoded,
                         "decoded data encodes and decodes to itself");
    }
    return 0;
}
