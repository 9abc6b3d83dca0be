#include "foundation/JSONDecoder.h"

namespace foundation {

namespace detail {

Result<nlohmann::json> parseDocument(std::string_view text) {
    // Without exceptions the parser marks bad text as "discarded" instead; it also rejects invalid
    // UTF-8 and numbers beyond the range of a double.
    auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        return JSONError::invalidFormat();
    }
    return document;
}

std::vector<nlohmann::json> readableElements(std::string_view text) {
    std::vector<nlohmann::json> elements;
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
    return elements;
}

} // namespace detail

std::string_view JSONDecoder::asText(const Data& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace foundation
