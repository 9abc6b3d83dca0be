/*
 * Hands a file to the desktop's default application: a MIME type comes from a fixed table of
 * public identifiers or from xdg-mime, the default application from a second xdg-mime query, and
 * the file is opened with xdg-open. Subprocess answers are cut to their first trimmed line and,
 * for types, checked against the characters MIME allows. Opening first checks that the path is an
 * absolute regular file, tells the delegate, then launches.
 */
#include "ui/DocumentInteractionController.h"

#include <array>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include "device/Spawner.h"
#include "foundation/Console.h"

namespace ui {

namespace {

// Known identifiers are answered without running any program.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> publicTypes{{
    {"public.jpeg", "image/jpeg"},
    {"public.png", "image/png"},
    {"public.plain-text", "text/plain"},
}};

// The first line of a program's answer, without surrounding blanks.
std::string firstLine(const std::string& output) {
    // The answer is cut at the first CR or LF; a blank or all-space line becomes the empty string.
    const auto end = output.find_first_of("\r\n");
    std::string_view line(output.data(), end == std::string::npos ? output.size() : end);
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // "  text/plain \n" becomes "text/plain".
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    return std::string(line);
}

std::optional<std::string> ask(const std::vector<std::string>& argv) {
    const auto answer = device::Spawner::current().run(argv);
    auto line = firstLine(answer.output);
    // A failing exit status or a blank answer both count as no answer.
    if (answer.exitStatus != 0 || line.empty()) {
        return std::nullopt;
    }
    return line;
}

// "type/subtype" of the characters MIME allows in names; parameters after ";" are dropped. Anything else
// (an error text, an option-like word) is no type.
std::optional<std::string> mimeName(std::string text) {
    // "text/plain; charset=utf-8" is cut at the semicolon and trimmed to "text/plain".
    text = firstLine(text.substr(0, text.find(';')));
    const auto slash = text.find('/');
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("!#$&^_.+-").find(c) != std::string_view::npos;
    };
    // Rejects a missing, leading or trailing slash and a leading dash; a second slash fails the
    // character check below.
    if (slash == 0 || slash == std::string::npos || slash + 1 == text.size() || text.front() == '-') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != slash && !allowed(text[i])) {
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

std::shared_ptr<DocumentInteractionController> DocumentInteractionController::create(std::filesystem::path url) {
    return std::shared_ptr<DocumentInteractionController>(new DocumentInteractionController(std::move(url)));
}

bool DocumentInteractionController::isOpenableFile() const {
    // stat follows links, so a link to a regular file passes; directories and missing paths do
    // not.
    struct stat status {};
    return url_.is_absolute() && ::stat(url_.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> DocumentInteractionController::mimeType() const {
    for (const auto& [identifier, mime] : publicTypes) {
        if (uti_ == identifier) {
            return std::string(mime);
        }
    }
    // Only an existing regular file is passed to xdg-mime.
    if (!isOpenableFile()) {
        return std::nullopt;
    }
    auto answer = ask({"xdg-mime", "query", "filetype", url_.string()});
    return answer ? mimeName(*answer) : std::nullopt;
}

std::optional<std::string> DocumentInteractionController::defaultApplication() const {
    const auto mime = mimeType();
    return mime ? ask({"xdg-mime", "query", "default", *mime}) : std::nullopt;
}

bool DocumentInteractionController::presentOpenInMenu(const gfx::Rect& /*rect*/, const std::shared_ptr<View>& /*view*/,
                                                      bool /*animated*/) {
    // The delegate hears only after a default application is found, and before the launch,
    // whatever the launch returns.
    if (!isOpenableFile()) {
        foundation::systemLog("No application was offered the document: it is not a readable file.");
        return false;
    }
    const auto application = defaultApplication();
    if (!application) {
        return false;
    }
    if (auto listener = delegate()) {
        listener->willBeginSendingToApplication(*this, *application);
    }
    // Returns whether the spawner could start xdg-open.
    return device::Spawner::current().launch({"xdg-open", url_.string()});
}

} // namespace ui
