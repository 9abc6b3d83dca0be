#pragma once

#include <cstddef>
#include <string_view>

namespace ui {

class TextField;

/// A span of a text field's text, in UTF-8 bytes (always on character boundaries).
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    constexpr bool operator==(const TextRange&) const = default;
};

/// What a text field asks before it changes and tells after. Every method has a default (allow, or do
/// nothing); the field holds its delegate weakly. Calls are synchronous and may destroy the field.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;

    virtual bool textFieldShouldBeginEditing(TextField& /*textField*/) { return true; }
    virtual void textFieldDidBeginEditing(TextField& /*textField*/) {}
    virtual bool textFieldShouldEndEditing(TextField& /*textField*/) { return true; }
    virtual void textFieldDidEndEditing(TextField& /*textField*/) {}
    /// Asked before an edit by the user replaces `range` of the text with `replacement` (empty for a
    /// deletion); false leaves the text as it is.
    virtual bool shouldChangeCharacters(TextField& /*textField*/, TextRange /*range*/, std::string_view /*replacement*/) {
        return true;
    }
    /// Asked before the clear button empties the field.
    virtual bool textFieldShouldClear(TextField& /*textField*/) { return true; }
    /// Asked when Return is pressed; false ignores the key.
    virtual bool textFieldShouldReturn(TextField& /*textField*/) { return true; }

protected:
    TextFieldDelegate() = default;
};

} // namespace ui
