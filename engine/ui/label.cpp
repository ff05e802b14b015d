/*
 * Lays out and draws rich text with inline sprites, aligned inside the element's rect. OnDraw
 * keeps the layout in a cache and rebuilds it only when an input to it changes. Colours, alignment
 * and sprite lists are applied on every draw, so changing them costs no new layout.
 */
#include "engine/ui/label.hpp"

#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

Vec2 Label::PreferredSize(float maxWidth) const {
    // Measured at the full fontSize in canvas units, without the cache or the auto-size shrinking.
    return LayoutRichText(ParseRichText(text, richText), fontSize, bold, maxWidth).size;
}

void Label::OnDraw(UiDrawContext& ctx, const Rect& r, const RectMapping& mapping) {
    Color base = DrawColor(ctx);
    if (text.empty() || base.a <= 0 || r.w <= 0) return;
    float unitToPx = ctx.canvasScale * mapping.scale.y;
    float px = fontSize * unitToPx;
    if (px < 1) return;

    Cache& c = *cache_;
    // Whatever affects the layout must be both compared here and stored below; otherwise a change
    // to it would keep showing the old layout.
    if (c.text != text || c.pixelSize != px || c.width != r.w || c.height != r.h || c.bold != bold ||
        c.wrap != wrap || c.rich != richText || c.autoSize != autoSize || c.minSize != minFontSize) {
        c.text = text;
        c.pixelSize = px;
        c.width = r.w;
        c.height = r.h;
        c.bold = bold;
        c.wrap = wrap;
        c.rich = richText;
        c.autoSize = autoSize;
        c.minSize = minFontSize;
        auto runs = ParseRichText(text, richText);
        float size = px;
        float minPx = std::min(px, minFontSize * unitToPx);
        for (;;) {
            c.layout = LayoutRichText(runs, size, bold, wrap ? r.w : 0);
            bool fits = c.layout.size.y <= r.h + 0.5f && c.layout.size.x <= r.w + 0.5f;
            if (!autoSize || fits || size <= minPx) break;
            // Shrinks by 5 percent but at least one pixel, so 40 goes to 38 and 15 to 14. It stops
            // at minPx, which never exceeds the starting size, and the last layout is kept even if
            // it doesn't fit.
            size = std::max(minPx, size - std::max(1.0f, size * 0.05f));
        }
        c.drawnPixelSize = size;
        c.drawnSize = size / unitToPx;
    }

    const RichLayout& layout = c.layout;
    float y = r.y;
    if (verticalAlignment == TextVAlign::Middle) y = r.y + (r.h - layout.size.y) / 2;
    if (verticalAlignment == TextVAlign::Bottom) y = r.y + r.h - layout.size.y;

    const std::vector<std::string>* sprites = &spriteList;
    if (sprites->empty()) {
        if (Canvas* canvas = CanvasOf(gameObject())) sprites = &canvas->spriteList;
    }
    for (const RichLine& line : layout.lines) {
        float x = r.x;
        if (alignment == TextAlign::Center) x = r.x + (r.w - line.width) / 2;
        if (alignment == TextAlign::Right) x = r.x + r.w - line.width;
        for (const RichPiece& p : line.pieces) {
            Color col = base;
            // A colour from the markup replaces the label's colour but still fades with it: alpha
            // 0.5 on a base of 0.5 gives 0.25.
            if (p.color) col = {p.color->r, p.color->g, p.color->b, p.color->a * base.a};
            if (p.kind == RichRun::Kind::Sprite) {
                // An index outside the list draws nothing, and the pieces after it keep their
                // places.
                if (p.spriteIndex >= 0 && p.spriteIndex < static_cast<int>(sprites->size())) {
                    float s = layout.iconSize;
                    Rect dst{x + p.x, y + (layout.lineHeight - s) / 2, s, s};
                    DrawOptions o;
                    o.tint = Color{1, 1, 1, base.a};
                    ctx.renderer.DrawSprite((*sprites)[p.spriteIndex], dst, o);
                }
                continue;
            }
            TextStyle style;
            style.size = c.drawnPixelSize * p.scale;
            style.color = col;
            style.bold = p.bold;
            // Smaller text stands on the line's foot, as the rest does.
            const float drop = p.scale == 1 ? 0 : layout.lineHeight - Text::LineHeight(style.size, p.bold);
            Text::Draw(ctx.renderer, p.text, {x + p.x, y + drop}, style);
        }
        y += layout.lineHeight;
    }
}

}  // namespace engine::ui
