/*
 * Strict reading helpers for the forecast JSON: the readers throw MalformedAnswer for anything of
 * the wrong shape, while an absent member and JSON null both read as nullopt. Columns checks a
 * time-series block once on construction, with every column as long as "time", and then hands out
 * single cells through the same typed readers. requireUnits compares the unit labels the answer
 * reports with the ones requested.
 */
#include "services/weather/OpenMeteoJson.h"

#include <cmath>

namespace weather::detail {
namespace {

// Far outside any forecast but inside double's exact integers: rejects absurd times.
constexpr double largestUnixTime = 1e11;

} // namespace

Json parseObject(std::string_view body) {
    // With exceptions turned off, a syntax error yields a discarded value instead of throwing, so
    // invalid text and a non-object root fail the same way.
    Json root = Json::parse(body.begin(), body.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        throw MalformedAnswer();
    }
    return root;
}

const Json* member(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        throw MalformedAnswer();
    }
    const auto found = object.find(key);
    // An absent member and an explicit null are not told apart: callers get nullptr for both.
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    return &*found;
}

const Json& requiredObject(const Json& object, std::string_view key) {
    const Json* found = member(object, key);
    if (found == nullptr || !found->is_object()) {
        throw MalformedAnswer();
    }
    return *found;
}

std::optional<double> number(const Json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_number()) {
        throw MalformedAnswer();
    }
    const double result = value->get<double>();
    if (!std::isfinite(result)) {
        throw MalformedAnswer();
    }
    return result;
}

std::optional<long long> integer(const Json* value) {
    const auto result = number(value);
    if (!result) {
        return std::nullopt;
    }
    // Rejects 1.5 and anything beyond 1e11 in magnitude, which also keeps the cast to long long
    // defined; 1700000000.0 passes as 1700000000.
    if (std::trunc(*result) != *result || std::fabs(*result) > largestUnixTime) {
        throw MalformedAnswer();
    }
    return static_cast<long long>(*result);
}

std::optional<foundation::Date> unixDate(const Json* value) {
    const auto seconds = integer(value);
    if (!seconds) {
        return std::nullopt;
    }
    return foundation::Date::fromTimeIntervalSince1970(static_cast<double>(*seconds));
}

void requireUnits(const Json& root, std::string_view unitsKey,
                  const std::vector<std::pair<std::string_view, std::string_view>>& expected) {
    const Json* units = member(root, unitsKey);
    // Without a units object the check is skipped, and so is a variable missing from it, but a
    // label that is present must equal the expected string exactly.
    if (units == nullptr) {
        return;
    }
    for (const auto& [variable, unit] : expected) {
        const Json* given = member(*units, variable);
        if (given != nullptr && (!given->is_string() || given->get<std::string>() != unit)) {
            throw MalformedAnswer();
        }
    }
}

// block_ is held by reference, so the Json it refers to must outlive this object.
Columns::Columns(const Json& block) : block_(block) {
    const Json* times = member(block, "time");
    if (times == nullptr || !times->is_array()) {
        throw MalformedAnswer();
    }
    count_ = times->size();
    for (const auto& [name, column] : block.items()) {
        // Null columns are allowed and read as absent cells; "time" itself is visited too and
        // always matches.
        if (!column.is_null() && (!column.is_array() || column.size() != count_)) {
            throw MalformedAnswer();
        }
    }
}

const Json* Columns::element(std::string_view name, std::size_t index) const {
    const Json* column = member(block_, name);
    // An index past the end reads as absent rather than throwing.
    if (column == nullptr || index >= count_) {
        return nullptr;
    }
    const Json& value = (*column)[index];
    return value.is_null() ? nullptr : &value;
}

std::optional<foundation::Date> Columns::time(std::size_t index) const {
    return unixDate(element("time", index));
}

std::optional<double> Columns::number(std::string_view name, std::size_t index) const {
    return detail::number(element(name, index));
}

std::optional<long long> Columns::integer(std::string_view name, std::size_t index) const {
    return detail::integer(element(name, index));
}

std::optional<foundation::Date> Columns::date(std::string_view name, std::size_t index) const {
    return unixDate(element(name, index));
}

} // namespace weather::detail
