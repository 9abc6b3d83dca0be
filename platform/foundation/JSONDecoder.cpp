#include "foundation/JSONDecoder.h"

namespace foundation {

namespace detail {

Result<nlohmann::json> parseDocument(std::string_view text) {
    // Without exceptions the parser marks bad text as "discarded" instead; it also rejects invalid
    // UTF-8 and numbers beyond the range of a double.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return JSONError::invalidFormat();
    }
    return document;
}

} // namespace detail

std::string_view JSONDecoder::asText(const Data& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace foundation
