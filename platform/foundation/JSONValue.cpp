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

    // Parses `text`, from a padded copy unless `padded` says the bytes after it may be read; true when it
    // is one whole JSON value. Nesting deeper than the parser's usual bound is read again with room for
    // any depth the text can hold.
    bool read(std::string_view text, bool padded = false) {
        if (text.empty()) {
            return false; // no value; and a text with no storage would reach the parser as a null copy source
        }
        auto error = parser->parse(text.data(), text.size(), !padded).get(root);
        if (error == simdjson::DEPTH_ERROR && parser->allocate(text.size(), text.size() / 2 + 1) == simdjson::SUCCESS) {
            error = parser->parse(text.data(), text.size(), !padded).get(root);
        }
        return error == simdjson::SUCCESS;
    }
};

static_assert(JSONDocument::padding >= simdjson::SIMDJSON_PADDING);

JSONDocument::JSONDocument(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
JSONDocument::JSONDocument(JSONDocument&&) noexcept = default;
JSONDocument& JSONDocument::operator=(JSONDocument&&) noexcept = default;
JSONDocument::~JSONDocument() = default;

Result<JSONDocument> JSONDocument::parse(std::string_view text) {
    return parse(text, false);
}

Result<JSONDocument> JSONDocument::parseInPlace(std::string_view text) {
    return parse(text, true);
}

Result<JSONDocument> JSONDocument::parse(std::string_view text, bool padded) {
    auto parsed = std::make_unique<Parsed>();
    // nlohmann skips a leading byte-order mark; simdjson would refuse it. Skipping it keeps the text's end.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (parsed->read(text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text, padded)) {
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

    // How many values the list or object at `at` holds, for reserving room (the tape's count saturates).
    static std::size_t count(const Tape& tape, std::size_t at) {
        return (tape.words[at] >> 32) & simdjson::internal::JSON_COUNT_MASK;
    }
};

JSONValue JSONDocument::root() const {
    JSONValue value;
    (void)JSONValueAccess::assign(value, JSONValueAccess::Tape(parsed_->parser->doc), 1);
    return value;
}

std::vector<JSONValue> JSONValue::elements() const {
    const auto reference = JSONValueAccess::reference(*this);
    const JSONValueAccess::Tape tape(*reference.doc);
    std::vector<JSONValue> values;
    values.reserve(JSONValueAccess::count(tape, reference.json_index));
    const std::size_t end = static_cast<std::uint32_t>(tape.words[reference.json_index]) - 1;
    for (std::size_t index = reference.json_index + 1; index < end;) {
        index = JSONValueAccess::assign(values.emplace_back(), tape, index);
    }
    return values;
}

std::vector<std::pair<std::string_view, JSONValue>> JSONValue::members() const {
    std::vector<std::pair<std::string_view, JSONValue>> values;
    appendMembers(values);
    return values;
}

void JSONValue::appendMembers(std::vector<std::pair<std::string_view, JSONValue>>& into) const {
    const auto reference = JSONValueAccess::reference(*this);
    const JSONValueAccess::Tape tape(*reference.doc);
    into.reserve(into.size() + JSONValueAccess::count(tape, reference.json_index));
    const std::size_t end = static_cast<std::uint32_t>(tape.words[reference.json_index]) - 1;
    for (std::size_t index = reference.json_index + 1; index < end;) {
        auto& member = into.emplace_back(tape.string(tape.words[index]), JSONValue());
        index = JSONValueAccess::assign(member.second, tape, index + 1);
    }
}

} // namespace foundation
