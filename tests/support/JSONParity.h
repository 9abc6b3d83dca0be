#pragma once

#include <bit>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/JSONValue.h"

namespace testing_support {

// Whether `value` is the scalar `expected` (integers by value, doubles bit for bit), or a container of
// the same kind.
inline bool sameKind(const nlohmann::json& expected, const foundation::JSONValue& value) {
    using Kind = foundation::JSONValue::Kind;
    const auto kind = value.kind();
    switch (expected.type()) {
    case nlohmann::json::value_t::null:
        return kind == Kind::null;
    case nlohmann::json::value_t::boolean:
        return kind == Kind::boolean && value.boolean() == expected.get<bool>();
    case nlohmann::json::value_t::number_unsigned: {
        const auto number = expected.get<std::uint64_t>();
        return (kind == Kind::unsignedInteger && value.unsignedInteger() == number) ||
               (kind == Kind::signedInteger && value.signedInteger() >= 0 &&
                static_cast<std::uint64_t>(value.signedInteger()) == number);
    }
    case nlohmann::json::value_t::number_integer:
        return kind == Kind::signedInteger && value.signedInteger() == expected.get<std::int64_t>();
    case nlohmann::json::value_t::number_float:
        return kind == Kind::floating &&
               std::bit_cast<std::uint64_t>(value.number()) == std::bit_cast<std::uint64_t>(expected.get<double>());
    case nlohmann::json::value_t::string:
        return kind == Kind::string && value.string() == expected.get_ref<const std::string&>();
    case nlohmann::json::value_t::array:
        return kind == Kind::array;
    case nlohmann::json::value_t::object:
        return kind == Kind::object;
    default:
        return false;
    }
}

// Where `document`, read from `text`, differs from the document nlohmann, the decoder's reference, reads:
// "" when both refuse the text, or both read the same values (objects by their last value of each key).
// Walked without recursion, so any depth either parser takes is compared.
inline std::string jsonParityProblem(std::string_view text,
                                     const foundation::Result<foundation::JSONDocument>& document) {
    const auto reference = nlohmann::json::parse(text, nullptr, false);
    if (reference.is_discarded() || !document) {
        return reference.is_discarded() == !document ? std::string()
               : document                            ? "read text the reference refuses"
                                                     : "refused text the reference reads";
    }
    struct Pending {
        const nlohmann::json* expected;
        foundation::JSONValue value;
        std::string at;
    };
    std::vector<Pending> pending{{&reference, document->root(), "$"}};
    while (!pending.empty()) {
        const auto [expected, value, at] = std::move(pending.back());
        pending.pop_back();
        if (!sameKind(*expected, value)) {
            return at + ": " + expected->dump() + " read differently";
        }
        // Places are named for the first levels only, so that deep nesting costs no more.
        const auto within = [&at](const std::string& step) { return at.size() > 100 ? at : at + step; };
        if (expected->is_array()) {
            const auto elements = value.elements();
            if (elements.size() != expected->size()) {
                return at + ": " + std::to_string(elements.size()) + " elements instead of " +
                       std::to_string(expected->size());
            }
            for (std::size_t index = 0; index < elements.size(); ++index) {
                pending.push_back({&(*expected)[index], elements[index], within("[" + std::to_string(index) + "]")});
            }
        } else if (expected->is_object()) {
            std::map<std::string_view, foundation::JSONValue> members;
            for (const auto& [key, member] : value.members()) {
                members.insert_or_assign(key, member);
            }
            if (members.size() != expected->size()) {
                return at + ": " + std::to_string(members.size()) + " keys instead of " +
                       std::to_string(expected->size());
            }
            for (const auto& [key, member] : expected->items()) {
                const auto found = members.find(key);
                if (found == members.end()) {
                    return at + ": no key " + key;
                }
                pending.push_back({&member, found->second, within("." + key)});
            }
        }
    }
    return {};
}

// The same for `JSONDocument::parse` and for `JSONDocument::parseInPlace` of the text followed by padding
// that would change it were it read as part of it.
inline std::string jsonParityProblem(std::string_view text) {
    if (auto problem = jsonParityProblem(text, foundation::JSONDocument::parse(text)); !problem.empty()) {
        return problem;
    }
    std::string padded(text);
    padded.append(foundation::JSONDocument::padding, '1');
    padded.resize(text.size());
    if (auto problem = jsonParityProblem(text, foundation::JSONDocument::parseInPlace(padded));
        !problem.empty()) {
        return "read in place: " + problem;
    }
    return {};
}

} // namespace testing_support
