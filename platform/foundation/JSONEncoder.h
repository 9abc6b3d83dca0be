#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JSONCodingContext.h"
#include "foundation/JSONDateStrategy.h"
#include "foundation/JSONValueCoder.h"
#include "foundation/Result.h"

namespace foundation {

namespace detail {
/// Compact JSON text of `json`; fails when a string in it is not valid UTF-8.
Result<std::string> serialise(const nlohmann::ordered_json& json);
} // namespace detail

/// Writes values as compact JSON text, with the platform coder's rules: record keys in the order the
/// record's `encode` writes them, absent optionals left out, dates as numbers of seconds, data as Base64,
/// doubles in their shortest round-trip form. Any supported value can be the top level: a record, a
/// list, a scalar, or an absent optional, which writes `null`.
///
///     auto text = foundation::JSONEncoder{}.encode(history);          // Result<std::string>
///     if (!text) print(text.error()->localizedDescription());
///
/// Encoding fails, as a whole and with a `JSONError`, on a non-finite number ("The data couldn't be
/// written because the value at currently.temperature is not a finite number."), on an enum value that
/// has no raw value and on text that is not valid UTF-8. It never throws.
class JSONEncoder {
public:
    JSONEncoder() = default;
    explicit JSONEncoder(DateStrategy dates) : dates_(dates) {}

    /// The epoch dates are written against; seconds since 2001 unless chosen otherwise.
    DateStrategy dateStrategy() const { return dates_; }

    /// The JSON text of `value`, or the reason it has none.
    template <JSONEncodable T>
    [[nodiscard]] Result<std::string> encode(const T& value) const {
        detail::CodingContext context{dates_, {}};
        try {
            return detail::serialise(detail::encodeValue(value, context));
        } catch (const detail::CodingFailure& failure) {
            return failure.writingError();
        }
    }

private:
    DateStrategy dates_ = DateStrategy::secondsSinceReferenceDate;
};

} // namespace foundation
