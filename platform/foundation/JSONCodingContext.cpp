/*
 * Builds a readable coding path only when a failure needs one, and throws failures that carry it
 * so the top-level encode and decode calls can catch them.
 */
#include "foundation/JSONCodingContext.h"

namespace foundation::detail {

std::string CodingPath::description() const {
    std::vector<Component> components;
    // Scopes link from the innermost outward, so the components are gathered backwards and joined
    // in reverse: index 2 and then key city gives "[2].city".
    for (const Scope* scope = innermost_; scope != nullptr; scope = scope->outer_) {
        components.push_back(scope->component_);
    }
    std::string text;
    for (auto component = components.rbegin(); component != components.rend(); ++component) {
        if (component->key != nullptr) {
            if (!text.empty()) {
                text += '.';
            }
            text.append(component->key, component->sizeOrIndex);
        } else {
            text += '[' + std::to_string(component->sizeOrIndex) + ']';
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
