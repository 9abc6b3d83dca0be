/*
 * Encodes a PropertyList as a version byte followed by one tagged value, and decodes it back with
 * bounds checks. Writer appends to a caller's Data, dispatching on the held kind. Integers,
 * doubles and dates are a tag plus eight little-endian bytes; strings and data are a tag, a varint
 * length and the bytes; arrays and dictionaries are a tag, a varint count and their items. Reader
 * walks a span with one position that never passes its end, and turns truncation, unknown tags,
 * excess depth, oversized counts, duplicate keys or trailing bytes into none.
 */
#include "foundation/PropertyListEncoding.h"

#include <bit>
#include <cstring>
#include <string>

namespace foundation {
namespace {

// Decoding rejects input whose first byte is not this.
constexpr std::uint8_t formatVersion = 1;
// Reader::value fails past this depth, so deeply nested input cannot recurse without bound.
constexpr int maximumDepth = 256;

enum Tag : std::uint8_t {
    falseTag = 0,
    trueTag = 1,
    integerTag = 2,
    doubleTag = 3,
    stringTag = 4,
    dataTag = 5,
    dateTag = 6,
    arrayTag = 7,
    dictionaryTag = 8,
};

class Writer {
public:
    explicit Writer(Data& bytes) : bytes_(bytes) {}

    void value(const PropertyList& value) {
        value.visit([this](const auto& held) { this->held(held); });
    }

    void byte(std::uint8_t b) { bytes_.push_back(b); }

    void data(std::span<const std::uint8_t> data) {
        byte(dataTag);
        bytes(data);
    }

private:
    // A Boolean is only its tag, with no payload.
    void held(bool flag) { byte(flag ? trueTag : falseTag); }

    void held(std::int64_t integer) {
        byte(integerTag);
        // The two's-complement bits are stored and Reader casts them back, so -1 round-trips as
        // eight 0xFF bytes.
        fixed(static_cast<std::uint64_t>(integer));
    }

    void held(double number) {
        byte(doubleTag);
        // Doubles and dates keep their exact bits, so negative zero and NaN payloads survive the
        // round trip.
        fixed(std::bit_cast<std::uint64_t>(number));
    }

    void held(const std::string& text) {
        byte(stringTag);
        bytes(text);
    }

    void held(const Data& bytes) { data(bytes); }

    void held(const Date& date) {
        byte(dateTag);
        fixed(std::bit_cast<std::uint64_t>(date.timeIntervalSinceReferenceDate()));
    }

    void held(const PropertyList::Array& elements) {
        byte(arrayTag);
        varint(elements.size());
        for (const auto& element : elements) {
            value(element);
        }
    }

    void held(const PropertyList::Dictionary& entries) {
        byte(dictionaryTag);
        varint(entries.size());
        for (const auto& [key, element] : entries) {
            // Keys carry no tag because the reader expects a string there. std::map yields keys in
            // sorted order, so equal dictionaries encode to equal bytes.
            bytes(key);
            value(element);
        }
    }

    void fixed(std::uint64_t word) {
        // Least significant byte first, whatever the host's byte order.
        for (int shift = 0; shift < 64; shift += 8) {
            byte(static_cast<std::uint8_t>(word >> shift));
        }
    }

    void varint(std::uint64_t number) {
        // Seven bits per byte, lowest group first, with the high bit set on every byte but the
        // last: 300 becomes 0xAC 0x02.
        while (number >= 0x80) {
            byte(static_cast<std::uint8_t>(number | 0x80));
            number >>= 7;
        }
        byte(static_cast<std::uint8_t>(number));
    }

    template <typename Bytes>
    void bytes(const Bytes& payload) {
        varint(payload.size());
        bytes_.insert(bytes_.end(), payload.begin(), payload.end());
    }

    Data& bytes_;
};

// Every read checks the bounds first; a failed read leaves the reader failed and the rest returns nothing.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Decoding uses this to reject trailing bytes.
    bool atEnd() const { return position_ == bytes_.size(); }

    /// The payload of a data or string value next, with its kind; none for any other tag.
    std::optional<EncodedValue> scalarBytes() {
        const auto tag = byte();
        const auto kind = tag == dataTag     ? EncodedValue::Kind::data
                          : tag == stringTag ? EncodedValue::Kind::string
                                             : EncodedValue::Kind::other;
        // Any other tag yields none without reading its payload.
        const auto bytes = kind == EncodedValue::Kind::other ? std::nullopt : payloadBytes();
        if (!bytes) {
            return std::nullopt;
        }
        // The span points into the reader's input, so it is valid only while that buffer is.
        return EncodedValue{kind, *bytes};
    }

    std::optional<std::uint8_t> byte() {
        if (position_ >= bytes_.size()) {
            return std::nullopt;
        }
        return bytes_[position_++];
    }

    std::optional<PropertyList> value(int depth) {
        if (depth > maximumDepth) {
            return std::nullopt;
        }
        const auto tag = byte();
        if (!tag) {
            return std::nullopt;
        }
        switch (*tag) {
        case falseTag:
            return PropertyList(false);
        case trueTag:
            return PropertyList(true);
        case integerTag:
            return map(fixed(),
                       [](std::uint64_t word) { return PropertyList(static_cast<std::int64_t>(word)); });
        case doubleTag:
            return map(fixed(), [](std::uint64_t word) { return PropertyList(std::bit_cast<double>(word)); });
        case dateTag:
            return map(fixed(),
                       [](std::uint64_t word) { return PropertyList(Date(std::bit_cast<double>(word))); });
        case stringTag:
            return map(payload<std::string>(),
                       [](std::string text) { return PropertyList(std::move(text)); });
        case dataTag:
            return map(payload<Data>(), [](Data data) { return PropertyList(std::move(data)); });
        case arrayTag:
            return array(depth);
        case dictionaryTag:
            return dictionary(depth);
        default:
            return std::nullopt;
        }
    }

private:
    template <typename T, typename F>
    static std::optional<PropertyList> map(std::optional<T> read, F make) {
        if (!read) {
            return std::nullopt;
        }
        return make(std::move(*read));
    }

    std::optional<PropertyList> array(int depth) {
        // Each element needs at least its tag byte, so the reserve below is bounded by the input's
        // size.
        const auto count = length(1);
        if (!count) {
            return std::nullopt;
        }
        PropertyList::Array elements;
        elements.reserve(*count);
        for (std::uint64_t i = 0; i < *count; ++i) {
            auto element = value(depth + 1);
            if (!element) {
                return std::nullopt;
            }
            elements.push_back(std::move(*element));
        }
        return PropertyList(std::move(elements));
    }

    std::optional<PropertyList> dictionary(int depth) {
        // An entry takes at least two bytes, a key length and a value tag; with 10 bytes left, at
        // most 5 entries are accepted.
        const auto count = length(2);
        if (!count) {
            return std::nullopt;
        }
        PropertyList::Dictionary entries;
        for (std::uint64_t i = 0; i < *count; ++i) {
            auto key = payload<std::string>();
            if (!key) {
                return std::nullopt;
            }
            auto element = value(depth + 1);
            // A repeated key fails the whole decode rather than keeping one value, since a
            // map-backed writer never emits one.
            if (!element || !entries.emplace(std::move(*key), std::move(*element)).second) {
                return std::nullopt;
            }
        }
        return PropertyList(std::move(entries));
    }

    std::optional<std::uint64_t> fixed() {
        // position_ never exceeds the size, so this subtraction cannot wrap.
        if (bytes_.size() - position_ < 8) {
            return std::nullopt;
        }
        std::uint64_t word = 0;
        for (int shift = 0; shift < 64; shift += 8) {
            word |= static_cast<std::uint64_t>(bytes_[position_++]) << shift;
        }
        return word;
    }

    std::optional<std::uint64_t> varint() {
        std::uint64_t number = 0;
        // At most ten bytes are read, for shifts 0 to 63; a continuation bit on the tenth byte
        // fails.
        for (int shift = 0; shift < 64; shift += 7) {
            const auto b = byte();
            if (!b) {
                return std::nullopt;
            }
            number |= static_cast<std::uint64_t>(*b & 0x7f) << shift;
            if ((*b & 0x80) == 0) {
                return number;
            }
        }
        return std::nullopt;
    }

    // A count of items that each take at least `minimumItemSize` bytes, so a forged count cannot ask for
    // more memory than the input could describe.
    std::optional<std::uint64_t> length(std::uint64_t minimumItemSize) {
        const auto count = varint();
        // Dividing instead of multiplying keeps this comparison free of overflow.
        if (!count || *count > (bytes_.size() - position_) / minimumItemSize) {
            return std::nullopt;
        }
        return count;
    }

    template <typename Bytes>
    std::optional<Bytes> payload() {
        const auto bytes = payloadBytes();
        if (!bytes) {
            return std::nullopt;
        }
        return Bytes(bytes->begin(), bytes->end());
    }

    std::optional<std::span<const std::uint8_t>> payloadBytes() {
        const auto size = length(1);
        if (!size) {
            return std::nullopt;
        }
        // length(1) has already checked the size against the remaining bytes, so the subspan stays
        // in range.
        const auto bytes = bytes_.subspan(position_, *size);
        position_ += *size;
        return bytes;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace

Data encodePropertyList(const PropertyList& value) {
    Data bytes;
    encodePropertyList(value, bytes);
    return bytes;
}

void encodePropertyList(const PropertyList& value, Data& bytes) {
    // Clearing first lets a caller reuse one buffer across encodings.
    bytes.clear();
    Writer writer(bytes);
    writer.byte(formatVersion);
    writer.value(value);
}

void encodeData(std::span<const std::uint8_t> data, Data& bytes) {
    bytes.clear();
    Writer writer(bytes);
    writer.byte(formatVersion);
    // Gives the same bytes as encoding a PropertyList that holds this data, without copying it
    // into one.
    writer.data(data);
}

std::optional<PropertyList> decodePropertyList(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    if (reader.byte() != formatVersion) {
        return std::nullopt;
    }
    auto value = reader.value(0);
    if (!value || !reader.atEnd()) {
        return std::nullopt;
    }
    return value;
}

std::optional<EncodedValue> viewPropertyList(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    if (reader.byte() == formatVersion) {
        // The fast path applies only to a top-level string or data that ends exactly at the end of
        // the input.
        if (auto scalar = reader.scalarBytes(); scalar && reader.atEnd()) {
            return scalar;
        }
    }
    // Anything else is checked by a full decode whose value is discarded; only the kind is
    // reported, with an empty span.
    if (!decodePropertyList(bytes)) {
        return std::nullopt;
    }
    return EncodedValue{EncodedValue::Kind::other, {}};
}

} // namespace foundation
