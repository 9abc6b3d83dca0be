#pragma once

#include <string>
#include <string_view>

namespace maps {

/// The form names are compared in: case folded, accents and other marks removed, and Latin letters
/// without a decomposition spelt in ASCII ("ß" -> "ss", "Ł" -> "l", "Æ" -> "ae"), so "ZÜRICH",
/// "Zürich" and "zurich" fold alike. Other scripts keep their letters (folded for case). Leading and
/// trailing white space is dropped and inner runs of it become one space. Any thread; the first call in
/// a process builds ICU's rules (about 50 ms), later ones on any thread cost microseconds.
std::string foldedName(std::string_view text);

} // namespace maps
