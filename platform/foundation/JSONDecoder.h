#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "foundation/Data.h"
#include "foundation/JSONCodingContext.h"
#include "foundation/JSONDateStrategy.h"
#include "foundation/JSONValue.h"
#include "foundation/JSONValueCoder.h"
#include "foundation/Result.h"

namespace foundation {

/// What `JSONDecoder::decodeEach` read of a list.
template <typename T>
struct DecodedElements {
    /// Each complete element, decoded on its own, in order.
    std::vector<Result<T>> elements;
    /// Why the text is not one whole JSON list (not JSON, cut short, another kind of value); null when it is.
    ErrorPtr damage;
};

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
        const auto document = JSONDocument::parse(text);
        if (!document) {
            return document.error();
        }
        detail::CodingContext context{dates_, {}};
        return decodeValue<T>(document->root(), std::nullopt, context);
    }

    /// The same, from bytes holding UTF-8 JSON text.
    template <JSONDecodable T>
    [[nodiscard]] Result<T> decode(const Data& bytes) const {
        return decode<T>(asText(bytes));
    }

    /// Each element of a top-level JSON array on its own, so that a caller can keep the good ones; an
    /// element's error names its position ("the value at [2].city is missing"). Of text that is not one
    /// whole JSON array, the elements complete before the damage are still read, and `damage` says why.
    template <JSONDecodable T>
    [[nodiscard]] DecodedElements<T> decodeEach(std::string_view text) const {
        return decodedElements<T>(text, JSONDocument::parse(text));
    }

    /// The same, reading `text` where it is (see `JSONDocument::parseInPlace`) when its spare capacity
    /// holds the parser's padding, which spares a copy of a large text.
    template <JSONDecodable T>
    [[nodiscard]] DecodedElements<T> decodeEachInPlace(const std::string& text) const {
        const bool padded = text.capacity() - text.size() >= JSONDocument::padding;
        return decodedElements<T>(text,
                                  padded ? JSONDocument::parseInPlace(text) : JSONDocument::parse(text));
    }

private:
    template <typename T>
    DecodedElements<T> decodedElements(std::string_view text, const Result<JSONDocument>& document) const {
        DecodedElements<T> decoded;
        const auto decodeAll = [&](const auto& elements) {
            decoded.elements.reserve(elements.size());
            detail::CodingContext context{dates_, {}};
            for (std::size_t index = 0; index < elements.size(); ++index) {
                decoded.elements.push_back(decodeValue<T>(elements[index], index, context));
            }
        };
        if (!document) {
            decoded.damage = document.error();
            decodeAll(JSONDocument::readableElements(text).root().elements());
        } else if (document->root().kind() != JSONValue::Kind::array) {
            decoded.damage = JSONError::reading(JSONErrorCode::typeMismatch, std::string(), "is not a list");
        } else {
            decodeAll(document->root().elements());
        }
        return decoded;
    }

    template <typename T>
    Result<T> decodeValue(const JSONValue& json, std::optional<std::size_t> index,
                          detail::CodingContext& context) const {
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
