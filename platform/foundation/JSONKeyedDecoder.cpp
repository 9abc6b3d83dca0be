#include "foundation/JSONKeyedDecoder.h"

#include <cstdint>
#include <cstring>

#include "foundation/JSONValueAccess.h"

namespace foundation {
namespace {

// A bit per key that tells most distinct keys apart: a key whose bit is its own is there once at most.
std::uint64_t keyBit(std::string_view key) {
    const unsigned first = key.empty() ? 0U : static_cast<unsigned char>(key.front());
    const unsigned last = key.empty() ? 0U : static_cast<unsigned char>(key.back());
    return std::uint64_t{1} << ((key.size() * 7U + first * 3U + last) % 64U);
}

// The `Word` at `at` in `text`.
template <typename Word>
Word wordAt(std::string_view text, std::size_t at) {
    Word bits = 0;
    std::memcpy(&bits, text.data() + at, sizeof(bits));
    return bits;
}

// Whether two keys are the same, a word at a time: keys are short, and a call to compare each costs more
// than the comparison itself. The last word overlaps the one before it unless the size is a whole number
// of words.
inline __attribute__((always_inline)) bool sameKey(std::string_view name, std::string_view key) {
    const std::size_t size = key.size();
    if (name.size() != size) {
        return false;
    }
    if (size < sizeof(std::uint32_t)) {
        for (std::size_t at = 0; at < size; ++at) {
            if (name[at] != key[at]) {
                return false;
            }
        }
        return true;
    }
    if (size < sizeof(std::uint64_t)) {
        const std::size_t last = size - sizeof(std::uint32_t);
        return wordAt<std::uint32_t>(name, 0) == wordAt<std::uint32_t>(key, 0) &&
               wordAt<std::uint32_t>(name, last) == wordAt<std::uint32_t>(key, last);
    }
    for (std::size_t at = 0; at + sizeof(std::uint64_t) < size; at += sizeof(std::uint64_t)) {
        if (wordAt<std::uint64_t>(name, at) != wordAt<std::uint64_t>(key, at)) {
            return false;
        }
    }
    const std::size_t last = size - sizeof(std::uint64_t);
    return wordAt<std::uint64_t>(name, last) == wordAt<std::uint64_t>(key, last);
}

// An object's members on the tape, each a key's word and then its value, at places from `first` up to
// `end`.
struct ObjectMembers {
    const JSONValueAccess::Tape& tape;
    std::size_t first;
    std::size_t end;

    // The first place of `key` from `from` on, round the object to just before it; `end` when none.
    // Called only when some key is there.
    [[nodiscard]] std::size_t firstPlace(std::string_view key, std::size_t from) const {
        const std::size_t start = from == end ? first : from;
        std::size_t place = start;
        do {
            if (sameKey(tape.string(tape.words[place]), key)) {
                return place;
            }
            place = JSONValueAccess::next(tape, place + 1);
            place = place == end ? first : place;
        } while (place != start);
        return end;
    }

    // The last place of `key`; `end` when none.
    [[nodiscard]] std::size_t lastPlace(std::string_view key) const {
        std::size_t last = end;
        for (std::size_t place = first; place < end; place = JSONValueAccess::next(tape, place + 1)) {
            if (sameKey(tape.string(tape.words[place]), key)) {
                last = place;
            }
        }
        return last;
    }
};

} // namespace

KeyedDecoder::KeyedDecoder(const JSONValue& object, detail::CodingContext& context)
    : context_(context), object_(object) {
    const JSONValueAccess::Tape tape(object);
    first_ = JSONValueAccess::first(object);
    end_ = JSONValueAccess::end(tape, object);
    next_ = first_;
    // Each member is a key's word and then its value.
    for (std::size_t place = first_; place < end_; place = JSONValueAccess::next(tape, place + 1)) {
        const auto bit = keyBit(tape.string(tape.words[place]));
        sharedBits_ |= keyBits_ & bit;
        keyBits_ |= bit;
    }
}

bool KeyedDecoder::contains(std::string_view key) const {
    const JSONValue* value = find(key);
    return value != nullptr && !value->isNull();
}

void KeyedDecoder::fail(std::string_view key, std::string_view reason) const {
    const auto scope = context_.path.enter(key);
    context_.fail(JSONErrorCode::invalidValue, reason);
}

const JSONValue* KeyedDecoder::find(std::string_view key) const {
    // Records leave absent optionals out, so many keys asked for are missing: most without a scan.
    const auto bit = keyBit(key);
    if ((keyBits_ & bit) == 0) {
        return nullptr;
    }
    const JSONValueAccess::Tape tape(object_);
    // A key whose bit no other key has is there once at most, so the first place found is the one.
    const ObjectMembers members{tape, first_, end_};
    const std::size_t place = (sharedBits_ & bit) == 0 ? members.firstPlace(key, next_) : members.lastPlace(key);
    if (place == end_) {
        return nullptr;
    }
    next_ = JSONValueAccess::assign(found_, tape, place + 1);
    return &found_;
}

} // namespace foundation
