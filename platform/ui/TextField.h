#pragma once

#include <memory>
#include <optional>
#include <string>

#include "dispatch/Timer.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/TextLayout.h"
#include "ui/Control.h"
#include "ui/TextFieldDelegate.h"
#include "ui/TextInput.h"
#include "ui/TextInputTraits.h"

namespace ui {

/// A one-line editable text: tap it (or call `becomeFirstResponder`) to take its window's keyboard
/// slot (`KeyboardFocus`); the host then delivers typed and input-method text with `insertText`, the
/// backspace with `deleteBackward` and Return and the arrows with `pressKey`.
///
/// Every user edit is offered to the delegate first (`shouldChangeCharacters`, with the range in UTF-8
/// bytes), then applied at the caret, then `editingChanged` is sent. Return asks `textFieldShouldReturn`
/// and, allowed, sends `editingDidEndOnExit` and `primaryActionTriggered`; the field stays first
/// responder unless someone resigns it. Setting `text` from code asks nobody and sends nothing. While
/// editing, a caret in the tint colour blinks every 0.5 s on the main run loop (so on the virtual clock
/// in tests); it shows steadily again after every edit. The clear button (a grey circle at the trailing
/// edge, by `clearButtonMode`) empties the field after asking `textFieldShouldClear`. Text is plain text,
/// never markup. Owns its blink timer; the delegate is held weakly.
class TextField : public Control, public TextInput {
public:
    /// How long the caret stays on, then off.
    static constexpr double caretBlinkInterval = 0.5;
    /// The width of the clear button's touch area at the trailing edge.
    static constexpr double clearButtonWidth = 30.0;

    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {});
    ~TextField() override;

    const std::string& text() const { return text_; }
    /// Replaces the text and puts the caret at its end, asking no delegate.
    void setText(std::string text);
    /// Shown in light grey while the text is empty.
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    gfx::Font font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    TextFieldClearButtonMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldClearButtonMode mode);
    /// Whether the clear button shows now.
    bool isClearButtonShown() const;
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    TextAutocorrectionType autocorrectionType() const { return autocorrectionType_; }
    void setAutocorrectionType(TextAutocorrectionType type) { autocorrectionType_ = type; }
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalizationType_; }
    void setAutocapitalizationType(TextAutocapitalizationType type) { autocapitalizationType_ = type; }

    /// Whether the field holds its window's keyboard.
    bool isEditing() const { return editing_; }
    bool isFirstResponder() const { return editing_; }
    /// Takes the keyboard: needs a window and the delegate's consent, and the previous first responder
    /// must resign. Then `editingDidBegin` and `textFieldDidBeginEditing`. True when the field has it.
    bool becomeFirstResponder();
    /// Gives the keyboard back (unless the delegate refuses): `editingDidEnd`, `textFieldDidEndEditing`.
    bool resignFirstResponder() override;
    /// The caret's place in the text, in UTF-8 bytes.
    std::size_t caretIndex() const { return caret_; }
    /// Whether the caret is drawn now (on while editing, off during the blink's off half).
    bool isCaretVisible() const { return editing_ && caretOn_; }

    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    bool pressKey(TextInputKey key) override;

    std::optional<gfx::Size> intrinsicContentSize() const override;

protected:
    TextField();
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void endTracking(const Touch& touch, const TouchEvent& event) override;
    void didMoveToWindow() override;

private:
    void replace(TextRange range, std::string_view replacement);
    void clearByUser();
    void restartBlink();
    void stopBlink();
    gfx::Rect textArea() const;
    double textOriginX(const gfx::TextLayout& layout) const;
    void drawClearButton(gfx::Canvas& canvas) const;
    std::shared_ptr<TextField> self();

    std::string text_;
    std::string placeholder_;
    gfx::Font font_ = gfx::Font::system(17.0);
    gfx::Color textColor_ = gfx::Color::black();
    gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
    std::weak_ptr<TextFieldDelegate> delegate_;
    TextFieldClearButtonMode clearButtonMode_ = TextFieldClearButtonMode::never;
    ReturnKeyType returnKeyType_ = ReturnKeyType::standard;
    KeyboardType keyboardType_ = KeyboardType::standard;
    TextAutocorrectionType autocorrectionType_ = TextAutocorrectionType::standard;
    TextAutocapitalizationType autocapitalizationType_ = TextAutocapitalizationType::sentences;
    bool editing_ = false;
    bool caretOn_ = true;
    std::size_t caret_ = 0;
    std::shared_ptr<dispatch::Timer> blinkTimer_;
};

} // namespace ui
