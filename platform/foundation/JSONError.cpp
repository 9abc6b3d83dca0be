/*
 * Builds `JSONError` values. Two are fixed sentences, for text that cannot be parsed and for
 * output that is not valid UTF-8. The others are reading or writing sentences made from an
 * opening, the coding path and a reason worded as a predicate. Each result is handed out as a
 * shared const error.
 */
#include "foundation/JSONError.h"

#include <memory>

namespace foundation {
namespace {

std::string sentence(std::string_view opening, const std::string& codingPath, std::string_view reason) {
    std::string text(opening);
    // An empty path stands for the top level: path "" with reason "is not a list" reads "The data
    // couldn't be read because the top-level value is not a list."
    text += codingPath.empty() ? "the top-level value" : "the value at " + codingPath;
    text += ' ';
    text += reason;
    text += '.';
    return text;
}

} // namespace

JSONError::JSONError(JSONErrorCode code, std::string codingPath, std::string description)
    : code_(code), codingPath_(std::move(codingPath)), description_(std::move(description)) {}

ErrorPtr JSONError::invalidFormat() {
    return std::make_shared<const JSONError>(JSONErrorCode::invalidFormat, std::string(),
                                             "The data couldn't be read because it isn't in the correct format.");
}

ErrorPtr JSONError::invalidText() {
    return std::make_shared<const JSONError>(JSONErrorCode::unencodableValue, std::string(),
                                             "The data couldn't be written because it contains text that isn't valid UTF-8.");
}

ErrorPtr JSONError::reading(JSONErrorCode code, std::string codingPath, std::string_view reason) {
    // The sentence is built before `codingPath` is moved into the error, because the move leaves
    // the string no longer usable for building it.
    auto description = sentence("The data couldn't be read because ", codingPath, reason);
    return std::make_shared<const JSONError>(code, std::move(codingPath), std::move(description));
}

ErrorPtr JSONError::writing(JSONErrorCode code, std::string codingPath, std::string_view reason) {
    auto description = sentence("The data couldn't be written because ", codingPath, reason);
    return std::make_shared<const JSONError>(code, std::move(codingPath), std::move(description));
}

} // namespace foundation
