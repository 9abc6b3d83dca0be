#include "foundation/JSONKeyedDecoder.h"

namespace foundation {

bool KeyedDecoder::contains(std::string_view key) const {
    const nlohmann::json* value = find(key);
    return value != nullptr && !value->is_null();
}

void KeyedDecoder::fail(std::string_view key, std::string_view reason) const {
    const auto scope = context_.path.enter(key);
    context_.fail(JSONErrorCode::invalidValue, reason);
}

const nlohmann::json* KeyedDecoder::find(std::string_view key) const {
    const auto found = object_.find(key);
    return found == object_.end() ? nullptr : &*found;
}

} // namespace foundation
