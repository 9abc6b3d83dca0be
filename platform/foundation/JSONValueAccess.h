#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <simdjson.h>

#include "foundation/JSONValue.h"

namespace foundation {

// Makes values from the parser's tape, read in place as simdjson documents it: one word per value with
// its type in the top byte and, below, a string's place in the string buffer or the index just past a
// list's or an object's end; a number's bits in the next word. A friend of `JSONValue`.
struct JSONValueAccess {
    using Reference = simdjson::internal::tape_ref;
    using Type = simdjson::internal::tape_type;

    static_assert(sizeof(Reference) == sizeof(JSONValue::Scalar::element) && std::is_trivially_copyable_v<Reference>);

    struct Tape {
        const std::uint64_t* words;
        const std::uint8_t* strings;
        const simdjson::dom::document* document;

        explicit Tape(const simdjson::dom::document& parsed)
            : words(parsed.tape.get()), strings(parsed.string_buf.get()), document(&parsed) {}
        // The tape of a list or an object.
        explicit Tape(const JSONValue& container) : Tape(*reference(container).doc) {}

        [[nodiscard]] std::string_view string(std::uint64_t word) const {
            const std::uint8_t* at = strings + (word & simdjson::internal::JSON_VALUE_MASK);
            std::uint32_t size = 0;
            std::memcpy(&size, at, sizeof(size));
            return {reinterpret_cast<const char*>(at + sizeof(size)), size};
        }
    };

    static Reference reference(const JSONValue& value) {
        std::array<std::byte, sizeof(Reference)> bytes;
        std::memcpy(bytes.data(), value.scalar_.element, bytes.size());
        return std::bit_cast<Reference>(bytes);
    }

    // Writes the value at `index` in place and returns the index just past it. In place: a value made
    // apart and then copied would be read back in one wide load from the narrower stores that made it,
    // which the processor cannot forward.
    static std::size_t assign(JSONValue& value, const Tape& tape, std::size_t index) {
        using Kind = JSONValue::Kind;
        auto& scalar = value.scalar_;
        const std::uint64_t word = tape.words[index];
        switch (static_cast<Type>(word >> 56)) {
        case Type::TRUE_VALUE:
        case Type::FALSE_VALUE:
            value.kind_ = Kind::boolean;
            scalar.boolean = static_cast<Type>(word >> 56) == Type::TRUE_VALUE;
            return index + 1;
        case Type::INT64:
            value.kind_ = Kind::signedInteger;
            std::memcpy(&scalar.signedInteger, &tape.words[index + 1], sizeof(scalar.signedInteger));
            return index + 2;
        case Type::UINT64:
            value.kind_ = Kind::unsignedInteger;
            std::memcpy(&scalar.unsignedInteger, &tape.words[index + 1], sizeof(scalar.unsignedInteger));
            return index + 2;
        case Type::DOUBLE:
            value.kind_ = Kind::floating;
            std::memcpy(&scalar.floating, &tape.words[index + 1], sizeof(scalar.floating));
            return index + 2;
        case Type::STRING: {
            value.kind_ = Kind::string;
            const auto text = tape.string(word);
            scalar.string = {text.data(), text.size()};
            return index + 1;
        }
        case Type::START_ARRAY:
        case Type::START_OBJECT: {
            value.kind_ = static_cast<Type>(word >> 56) == Type::START_ARRAY ? Kind::array : Kind::object;
            const Reference container(tape.document, index);
            std::memcpy(scalar.element, &container, sizeof(container));
            return static_cast<std::uint32_t>(word);
        }
        default:
            value.kind_ = Kind::null;
            return index + 1;
        }
    }

    // The index just past the value at `index`, without reading it.
    static std::size_t next(const Tape& tape, std::size_t index) {
        const std::uint64_t word = tape.words[index];
        switch (static_cast<Type>(word >> 56)) {
        case Type::INT64:
        case Type::UINT64:
        case Type::DOUBLE:
            return index + 2;
        case Type::START_ARRAY:
        case Type::START_OBJECT:
            return static_cast<std::uint32_t>(word);
        default:
            return index + 1;
        }
    }

    // The index of the first value in the list or object `container`, and that of its closing word.
    static std::size_t first(const JSONValue& container) { return reference(container).json_index + 1; }
    static std::size_t end(const Tape& tape, const JSONValue& container) {
        return static_cast<std::uint32_t>(tape.words[reference(container).json_index]) - 1;
    }

    // How many values the list or object `container` holds, for reserving room (the tape's count saturates).
    static std::size_t count(const Tape& tape, const JSONValue& container) {
        return (tape.words[reference(container).json_index] >> 32) & simdjson::internal::JSON_COUNT_MASK;
    }
};

} // namespace foundation
