#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Date.h"

namespace weather::detail {

using Json = nlohmann::json;

/// Thrown inside the decoders when the answer breaks the documented shape; the decoders catch it and
/// return an error, so it never leaves this library.
class MalformedAnswer : public std::runtime_error {
public:
    MalformedAnswer() : std::runtime_error("malformed weather answer") {}
};

/// Parses `body` as a JSON object, or throws `MalformedAnswer`.
Json parseObject(std::string_view body);

/// The member `key` of `object`; null when absent or JSON null.
const Json* member(const Json& object, std::string_view key);
/// The member `key`, which must be an object, or throws.
const Json& requiredObject(const Json& object, std::string_view key);
/// A number or null; throws on anything else, or on a non-finite number.
std::optional<double> number(const Json* value);
/// A whole number (as the service writes codes and times) or null; throws on a fraction.
std::optional<long long> integer(const Json* value);
/// A UNIX time in seconds or null, as a date.
std::optional<foundation::Date> unixDate(const Json* value);

/// Checks `<block>_units` when the answer has it: every listed variable the answer names must carry the
/// unit asked for, so measurements never get the wrong unit.
void requireUnits(const Json& root, std::string_view unitsKey,
                  const std::vector<std::pair<std::string_view, std::string_view>>& expected);

/// The arrays of one time-series block ("hourly", "daily", "minutely_15"), all as long as its "time".
class Columns {
public:
    /// Reads `block`; throws unless "time" is an array and every other member is an array of its length.
    explicit Columns(const Json& block);

    std::size_t size() const { return count_; }
    /// Element `index` of the time column.
    std::optional<foundation::Date> time(std::size_t index) const;
    /// Element `index` of column `name`; absent when the column or the element is missing or null.
    std::optional<double> number(std::string_view name, std::size_t index) const;
    std::optional<long long> integer(std::string_view name, std::size_t index) const;
    std::optional<foundation::Date> date(std::string_view name, std::size_t index) const;

private:
    const Json* element(std::string_view name, std::size_t index) const;

    const Json& block_;
    std::size_t count_ = 0;
};

} // namespace weather::detail
