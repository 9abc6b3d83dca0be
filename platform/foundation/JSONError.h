#pragma once

#include <string>
#include <string_view>

#include "foundation/Error.h"

namespace foundation {

/// Why JSON could not be read or written; the `code()` of a `JSONError`.
enum class JSONErrorCode {
    /// The text is not JSON (a syntax error, invalid UTF-8, a number too large for a double).
    invalidFormat = 1,
    /// A required key is not in its object.
    missingValue = 2,
    /// A value that must be present is null.
    nullValue = 3,
    /// A value is of the wrong JSON type (a string where a number belongs, a number for a bool).
    typeMismatch = 4,
    /// A value has the right type but cannot be taken: a fraction or an out-of-range number for an
    /// integer, text that is not Base64, a raw value no enum case has, a record's own check.
    invalidValue = 5,
    /// Writing: a value has no JSON form (a non-finite number, an enum value without a raw value,
    /// text that is not UTF-8).
    unencodableValue = 6,
};

/// The error of `JSONEncoder` and `JSONDecoder`, in the domain "foundation.json".
///
/// The description is a sentence naming where the fault is, such as "The data couldn't be read because
/// the value at currently.temperature is not a number."; it holds key names and list positions, never
/// the offending value itself.
class JSONError final : public Error {
public:
    JSONError(JSONErrorCode code, std::string codingPath, std::string description);

    /// "The data couldn't be read because it isn't in the correct format."
    static ErrorPtr invalidFormat();
    /// "The data couldn't be written because it contains text that isn't valid UTF-8."
    static ErrorPtr invalidText();
    /// "The data couldn't be read because the value at <path> <reason>."; `reason` is a predicate such
    /// as "is missing". An empty path reads as "the top-level value".
    static ErrorPtr reading(JSONErrorCode code, std::string codingPath, std::string_view reason);
    /// "The data couldn't be written because the value at <path> <reason>."
    static ErrorPtr writing(JSONErrorCode code, std::string codingPath, std::string_view reason);

    std::string localizedDescription() const override { return description_; }
    std::string domain() const override { return "foundation.json"; }
    int code() const override { return static_cast<int>(code_); }

    JSONErrorCode jsonCode() const { return code_; }
    /// Keys joined by '.', list positions as "[n]": "hourly.data[3].time". Empty for the top-level
    /// value and for text that is not JSON.
    const std::string& codingPath() const { return codingPath_; }

private:
    JSONErrorCode code_;
    std::string codingPath_;
    std::string description_;
};

} // namespace foundation
