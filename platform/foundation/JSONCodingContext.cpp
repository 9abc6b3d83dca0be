#include "foundation/JSONCodingContext.h"

namespace foundation::detail {

std::string CodingPath::description() const {
    std::string text;
    for (const auto& component : components_) {
        if (component.key != nullptr) {
            if (!text.empty()) {
                text += '.';
            }
            text.append(component.key, component.sizeOrIndex);
        } else {
            text += '[' + std::to_string(component.sizeOrIndex) + ']';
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
