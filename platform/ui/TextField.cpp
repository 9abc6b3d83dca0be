/*
 * Implements a one-line editable field over a UTF-8 string whose caret is a byte index kept on
 * character boundaries. Keyboard input arrives through the `TextInput` methods only while
 * `editing_` is set. That flag is turned on and off by `becomeFirstResponder`,
 * `resignFirstResponder` and leaving the window. Edits go through `replace` or `clearByUser`,
 * which ask the delegate, change `text_`, then send control events. A repeating timer flips
 * `caretOn_` while editing, and `draw` lays out text or placeholder anew each time.
 */
#include "ui/TextField.h"

#include <cmath>

#include "ui/Appearance.h"
#include "ui/KeyboardFocus.h"
#include "ui/TextDrawing.h"
#include "ui/Window.h"

namespace ui {

namespace {

constexpr double horizontalPadding = 6.0;
constexpr double caretWidth = 2.0;

// UTF-8 continuation bytes have the form 10xxxxxx, so masking the top two bits and comparing
// against 10 identifies them.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back one byte, then keeps stepping while on a continuation byte. For "aé" (61 C3 A9),
// going back from 3 passes over A9 and stops at 1.
std::size_t previousCharacter(const std::string& text, std::size_t index) {
    while (index > 0 && isContinuationByte(text[--index])) {
    }
    return index;
}

// Steps forward past the lead byte and all its continuation bytes; from 1 in "aé" it returns 3,
// and at or past the end it stays at the size.
std::size_t nextCharacter(const std::string& text, std::size_t index) {
    if (index >= text.size()) {
        return text.size();
    }
    ++index;
    while (index < text.size() && isContinuationByte(text[index])) {
        ++index;
    }
    return index;
}

// No width and no line limit give a single unwrapped line whose measured width is the text's
// natural width.
gfx::TextLayout::Parameters lineParameters(gfx::Font font) { return {.font = font, .width = std::nullopt, .alignment = gfx::TextAlignment::left, .lineLimit = 0}; }

} // namespace

std::shared_ptr<TextField> TextField::create(const gfx::Rect& frame) {
    std::shared_ptr<TextField> field(new TextField());
    field->setFrame(frame);
    Appearance<TextField>::apply(*field);
    return field;
}

TextField::TextField() = default;

TextField::~TextField() { stopBlink(); }

// Needs the field to be owned by a `shared_ptr`, which `create` guarantees.
std::shared_ptr<TextField> TextField::self() { return std::static_pointer_cast<TextField>(shared_from_this()); }

void TextField::setText(std::string text) {
    // The callback moves the caret to the end of the new text so it never points past it.
    assignProperty(text_, std::move(text), Invalidation::display, [this] { caret_ = text_.size(); });
}

void TextField::setPlaceholder(std::string placeholder) {
    assignProperty(placeholder_, std::move(placeholder), Invalidation::display);
}

void TextField::setFont(gfx::Font font) {
    assignProperty(font_, font, Invalidation::displayAndIntrinsicSize);
}

void TextField::setTextColor(gfx::Color color) {
    assignProperty(textColor_, color, Invalidation::display);
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
    assignProperty(alignment_, alignment, Invalidation::display);
}

void TextField::setClearButtonMode(TextFieldClearButtonMode mode) {
    assignProperty(clearButtonMode_, mode, Invalidation::display);
}

bool TextField::isClearButtonShown() const {
    // An empty field never shows the button, whatever the mode.
    if (text_.empty()) {
        return false;
    }
    switch (clearButtonMode_) {
    case TextFieldClearButtonMode::never:
        return false;
    case TextFieldClearButtonMode::whileEditing:
        return editing_;
    case TextFieldClearButtonMode::unlessEditing:
        return !editing_;
    case TextFieldClearButtonMode::always:
        return true;
    }
    return false;
}

std::optional<gfx::Size> TextField::intrinsicContentSize() const {
    const auto layout = gfx::TextLayout::make(text_.empty() ? placeholder_ : text_, lineParameters(font_));
    // Height is 1.2 line spacing rounded up plus 10 points; at 17 pt that is ceil(20.4) + 10 = 31.
    // Width adds 6 points of padding on each side.
    return gfx::Size{layout->size().width + 2.0 * horizontalPadding, std::ceil(font_.pointSize() * 1.2) + 10.0};
}

// MARK: First responder

bool TextField::becomeFirstResponder() {
    const auto window = this->window();
    // Already editing reports success; without a window there is no keyboard slot to take.
    if (editing_ || !window) {
        return editing_;
    }
    // Holds a strong reference because the delegate and action callbacks below run synchronously
    // and may drop the last other owner.
    const auto keep = self();
    if (const auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    // The delegate is asked first; only then is the current first responder asked to resign, and
    // its refusal aborts.
    if (const auto current = KeyboardFocus::current(*window); current && current.get() != this) {
        if (!current->resignFirstResponder()) {
            return false;
        }
    }
    KeyboardFocus::set(*window, std::static_pointer_cast<TextInput>(keep));
    editing_ = true;
    // Taking focus always puts the caret at the end of the text.
    caret_ = text_.size();
    restartBlink();
    setNeedsDisplay();
    sendActions(ControlEvent::editingDidBegin);
    if (const auto delegate = delegate_.lock()) {
        delegate->textFieldDidBeginEditing(*this);
    }
    return true;
}

bool TextField::resignFirstResponder() {
    // A field that is not editing has nothing to give back and reports success.
    if (!editing_) {
        return true;
    }
    const auto keep = self();
    if (const auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldEndEditing(*this)) {
        return false;
    }
    editing_ = false;
    if (const auto window = this->window()) {
        // Clearing the focus slot is skipped when the field is no longer in a window.
        KeyboardFocus::clear(*window, *this);
    }
    stopBlink();
    setNeedsDisplay();
    sendActions(ControlEvent::editingDidEnd);
    if (const auto delegate = delegate_.lock()) {
        delegate->textFieldDidEndEditing(*this);
    }
    return true;
}

// A field taken out of its window cannot keep the keyboard.
void TextField::didMoveToWindow() {
    // No delegate is asked or told here, and the focus slot is not cleared, since the window is
    // already gone.
    if (editing_ && !window()) {
        editing_ = false;
        stopBlink();
        sendActions(ControlEvent::editingDidEnd);
    }
}

void TextField::endTracking(const Touch& touch, const TouchEvent& /*event*/) {
    if (!isTouchInside()) {
        return;
    }
    const gfx::Point point = touch.location(this);
    // The trailing 30 points act as the clear button only while it is shown; elsewhere the tap
    // begins editing.
    if (isClearButtonShown() && point.x >= bounds().maxX() - clearButtonWidth) {
        clearByUser();
        return;
    }
    becomeFirstResponder();
}

// MARK: Editing

void TextField::insertText(std::string_view utf8) {
    if (editing_ && !utf8.empty()) {
        replace({caret_, 0}, utf8);
    }
}

void TextField::deleteBackward() {
    // At the start of the text there is nothing to delete, so no delegate call or event happens.
    if (editing_ && caret_ > 0) {
        const std::size_t start = previousCharacter(text_, caret_);
        replace({start, caret_ - start}, {});
    }
}

bool TextField::pressKey(TextInputKey key) {
    if (!editing_) {
        return false;
    }
    switch (key) {
    case TextInputKey::returnKey: {
        const auto keep = self();
        if (const auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldReturn(*this)) {
            // A refused Return still counts as handled, so the host does not process the key
            // again.
            return true;
        }
        sendActions(ControlEvent::editingDidEndOnExit | ControlEvent::primaryActionTriggered);
        return true;
    }
    case TextInputKey::left:
        // Left at 0 stays at 0 and right at the end stays at the end, through the helpers' bounds.
        caret_ = previousCharacter(text_, caret_);
        break;
    case TextInputKey::right:
        caret_ = nextCharacter(text_, caret_);
        break;
    case TextInputKey::home:
        caret_ = 0;
        break;
    case TextInputKey::end:
        caret_ = text_.size();
        break;
    }
    // Any caret move makes the caret show steadily and restarts the blink.
    restartBlink();
    setNeedsDisplay();
    return true;
}

void TextField::replace(TextRange range, std::string_view replacement) {
    const auto keep = self();
    if (const auto delegate = delegate_.lock(); delegate && !delegate->shouldChangeCharacters(*this, range, replacement)) {
        return;
    }
    // The delegate may have changed the text; keep the range inside it.
    range.location = std::min(range.location, text_.size());
    // The location is clamped first, so the subtraction cannot go below zero.
    range.length = std::min(range.length, text_.size() - range.location);
    text_.replace(range.location, range.length, replacement);
    // The caret lands just after the inserted bytes; for a deletion, at the range's start.
    caret_ = range.location + replacement.size();
    restartBlink();
    setNeedsDisplay();
    sendActions(ControlEvent::editingChanged);
}

void TextField::clearByUser() {
    const auto keep = self();
    if (const auto delegate = delegate_.lock(); delegate && !delegate->textFieldShouldClear(*this)) {
        return;
    }
    // Clearing does not restart the blink, unlike `replace`.
    text_.clear();
    caret_ = 0;
    setNeedsDisplay();
    sendActions(ControlEvent::editingChanged);
}

// MARK: Caret

void TextField::restartBlink() {
    stopBlink();
    // The caret starts visible; outside editing no timer runs and `isCaretVisible` stays false.
    caretOn_ = true;
    if (!editing_) {
        return;
    }
    // The timer captures a weak reference so it does not keep the field alive, and the destructor
    // invalidates it.
    blinkTimer_ = dispatch::Timer::scheduledTimer(caretBlinkInterval, true, [weak = weak_from_this()](dispatch::Timer&) {
        if (const auto field = std::static_pointer_cast<TextField>(weak.lock())) {
            field->caretOn_ = !field->caretOn_;
            field->setNeedsDisplay();
        }
    });
}

void TextField::stopBlink() {
    if (blinkTimer_) {
        blinkTimer_->invalidate();
        blinkTimer_.reset();
    }
}

// MARK: Drawing

gfx::Rect TextField::textArea() const {
    gfx::Rect area = bounds().insetBy(horizontalPadding, 0.0);
    if (isClearButtonShown()) {
        // The right inset is added back before the button's width is taken off, so text ends 30
        // points short of the edge. With a 200-point field the area runs from 6 to 170.
        area = {area.minX(), area.minY(), std::max(area.width() - clearButtonWidth + horizontalPadding, 0.0), area.height()};
    }
    return area;
}

double TextField::textOriginX(const gfx::TextLayout& layout) const {
    const gfx::Rect area = textArea();
    switch (alignment_) {
    case gfx::TextAlignment::center:
        // Centres the layout in the area; a 40-point line in an area from 6 to 194 starts at 100 −
        // 20 = 80.
        return area.midX() - layout.size().width / 2.0;
    case gfx::TextAlignment::right:
        return area.maxX() - layout.size().width;
    case gfx::TextAlignment::left:
    case gfx::TextAlignment::natural:
        return area.minX();
    }
    return area.minX();
}

void TextField::draw(gfx::Canvas& canvas, const gfx::Rect& /*rect*/) {
    const bool showsPlaceholder = text_.empty();
    const auto layout = gfx::TextLayout::make(showsPlaceholder ? placeholder_ : text_, lineParameters(font_));
    // The sample string gives the caret a line height that does not depend on what the text
    // contains, even when it is empty.
    const double lineHeight = gfx::TextLayout::make("Xg", lineParameters(font_))->size().height;
    const gfx::Rect area = textArea();
    const gfx::Point origin{textOriginX(*layout), area.midY() - lineHeight / 2.0};
    {
        gfx::CanvasStateSaver saver(canvas);
        // The clip is widened by the caret width so a caret at either edge of the area is not cut
        // off.
        canvas.clipToRect(area.insetBy(-caretWidth, 0.0));
        drawText(canvas, *layout, origin, showsPlaceholder ? gfx::Color::white(0.7, 1.0) : textColor_);
        if (isCaretVisible()) {
            double x = origin.x;
            if (!showsPlaceholder) {
                x += layout->caretOffset(caret_);
            } else if (alignment_ != gfx::TextAlignment::left && alignment_ != gfx::TextAlignment::natural) {
                // With a placeholder the caret sits where empty text would start, in the centre or
                // at the right edge, not at the placeholder's start.
                x = textOriginX(*gfx::TextLayout::make("", lineParameters(font_)));
            }
            canvas.fillRect({x - caretWidth / 2.0, origin.y, caretWidth, lineHeight}, tintColor());
        }
    }
    if (isClearButtonShown()) {
        drawClearButton(canvas);
    }
}

void TextField::drawClearButton(gfx::Canvas& canvas) const {
    const gfx::Rect shown = bounds();
    // The button is centred 15 points in from the trailing edge, in the middle of its touch area.
    const gfx::Point middle{shown.maxX() - clearButtonWidth / 2.0, shown.midY()};
    constexpr double radius = 8.0;
    canvas.fill(gfx::Path::ellipse({middle.x - radius, middle.y - radius, 2 * radius, 2 * radius}), gfx::Color::white(0.75, 1.0));
    gfx::Path cross;
    // Two 7-point diagonals crossing at the circle's centre form the cross.
    cross.moveTo({middle.x - 3.5, middle.y - 3.5});
    cross.lineTo({middle.x + 3.5, middle.y + 3.5});
    cross.moveTo({middle.x + 3.5, middle.y - 3.5});
    cross.lineTo({middle.x - 3.5, middle.y + 3.5});
    gfx::StrokeStyle style;
    style.lineWidth = 1.5;
    style.cap = gfx::LineCap::round;
    canvas.stroke(cross, gfx::Color::white(), style);
}

} // namespace ui
