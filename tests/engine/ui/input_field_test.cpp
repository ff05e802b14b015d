/*
 * These tests type, paste, click and drag in text fields through the driver and compare the text,
 * the selection and the caret. Keys go to the field that has the focus, which a click or Tab gives
 * and Enter, Escape or a press elsewhere takes away. Characters pass the field's content type and
 * length limit before they change anything, and caret positions count from 0 at the start of the
 * text. Finished edits are collected in one list, so their order across fields can be checked as
 * well.
 */
#include "engine/ui/input_field.hpp"

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "ui_test_fixture.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::Rect;
using engine::Vec2;
using namespace engine::ui;

class InputFieldTest : public ui_testing::UiTest {
protected:
    // A multi-line field is made 300 high instead of 70 to have room for several lines. All fields
    // made here report to the same list.
    InputField& Make(const char* name, Vec2 position = {0, 0}, LineType type = LineType::SingleLine) {
        InputField& f = CreateInputField(name, *canvas, {700, type == LineType::MultiLine ? 300.0f : 70.0f}, "Name",
                                         type);
        RectOf(f.gameObject()).anchoredPosition = position;
        f.onEndEdit.Subscribe([this](const std::string& t) { ended.push_back(t); });
        return f;
    }
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingCaretMovesAndSelectionDelete) {
    InputField& f = Make("Name");
    driver->Type("ignored");  // not focused yet
    EXPECT_EQ(f.text(), "");
    ASSERT_TRUE(driver->Click("Name"));
    ASSERT_TRUE(f.isFocused());
    EXPECT_TRUE(EventSystem::Current().keyboardCaptured());
    driver->Type("hello");
    EXPECT_EQ(f.text(), "hello");
    EXPECT_EQ(f.caretPosition(), 5u);
    driver->Press(Key::Left);
    driver->Press(Key::Left);
    // Two steps left take the caret from 5 to 3, so the X goes in after "hel".
    driver->Type("X");
    EXPECT_EQ(f.text(), "helXlo");
    // Shift+Home selects back to the start; Backspace removes the selection.
    driver->Press(Key::Home, {Key::LeftShift});
    EXPECT_EQ(f.SelectedText(), "helX");
    driver->Press(Key::Backspace);
    EXPECT_EQ(f.text(), "lo");
    EXPECT_EQ(f.caretPosition(), 0u);
    // The caret is at 0, so Delete takes the character after it, where Backspace would have found
    // nothing to remove.
    driver->Press(Key::Delete);
    EXPECT_EQ(f.text(), "o");
    driver->Press(Key::End);
    driver->Type(" my friend");
    // Ctrl+Left jumps a word, Shift+Right selects a character, typing replaces it.
    driver->Press(Key::Left, {Key::LeftControl});
    // From the end of "o my friend" the word jump stops at 5, just before "friend", and one step
    // with Shift selects the range 5 to 6.
    driver->Press(Key::Right, {Key::LeftShift});
    EXPECT_EQ(f.SelectedText(), "f");
    driver->Type("F");
    EXPECT_EQ(f.text(), "o my Friend");
    // The caret is at 6, right after the new F, so the word part to its left is that one letter
    // and "riend" stays.
    driver->Press(Key::Backspace, {Key::LeftControl});
    EXPECT_EQ(f.text(), "o my riend");
}

TEST_F(InputFieldTest, ClipboardCopyCutPaste) {
    InputField& f = Make("Name");
    driver->Click("Name");
    Input::SetClipboardText("Nanu");
    driver->Press(Key::V, {Key::LeftControl});
    EXPECT_EQ(f.text(), "Nanu");
    driver->Type(" runs");
    driver->Press(Key::A, {Key::LeftControl});
    driver->Press(Key::C, {Key::LeftControl});
    EXPECT_EQ(Input::clipboardText(), "Nanu runs");
    EXPECT_EQ(f.text(), "Nanu runs");
    // The selection runs from 0 to 9 with the caret at its end, so one step back leaves 0 to 8 and
    // the final "s" is not cut.
    driver->Press(Key::Left, {Key::LeftShift});  // shrink the all-selection by one
    driver->Press(Key::X, {Key::LeftControl});
    EXPECT_EQ(Input::clipboardText(), "Nanu run");
    EXPECT_EQ(f.text(), "s");
    // A pasted line break becomes a space in a single-line field.
    Input::SetClipboardText("a\nb");
    // After the cut the caret is at 0, so the pasted text goes in front of the remaining "s".
    driver->Press(Key::V, {Key::LeftControl});
    EXPECT_EQ(f.text(), "a bs");
}

TEST_F(InputFieldTest, IntegerAndDecimalFields) {
    InputField& count = Make("Count", {0, 200});
    count.contentType = ContentType::Integer;
    InputField& speed = Make("Speed", {0, 0});
    speed.contentType = ContentType::Decimal;

    driver->Click("Count");
    // Characters are judged one by one: the a is dropped and the digits around it stay.
    driver->Type("12a3");
    EXPECT_EQ(count.text(), "123");
    driver->Type("-");  // not in the middle or at the end
    EXPECT_EQ(count.text(), "123");
    driver->Press(Key::Home);
    driver->Type("-");
    // The first minus is accepted at the start and the second is refused, because the number
    // already has a sign.
    driver->Type("-");
    EXPECT_EQ(count.text(), "-123");
    driver->Press(Key::Home);
    driver->Type("7");  // no digit before the sign
    EXPECT_EQ(count.text(), "-123");
    EXPECT_EQ(count.NumberValue(), -123.0);
    Input::SetClipboardText("4x5");
    driver->Press(Key::End);
    // Pasted text is filtered like typed text, so "4x5" adds only 45 at the end.
    driver->Press(Key::V, {Key::LeftControl});
    EXPECT_EQ(count.text(), "-12345");

    driver->Click("Speed");
    EXPECT_FALSE(count.isFocused());
    driver->Type("3.14");
    driver->Type(".");
    // The second point and the e are refused but the 5 is a valid digit, which gives 3.145.
    driver->Type("e5");
    EXPECT_EQ(speed.text(), "3.145");
    // The value is optional, so it has to be present before the next line reads it.
    ASSERT_TRUE(speed.NumberValue().has_value());
    EXPECT_DOUBLE_EQ(*speed.NumberValue(), 3.145);
    // A decimal comma from the keyboard is taken as the point.
    driver->Press(Key::A, {Key::LeftControl});
    driver->Type("2,5");
    EXPECT_EQ(speed.text(), "2.5");
    // Letters typed over a selection do not wipe it.
    driver->Press(Key::A, {Key::LeftControl});
    // A refused character must be dropped before the selection is deleted, or the field would end
    // up empty.
    driver->Type("x");
    EXPECT_EQ(speed.text(), "2.5");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharacters) {
    InputField& f = Make("Name");
    f.characterLimit = 5;
    driver->Click("Name");
    driver->Type("\xC3\xA9t\xC3\xA9 long");  // "été long"
    // Five characters are kept, which are seven bytes here because each accented letter takes two.
    // A limit in bytes would have cut the text earlier.
    EXPECT_EQ(f.text(), "\xC3\xA9t\xC3\xA9 l");
    driver->Press(Key::Backspace);
    driver->Press(Key::Left);
    driver->Press(Key::Backspace);  // removes the two-byte "é" whole
    EXPECT_EQ(f.text(), "\xC3\xA9t ");
}

TEST_F(InputFieldTest, EndEditOnEnterFocusLossAndEscapeReverts) {
    InputField& f = Make("Name");
    driver->Click("Name");
    driver->Type("Ann");
    driver->Press(Key::Return);
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Ann"});
    driver->Type("more");
    EXPECT_EQ(f.text(), "Ann");

    driver->Click("Name");
    // The click puts the caret where the pointer was, so End is needed for the a to be added after
    // "Ann".
    driver->Press(Key::End);
    driver->Type("a");
    driver->ClickAt({5, 5});  // a press on nothing takes the focus away
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Ann", "Anna"}));

    driver->Click("Name");
    driver->Type("zzz");
    driver->Press(Key::Escape);
    EXPECT_EQ(f.text(), "Anna");
    EXPECT_FALSE(f.isFocused());
    // Escape puts back the text from when the focus came, and it still ends the edit, so a third
    // entry is reported.
    EXPECT_EQ(ended.size(), 3u);
}

TEST_F(InputFieldTest, PointerPlacesCaretAndDragSelects) {
    InputField& f = Make("Name");
    f.SetText("abcdef");
    Step(1);
    Rect r = RectOf(f.gameObject()).ScreenRect();
    // Padding is in canvas units and the pointer works in screen pixels; the factor of two thirds
    // turns one into the other in this fixture.
    float pad = f.padding * 2.0f / 3.0f;
    float y = r.y + r.h / 2;
    driver->ClickAt({r.x + r.w - pad - 2, y});  // past the text: the end
    EXPECT_EQ(f.caretPosition(), 6u);
    driver->ClickAt({r.x + pad, y});
    EXPECT_EQ(f.caretPosition(), 0u);
    driver->Drag({r.x + pad, y}, {r.x + r.w - pad - 2, y}, 5);
    EXPECT_EQ(f.SelectedText(), "abcdef");
    driver->Type("Z");
    EXPECT_EQ(f.text(), "Z");
}

TEST_F(InputFieldTest, DoubleClickSelectsAWord) {
    InputField& f = Make("Name");
    f.SetText("alpha beta gamma");
    Step(1);
    Rect r = RectOf(f.gameObject()).ScreenRect();
    float px = f.fontSize * 2.0f / 3.0f;
    // The point lies behind "alpha be", which is in the middle of the second word, so the double
    // click has letters of it on both sides.
    float x = r.x + f.padding * 2.0f / 3.0f + engine::Text::Measure("alpha be", px).x;
    float y = r.y + r.h / 2;
    driver->ClickAt({x, y});
    EXPECT_FALSE(f.HasSelection());
    driver->ClickAt({x, y});
    EXPECT_EQ(f.SelectedText(), "beta");
    // Slow second presses are two single clicks.
    driver->Frames(60);
    driver->ClickAt({x, y});
    EXPECT_FALSE(f.HasSelection());
}

TEST_F(InputFieldTest, HeldBackspaceRepeats) {
    InputField& f = Make("Name");
    driver->Click("Name");
    driver->Type(std::string(40, 'x'));
    Input::SetKey(Key::Backspace, true);
    // The key stays down for the whole stretch, so one removal comes from the press and the rest
    // from repeats after a delay. The bounds allow 9 to 19 removals, which leaves room for tuning
    // the delay and rate.
    Step(120);  // one second at 120 frames a second
    Input::SetKey(Key::Backspace, false);
    Step(1);
    size_t removed = 40 - f.text().size();
    EXPECT_GT(removed, 8u);
    EXPECT_LT(removed, 20u);
}

TEST_F(InputFieldTest, MultiLineEnterAndUpDown) {
    InputField& f = Make("Notes", {0, 0}, LineType::MultiLine);
    driver->Click("Notes");
    driver->Type("abcd");
    driver->Press(Key::Return);
    driver->Type("ef");
    EXPECT_EQ(f.text(), "abcd\nef");
    EXPECT_TRUE(f.isFocused());
    driver->Press(Key::Up);
    // Up looks for the place above that is nearest in width, not in number of characters. With
    // letters of different widths that can be 1, 2 or 3.
    EXPECT_LE(f.caretPosition(), 3u);
    EXPECT_GE(f.caretPosition(), 1u);
    driver->Press(Key::End);
    EXPECT_EQ(f.caretPosition(), 4u);
    // The lower line is shorter, so the caret stops at its end, 7. Home then goes to 5, just after
    // the line break.
    driver->Press(Key::Down);
    EXPECT_EQ(f.caretPosition(), f.text().size());
    driver->Press(Key::Home);
    EXPECT_EQ(f.caretPosition(), 5u);
    driver->Press(Key::Up, {Key::LeftShift});
    EXPECT_EQ(f.SelectedText(), "abcd\n");
}

TEST_F(InputFieldTest, TabMovesToTheNextField) {
    InputField& a = Make("A", {0, 200});
    InputField& b = Make("B", {0, 0});
    driver->Click("A");
    driver->Type("1");
    driver->Press(Key::Tab);
    EXPECT_FALSE(a.isFocused());
    EXPECT_TRUE(b.isFocused());
    driver->Type("2");
    driver->Press(Key::Tab, {Key::LeftShift});
    EXPECT_TRUE(a.isFocused());
    EXPECT_EQ(a.text(), "1");
    EXPECT_EQ(b.text(), "2");
    // Each field reports when Tab leaves it. The first field has the focus again but its second
    // edit is not over, so there are two entries.
    EXPECT_EQ(ended, (std::vector<std::string>{"1", "2"}));
}

}  // namespace

namespace {

using namespace engine::ui;

class InputFormTest : public ui_testing::UiTest {};

// The editor's inspector: a scrolling column of fields.
TEST_F(InputFormTest, FieldsInAScrollViewSelectByDragAndScrollIntoViewOnTab) {
    ScrollView& view = CreateScrollView("Inspector", *canvas, {700, 300});
    // Without inertia the content cannot drift on after a drag, so its position can be compared
    // directly.
    view.inertia = false;
    auto& content = ContentOf(view);
    content.AddComponent<VerticalLayoutGroup>().spacing = 10;
    std::vector<InputField*> fields;
    // Each field takes 70 plus 10 of spacing, so field 5 starts 400 below the top, outside the 300
    // high view.
    for (int i = 0; i < 8; ++i) {
        InputField& f = CreateInputField("Field " + std::to_string(i), content, {0, 70});
        f.SetText("value " + std::to_string(i));
        fields.push_back(&f);
    }
    Step(1);
    // A drag across a field selects its text; the view stays.
    engine::Rect r = RectOf(fields[0]->gameObject()).ScreenRect();
    float y = r.y + r.h / 2;
    // The drag also moves 40 down, so a view that took the drag for itself would scroll and fail
    // the check on its position.
    driver->Drag({r.x + 10, y}, {r.x + r.w - 10, y + 40}, 4);
    EXPECT_EQ(fields[0]->SelectedText(), "value 0");
    EXPECT_NEAR(view.content()->anchoredPosition.y, 0, 0.01f);
    // Tab down to a field below the viewport brings it into view.
    for (int i = 0; i < 5; ++i) driver->Press(engine::Key::Tab);
    ASSERT_TRUE(fields[5]->isFocused());
    engine::GameObject& f5 = fields[5]->gameObject();
    // Having the focus is not enough: the hit test must really find the field at its press point,
    // which it would not while the field is scrolled out of view.
    EXPECT_TRUE(ReceivesPressAt(f5, PressPointOf(f5)));
    EXPECT_GT(view.content()->anchoredPosition.y, 0);
    driver->Type("9");
    EXPECT_EQ(fields[5]->text(), "9") << "focus by Tab selects all, typing replaces";
}

}  // namespace
