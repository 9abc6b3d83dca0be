/*
 * Finds, reads and saves the picker's photos. list walks each folder with listFolder, gathers
 * plain PNG and JPEG files with their modification times, and sorts them newest first. readPhoto
 * opens one file without following links, caps its size, sniffs its format from its bytes and
 * decodes it within the given limits. saveToAlbum writes a JPEG into an album folder, and
 * preparedPhoto crops and shrinks a decoded image.
 */
#include "services/photos/PhotoLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>

#include "foundation/AtomicFile.h"
#include "foundation/Date.h"
#include "foundation/Error.h"
#include "foundation/FileDescriptor.h"
#include "foundation/FileLocations.h"

namespace photos {
namespace {

constexpr const char* errorDomain = "photos";

foundation::ErrorPtr photoError(int code, std::string sentence) {
    return foundation::SimpleError::make(errorDomain, code, std::move(sentence));
}

// The comparison is case-insensitive, so ".JPG" counts. The extension only selects which files to
// list; readPhoto decides the format from the bytes.
bool hasPhotoExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type modified;
};

// Lists one folder's photo files; symlink_status, so a link is never taken for what it points at.
std::optional<std::string> listFolder(const std::filesystem::path& folder, std::vector<Entry>& entries) {
    std::error_code error;
    // A missing folder, or one whose status can't be read, lists nothing and is no problem. Only a
    // folder that exists but can't be opened gives the sentence.
    const auto status = std::filesystem::symlink_status(folder, error);
    if (error || status.type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return "The Pictures folder can't be read.";
    }
    // An error while stepping ends this folder's listing quietly and keeps the entries found so
    // far.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            break;
        }
        const auto& path = it->path();
        const auto name = path.filename().string();
        std::error_code entryError;
        // is_regular_file follows links, so is_symlink is checked as well to drop links that point
        // at regular files.
        if (name.starts_with('.') || !hasPhotoExtension(path) || !it->is_regular_file(entryError) ||
            it->is_symlink(entryError)) {
            continue;
        }
        entries.push_back({path, it->last_write_time(entryError)});
    }
    return std::nullopt;
}

foundation::Result<foundation::Data> readWithoutFollowing(const std::filesystem::path& path) {
    const auto unreadable = [] { return photoError(1, "This photo can't be read."); };
    // O_NOFOLLOW refuses a link as the last path part, and O_NONBLOCK keeps open from waiting on a
    // FIFO, which the S_ISREG check then rejects. fstat reads the opened descriptor, so the type
    // and size checked belong to what was actually opened.
    foundation::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return unreadable();
    }
    // The size is checked before the buffer is allocated.
    if (static_cast<std::uint64_t>(status.st_size) > PhotoLibrary::maximumFileBytes) {
        return photoError(2, "This photo is too large to use.");
    }
    foundation::Data bytes(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    // Reads are retried on EINTR. An end of file or an error stops the loop early, and the buffer
    // is cut to what was read, so a file that shrank gives fewer bytes.
    while (filled < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

std::string decodeFailure(const foundation::ErrorPtr& error) {
    // Only the codec's tooLarge error gets its own sentence. Every other failure, including a null
    // error, reads as damaged or not PNG or JPEG.
    if (error && error->domain() == gfx::imageErrorDomain && error->code() == static_cast<int>(gfx::ImageError::tooLarge)) {
        return "This photo is too large to use.";
    }
    return "This photo is damaged or is not a PNG or JPEG picture.";
}

gfx::Image centredSquare(const gfx::Image& image) {
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    const int side = std::min(width, height);
    if (side == width && side == height) {
        return image;
    }
    // The crop keeps the middle. A 400x300 image gives side 300, left 50 and top 0, and each of
    // the 300 rows copies 300 pixels starting 50 pixels in.
    const int left = (width - side) / 2;
    const int top = (height - side) / 2;
    const auto source = image.pixels();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int row = 0; row < side; ++row) {
        const auto from = source.begin() + static_cast<std::ptrdiff_t>(top + row) * width + left;
        std::copy(from, from + side, pixels.begin() + static_cast<std::ptrdiff_t>(row) * side);
    }
    return gfx::Image::fromPremultipliedPixels(side, side, std::move(pixels), image.scale());
}

} // namespace

std::vector<std::filesystem::path> PhotoLibrary::folders(const std::optional<std::string>& albumName) {
    const auto pictures = foundation::FileLocations::picturesDirectory();
    // The pictures folder always comes first. An invalid album name is dropped, not reported.
    std::vector<std::filesystem::path> result{pictures};
    if (albumName && isAlbumName(*albumName)) {
        result.push_back(pictures / *albumName);
    }
    return result;
}

PhotoLibrary::Listing PhotoLibrary::list(const std::vector<std::filesystem::path>& folders) {
    std::vector<Entry> entries;
    Listing listing;
    for (const auto& folder : folders) {
        // Only the first problem is kept; the remaining folders are still listed.
        if (auto problem = listFolder(folder, entries); problem && !listing.problem) {
            listing.problem = std::move(problem);
        }
    }
    // Ties in modification time are ordered by path, so photos with equal times keep one order
    // from listing to listing.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.modified != b.modified ? a.modified > b.modified : a.path < b.path;
    });
    listing.photos.reserve(entries.size());
    for (auto& entry : entries) {
        listing.photos.push_back(std::move(entry.path));
    }
    return listing;
}

foundation::Result<gfx::Image> PhotoLibrary::readPhoto(const std::filesystem::path& path, const gfx::DecodeLimits& limits) {
    auto bytes = readWithoutFollowing(path);
    if (!bytes) {
        return bytes.error();
    }
    // Starts as the not-a-picture error, which stays when the bytes sniff as neither format.
    foundation::Result<gfx::Image> decoded = photoError(3, "not a PNG or JPEG");
    switch (gfx::sniffImageFormat(*bytes)) {
    case gfx::ImageFormat::png:
        decoded = gfx::decodePNG(*bytes, 1.0, limits);
        break;
    case gfx::ImageFormat::jpeg:
        decoded = gfx::decodeJPEG(*bytes, 1.0, limits);
        break;
    case gfx::ImageFormat::unknown:
        break;
    }
    // An empty decoded image is treated as a failure too.
    if (!decoded || decoded->isEmpty()) {
        return photoError(3, decodeFailure(decoded.error()));
    }
    return decoded;
}

bool PhotoLibrary::isAlbumName(std::string_view name) {
    // The leading-dot rule also excludes "." and "..".
    return !name.empty() && name.size() <= 255 && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && !name.starts_with('.');
}

foundation::Result<std::filesystem::path> PhotoLibrary::saveToAlbum(const gfx::Image& image, std::string_view albumName) {
    if (!isAlbumName(albumName)) {
        return photoError(4, "The album name is not a plain folder name.");
    }
    const auto album = foundation::FileLocations::picturesDirectory() / std::string(albumName);
    std::error_code error;
    // A link in the album's place is refused rather than written through.
    if (std::filesystem::is_symlink(album, error)) {
        return photoError(4, "The album folder is a link; nothing was saved.");
    }
    if (auto made = foundation::createPrivateDirectories(album); !made) {
        return made.error();
    }
    const auto jpeg = image.jpegData(0.9);
    if (!jpeg) {
        return photoError(5, "The photo has no picture to save.");
    }
    // The file name comes from the clock alone, in milliseconds since the epoch.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    const auto path = album / ("Photo " + std::to_string(millis) + ".jpg");
    if (auto written = foundation::writeNewFileAtomically(path, *jpeg); !written) {
        return written.error();
    }
    return path;
}

gfx::Image preparedPhoto(const gfx::Image& image, bool square, std::optional<int> maximumSide) {
    // Cropping happens before the size check, so the limit applies to the square's side.
    gfx::Image result = square && !image.isEmpty() ? centredSquare(image) : image;
    const int longer = std::max(result.pixelWidth(), result.pixelHeight());
    if (!maximumSide || *maximumSide <= 0 || longer <= *maximumSide) {
        return result;
    }
    // For example, 3000x2000 with a limit of 2048 gives a factor of 2048/3000, about 0.683, so
    // about 2048x1365 pixels. The new size is given in points at the same scale.
    const double factor = static_cast<double>(*maximumSide) / longer;
    const gfx::Size points{result.size().width * factor, result.size().height * factor};
    return result.resized(points, result.scale());
}

} // namespace photos
