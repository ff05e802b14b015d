/*
 * Draws a track with a handle for the scroll view found among the object's parents, and turns
 * presses and drags on the bar into a new normalized position for that view. The scroll position
 * is read from the view each time; what is kept here is the grip, which a press records and later
 * drags read. Drawing, pressing and dragging all place the handle through one helper.
 */
#include "engine/ui/scrollbar.hpp"

#include <algorithm>

#include "engine/render/renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/scroll_view.hpp"

namespace engine::ui {

ScrollView* Scrollbar::scrollView() const { return gameObject().GetComponentInParent<ScrollView>(); }

// Gives 1, a full-length handle, when the view, its content or its viewport is missing, and for an
// empty content, which would divide by zero. A viewport of 400 units over a content of 1600 gives
// 0.25.
float Scrollbar::handleSize() const {
    ScrollView* v = scrollView();
    if (!v || !v->content() || !v->viewport()) return 1;
    Vec2 vs = v->viewport()->size();
    Vec2 cs = v->content()->size();
    float visible = vertical ? vs.y : vs.x, total = vertical ? cs.y : cs.x;
    return total > 0 ? std::clamp(visible / total, 0.0f, 1.0f) : 1.0f;
}

namespace {
// Handle rect in the track (screen pixels); position 0..1 of the free length.
Rect HandleRect(const Rect& track, bool vertical, float size, float minLength, float position) {
    if (vertical) {
        // The minimum is capped at the track length, so a handle cannot outgrow a short track: at
        // size 0.1 and a minimum of 40, a 200 pixel track gives 40 and a 30 pixel track gives 30.
        float h = std::max(track.h * size, std::min(minLength, track.h));
        // Screen y runs down; position 1 (the top of the content) puts the handle at the top.
        float y = track.y + (track.h - h) * (1 - position);
        return {track.x, y, track.w, h};
    }
    float w = std::max(track.w * size, std::min(minLength, track.w));
    return {track.x + (track.w - w) * position, track.y, w, track.h};
}
}  // namespace

void Scrollbar::OnDraw(UiDrawContext& ctx, const Rect& r, const RectMapping& mapping) {
    ScrollView* v = scrollView();
    float size = handleSize();
    if (!v || (autoHide && size >= 1)) return;
    float radius = (vertical ? r.w : r.h) / 2;
    ctx.renderer.FillRoundedRect(r, radius, ctx.Faded(trackColor));
    Vec2 n = v->normalizedPosition();
    float minPx = minHandleLength * ctx.canvasScale * (vertical ? mapping.scale.y : mapping.scale.x);
    Rect h = HandleRect(r, vertical, size, minPx, vertical ? n.y : n.x);
    ctx.renderer.FillRoundedRect(h, radius, ctx.Faded(handleColor));
}

void Scrollbar::ScrollTo(Vec2 p, bool keepGrip) {
    ScrollView* v = scrollView();
    if (!v) return;
    Rect r = rectTransform().ScreenRect();
    Vec2 n = v->normalizedPosition();
    float size = handleSize();
    float minPx = minHandleLength * rectTransform().PixelsPerUnit().y;
    Rect h = HandleRect(r, vertical, size, minPx, vertical ? n.y : n.x);
    float g = keepGrip ? grip_ : 0.5f;
    if (vertical) {
        float free = r.h - h.h;
        // A handle as long as the track leaves no free length to divide by.
        if (free <= 0) return;
        float top = p.y - h.h * g;
        // Inverts HandleRect: with a track from y 100, 400 long, a handle of 100 and a grip of
        // 0.5, a pointer at 225 puts the top at 175, a quarter down the 300 free pixels, so the
        // position is 0.75.
        n.y = Clamp01(1 - (top - r.y) / free);
    } else {
        float free = r.w - h.w;
        if (free <= 0) return;
        float left = p.x - h.w * g;
        n.x = Clamp01((left - r.x) / free);
    }
    // Ends a glide left from an earlier drag, which could otherwise carry the content on from the
    // chosen place.
    v->StopMovement();
    v->SetNormalizedPosition(n);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    ScrollView* v = scrollView();
    if (!v) return;
    Rect r = rectTransform().ScreenRect();
    Vec2 n = v->normalizedPosition();
    float minPx = minHandleLength * rectTransform().PixelsPerUnit().y;
    Rect h = HandleRect(r, vertical, handleSize(), minPx, vertical ? n.y : n.x);
    if (ScreenContains(h, e.position)) {
        // Grabbing the handle keeps the grip point under the pointer.
        grip_ = vertical ? (e.position.y - h.y) / h.h : (e.position.x - h.x) / h.w;
        return;
    }
    // A press on the bare track centres the handle on the pointer, and the stored half keeps it
    // centred if a drag follows.
    grip_ = 0.5f;
    ScrollTo(e.position, false);
}

void Scrollbar::OnDrag(PointerEventData& e) { ScrollTo(e.position, true); }

}  // namespace engine::ui
