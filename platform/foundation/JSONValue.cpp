#include "foundation/JSONValue.h"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "foundation/JSONError.h"

namespace foundation {
namespace {

static_assert(sizeof(simdjson::dom::element) == 16 &&
              std::is_trivially_copyable_v<simdjson::dom::element>);

// One spare parser per thread: its buffers, sized for the largest text it read, serve the next parse
// without allocating again. A parse while another document of the thread lives gets a parser of its own.
thread_local std::unique_ptr<simdjson::dom::parser> spareParser;

// A parser's buffers take about ten bytes for each byte of text; one sized for more than this is let go
// rather than kept for the life of the thread.
constexpr std::size_t largestKeptCapacity = 256 * 1024;

std::unique_ptr<simdjson::dom::parser> takeParser() {
    if (spareParser) {
        return std::move(spareParser);
    }
    return std::make_unique<simdjson::dom::parser>();
}

// The compact text of a document nlohmann read, for the fast parser to read what it refused (integers
// beyond 64 bits). Written without recursion, so that no nesting nlohmann took can exhaust the stack.
std::string rewritten(const nlohmann::json& document) {
    struct Open {
        const nlohmann::json* container;
        nlohmann::json::const_iterator next;
    };
    std::string text;
    std::vector<Open> open;
    const auto write = [&](const nlohmann::json& value) {
        if (value.is_structured()) {
            text += value.is_array() ? '[' : '{';
            open.push_back({&value, value.begin()});
        } else {
            text += value.dump();
        }
    };
    write(document);
    while (!open.empty()) {
        auto& top = open.back();
        if (top.next == top.container->end()) {
            text += top.container->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (top.next != top.container->begin()) {
            text += ',';
        }
        const auto member = top.next++;
        if (top.container->is_object()) {
            text += nlohmann::json(member.key()).dump();
            text += ':';
        }
        write(*member);
    }
    return text;
}

} // namespace

struct JSONDocument::Parsed {
    std::unique_ptr<simdjson::dom::parser> parser = takeParser();
    simdjson::dom::element root;

    Parsed() = default;
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
    ~Parsed() {
        if (!spareParser && parser->capacity() <= largestKeptCapacity &&
            parser->max_depth() <= simdjson::DEFAULT_MAX_DEPTH) {
            spareParser = std::move(parser);
        }
    }

    // Parses `text`; true when it is one whole JSON value. Nesting deeper than the parser's usual bound
    // is read again with room for any depth the text can hold.
    bool read(std::string_view text) {
        if (text.empty()) {
            return false; // no value; and a text with no storage would reach the parser as a null copy source
        }
        auto error = parser->parse(text.data(), text.size()).get(root);
        if (error == simdjson::DEPTH_ERROR && parser->allocate(text.size(), text.size() / 2 + 1) == simdjson::SUCCESS) {
            error = parser->parse(text.data(), text.size()).get(root);
        }
        return error == simdjson::SUCCESS;
    }
};

JSONDocument::JSONDocument(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
JSONDocument::JSONDocument(JSONDocument&&) noexcept = default;
JSONDocument& JSONDocument::operator=(JSONDocument&&) noexcept = default;
JSONDocument::~JSONDocument() = default;

Result<JSONDocument> JSONDocument::parse(std::string_view text) {
    auto parsed = std::make_unique<Parsed>();
    // nlohmann skips a leading byte-order mark; simdjson would refuse it.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (parsed->read(text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text)) {
        return JSONDocument(std::move(parsed));
    }
    // Without exceptions nlohmann marks bad text as "discarded"; it also rejects invalid UTF-8 and numbers
    // beyond the range of a double.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return JSONError::invalidFormat();
    }
    if (!parsed->read(rewritten(document))) {
        return JSONError::invalidFormat();
    }
    return JSONDocument(std::move(parsed));
}

JSONDocument JSONDocument::readableElements(std::string_view text) {
    auto elements = nlohmann::json::array();
    bool isArray = false;
    bool started = false;
    // Each element is taken out of the document as soon as it is complete, so a parse that fails later
    // still leaves the elements before the damage.
    const nlohmann::json::parser_callback_t keep = [&](int depth, nlohmann::json::parse_event_t event,
                                                       nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (!started) {
            started = true;
            isArray = depth == 0 && event == Event::array_start;
        }
        const bool completesElement =
            depth == 1 && (event == Event::value || event == Event::object_end || event == Event::array_end);
        if (isArray && completesElement) {
            elements.push_back(std::move(parsed));
            return false;
        }
        return true;
    };
    // What is left of the document once every element was taken is of no use.
    [[maybe_unused]] const auto rest = nlohmann::json::parse(text, keep, false);
    auto parsed = std::make_unique<Parsed>();
    if (!parsed->read(rewritten(elements))) {
        (void)parsed->read("[]");
    }
    return JSONDocument(std::move(parsed));
}

// Makes values from the parser's elements; a friend of `JSONValue`.
struct JSONValueAccess {
    static simdjson::dom::element element(const JSONValue& value) {
        std::array<std::byte, sizeof(simdjson::dom::element)> bytes;
        std::memcpy(bytes.data(), value.scalar_.element, bytes.size());
        return std::bit_cast<simdjson::dom::element>(bytes);
    }

    static JSONValue value(const simdjson::dom::element& element) {
        JSONValue value;
        assign(value, element);
        return value;
    }

    // Writes the value in place: a value made apart and then copied would be read back in one wide load
    // from the narrower stores that made it, which the processor cannot forward.
    static void assign(JSONValue& value, const simdjson::dom::element& element) {
        using Type = simdjson::dom::element_type;
        using Kind = JSONValue::Kind;
        auto& scalar = value.scalar_;
        switch (element.type()) {
        case Type::NULL_VALUE:
            break;
        case Type::BOOL:
            value.kind_ = Kind::boolean;
            scalar.boolean = element.get_bool().value_unsafe();
            break;
        case Type::INT64:
            value.kind_ = Kind::signedInteger;
            scalar.signedInteger = element.get_int64().value_unsafe();
            break;
        case Type::UINT64:
            value.kind_ = Kind::unsignedInteger;
            scalar.unsignedInteger = element.get_uint64().value_unsafe();
            break;
        case Type::DOUBLE:
            value.kind_ = Kind::floating;
            scalar.floating = element.get_double().value_unsafe();
            break;
        case Type::STRING: {
            value.kind_ = Kind::string;
            const std::string_view text = element.get_string().value_unsafe();
            scalar.string = {text.data(), text.size()};
            break;
        }
        case Type::ARRAY:
        case Type::OBJECT:
            value.kind_ = element.type() == Type::ARRAY ? Kind::array : Kind::object;
            std::memcpy(scalar.element, &element, sizeof(element));
            break;
        }
    }
};

namespace {

simdjson::dom::element elementOf(const JSONValue& value) {
    return JSONValueAccess::element(value);
}

} // namespace

JSONValue JSONDocument::root() const {
    return JSONValueAccess::value(parsed_->root);
}

// GCC follows the parser's empty container of its never-taken error branch into the walk and warns of
// a null dereference there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"

std::vector<JSONValue> JSONValue::elements() const {
    const auto array = elementOf(*this).get_array().value_unsafe();
    std::vector<JSONValue> values;
    values.reserve(array.size());
    for (const auto element : array) {
        JSONValueAccess::assign(values.emplace_back(), element);
    }
    return values;
}

std::vector<std::pair<std::string_view, JSONValue>> JSONValue::members() const {
    std::vector<std::pair<std::string_view, JSONValue>> values;
    appendMembers(values);
    return values;
}

void JSONValue::appendMembers(std::vector<std::pair<std::string_view, JSONValue>>& into) const {
    const auto object = elementOf(*this).get_object().value_unsafe();
    into.reserve(into.size() + object.size());
    for (const auto member : object) {
        JSONValueAccess::assign(into.emplace_back(member.key, JSONValue()).second, member.value);
    }
}

#pragma GCC diagnostic pop

} // namespace foundation
