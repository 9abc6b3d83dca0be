/*
 * Parses device scripts line by line into commands. Blank lines and lines starting with '#' are
 * skipped; every other line is split into blank-separated words. The first word picks a parser
 * from a table, and that parser checks the argument count and the value ranges. Each parser
 * returns either a command or a reason, and the first reason stops parsing with an error naming
 * the source and line. Loading reads at most one byte past the size limit, so an oversize file is
 * rejected without being read whole.
 */
#include "host/Script.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

#include "device/TextParsing.h"

namespace device {

namespace {

// Lines longer than this are rejected before they are split.
constexpr std::size_t longestLine = 4096;

// One line split into its command word, the words after it and the raw text after the command word.
struct Line {
    // Empty for a line with no words.
    std::string_view command;
    std::vector<std::string_view> arguments;
    // The text after the command word, trimmed of blanks at both ends but keeping its inner
    // spacing, as type and snapshot need.
    std::string_view rest;
};

// Only spaces and tabs separate words; any other character, a carriage return included, stays
// inside a word.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

Line split(std::string_view text) {
    Line line;
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        if (start < i) {
            words.push_back(text.substr(start, i - start));
        }
    }
    if (words.empty()) {
        return line;
    }
    line.command = words.front();
    line.arguments.assign(words.begin() + 1, words.end());
    // This is the offset where the command word ends. For "  type  hi  " it is 6; rest then skips
    // to "hi  ", and trimming leaves "hi".
    std::size_t after = static_cast<std::size_t>(words.front().data() + words.front().size() - text.data());
    while (after < text.size() && isBlank(text[after])) {
        ++after;
    }
    line.rest = text.substr(after);
    while (!line.rest.empty() && isBlank(line.rest.back())) {
        line.rest.remove_suffix(1);
    }
    return line;
}

// What parsing one command gives: the command, or the reason it is not one.
using Parsed = std::variant<Script::Command, std::string>;

// Negative coordinates are allowed; non-finite values and magnitudes beyond largestCoordinate are
// not.
std::optional<double> coordinate(std::string_view word) {
    auto value = detail::parseFiniteNumber(word);
    if (!value || std::abs(*value) > Script::largestCoordinate) {
        return std::nullopt;
    }
    return value;
}

// Durations run from 0 to longestDuration inclusive, so 0 is accepted.
std::optional<double> duration(std::string_view word) {
    auto value = detail::parseFiniteNumber(word);
    if (!value || *value < 0 || *value > Script::longestDuration) {
        return std::nullopt;
    }
    return value;
}

// Reads only the first count words; callers check the word count beforehand, so words holds at
// least that many.
std::optional<std::vector<double>> coordinates(const std::vector<std::string_view>& words, std::size_t count) {
    std::vector<double> values;
    for (std::size_t i = 0; i < count; ++i) {
        auto value = coordinate(words[i]);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

// For example, "tap X Y" gives: expected "tap X Y".
std::string wrongCount(std::string_view usage) {
    return "expected \"" + std::string(usage) + "\"";
}

// Lookup is exact and case-sensitive, so "Left" is not "left".
template <typename T>
std::optional<T> choose(std::string_view word, const std::map<std::string_view, T>& names) {
    auto found = names.find(word);
    if (found == names.end()) {
        return std::nullopt;
    }
    return found->second;
}

Parsed parseTap(const Line& line) {
    if (line.arguments.size() != 2) {
        return wrongCount("tap X Y");
    }
    auto values = coordinates(line.arguments, 2);
    if (!values) {
        return "tap takes two numbers (points)";
    }
    return Script::Tap{{(*values)[0], (*values)[1]}};
}

Parsed parseDrag(const Line& line) {
    // The count is checked before the values: "drag 1 2 3 4" reports the usage, while "drag 1 2 3
    // x 5" reports the allowed ranges.
    if (line.arguments.size() != 5) {
        return wrongCount("drag X1 Y1 X2 Y2 SECONDS");
    }
    auto values = coordinates(line.arguments, 4);
    auto seconds = duration(line.arguments[4]);
    if (!values || !seconds) {
        return "drag takes four numbers (points) and a duration from 0 to 3600 seconds";
    }
    return Script::Drag{{(*values)[0], (*values)[1]}, {(*values)[2], (*values)[3]}, *seconds};
}

Parsed parseSwipe(const Line& line) {
    if (line.arguments.empty() || line.arguments.size() > 2) {
        return wrongCount("swipe left|right|up|down [SECONDS]");
    }
    static const std::map<std::string_view, Script::Direction> directions{
        {"left", Script::Direction::left}, {"right", Script::Direction::right},
        {"up", Script::Direction::up}, {"down", Script::Direction::down}};
    auto direction = choose(line.arguments[0], directions);
    if (!direction) {
        return "swipe goes left, right, up or down";
    }
    // Without a second argument, the swipe takes defaultSwipeDuration.
    auto seconds = line.arguments.size() == 2 ? duration(line.arguments[1])
                                              : std::optional<double>(Script::defaultSwipeDuration);
    if (!seconds) {
        return "a swipe's duration is from 0 to 3600 seconds";
    }
    return Script::Swipe{*direction, *seconds};
}

Parsed parseType(const Line& line) {
    // Takes the rest of the line verbatim, so "type  hello  world " types "hello  world".
    if (line.rest.empty()) {
        return wrongCount("type TEXT...");
    }
    if (!detail::isPrintableUtf8(line.rest)) {
        return "type takes printable UTF-8 text";
    }
    return Script::Type{std::string(line.rest)};
}

Parsed parseKey(const Line& line) {
    static const std::map<std::string_view, Key> keys{{"return", Key::returnKey}, {"backspace", Key::backspace},
                                                      {"escape", Key::escape}, {"left", Key::left},
                                                      {"right", Key::right}};
    // Anything other than exactly one known key name gives the usage message.
    auto key = line.arguments.size() == 1 ? choose(line.arguments[0], keys) : std::nullopt;
    if (!key) {
        return wrongCount("key return|backspace|escape|left|right");
    }
    return Script::Press{*key};
}

Parsed parseWait(const Line& line) {
    auto seconds = line.arguments.size() == 1 ? duration(line.arguments[0]) : std::nullopt;
    if (!seconds) {
        return "expected \"wait SECONDS\" with 0 to 3600 seconds";
    }
    return Script::Wait{*seconds};
}

Parsed parseRotate(const Line& line) {
    static const std::map<std::string_view, Orientation> orientations{{"portrait", Orientation::portrait},
                                                                      {"landscape", Orientation::landscape}};
    auto orientation = line.arguments.size() == 1 ? choose(line.arguments[0], orientations) : std::nullopt;
    if (!orientation) {
        return wrongCount("rotate portrait|landscape");
    }
    return Script::Rotate{*orientation};
}

// Shared by background and foreground, which take no arguments.
template <typename Command>
Parsed parseBare(const Line& line) {
    if (!line.arguments.empty()) {
        return "\"" + std::string(line.command) + "\" takes nothing after it";
    }
    return Command{};
}

Parsed parseTilt(const Line& line) {
    if (line.arguments.size() != 2) {
        return wrongCount("tilt X Y");
    }
    auto x = detail::parseFiniteNumber(line.arguments[0]);
    auto y = detail::parseFiniteNumber(line.arguments[1]);
    // Tilt has its own range of -1 to 1 per axis, not the coordinate limit.
    if (!x || !y || std::abs(*x) > 1 || std::abs(*y) > 1) {
        return "tilt takes two numbers from -1 to 1";
    }
    return Script::Tilt{{*x, *y}};
}

Parsed parseSnapshot(const Line& line) {
    if (line.rest.empty()) {
        return wrongCount("snapshot FILE");
    }
    if (!detail::isPrintableUtf8(line.rest)) {
        return "a snapshot's file name must be printable UTF-8";
    }
    // The file name is the rest of the line, so it may contain spaces; a relative path is used as
    // given.
    return Script::Snapshot{std::filesystem::path(std::string(line.rest))};
}

// Built once, on first use; command names must match exactly.
const std::map<std::string_view, std::function<Parsed(const Line&)>>& parsers() {
    static const std::map<std::string_view, std::function<Parsed(const Line&)>> table{
        {"tap", parseTap},       {"drag", parseDrag},
        {"swipe", parseSwipe},   {"type", parseType},
        {"key", parseKey},       {"wait", parseWait},
        {"rotate", parseRotate}, {"background", parseBare<Script::Background>},
        {"foreground", parseBare<Script::Foreground>},
        {"tilt", parseTilt},     {"snapshot", parseSnapshot},
    };
    return table;
}

Parsed parseLine(std::string_view text) {
    if (text.size() > longestLine) {
        return "the line is longer than 4096 bytes";
    }
    Line line = split(text);
    auto parser = parsers().find(line.command);
    if (parser == parsers().end()) {
        // The unknown word is quoted back only when it is printable UTF-8, so control bytes never
        // reach the message.
        if (!detail::isPrintableUtf8(line.command)) {
            return "unknown command";
        }
        return "unknown command \"" + std::string(line.command) + "\"";
    }
    return parser->second(line);
}

// A '#' starts a comment only as the first non-blank character; later on a line it is ordinary
// text.
bool isSkipped(std::string_view text) {
    auto first = text.find_first_not_of(" \t");
    return first == std::string_view::npos || text[first] == '#';
}

// The error's code is the line number.
foundation::ErrorPtr scriptError(std::string_view sourceName, int line, const std::string& message) {
    return foundation::SimpleError::make("device.script", line,
                                         std::string(sourceName) + ":" + std::to_string(line) + ": " + message + ".");
}

} // namespace

foundation::Result<Script> Script::parse(std::string_view text, std::string_view sourceName) {
    Script script;
    script.sourceName_ = std::string(sourceName);
    // Lines are numbered from 1, skipped lines included, so errors match the file's own numbering.
    int number = 0;
    while (!text.empty()) {
        ++number;
        auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read, and a trailing newline adds no empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Strips the carriage return of CRLF line endings before the line is checked.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (isSkipped(line)) {
            continue;
        }
        Parsed parsed = parseLine(line);
        if (auto* reason = std::get_if<std::string>(&parsed)) {
            return scriptError(sourceName, number, *reason);
        }
        // Each step keeps its line number, so play can name it when a command fails.
        script.steps_.push_back({number, std::get<Command>(std::move(parsed))});
    }
    return script;
}

foundation::Result<Script> Script::load(const std::filesystem::path& path) {
    std::string name = path.string();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return foundation::SimpleError::make("device.script", 0, "Cannot read the script " + name + ".");
    }
    std::string text;
    // Asks for one byte more than largestFile; getting that byte means the file is too large.
    text.resize(largestFile + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Only bad() counts as a failure. A short file hits end of file and sets fail, which is
    // expected here.
    if (file.bad()) {
        return foundation::SimpleError::make("device.script", 0, "Cannot read the script " + name + ".");
    }
    // gcount gives the bytes actually read, which trims the buffer to the file's length.
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > largestFile) {
        return foundation::SimpleError::make("device.script", 0, "The script " + name + " is larger than 1 MiB.");
    }
    // The path's string form is the source name in every parse error.
    return parse(text, name);
}

} // namespace device
