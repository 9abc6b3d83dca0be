#include "foundation/JSONEncoder.h"

namespace foundation::detail {

Result<std::string> serialise(const nlohmann::ordered_json& json) {
    try {
        return json.dump();
    } catch (const nlohmann::json::type_error&) {
        // The only type error dump() raises is for a string that is not UTF-8; where it sits is not known.
        return JSONError::invalidText();
    }
}

} // namespace foundation::detail
