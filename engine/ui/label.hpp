#pragma once
// Text in the element's rect: size in canvas units, colour, alignment, wrapping at
// the rect's width, optional shrinking to fit, and rich text tags (see rich_text.hpp)
// unless richText is off. "<sprite index=N>" draws spriteList[N] of the label, or of
// its canvas when the label has none. Labels are not raycast targets by default,
// so a press on a button's caption reaches the button.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine::ui {

class Label : public UiBehaviour<Label, Graphic> {
public:
    std::string text;
    float fontSize = 36;  // canvas units
    bool bold = false;
    TextAlign alignment = TextAlign::Left;
    TextVAlign verticalAlignment = TextVAlign::Middle;
    bool wrap = true;
    bool richText = true;
    // Shrinks the size (down to minFontSize) until the text fits the rect.
    bool autoSize = false;
    float minFontSize = 14;
    std::vector<std::string> spriteList;

    Label() { raycastTarget = false; }
    explicit Label(std::string t, float size = 36, Color c = Color::White()) : text(std::move(t)), fontSize(size) {
        color = c;
        raycastTarget = false;
    }

    // An unchanged text is left alone; a changed one is copied into the label's room.
    void SetText(std::string_view t) {
        if (text != t) text.assign(t);
    }
    void OnDraw(UiDrawContext& ctx, const Rect& screenRect, const RectMapping& mapping) override;

    // Size of the text in canvas units at fontSize, wrapped at maxWidth (<= 0: no wrap).
    Vec2 PreferredSize(float maxWidth = 0) const;
    // The font size (canvas units) the label drew with last (after shrinking).
    float drawnFontSize() const { return cache_->drawnSize; }

private:
    struct Cache {
        std::string text;
        float pixelSize = 0, width = 0, height = 0;
        bool bold = false, wrap = false, rich = false, autoSize = false;
        float minSize = 0;
        RichLayout layout;
        float drawnPixelSize = 0;
        float drawnSize = 0;
    };
    NotCopied<Cache> cache_;
};

}  // namespace engine::ui
