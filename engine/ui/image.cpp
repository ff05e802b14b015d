/*
 * Draws one element as a tinted sprite or a flat colour fill, cut down to the part its fill amount
 * asks for. OnDraw settles the colour first, then the picture's rect through PictureRect, then the
 * shown part of it. A fill is drawn at the shown size, while a sprite keeps its full rect.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "engine/render/texture.hpp"

namespace engine::ui {

Rect Image::PictureRect(const Rect& r) const {
    if (!preserveAspect || sprite.empty()) return r;
    Vec2 px = SpriteCache::Shared().GetInfo(sprite).pixelSize;
    if (px.x <= 0 || px.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    float aspect = px.x / px.y;
    // The rect is wider than the picture, so height decides the size. Otherwise width does: a
    // 200x100 sprite in a 100x100 rect becomes 100x50, moved down by 25.
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) / 2, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

void Image::OnDraw(UiDrawContext& ctx, const Rect& screenRect, const RectMapping& mapping) {
    Color c = DrawColor(ctx);
    if (c.a <= 0 || fillAmount <= 0) return;
    Rect pic = PictureRect(screenRect);
    if (pic.w <= 0 || pic.h <= 0) return;
    float f = std::min(1.0f, fillAmount);
    Rect shown = pic;
    switch (fillOrigin) {
        case FillOrigin::Left: shown.w = pic.w * f; break;
        // The far edge stays fixed: x 10, width 200 and f 0.25 give width 50 at x 160.
        case FillOrigin::Right: shown.w = pic.w * f; shown.x = pic.x + pic.w - shown.w; break;
        case FillOrigin::Top: shown.h = pic.h * f; break;
        case FillOrigin::Bottom: shown.h = pic.h * f; shown.y = pic.y + pic.h - shown.h; break;
    }
    if (sprite.empty()) {
        float radius = cornerRadius * ctx.canvasScale * std::min(std::fabs(mapping.scale.x), std::fabs(mapping.scale.y));
        if (radius > 0) {
            ctx.renderer.FillRoundedRect(shown, radius, c);
        } else {
            ctx.renderer.FillRect(shown, c);
        }
        return;
    }
    DrawOptions o;
    o.tint = c;
    o.outline = outline;
    // A picture turned about z turns in place (a loading spinner); screen angles run clockwise.
    o.angle = -transform().rotation().ZDegrees();
    if (f < 1) {
        // The picture stays put; only the filled part of it shows.
        auto previous = ctx.PushClip(shown);
        ctx.renderer.DrawSprite(sprite, pic, o);
        ctx.RestoreClip(previous);
    } else {
        ctx.renderer.DrawSprite(sprite, pic, o);
    }
}

}  // namespace engine::ui
