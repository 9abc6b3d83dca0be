/*
 * Checks a text field as keyboard target and editor. It covers focus taken by tap or
 * becomeFirstResponder, and host text routed through KeyboardFocus to the field that holds focus.
 * It also covers delegate vetoes on edits, Return, ending editing and clearing, caret movement by
 * whole UTF-8 characters, caret blinking on the virtual clock and its drawing, and the clear
 * button. Gatekeeper records each edit it is asked about and answers from its flags. The fixture
 * adds a 280 x 36 field at (20, 40) to a window, makes Gatekeeper its delegate, and records its
 * control events by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ViewsTestSupport.h"
#include "ui/KeyboardFocus.h"
#include "ui/TextField.h"

namespace {

using ui::KeyboardFocus;
using ui::TextField;
using ui::TextInputKey;
using ui::TextRange;

/// Refuses digits, Return when told to, and the end of editing when told to; records what it is asked.
struct Gatekeeper final : ui::TextFieldDelegate {
    std::vector<std::pair<TextRange, std::string>> asked;
    bool allowReturn = true;
    bool allowEnd = true;
    bool allowClear = true;
    int returns = 0;

    bool shouldChangeCharacters(TextField&, TextRange range, std::string_view replacement) override {
        asked.emplace_back(range, std::string(replacement));
        // Refuses any replacement that contains an ASCII digit. An empty replacement, as for a
        // deletion, contains none and is allowed.
        return std::ranges::none_of(replacement, [](char c) { return c >= '0' && c <= '9'; });
    }
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        // Counts every Return, whether allowed or not.
        return allowReturn;
    }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    bool textFieldShouldClear(TextField&) override { return allowClear; }
};

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = TextField::create({20, 40, 280, 36});
        field->setDelegate(gatekeeper);
        harness.window->addSubview(field);
        events = views_test::recordEvents(*field);
        harness.settle();
    }

    views_test::Harness harness;
    std::shared_ptr<Gatekeeper> gatekeeper = std::make_shared<Gatekeeper>();
    std::shared_ptr<TextField> field;
    std::shared_ptr<std::vector<std::string>> events;
};

TEST_F(TextFieldTest, TapTakesTheKeyboardAndHostTextReachesTheField) {
    // Before any field has focus, insertText through KeyboardFocus reports false.
    EXPECT_FALSE(KeyboardFocus::insertText(*harness.window, "x")) << "nobody has the keyboard yet";
    harness.touches.tap(*field);
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(KeyboardFocus::current(*harness.window).get(), static_cast<ui::TextInput*>(field.get()));
    KeyboardFocus::insertText(*harness.window, "Oslo");
    EXPECT_EQ(field->text(), "Oslo");
    EXPECT_EQ(*events, (std::vector<std::string>{"down", "editingDidBegin", "upInside", "editingChanged"}));
}

TEST_F(TextFieldTest, DelegateRefusingAnEditLeavesTheText) {
    ASSERT_TRUE(field->becomeFirstResponder());
    // Clears the events from taking focus, so only edit events are counted.
    events->clear();
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string text;
        TextRange range;
        std::string replacement;
    };
    // The steps run in order on the same field; each checks the text afterwards and the last range
    // and replacement asked. Ranges read as start and length: deleting the n of "Bern" asks with
    // {3, 1}.
    const std::vector<Step> steps{
        {"letters are allowed", [&] { field->insertText("Bern"); }, "Bern", {0, 0}, "Bern"},
        {"a digit is refused", [&] { field->insertText("7"); }, "Bern", {4, 0}, "7"},
        {"a deletion asks with the range it removes", [&] { field->deleteBackward(); }, "Ber", {3, 1}, ""},
        {"a pasted run with a digit is refused whole", [&] { field->insertText("n 3"); }, "Ber", {3, 0}, "n 3"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(field->text(), step.text);
        ASSERT_FALSE(gatekeeper->asked.empty());
        EXPECT_EQ(gatekeeper->asked.back().first, step.range);
        EXPECT_EQ(gatekeeper->asked.back().second, step.replacement);
    }
    // Only "Bern" and the deletion were applied.
    EXPECT_EQ(std::ranges::count(*events, "editingChanged"), 2) << "only the applied edits are reported";
    // The caret stays after "Ber", since the refused edits did not move it.
    EXPECT_EQ(field->caretIndex(), 3u);
}

TEST_F(TextFieldTest, ReturnAsksTheDelegateAndIsIgnoredWhenRefused) {
    ASSERT_TRUE(field->becomeFirstResponder());
    events->clear();
    gatekeeper->allowReturn = false;
    // pressKey reports the key as taken even when the delegate refuses Return, and no event is
    // sent.
    EXPECT_TRUE(KeyboardFocus::pressKey(*harness.window, TextInputKey::returnKey));
    EXPECT_TRUE(events->empty());
    gatekeeper->allowReturn = true;
    KeyboardFocus::pressKey(*harness.window, TextInputKey::returnKey);
    EXPECT_EQ(*events, std::vector<std::string>{"editingDidEndOnExit"});
    EXPECT_EQ(gatekeeper->returns, 2);
    EXPECT_TRUE(field->isEditing()) << "Return alone does not resign";
}

TEST_F(TextFieldTest, FirstResponderMovesBetweenFieldsUnlessTheHolderRefuses) {
    auto other = TextField::create({20, 100, 280, 36});
    harness.window->addSubview(other);
    ASSERT_TRUE(field->becomeFirstResponder());

    gatekeeper->allowEnd = false;
    // The holder's delegate refuses to end editing, so the other field cannot take focus.
    EXPECT_FALSE(other->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());

    gatekeeper->allowEnd = true;
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(events->back(), "editingDidEnd");
    // Host text now goes to the new holder.
    KeyboardFocus::insertText(*harness.window, "Lyon");
    EXPECT_EQ(other->text(), "Lyon");
    EXPECT_EQ(field->text(), "");

    EXPECT_TRUE(other->resignFirstResponder());
    // After resigning, no field holds the keyboard.
    EXPECT_EQ(KeyboardFocus::current(*harness.window), nullptr);
}

TEST_F(TextFieldTest, BackspaceAndArrowsMoveByWholeCharacters) {
    field->setText("Malmö");
    ASSERT_TRUE(field->becomeFirstResponder());
    // ö takes two bytes, and deleteBackward removes both.
    field->deleteBackward();
    EXPECT_EQ(field->text(), "Malm");
    field->setText("Zürich");
    field->pressKey(TextInputKey::home);
    field->pressKey(TextInputKey::right);
    field->pressKey(TextInputKey::right);
    EXPECT_EQ(field->caretIndex(), 3u) << "Z, then the two bytes of ü";
    field->insertText("-");
    // The hyphen goes in at byte 3, right after ü.
    EXPECT_EQ(field->text(), "Zü-rich");
}

// Timeline: the caret is visible on focus, hidden at 0.5, shown at 1.0 and hidden again at 1.5.
// The insert then shows it and restarts the blink, so at 1.9, when the old rhythm would have
// hidden it, it is still visible.
TEST_F(TextFieldTest, CaretBlinksOnTheVirtualClockAndShowsAgainAfterAnEdit) {
    EXPECT_FALSE(field->isCaretVisible());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isCaretVisible());
    harness.driver.advance(0.5);
    EXPECT_FALSE(field->isCaretVisible());
    harness.driver.advance(0.5);
    EXPECT_TRUE(field->isCaretVisible());
    harness.driver.advance(0.5);
    field->insertText("a");
    EXPECT_TRUE(field->isCaretVisible());
    harness.driver.advance(0.4);
    EXPECT_TRUE(field->isCaretVisible()) << "the blink restarted with the edit";

    // The caret is drawn in the tint colour just after the text.
    field->setTintColor(gfx::Color::red());
    // renderIfNeeded gives a frame whose image is sampled below.
    const auto frame = harness.window->renderIfNeeded();
    ASSERT_TRUE(frame);
    const auto layoutWidth = gfx::TextLayout::make("a", {.font = field->font(), .width = std::nullopt,
                                                          .alignment = gfx::TextAlignment::left, .lineLimit = 0})
                                 ->size()
                                 .width;
    // The sample point is the field's x of 20, plus 6, plus the width of "a", at y 58, the field's
    // vertical middle (40 + 36 / 2). Both coordinates are doubled to index the image.
    const gfx::Color caret = frame->image.pixelAt(static_cast<int>((20 + 6 + layoutWidth) * 2), 58 * 2);
    EXPECT_GT(caret.redComponent(), 0.8);
    EXPECT_LT(caret.greenComponent(), 0.3);
}

TEST_F(TextFieldTest, ClearButtonShowsByModeAndEmptiesTheField) {
    field->setText("Paris");
    // whileEditing shows the button only while the field is editing.
    field->setClearButtonMode(ui::TextFieldClearButtonMode::whileEditing);
    EXPECT_FALSE(field->isClearButtonShown());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isClearButtonShown());

    gatekeeper->allowClear = false;
    // x 290 lies 10 points inside the field's right edge, at its vertical middle. With clearing
    // refused, the text stays.
    harness.touches.tap({20 + 280 - 10, 58});
    EXPECT_EQ(field->text(), "Paris");
    gatekeeper->allowClear = true;
    harness.touches.tap({20 + 280 - 10, 58}, 0.05);
    EXPECT_EQ(field->text(), "");
    // Once emptied, the field hides the button even though it is still editing.
    EXPECT_FALSE(field->isClearButtonShown());
    EXPECT_TRUE(field->isEditing());
}

} // namespace
