/*
 * Keeps an editable UTF-8 string with a caret and an anchor, both byte offsets on character
 * starts, and turns key, text and pointer events into edits and selections. Selecting the object
 * starts an edit and stores the text for Escape; losing the selection or being disabled ends it
 * and fires onEndEdit. While focused, OnUpdateSelected handles shortcuts and movement before typed
 * text, which passes through InsertText for filtering. OnDraw records the text area, font size and
 * scroll in view_, and the pointer methods use that record to map a screen point back to an
 * offset.
 */
#include "engine/ui/input_field.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/utf8.hpp"

namespace engine::ui {

namespace {

// Decodes the code point starting at s[i] (invalid bytes read as themselves).
char32_t Decode(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The mask drops the length bits of the lead byte. For C3 A9, extra is 1, C3 & 1F gives 3, and
    // (3 << 6) | 29 gives E9. The size check in the loop stops a sequence cut off at the end of
    // the string from reading past it.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

bool InputField::IsInteractable() const {
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

void InputField::SetTextWithoutNotify(std::string t) {
    // The limit counts characters, not bytes, so the cut is found by stepping whole characters and
    // never splits one. Accepts isn't consulted here: text set from code may hold characters that
    // typing would refuse.
    if (characterLimit > 0 && utf8::Count(t) > static_cast<size_t>(characterLimit)) {
        size_t cut = 0;
        for (int n = 0; n < characterLimit; ++n) cut = utf8::Next(t, cut);
        t.resize(cut);
    }
    text_ = std::move(t);
    // The offsets belong to the old text. They are clamped to the new length first, then moved
    // back to a character start, since the same byte may now fall inside a multi-byte character.
    caret_ = std::min(caret_, text_.size());
    anchor_ = std::min(anchor_, text_.size());
    caret_ = utf8::Floor(text_, caret_);
    anchor_ = utf8::Floor(text_, anchor_);
}

void InputField::SetText(std::string t) {
    std::string before = text_;
    SetTextWithoutNotify(std::move(t));
    // Comparing after the limit is applied keeps the event silent when the cut text equals the old
    // one.
    if (text_ != before) onValueChanged.Invoke(text_);
}

std::optional<double> InputField::NumberValue() const {
    if (text_.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(text_.data(), text_.data() + text_.size(), v);
    // The whole text must be consumed, so "12a" and a lone "-" give no number rather than a
    // partial one.
    if (ec != std::errc() || end != text_.data() + text_.size()) return std::nullopt;
    return v;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (EventSystem::Current().selected() == &gameObject()) {
        // The object can still be selected without being focused, because OnDisable clears
        // focused_ but leaves the selection alone. The edit is then restarted directly.
        if (!focused_) OnSelect();
        return;
    }
    EventSystem::Current().SetSelected(&gameObject());
}

void InputField::DeactivateInputField() {
    if (EventSystem::Current().selected() == &gameObject()) {
        EventSystem::Current().SetSelected(nullptr);
    } else if (focused_) {
        OnDeselect();
    }
}

void InputField::SetCaretPosition(size_t bytes) { SetSelection(bytes, bytes); }

void InputField::SetSelection(size_t anchor, size_t caret) {
    anchor_ = utf8::Floor(text_, std::min(anchor, text_.size()));
    caret_ = utf8::Floor(text_, std::min(caret, text_.size()));
    *caretMoved_ = Time::realtimeSinceStartup();
}

void InputField::SelectAll() { SetSelection(0, text_.size()); }

std::string InputField::SelectedText() const {
    size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    return text_.substr(a, b - a);
}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    focused_ = true;
    *original_ = text_;
    *desiredX_ = -1;
    SelectAll();
    // A field reached with Tab in a long form scrolls into view.
    if (auto* view = gameObject().GetComponentInParent<ScrollView>()) view->ScrollToShow(rectTransform());
}

void InputField::OnDeselect() {
    // The focus flag gives one onEndEdit per edit. It is cleared before the event fires, so a
    // handler that calls DeactivateInputField doesn't end the same edit again.
    if (!focused_) return;
    focused_ = false;
    anchor_ = caret_;
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    if (focused_) {
        focused_ = false;
        onEndEdit.Invoke(text_);
    }
}

// ---- editing ----

bool InputField::Accepts(char32_t c, size_t at, const std::string& current) const {
    if (c == '\n') return lineType == LineType::MultiLine && contentType == ContentType::Standard;
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case ContentType::Integer:
        case ContentType::Decimal: {
            if (c >= '0' && c <= '9') return !(at == 0 && !current.empty() && current[0] == '-');
            if (c == '-') return at == 0 && (current.empty() || current[0] != '-');
            if (c == '.' && contentType == ContentType::Decimal) {
                return current.find('.') == std::string::npos && !(at == 0 && !current.empty() && current[0] == '-');
            }
            return false;
        }
    }
    return false;
}

// Leaves the caret where the removed text began and sends no event; callers follow it with Changed
// or do their own notification.
void InputField::DeleteSelection() {
    if (!HasSelection()) return;
    size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    text_.erase(a, b - a);
    caret_ = anchor_ = a;
}

void InputField::InsertText(std::string_view typed) {
    if (readOnly) return;
    std::string before = text_;
    bool hadSelection = HasSelection();
    if (hadSelection) {
        // Only a replacement that keeps something replaces the selection.
        bool anyAccepted = false;
        std::string probe = text_;
        size_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
        // Characters are tested against the text as it would be without the selection. With "-5"
        // fully selected, typing 7 is accepted because the probe is empty; tested against "-5" at
        // offset 0 it would be refused.
        probe.erase(a, b - a);
        for (size_t i = 0; i < typed.size(); i = utf8::Next(typed, i)) {
            char32_t c = Decode(typed, i);
            if (c == ',' && contentType == ContentType::Decimal) c = '.';
            if (c == '\r' || (c == '\n' && lineType == LineType::SingleLine)) c = ' ';
            if (Accepts(c, a, probe)) anyAccepted = true;
        }
        if (!anyAccepted) return;
        DeleteSelection();
    }
    for (size_t i = 0; i < typed.size(); i = utf8::Next(typed, i)) {
        size_t next = utf8::Next(typed, i);
        char32_t c = Decode(typed, i);
        std::string piece(typed.substr(i, next - i));
        // Dropping the carriage return makes a pasted "\r\n" count as one line break, or as one
        // space in a single-line field.
        if (c == '\r') continue;
        if (c == '\n' && lineType == LineType::SingleLine) {
            c = ' ';
            piece = " ";
        }
        if (c == ',' && contentType == ContentType::Decimal) {
            c = '.';
            piece = ".";
        }
        // Checked for each character after the selection is gone, so replaced text frees its room.
        // With a limit of 4, pasting "abcdef" after "xy" gives "xyab".
        if (characterLimit > 0 && utf8::Count(text_) >= static_cast<size_t>(characterLimit)) break;
        // The test uses the text built so far, so a pasted "1.2.3" in a decimal field becomes
        // "1.23": the second '.' is skipped and the rest goes on.
        if (!Accepts(c, caret_, text_)) continue;
        text_.insert(caret_, piece);
        caret_ += piece.size();
    }
    anchor_ = caret_;
    *desiredX_ = -1;
    *caretMoved_ = Time::realtimeSinceStartup();
    // One event covers the whole insertion, however many characters it had, and none fires if
    // nothing changed.
    if (text_ != before) onValueChanged.Invoke(text_);
}

// Finishes a deletion made by key: collapses the selection, forgets the remembered column (-1
// means none), restarts the caret blink and notifies.
void InputField::Changed() {
    anchor_ = caret_;
    *desiredX_ = -1;
    *caretMoved_ = Time::realtimeSinceStartup();
    onValueChanged.Invoke(text_);
}

// With extend the anchor stays, so the range between it and the caret becomes the selection;
// without it any selection collapses.
void InputField::MoveCaret(size_t to, bool extend) {
    caret_ = utf8::Floor(text_, std::min(to, text_.size()));
    if (!extend) anchor_ = caret_;
    *caretMoved_ = Time::realtimeSinceStartup();
}

size_t InputField::LineStart(size_t at) const {
    if (lineType == LineType::SingleLine) return 0;
    // The search starts one byte before at, so a caret standing on a '\n' belongs to the line that
    // this '\n' ends. In "ab\ncd", offset 2 gives 0 and offset 4 gives 3.
    size_t p = text_.rfind('\n', at == 0 ? std::string::npos : at - 1);
    if (at == 0) return 0;
    return p == std::string::npos ? 0 : p + 1;
}

// Returns the offset of the '\n' itself, or the text size on the last line, so the next line
// begins at the result plus one.
size_t InputField::LineEnd(size_t at) const {
    if (lineType == LineType::SingleLine) return text_.size();
    size_t p = text_.find('\n', at);
    return p == std::string::npos ? text_.size() : p;
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    // A field disabled in the middle of an edit, by itself or by a group around it, ends the edit
    // before any key is handled.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    auto& es = EventSystem::Current();
    bool ctrl = EventSystem::ControlHeld();
    bool shift = EventSystem::ShiftHeld();
    auto key = [&](Key k) { return es.KeyPressedOrRepeated(k); };

    if (ctrl && es.KeyPressed(Key::A)) SelectAll();
    // Password text never reaches the clipboard. A read-only field still copies, and there Ctrl+X
    // acts as a plain copy.
    if (ctrl && (es.KeyPressed(Key::C) || es.KeyPressed(Key::X)) && HasSelection() &&
        contentType != ContentType::Password) {
        Input::SetClipboardText(SelectedText());
        if (es.KeyPressed(Key::X) && !readOnly) {
            DeleteSelection();
            Changed();
        }
    }
    if (ctrl && key(Key::V) && !readOnly) InsertText(Input::clipboardText());

    if (key(Key::Backspace) && !readOnly) {
        if (HasSelection()) {
            DeleteSelection();
            Changed();
        } else if (caret_ > 0) {
            size_t from = utf8::Prev(text_, caret_);
            // By word: spaces before the caret go first, then the word before them, so "foo bar  "
            // with the caret at the end leaves "foo ". Stepping by bytes is fine because the
            // separators are ASCII and never occur inside a multi-byte character.
            if (ctrl) {
                from = caret_;
                while (from > 0 && IsSpace(text_[from - 1])) --from;
                while (from > 0 && !IsSpace(text_[from - 1])) --from;
            }
            text_.erase(from, caret_ - from);
            caret_ = from;
            Changed();
        }
    }
    if (key(Key::Delete) && !readOnly) {
        if (HasSelection()) {
            DeleteSelection();
            Changed();
        } else if (caret_ < text_.size()) {
            size_t to = utf8::Next(text_, caret_);
            // The mirror order, word first and then the spaces after it: at the start of "foo bar"
            // this leaves "bar".
            if (ctrl) {
                to = caret_;
                while (to < text_.size() && !IsSpace(text_[to])) ++to;
                while (to < text_.size() && IsSpace(text_[to])) ++to;
            }
            text_.erase(caret_, to - caret_);
            Changed();
        }
    }
    if (key(Key::Left)) {
        // Without Shift, the key only collapses the selection to its left end; the caret doesn't
        // step further. Right does the same at the other end.
        if (HasSelection() && !shift) {
            MoveCaret(std::min(anchor_, caret_), false);
        } else if (ctrl) {
            size_t p = caret_;
            while (p > 0 && IsSpace(text_[p - 1])) --p;
            while (p > 0 && !IsSpace(text_[p - 1])) --p;
            MoveCaret(p, shift);
        } else {
            MoveCaret(utf8::Prev(text_, caret_), shift);
        }
        *desiredX_ = -1;
    }
    if (key(Key::Right)) {
        if (HasSelection() && !shift) {
            MoveCaret(std::max(anchor_, caret_), false);
        } else if (ctrl) {
            size_t p = caret_;
            while (p < text_.size() && !IsSpace(text_[p])) ++p;
            while (p < text_.size() && IsSpace(text_[p])) ++p;
            MoveCaret(p, shift);
        } else {
            MoveCaret(utf8::Next(text_, caret_), shift);
        }
        *desiredX_ = -1;
    }
    if (key(Key::Home)) {
        MoveCaret(ctrl ? 0 : LineStart(caret_), shift);
        *desiredX_ = -1;
    }
    if (key(Key::End)) {
        MoveCaret(ctrl ? text_.size() : LineEnd(caret_), shift);
        *desiredX_ = -1;
    }
    if (lineType == LineType::MultiLine && (key(Key::Up) || key(Key::Down))) {
        size_t start = LineStart(caret_);
        // The column is taken once and kept over a run of Up and Down moves, so passing through a
        // short line doesn't lose it. Horizontal moves and edits reset it to -1.
        float x = *desiredX_ >= 0 ? *desiredX_ : XOf(caret_);
        if (key(Key::Up)) {
            if (start == 0) MoveCaret(0, shift);
            else MoveCaret(IndexAtX(LineStart(start - 1), x), shift);
        } else {
            size_t end = LineEnd(caret_);
            if (end >= text_.size()) MoveCaret(text_.size(), shift);
            else MoveCaret(IndexAtX(end + 1, x), shift);
        }
        *desiredX_ = x;
    }

    if (es.KeyPressed(Key::Escape)) {
        es.UseKey(Key::Escape);
        // The text is put back before the edit ends, so onEndEdit reports the restored text.
        text_ = *original_;
        caret_ = anchor_ = text_.size();
        onValueChanged.Invoke(text_);
        DeactivateInputField();
        return;
    }
    if (es.KeyPressed(Key::Return)) {
        // Enter inserts a break in a multi-line field, while Ctrl+Enter submits there too.
        // onSubmit comes before the end of the edit.
        if (lineType == LineType::MultiLine && !ctrl) {
            InsertText("\n");
        } else {
            onSubmit.Invoke(text_);
            DeactivateInputField();
            return;
        }
    }
    if (es.KeyPressed(Key::Tab)) {
        MoveToNextField(shift);
        return;
    }

    // Text is taken even with Ctrl held (AltGr arrives as Ctrl+Alt on some systems),
    // unless it is the letter of a shortcut used this frame.
    const std::string& typed = Input::inputString();
    bool shortcut = ctrl && (es.KeyPressed(Key::A) || es.KeyPressed(Key::C) || es.KeyPressed(Key::X) ||
                             es.KeyPressed(Key::V));
    if (!typed.empty() && !shortcut) InsertText(typed);
}

// Collects the interactable fields of all root canvases in walk order and selects the neighbour of
// this one, wrapping at both ends. Adding n before subtracting avoids unsigned underflow: i = 0 of
// 3 going backwards gives 2.
void InputField::MoveToNextField(bool backwards) {
    std::vector<InputField*> fields;
    for (Canvas* c : Canvas::Roots()) {
        WalkCanvas(*c, [&](const UiNode& node) {
            for (auto* f : node.object->GetComponents<InputField>()) {
                if (f->IsInteractable()) fields.push_back(f);
            }
        });
    }
    auto it = std::find(fields.begin(), fields.end(), this);
    if (fields.size() < 2 || it == fields.end()) return;
    size_t i = static_cast<size_t>(it - fields.begin());
    size_t n = fields.size();
    InputField* next = fields[backwards ? (i + n - 1) % n : (i + 1) % n];
    EventSystem::Current().SetSelected(&next->gameObject());
}

// ---- pointer ----

float InputField::PixelSize() const {
    // The last drawn size includes the element's own scale. Before the first draw only the canvas
    // scale is available.
    if (view_->valid) return view_->px;
    Canvas* c = CanvasOf(gameObject());
    return fontSize * (c ? c->scale() : 1.0f);
}

std::string InputField::Display(std::string_view raw) const {
    if (contentType != ContentType::Password) return std::string(raw);
    // One '*' per character, not per byte, keeps measured prefixes in step with the drawn text.
    return std::string(utf8::Count(raw), '*');
}

float InputField::XOf(size_t at) const {
    size_t start = LineStart(at);
    return Text::Measure(Display(std::string_view(text_).substr(start, at - start)), PixelSize()).x;
}

// Finds the character boundary nearest to x by measuring ever longer prefixes of the line. With
// boundaries at 0, 10 and 20 and x = 14, the distances are 14, 4 and 6, so the one at 10 wins. It
// stops once a prefix is wider than x.
size_t InputField::IndexAtX(size_t lineStart, float x) const {
    size_t end = LineEnd(lineStart);
    float px = PixelSize();
    size_t best = lineStart;
    float bestDist = std::fabs(x);
    for (size_t i = utf8::Next(text_, lineStart); i <= end && i > lineStart; i = utf8::Next(text_, i)) {
        float w = Text::Measure(Display(std::string_view(text_).substr(lineStart, i - lineStart)), px).x;
        float d = std::fabs(w - x);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
        if (w > x || i >= end) break;
    }
    return best;
}

size_t InputField::IndexAtScreen(Vec2 p) const {
    const View& v = *view_;
    Rect inner = v.inner;
    if (!v.valid) {
        Rect r = rectTransform().ScreenRect();
        float pad = padding * (CanvasOf(gameObject()) ? CanvasOf(gameObject())->scale() : 1.0f);
        inner = {r.x + pad, r.y + pad, r.w - 2 * pad, r.h - 2 * pad};
    }
    size_t lineStart = 0;
    if (lineType == LineType::MultiLine) {
        float lh = Text::LineHeight(PixelSize());
        int line = lh > 0 ? static_cast<int>(std::floor((p.y - inner.y + v.scrollY) / lh)) : 0;
        // Walks down at most to the last line, so a point below the text lands there; a negative
        // count leaves the first line.
        for (int i = 0; i < line; ++i) {
            size_t e = LineEnd(lineStart);
            if (e >= text_.size()) break;
            lineStart = e + 1;
        }
    }
    return IndexAtX(lineStart, p.x - inner.x + v.scrollX);
}

void InputField::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    // Focusing selects the whole text, so it has to come before the caret is placed, which then
    // replaces that selection.
    if (!focused_) ActivateInputField();
    size_t at = IndexAtScreen(e.position);
    *desiredX_ = -1;
    if (e.clickCount == 2 && !e.shift) {
        // A double click selects the word under the pointer.
        size_t a = at, b = at;
        while (a > 0 && !IsSpace(text_[a - 1])) --a;
        while (b < text_.size() && !IsSpace(text_[b])) ++b;
        SetSelection(a, b);
        return;
    }
    if (e.clickCount >= 3 && !e.shift) {
        SetSelection(LineStart(at), LineEnd(at));
        return;
    }
    MoveCaret(at, e.shift);
}

void InputField::OnDrag(PointerEventData& e) {
    if (!focused_) return;
    // The anchor set by the press stays put and only the caret follows the pointer.
    MoveCaret(IndexAtScreen(e.position), true);
}

// ---- drawing ----

void InputField::OnDraw(UiDrawContext& ctx, const Rect& r, const RectMapping& mapping) {
    View& v = *view_;
    float unit = ctx.canvasScale * mapping.scale.y;
    v.px = fontSize * unit;
    float pad = padding * unit;
    v.inner = {r.x + pad, r.y + pad, std::max(0.0f, r.w - 2 * pad), std::max(0.0f, r.h - 2 * pad)};
    // The geometry is recorded before the early return, so pointer mapping has it even when
    // nothing is drawn.
    v.valid = true;
    if (v.px < 1 || v.inner.w <= 0) return;
    float lh = Text::LineHeight(v.px);
    bool multi = lineType == LineType::MultiLine;

    // Keep the caret in view.
    if (focused_) {
        float cx = XOf(caret_);
        // Scrolls just far enough to reach the caret. With a width of 200, a caret at 250 gives
        // scrollX 50; moving it back to 30 then gives 30.
        if (cx - v.scrollX > v.inner.w) v.scrollX = cx - v.inner.w;
        if (cx - v.scrollX < 0) v.scrollX = cx;
        if (multi) {
            int line = 0;
            for (size_t i = 0; i < caret_; ++i) line += text_[i] == '\n';
            float top = line * lh, bottom = top + lh;
            if (bottom - v.scrollY > v.inner.h) v.scrollY = bottom - v.inner.h;
            if (top - v.scrollY < 0) v.scrollY = top;
        }
    } else {
        v.scrollX = 0;
        v.scrollY = 0;
    }
    float textTop = multi ? v.inner.y - v.scrollY : v.inner.y + (v.inner.h - lh) / 2;

    // Clips scrolled text and selection to the padded area. The code down to RestoreClip must not
    // return early, or the clip would stay set.
    auto previous = ctx.PushClip(v.inner);
    if (text_.empty() && !placeholder.empty()) {
        TextStyle style;
        style.size = v.px;
        style.color = ctx.Faded(placeholderColor);
        Text::Draw(ctx.renderer, placeholder, {v.inner.x, textTop}, style);
    }
    size_t selA = std::min(anchor_, caret_), selB = std::max(anchor_, caret_);
    TextStyle style;
    style.size = v.px;
    style.color = DrawColor(ctx);
    size_t start = 0;
    int lineIndex = 0;
    // Runs at least once, so an empty field still shows its caret.
    for (;;) {
        size_t end = multi ? LineEnd(start) : text_.size();
        float y = textTop + lineIndex * lh;
        if (focused_ && selA != selB && selB >= start && selA <= end) {
            // The selection is cut to this line, since XOf measures from the start of the line its
            // offset is in.
            size_t a = std::max(selA, start), b = std::min(selB, end);
            float x0 = XOf(a), x1 = XOf(b);
            if (selB > end && end < text_.size()) x1 += v.px * 0.3f;  // the selected line break
            if (x1 > x0) {
                ctx.renderer.FillRect({v.inner.x - v.scrollX + x0, y, x1 - x0, lh}, ctx.Faded(selectionColor));
            }
        }
        if (end > start) {
            Text::Draw(ctx.renderer, Display(std::string_view(text_).substr(start, end - start)),
                       {v.inner.x - v.scrollX, y}, style);
        }
        // Line ranges don't share an offset, as the next one starts at end + 1, so the caret shows
        // on one line only.
        if (focused_ && caret_ >= start && caret_ <= end) {
            double since = Time::realtimeSinceStartup() - *caretMoved_;
            // The caret is lit for the first half of each 1.06 second cycle, so it is visible
            // right after a move.
            bool on = std::fmod(since, 1.06) < 0.53;
            if (on) {
                float w = std::max(2.0f, v.px * 0.07f);
                ctx.renderer.FillRect({v.inner.x - v.scrollX + XOf(caret_) - w / 2, y, w, lh}, ctx.Faded(caretColor));
            }
        }
        // A text ending in '\n' gets one more, empty line here, which gives the caret a place to
        // stand.
        if (!multi || end >= text_.size()) break;
        start = end + 1;
        ++lineIndex;
    }
    ctx.RestoreClip(previous);
}

}  // namespace engine::ui
