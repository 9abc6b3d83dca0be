/*
 * Turns share-sheet items into `ActivityContent`, with texts, links and non-empty images in
 * separate lists, and carries out one activity on it. Depending on the type, this opens a compose
 * URL, sets the clipboard or writes PNG files into the pictures folder. Each performer returns
 * false when the content holds nothing it can use, or when opening the URL fails.
 */
#include "ui/ActivityPerformer.h"

#include <algorithm>
#include <cerrno>

#include "device/Clipboard.h"
#include "device/URLOpener.h"
#include "foundation/AtomicFile.h"
#include "foundation/Console.h"
#include "foundation/Date.h"
#include "foundation/DateFormatter.h"
#include "foundation/FileLocations.h"
#include "ui/ShareURLs.h"

namespace ui::detail {

namespace {

// Names for one burst of saves: far more than anyone saves within one second.
constexpr int maximumNamesPerSecond = 1000;

// The separator goes in only once the result is non-empty, so leading empty parts add none: {"",
// "a"} gives "a", but {"a", "", "b"} gives "a", the separator twice, then "b".
std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string result;
    for (const auto& part : parts) {
        if (!result.empty()) {
            result += separator;
        }
        result += part;
    }
    return result;
}

// Text and links together, as a text-only channel takes them.
std::string allText(const ActivityContent& content, std::string_view separator) {
    // Texts come first, then links, each in the order they arrived.
    auto parts = content.texts;
    parts.insert(parts.end(), content.links.begin(), content.links.end());
    return joined(parts, separator);
}

std::string timestampStem() {
    auto formatter = foundation::DateFormatter::create();
    // The fixed POSIX locale keeps the digits and the pattern the same whatever the user's
    // regional settings are.
    formatter->setLocale(foundation::Locale::enUSPOSIX());
    formatter->setDateFormat("yyyy-MM-dd HH.mm.ss");
    return "Image " + formatter->string(foundation::Date::now());
}

foundation::Result<std::filesystem::path> saveNew(const std::filesystem::path& folder, const std::string& stem,
                                                  const foundation::Data& png) {
    // Tries the bare stem first, then "stem (2)" and so on up to "(1000)". It stops at once on any
    // error other than the name already being taken.
    for (int attempt = 1; attempt <= maximumNamesPerSecond; ++attempt) {
        const auto name = attempt == 1 ? stem : stem + " (" + std::to_string(attempt) + ")";
        const auto path = folder / (name + ".png");
        auto written = foundation::writeNewFileAtomically(path, png);
        if (written) {
            return path;
        }
        if (written.error()->code() != EEXIST) {
            return written.error();
        }
    }
    // Every name was taken; the reported error names the bare stem.
    return foundation::makeFileError("saved", folder / (stem + ".png"), EEXIST);
}

bool saveImages(const ActivityContent& content) {
    if (content.images.empty()) {
        return false;
    }
    // A failure is logged and reported as false; files written before the failure stay on disk.
    auto saved = saveImagesToPictures(content.images);
    if (!saved) {
        foundation::systemLog("The image was not saved: " + saved.error()->localizedDescription());
    }
    return saved.hasValue();
}

bool copyText(const ActivityContent& content) {
    const auto text = allText(content, "\n");
    if (text.empty()) {
        return false;
    }
    device::Clipboard::setText(text);
    return true;
}

bool postToTwitter(const ActivityContent& content) {
    if (content.texts.empty() && content.links.empty()) {
        return false;
    }
    // The composer takes one link of its own; any further ones go into the text.
    std::vector<std::string> words = content.texts;
    // `min(1, size)` skips the first link only when there is one, so an empty list does not step
    // past its end. For example, links {a, b, c} send a as the composer's link and append b and c
    // to the words, joined with spaces.
    words.insert(words.end(), content.links.begin() + std::min<std::size_t>(1, content.links.size()),
                 content.links.end());
    std::optional<std::string_view> link;
    if (!content.links.empty()) {
        link = content.links.front();
    }
    return device::openURL(twitterShareURL(joined(words, " "), link));
}

bool postToFacebook(const ActivityContent& content) {
    // Only the first link is shared; texts and any further links are dropped.
    return !content.links.empty() && device::openURL(facebookShareURL(content.links.front()));
}

bool mail(const ActivityContent& content) {
    const auto body = allText(content, "\n");
    // A subject alone is enough to open the composer, with an empty body.
    if (body.empty() && content.subject.empty()) {
        return false;
    }
    return device::openURL(mailComposeURL(content.subject, body));
}

} // namespace

// Empty items and empty images are dropped. Items keep their order within each kind, but the split
// loses the order between kinds.
ActivityContent ActivityContent::from(const std::vector<ActivityItem>& items, std::string subject) {
    ActivityContent content;
    content.subject = std::move(subject);
    for (const auto& item : items) {
        if (const auto* text = std::get_if<std::string>(&item)) {
            content.texts.push_back(*text);
        } else if (const auto* url = std::get_if<ActivityURL>(&item)) {
            content.links.push_back(url->absoluteString);
        } else if (const auto* image = std::get_if<gfx::Image>(&item); image && !image->isEmpty()) {
            content.images.push_back(*image);
        }
    }
    return content;
}

bool performActivity(ActivityType type, const ActivityContent& content) {
    switch (type) {
    case ActivityType::postToTwitter:
        return postToTwitter(content);
    case ActivityType::postToFacebook:
        return postToFacebook(content);
    case ActivityType::mail:
        return mail(content);
    case ActivityType::copyToPasteboard:
        return copyText(content);
    case ActivityType::saveToCameraRoll:
        return saveImages(content);
    }
    // Reached only by a value outside the listed activity types.
    return false;
}

foundation::Result<std::vector<std::filesystem::path>> saveImagesToPictures(const std::vector<gfx::Image>& images) {
    const auto folder = foundation::FileLocations::picturesDirectory();
    // Every image shares one timestamp stem, so the second image in a batch gets "(2)".
    const auto stem = timestampStem();
    std::vector<std::filesystem::path> written;
    for (const auto& image : images) {
        const auto png = image.pngData();
        // An image that cannot be encoded as PNG is skipped without an error.
        if (!png) {
            continue;
        }
        auto path = saveNew(folder, stem, *png);
        if (!path) {
            return path.error();
        }
        written.push_back(std::move(*path));
    }
    return written;
}

} // namespace ui::detail
