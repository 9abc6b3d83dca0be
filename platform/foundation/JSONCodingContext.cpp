#include "foundation/JSONCodingContext.h"

namespace foundation::detail {

std::string CodingPath::description() const {
    std::string text;
    for (const auto& component : components_) {
        if (const auto* key = std::get_if<std::string_view>(&component)) {
            if (!text.empty()) {
                text += '.';
            }
            text += *key;
        } else {
            text += '[' + std::to_string(std::get<std::size_t>(component)) + ']';
        }
    }
    return text;
}

const char* CodingFailure::what() const noexcept {
    return reason_.c_str();
}

void CodingContext::fail(JSONErrorCode code, std::string_view reason) const {
    throw CodingFailure(code, path.description(), reason);
}

} // namespace foundation::detail
