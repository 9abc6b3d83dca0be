/*
 * Keeps one process-wide set of app-group identifiers behind a mutex. configure() checks the
 * reverse-DNS form before inserting, and the lookups read the same set under the same lock.
 * Because it is a std::set, configured() returns the identifiers sorted and without duplicates.
 */
#include "foundation/AppGroups.h"

#include <mutex>
#include <set>

#include "foundation/Console.h"

namespace foundation {
namespace {

constexpr std::size_t maximumIdentifierLength = 255;

struct Registry {
    std::mutex mutex;
    // The transparent comparator lets find() take a string_view without first building a
    // std::string.
    std::set<std::string, std::less<>> identifiers;
};

Registry& appGroupRegistry() {
    // Built once on first use, from whichever thread arrives first.
    static Registry instance;
    return instance;
}

bool isLabelCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

} // namespace

bool AppGroups::isValidIdentifier(std::string_view identifier) {
    if (identifier.empty() || identifier.size() > maximumIdentifierLength) {
        return false;
    }
    std::size_t labels = 0;
    std::size_t labelLength = 0;
    for (char c : identifier) {
        if (c == '.') {
            if (labelLength == 0) {
                return false;
            }
            ++labels;
            labelLength = 0;
        } else if (isLabelCharacter(c)) {
            ++labelLength;
        } else {
            return false;
        }
    }
    // Each dot must end a non-empty label, and the text must end on one. "a.b" counts one dot,
    // ends on a label of length 1 and passes. "group", "a..b" and "a." fail.
    return labelLength > 0 && labels + 1 >= 2;
}

void AppGroups::configure(std::string_view identifier) {
    if (!isValidIdentifier(identifier)) {
        fatalError("AppGroups::configure: an app-group identifier must be a reverse-DNS name");
    }
    std::lock_guard lock(appGroupRegistry().mutex);
    appGroupRegistry().identifiers.emplace(identifier);
}

bool AppGroups::isConfigured(std::string_view identifier) {
    std::lock_guard lock(appGroupRegistry().mutex);
    return appGroupRegistry().identifiers.find(identifier) != appGroupRegistry().identifiers.end();
}

std::vector<std::string> AppGroups::configured() {
    std::lock_guard lock(appGroupRegistry().mutex);
    return {appGroupRegistry().identifiers.begin(), appGroupRegistry().identifiers.end()};
}

} // namespace foundation
