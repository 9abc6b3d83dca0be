#pragma once

#include <string>

namespace device {

/// The keys of the on-screen keyboard that are not text.
enum class Key { returnKey, backspace, escape, left, right };

/// One piece of keyboard input for the first responder: text typed (committed), text being composed by
/// an input method (shown marked, replaced by the next event), or a key. A small value.
struct TextInputEvent {
    enum class Kind { insertText, setMarkedText, key };

    Kind kind = Kind::insertText;
    /// UTF-8; for `setMarkedText` the whole composition so far (empty ends it).
    std::string text;
    /// For `key`.
    Key key = Key::returnKey;

    static TextInputEvent insert(std::string text) { return {Kind::insertText, std::move(text), Key::returnKey}; }
    static TextInputEvent marked(std::string text) { return {Kind::setMarkedText, std::move(text), Key::returnKey}; }
    static TextInputEvent pressed(Key key) { return {Kind::key, {}, key}; }

    bool operator==(const TextInputEvent&) const = default;
};

} // namespace device
