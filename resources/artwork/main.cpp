#include <cstdio>
#include <string_view>

#include "graphics/ImageAssetCatalogue.h"

#include "Artwork.h"

// fontconfig keeps its caches for the life of the process and never frees them, which the leak checker
// of sanitizer builds reports at exit; everything else it still checks.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// vayuna-artwork --output DIR          draws every built-in picture below DIR
// vayuna-artwork --render NAME FILE    draws one picture into FILE
// vayuna-artwork --preview NAME FILE   draws one picture into FILE as a PNG at one pixel a point
// vayuna-artwork --contact-sheet FILE  draws all of them as thumbnails into one PNG
int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "--output" && argc == 3) {
        return artwork::writeAll(argv[2]) ? 0 : 1;
    }
    if (command == "--render" && argc == 4) {
        const auto asset = gfx::ImageAssetCatalogue::asset(argv[2]);
        return asset && artwork::writeTo(*asset, argv[3]) ? 0 : 1;
    }
    if (command == "--preview" && argc == 4) {
        const auto asset = gfx::ImageAssetCatalogue::asset(argv[2]);
        return asset && artwork::writePreview(*asset, argv[3]) ? 0 : 1;
    }
    if (command == "--contact-sheet" && argc == 3) {
        return artwork::writeContactSheet(argv[2]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: vayuna-artwork --output DIR | --render NAME FILE | --preview NAME FILE | --contact-sheet FILE\n");
    return 2;
}
