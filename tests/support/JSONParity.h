#pragma once

#include <bit>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/JSONValue.h"

namespace testing_support {

// Where the document `JSONDocument` reads differs from the one nlohmann reads, the decoder's reference:
// "" when both refuse the text, or both read the same values (objects by their last value of each key,
// integers by value, doubles bit for bit).
inline std::string jsonParityProblem(const nlohmann::json& expected, const foundation::JSONValue& value,
                                     const std::string& at) {
    using Kind = foundation::JSONValue::Kind;
    const auto kind = value.kind();
    bool same = false;
    switch (expected.type()) {
    case nlohmann::json::value_t::null:
        same = kind == Kind::null;
        break;
    case nlohmann::json::value_t::boolean:
        same = kind == Kind::boolean && value.boolean() == expected.get<bool>();
        break;
    case nlohmann::json::value_t::number_unsigned: {
        const auto number = expected.get<std::uint64_t>();
        same = (kind == Kind::unsignedInteger && value.unsignedInteger() == number) ||
               (kind == Kind::signedInteger && value.signedInteger() >= 0 &&
                static_cast<std::uint64_t>(value.signedInteger()) == number);
        break;
    }
    case nlohmann::json::value_t::number_integer:
        same = kind == Kind::signedInteger && value.signedInteger() == expected.get<std::int64_t>();
        break;
    case nlohmann::json::value_t::number_float:
        same = kind == Kind::floating &&
               std::bit_cast<std::uint64_t>(value.number()) == std::bit_cast<std::uint64_t>(expected.get<double>());
        break;
    case nlohmann::json::value_t::string:
        same = kind == Kind::string && value.string() == expected.get_ref<const std::string&>();
        break;
    case nlohmann::json::value_t::array: {
        if (kind != Kind::array) {
            break;
        }
        const auto elements = value.elements();
        if (elements.size() != expected.size()) {
            return at + ": " + std::to_string(elements.size()) + " elements instead of " +
                   std::to_string(expected.size());
        }
        for (std::size_t index = 0; index < elements.size(); ++index) {
            auto problem = jsonParityProblem(expected[index], elements[index], at + "[" + std::to_string(index) + "]");
            if (!problem.empty()) {
                return problem;
            }
        }
        return {};
    }
    case nlohmann::json::value_t::object: {
        if (kind != Kind::object) {
            break;
        }
        std::map<std::string_view, foundation::JSONValue> members;
        for (const auto& [key, member] : value.members()) {
            members.insert_or_assign(key, member);
        }
        if (members.size() != expected.size()) {
            return at + ": " + std::to_string(members.size()) + " keys instead of " + std::to_string(expected.size());
        }
        for (const auto& [key, member] : expected.items()) {
            const auto found = members.find(key);
            if (found == members.end()) {
                return at + ": no key " + key;
            }
            auto problem = jsonParityProblem(member, found->second, at + "." + key);
            if (!problem.empty()) {
                return problem;
            }
        }
        return {};
    }
    default:
        break;
    }
    return same ? std::string() : at + ": " + expected.dump() + " read differently";
}

inline std::string jsonParityProblem(std::string_view text) {
    const auto expected = nlohmann::json::parse(text, nullptr, false);
    const auto document = foundation::JSONDocument::parse(text);
    if (expected.is_discarded() || !document) {
        return expected.is_discarded() == !document ? std::string()
               : document                          ? "read text the reference refuses"
                                                   : "refused text the reference reads";
    }
    return jsonParityProblem(expected, document->root(), "$");
}

} // namespace testing_support
