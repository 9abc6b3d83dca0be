#pragma once

#include <string>

namespace maps {

/// One completion of a typed fragment: what a list shows. For a query completion the title is the whole
/// place text ("Paris, Île-de-France, France"), which a local search resolves back to that place, and the
/// subtitle is empty.
struct SearchCompletion {
    std::string title;
    std::string subtitle;

    bool operator==(const SearchCompletion&) const = default;
};

} // namespace maps
