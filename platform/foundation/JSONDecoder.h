#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Data.h"
#include "foundation/JSONCodingContext.h"
#include "foundation/JSONDateStrategy.h"
#include "foundation/JSONValueCoder.h"
#include "foundation/Result.h"

namespace foundation {

namespace detail {
/// The parsed document, or the "isn't in the correct format" error. Duplicate keys: the last one wins.
Result<nlohmann::json> parseDocument(std::string_view text);
} // namespace detail

/// Reads values from JSON text, strictly, with the platform coder's rules: a required key that is
/// missing, null or of the wrong type fails; an optional key may be missing or null; unknown keys are
/// ignored; a bool is never a number nor a number a bool; integers must be whole and in range; dates are
/// numbers of seconds; data is Base64.
///
///     auto history = foundation::JSONDecoder{}.decode<std::vector<WeatherData>>(text);
///     auto sample = foundation::JSONDecoder{foundation::DateStrategy::secondsSince1970}.decode<WeatherResponse>(text);
///
/// A failure is a `JSONError` whose description names the place: "The data couldn't be read because
/// the value at currently.temperature is not a number."; text that is not JSON gives "The data couldn't
/// be read because it isn't in the correct format." Decoding never throws.
class JSONDecoder {
public:
    JSONDecoder() = default;
    explicit JSONDecoder(DateStrategy dates) : dates_(dates) {}

    /// The epoch dates are read against; seconds since 2001 unless chosen otherwise.
    DateStrategy dateStrategy() const { return dates_; }

    /// The value the whole text holds. `decode<std::optional<T>>("null")` is an absent value; for any
    /// other `T` a top-level null fails.
    template <JSONDecodable T>
    [[nodiscard]] Result<T> decode(std::string_view text) const {
        const auto document = detail::parseDocument(text);
        if (!document) {
            return document.error();
        }
        return decodeValue<T>(*document, std::nullopt);
    }

    /// The same, from bytes holding UTF-8 JSON text.
    template <JSONDecodable T>
    [[nodiscard]] Result<T> decode(const Data& bytes) const {
        return decode<T>(asText(bytes));
    }

    /// Each element of a top-level JSON array on its own, so that a caller can keep the good ones. Fails
    /// as a whole only when the text is not JSON or not an array; an element's error names its position
    /// ("the value at [2].city is missing").
    template <JSONDecodable T>
    [[nodiscard]] Result<std::vector<Result<T>>> decodeEach(std::string_view text) const {
        const auto document = detail::parseDocument(text);
        if (!document) {
            return document.error();
        }
        if (!document->is_array()) {
            return JSONError::reading(JSONErrorCode::typeMismatch, std::string(), "is not a list");
        }
        std::vector<Result<T>> elements;
        elements.reserve(document->size());
        for (std::size_t index = 0; index < document->size(); ++index) {
            elements.push_back(decodeValue<T>((*document)[index], index));
        }
        return elements;
    }

private:
    template <typename T>
    Result<T> decodeValue(const nlohmann::json& json, std::optional<std::size_t> index) const {
        detail::CodingContext context{dates_, {}};
        try {
            if (!index) {
                return detail::decodeValue<T>(json, context);
            }
            const auto scope = context.path.enter(*index);
            return detail::decodeValue<T>(json, context);
        } catch (const detail::CodingFailure& failure) {
            return failure.readingError();
        }
    }

    static std::string_view asText(const Data& bytes);

    DateStrategy dates_ = DateStrategy::secondsSinceReferenceDate;
};

} // namespace foundation
