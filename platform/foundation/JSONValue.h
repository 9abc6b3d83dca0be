#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/Result.h"

namespace foundation {

/// One value of a parsed JSON document, as the decoders read it: a small view that is valid while its
/// `JSONDocument` lives. Integer literals are `signedInteger` when they fit 64 signed bits, otherwise
/// `unsignedInteger` when they fit 64 unsigned ones; any other number is `floating`, integer literals
/// beyond 64 bits too. An accessor of another kind than the value's own is not to be called.
class JSONValue {
public:
    enum class Kind { null, boolean, signedInteger, unsignedInteger, floating, string, array, object };

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isNull() const { return kind_ == Kind::null; }
    [[nodiscard]] bool isNumber() const {
        return kind_ == Kind::signedInteger || kind_ == Kind::unsignedInteger || kind_ == Kind::floating;
    }

    [[nodiscard]] bool boolean() const { return scalar_.boolean; }
    [[nodiscard]] std::int64_t signedInteger() const { return scalar_.signedInteger; }
    [[nodiscard]] std::uint64_t unsignedInteger() const { return scalar_.unsignedInteger; }
    /// Any number, converted as a double.
    [[nodiscard]] double number() const {
        return kind_ == Kind::floating        ? scalar_.floating
               : kind_ == Kind::signedInteger ? static_cast<double>(scalar_.signedInteger)
                                              : static_cast<double>(scalar_.unsignedInteger);
    }
    [[nodiscard]] std::string_view string() const { return {scalar_.string.data, scalar_.string.size}; }

    /// The elements of an array, in order.
    [[nodiscard]] std::vector<JSONValue> elements() const;
    /// The members of an object in the text's order; a key may come more than once.
    [[nodiscard]] std::vector<std::pair<std::string_view, JSONValue>> members() const;

private:
    friend struct JSONValueAccess;

    // Scalars are read once, when the value is made; a list or an object keeps its place on the parser's
    // tape, opaque so that the parser's header stays out of every coder.
    union Scalar {
        bool boolean;
        std::int64_t signedInteger;
        std::uint64_t unsignedInteger;
        double floating;
        struct {
            const char* data;
            std::size_t size;
        } string;
        alignas(std::uint64_t) std::byte element[16];
    };

    Scalar scalar_{};
    Kind kind_ = Kind::null;
};

/// A parsed JSON document; its values refer into it.
class JSONDocument {
public:
    /// The document `text` holds, or the "isn't in the correct format" error: the same text is accepted
    /// as by the encoder's library (duplicate keys read as the last one, numbers beyond a double's range
    /// refused, a leading byte-order mark skipped, invalid UTF-8 refused).
    static Result<JSONDocument> parse(std::string_view text);

    /// Bytes past a text's end that the parser reads, whatever they hold.
    static constexpr std::size_t padding = 64;

    /// As `parse`, reading `text` where it is instead of from a padded copy: `padding` bytes after it must
    /// be readable, as in a string whose capacity exceeds its size by that much.
    static Result<JSONDocument> parseInPlace(std::string_view text);

    /// The elements of a top-level JSON array that are complete before the text stops being JSON (cut
    /// short, garbage in or after it), as one document holding them as an array; none when the text does
    /// not start as an array.
    static JSONDocument readableElements(std::string_view text);

    JSONDocument(JSONDocument&&) noexcept;
    JSONDocument& operator=(JSONDocument&&) noexcept;
    ~JSONDocument();

    [[nodiscard]] JSONValue root() const;

private:
    struct Parsed;
    explicit JSONDocument(std::unique_ptr<Parsed> parsed);
    static Result<JSONDocument> parse(std::string_view text, bool padded);

    std::unique_ptr<Parsed> parsed_;
};

} // namespace foundation
