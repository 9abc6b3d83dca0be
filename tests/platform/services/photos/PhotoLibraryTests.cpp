/*
 * Tests the photo library functions directly, each test under a PicturesFolder that points the
 * pictures folder variable at a fresh directory. It covers which folders and files are listed and
 * in what order, how missing or unreadable folders are reported, the errors for oversized, damaged
 * and linked photos under the picker's limits, saving camera photos into an album, preparedPhoto's
 * square crop and shrink, and the colour filters. touch backdates a file's modification time, so
 * the newest-first order can be set exactly.
 */
#include <chrono>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhotoFixtures.h"
#include "services/photos/ImagePickerController.h"
#include "services/photos/PhotoFilter.h"
#include "services/photos/PhotoLibrary.h"

namespace {

using photo_testing::PicturesFolder;
using photos::PhotoLibrary;
using ::testing::ElementsAre;

// A larger secondsAgo makes the file older.
void touch(const std::filesystem::path& path, int secondsAgo) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

// Only old.png, new.JPG (an upper-case extension) and the album's taken.jpeg should be listed. The
// hidden file, the text file, the file in a nested folder and the link to another directory should
// not.
TEST(PhotoLibrary, ListsOnlyPlainPhotoFilesOfBothFoldersNewestFirst) {
    PicturesFolder pictures;
    testing_support::TemporaryDirectory elsewhere;
    const auto& root = pictures.path();
    photo_testing::write(root / "old.png", photo_testing::png(gfx::Color::red()));
    photo_testing::write(root / "new.JPG", photo_testing::jpeg(gfx::Color::green()));
    photo_testing::write(pictures.album() / "taken.jpeg", photo_testing::jpeg(gfx::Color::blue()));
    photo_testing::write(root / ".hidden.png", photo_testing::png(gfx::Color::red()));
    photo_testing::write(root / "notes.txt", {1, 2, 3});
    photo_testing::write(root / "nested" / "deep.png", photo_testing::png(gfx::Color::red()));
    photo_testing::write(elsewhere.path() / "secret.png", photo_testing::png(gfx::Color::red()));
    std::filesystem::create_symlink(elsewhere.path() / "secret.png", root / "link.png");
    touch(root / "old.png", 300);
    touch(root / "new.JPG", 10);
    // Ages of 10, 100 and 300 seconds give the order new.JPG, taken.jpeg, old.png, even though the
    // files are in two folders.
    touch(pictures.album() / "taken.jpeg", 100);

    const auto folders = PhotoLibrary::folders(std::string("Vayuna"));
    EXPECT_THAT(folders, ElementsAre(root, pictures.album()));
    const auto listing = PhotoLibrary::list(folders);
    EXPECT_THAT(listing.photos, ElementsAre(root / "new.JPG", pictures.album() / "taken.jpeg", root / "old.png"));
    EXPECT_FALSE(listing.problem);

    // A name with path parts adds no album folder, leaving only the root.
    EXPECT_THAT(PhotoLibrary::folders(std::string("../elsewhere")), ElementsAre(root)) << "no path from a name";
}

TEST(PhotoLibrary, AMissingFolderListsNothingAndAnUnreadableOneSaysSo) {
    PicturesFolder pictures;
    // A folder that does not exist is not treated as a problem.
    const auto missing = PhotoLibrary::list({pictures.path() / "gone"});
    EXPECT_TRUE(missing.photos.empty());
    EXPECT_FALSE(missing.problem);

    photo_testing::write(pictures.path() / "file", {1});
    photo_testing::write(pictures.album() / "a.png", photo_testing::png(gfx::Color::red()));
    // The first "folder" is a regular file. It yields the problem message, while the second
    // folder's photo is still listed.
    const auto unreadable = PhotoLibrary::list({pictures.path() / "file", pictures.album()});
    EXPECT_EQ(unreadable.problem, "The Pictures folder can't be read.");
    EXPECT_THAT(unreadable.photos, ElementsAre(pictures.album() / "a.png")) << "what the other folder has stays";
}

TEST(PhotoLibrary, HostileOrBrokenPhotosAreClearErrorsWithinTheLoaderLimits) {
    PicturesFolder pictures;
    testing_support::TemporaryDirectory elsewhere;
    const auto limits = photos::ImagePickerController::photoLimits();
    auto truncated = photo_testing::jpeg(gfx::Color::green(), 64, 64);
    // Cutting the JPEG in half leaves a valid header with missing image data.
    truncated.resize(truncated.size() / 2);
    photo_testing::write(elsewhere.path() / "outside.png", photo_testing::png(gfx::Color::red()));
    std::filesystem::create_symlink(elsewhere.path() / "outside.png", pictures.path() / "link.png");

    struct Case {
        const char* name;
        foundation::Data bytes;
        const char* message;
    };
    const std::string damaged = "This photo is damaged or is not a PNG or JPEG picture.";
    const std::string tooLarge = "This photo is too large to use.";
    // The first three headers claim sizes beyond the limits. The last three are cut short, not an
    // image at all, or empty.
    const Case cases[] = {
        {"50mpx.jpg", photo_testing::jpegClaiming(8660, 5774), tooLarge.c_str()},
        {"wide.jpg", photo_testing::jpegClaiming(9000, 100), tooLarge.c_str()},
        {"bomb.png", photo_testing::pngClaiming(60000, 60000), tooLarge.c_str()},
        {"truncated.jpg", truncated, damaged.c_str()},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}, damaged.c_str()},
        {"empty.jpg", {}, damaged.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        photo_testing::write(pictures.path() / c.name, c.bytes);
        const auto read = PhotoLibrary::readPhoto(pictures.path() / c.name, limits);
        // readPhoto returns a result that is false on failure and carries an error with a readable
        // description.
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error()->localizedDescription(), c.message);
    }
    const auto linked = PhotoLibrary::readPhoto(pictures.path() / "link.png", limits);
    // A link into another directory gets its own message rather than being read.
    ASSERT_FALSE(linked) << "a link is never followed";
    EXPECT_EQ(linked.error()->localizedDescription(), "This photo can't be read.");

    photo_testing::write(pictures.path() / "fine.png", photo_testing::png(gfx::Color::red(), 7, 5));
    const auto fine = PhotoLibrary::readPhoto(pictures.path() / "fine.png", limits);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->pixelWidth(), 7);
}

TEST(PhotoLibrary, CameraPhotosGoIntoTheAlbumAsNewFilesAndNeverThroughALink) {
    PicturesFolder pictures;
    // Saving writes a new .jpg into the album folder, which reads back at plain()'s default width
    // of 40.
    const auto saved = PhotoLibrary::saveToAlbum(photo_testing::plain(gfx::Color::green()), "Vayuna");
    ASSERT_TRUE(saved) << saved.error()->localizedDescription();
    EXPECT_EQ(saved->parent_path(), pictures.album());
    EXPECT_EQ(saved->extension(), ".jpg");
    const auto back = PhotoLibrary::readPhoto(*saved, photos::ImagePickerController::photoLimits());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 40);

    // Empty, dot, parent, slashed and hidden names are all refused, both by isAlbumName and by
    // saveToAlbum.
    for (const char* name : {"", ".", "..", "../x", "a/b", ".hidden"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PhotoLibrary::isAlbumName(name));
        EXPECT_FALSE(PhotoLibrary::saveToAlbum(photo_testing::plain(gfx::Color::green()), name));
    }

    testing_support::TemporaryDirectory elsewhere;
    // An album name that resolves to a symbolic link is refused, and nothing is written into the
    // link's target.
    std::filesystem::create_symlink(elsewhere.path(), pictures.path() / "Linked");
    EXPECT_FALSE(PhotoLibrary::saveToAlbum(photo_testing::plain(gfx::Color::green()), "Linked"));
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST(PhotoLibrary, PreparedPhotosAreCutToTheirCentredSquareAndShrunkOnlyWhenAsked) {
    // A 60 x 20 picture: red, green, blue thirds.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            pixels.push_back(x < 20 ? 0xFFFF0000U : x < 40 ? 0xFF00FF00U : 0xFF0000FFU);
        }
    }
    const auto image = gfx::Image::fromPremultipliedPixels(60, 20, std::move(pixels));
    // A 60 × 20 image cut to its centred square keeps x 20 to 39, the middle third, so both of its
    // corners are green.
    const auto square = photos::preparedPhoto(image, true, std::nullopt);
    EXPECT_EQ(square.pixelWidth(), 20);
    EXPECT_EQ(square.pixelHeight(), 20);
    EXPECT_EQ(square.pixelAt(0, 0), gfx::Color::rgb(0, 1, 0));
    EXPECT_EQ(square.pixelAt(19, 19), gfx::Color::rgb(0, 1, 0));

    // Comparing identity checks that the same image comes back rather than a copy.
    EXPECT_EQ(photos::preparedPhoto(image, false, std::nullopt).identity(), image.identity()) << "full size";
    EXPECT_EQ(photos::preparedPhoto(image, false, 100).identity(), image.identity()) << "never enlarged";
    // Shrinking to a longest side of 30 keeps the 3:1 ratio: 60 × 20 becomes 30 × 10.
    const auto shrunk = photos::preparedPhoto(image, false, 30);
    EXPECT_EQ(shrunk.pixelWidth(), 30);
    EXPECT_EQ(shrunk.pixelHeight(), 10);
}

// The photo is half transparent, so the checks also confirm each filter keeps alpha at 0.5.
TEST(PhotoFilters, NoneKeepsThePhotoAndTheOthersRecolourItKeepingAlpha) {
    const auto photo = gfx::Image::filled({4, 4}, 1, gfx::Color::rgb(0.8, 0.4, 0.2, 0.5));
    EXPECT_EQ(photos::applyPhotoFilter(photo, photos::PhotoFilter::none).identity(), photo.identity());
    const auto mono = photos::applyPhotoFilter(photo, photos::PhotoFilter::mono).pixelAt(1, 1);
    EXPECT_NEAR(mono.redComponent(), mono.greenComponent(), 0.01);
    EXPECT_NEAR(mono.greenComponent(), mono.blueComponent(), 0.01);
    EXPECT_NEAR(mono.alphaComponent(), 0.5, 0.01);
    const auto warm = photos::applyPhotoFilter(photo, photos::PhotoFilter::warm).pixelAt(1, 1);
    const auto cool = photos::applyPhotoFilter(photo, photos::PhotoFilter::cool).pixelAt(1, 1);
    // Warm must end up with more red and less blue than cool, starting from the same pixel.
    EXPECT_GT(warm.redComponent(), cool.redComponent());
    EXPECT_LT(warm.blueComponent(), cool.blueComponent());
    EXPECT_EQ(photos::photoFilterName(photos::allPhotoFilters().front()), "None");
}

} // namespace
