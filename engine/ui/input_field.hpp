#pragma once
// A text field, single line or multi-line. A press focuses it and puts the caret
// under the pointer (shift extends the selection, a drag selects, a double click
// selects a word and a triple click the line); typed text comes
// from Input::inputString() (the platform's text input, so any keyboard layout works).
// Keys: Left/Right (Ctrl: by word), Up/Down between lines, Home/End (Ctrl: whole
// text), Shift with any of them selects, Backspace/Delete (Ctrl: word), Ctrl+A/C/X/V
// through the Input clipboard, Enter ends a single-line edit (a new line in a
// multi-line field), Escape restores the text the edit began with, Tab moves to the
// next field (Shift+Tab back). onEndEdit fires when the edit ends, also on focus loss.
// Integer and decimal fields accept a leading '-', digits, and for decimals one '.'
// (a ',' typed is taken as '.'), whatever the locale.
// Multi-line fields break lines at "\n" only (no soft wrapping).
#include <optional>
#include <string>

#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

enum class LineType { SingleLine, MultiLine };
enum class ContentType { Standard, Integer, Decimal, Alphanumeric, Password };

class InputField : public UiBehaviour<InputField, Graphic>,
                   public IPointerDownHandler,
                   public IDragHandler,
                   public ISelectHandler {
public:
    std::string placeholder;
    float fontSize = 32;  // canvas units
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1};
    Color selectionColor{0.55f, 0.72f, 1.0f, 0.7f};
    Color caretColor = Color::Black();
    LineType lineType = LineType::SingleLine;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters; 0 = no limit
    bool readOnly = false;
    bool interactable = true;
    float padding = 12;  // canvas units between the rect and the text

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;  // Enter in a single-line field

    InputField() {
        color = Color::Black();
        raycastTarget = false;  // the field's background image takes the press
    }

    const std::string& text() const { return text_; }
    void SetText(std::string t);  // notifies onValueChanged
    void SetTextWithoutNotify(std::string t);
    // The number in an integer or decimal field ('.' separator); none if empty or invalid.
    std::optional<double> NumberValue() const;

    bool isFocused() const { return focused_; }
    void ActivateInputField();    // focus and select all
    void DeactivateInputField();  // ends the edit

    size_t caretPosition() const { return caret_; }  // byte offset, at a character
    void SetCaretPosition(size_t bytes);
    size_t selectionAnchor() const { return anchor_; }
    void SetSelection(size_t anchor, size_t caret);
    void SelectAll();
    bool HasSelection() const { return anchor_ != caret_; }
    std::string SelectedText() const;

    bool IsInteractable() const;

    // Handlers.
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;
    bool CapturesKeyboard() const override { return focused_; }
    void OnDisable() override;
    void OnDraw(UiDrawContext& ctx, const Rect& screenRect, const RectMapping& mapping) override;

    // Edits as the keyboard does (validated, limited, replacing the selection).
    void InsertText(std::string_view typed);
    void DeleteSelection();

private:
    struct View {
        float px = 0;  // font size in pixels at the last draw
        Rect inner;    // text area on screen
        float scrollX = 0, scrollY = 0;
        bool valid = false;
    };
    bool Accepts(char32_t c, size_t at, const std::string& current) const;
    void Changed();
    void MoveCaret(size_t to, bool extend);
    std::string Display(std::string_view raw) const;
    size_t LineStart(size_t at) const;
    size_t LineEnd(size_t at) const;
    float XOf(size_t at) const;  // pixels from the line's start
    size_t IndexAtX(size_t lineStart, float x) const;
    size_t IndexAtScreen(Vec2 p) const;
    float PixelSize() const;
    void MoveToNextField(bool backwards);

    std::string text_;
    size_t caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    NotCopied<std::string> original_;
    NotCopied<View> view_;
    NotCopied<double> caretMoved_;
    NotCopied<float> desiredX_;
};

}  // namespace engine::ui
