/*
 * Views a decoder's input bytes as text, borrowing them without a copy.
 */
#include "foundation/JSONDecoder.h"

namespace foundation {

std::string_view JSONDecoder::asText(const Data& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace foundation
