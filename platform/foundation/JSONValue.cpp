#include "foundation/JSONValue.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "foundation/JSONError.h"
#include "foundation/JSONValueAccess.h"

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

JSONValue JSONDocument::root() const {
    JSONValue value;
    (void)JSONValueAccess::assign(value, JSONValueAccess::Tape(parsed_->parser->doc), 1);
    return value;
}

std::vector<JSONValue> JSONValue::elements() const {
    const JSONValueAccess::Tape tape(*this);
    std::vector<JSONValue> values;
    values.reserve(JSONValueAccess::count(tape, *this));
    const std::size_t end = JSONValueAccess::end(tape, *this);
    for (std::size_t index = JSONValueAccess::first(*this); index < end;) {
        index = JSONValueAccess::assign(values.emplace_back(), tape, index);
    }
    return values;
}

std::vector<std::pair<std::string_view, JSONValue>> JSONValue::members() const {
    const JSONValueAccess::Tape tape(*this);
    std::vector<std::pair<std::string_view, JSONValue>> values;
    values.reserve(JSONValueAccess::count(tape, *this));
    const std::size_t end = JSONValueAccess::end(tape, *this);
    for (std::size_t index = JSONValueAccess::first(*this); index < end;) {
        auto& member = values.emplace_back(tape.string(tape.words[index]), JSONValue());
        index = JSONValueAccess::assign(member.second, tape, index + 1);
    }
    return values;
}

} // namespace foundation
