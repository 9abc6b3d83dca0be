#include "foundation/JSONKeyedDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace foundation {
namespace {

// A bit per key that tells most distinct keys apart, so that looking for an earlier equal key is rare.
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
bool sameKey(std::string_view name, std::string_view key) {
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

} // namespace

KeyedDecoder::KeyedDecoder(const JSONValue& object, detail::CodingContext& context)
    : context_(context), members_(context.members.acquire()) {
    object.appendMembers(members_);
    std::uint64_t collided = 0;
    for (const auto& member : members_) {
        const auto bit = keyBit(member.first);
        collided |= keyBits_ & bit;
        keyBits_ |= bit;
    }
    // Distinct bits mean distinct keys, as records write them: nothing to fold.
    if (collided != 0) {
        keepLastOfEachKey();
    }
}

void KeyedDecoder::keepLastOfEachKey() {
    std::uint64_t seen = 0;
    std::size_t kept = 0;
    for (auto& member : members_) {
        const auto bit = keyBit(member.first);
        const auto end = members_.begin() + static_cast<std::ptrdiff_t>(kept);
        const auto earlier = (seen & bit) == 0 ? end : std::find_if(members_.begin(), end, [&](const auto& other) {
            return other.first == member.first;
        });
        seen |= bit;
        if (earlier != end) {
            // A key given again: its last value counts.
            earlier->second = member.second;
        } else {
            if (&*end != &member) {
                *end = member;
            }
            ++kept;
        }
    }
    members_.resize(kept);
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
    if ((keyBits_ & keyBit(key)) == 0) {
        return nullptr;
    }
    const std::size_t count = members_.size();
    std::size_t index = next_ < count ? next_ : 0;
    for (std::size_t step = 0; step < count; ++step) {
        const auto& [name, value] = members_[index];
        ++index;
        if (sameKey(name, key)) {
            next_ = index;
            return &value;
        }
        if (index == count) {
            index = 0;
        }
    }
    return nullptr;
}

} // namespace foundation
