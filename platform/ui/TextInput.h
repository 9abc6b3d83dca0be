#pragma once

#include <string_view>

namespace ui {

/// The keys of the host's keyboard that editing handles beyond typed text.
enum class TextInputKey { returnKey, left, right, home, end };

/// Something that takes keyboard and input-method text while it is its window's first responder. The
/// host hands what the user types to the window's first responder through `KeyboardFocus`.
class TextInput {
public:
    virtual ~TextInput() = default;

    /// Text typed or committed by an input method, UTF-8, inserted at the caret.
    virtual void insertText(std::string_view utf8) = 0;
    /// The backspace key: removes the character before the caret.
    virtual void deleteBackward() = 0;
    /// A key that is not text; true when it was handled.
    virtual bool pressKey(TextInputKey key) = 0;
    /// Gives up the keyboard; false when it refuses (its delegate said no).
    virtual bool resignFirstResponder() = 0;

protected:
    TextInput() = default;
};

} // namespace ui
