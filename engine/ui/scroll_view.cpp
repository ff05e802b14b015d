/*
 * Scrolls a content rect inside a viewport rect by changing the content's anchoredPosition. Drags,
 * the wheel, the scroll-to methods and the glide after a drag hand a shift in viewport units to
 * MoveContent, then call ClampContent to pull the content back within its limits. OnBeginDrag
 * records the start that OnDrag works from, OnEndDrag leaves a velocity behind when inertia is on,
 * and LateUpdate spends it, clamps again and reports a changed position.
 */
#include "engine/ui/scroll_view.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

RectTransform* ScrollView::content() const {
    Transform* t = transform().Find(contentPath);
    return t ? &RectOf(t->gameObject()) : nullptr;
}

// Falls back to the view's own rect when the path is empty or finds nothing.
RectTransform* ScrollView::viewport() const {
    Transform* t = viewportPath.empty() ? nullptr : transform().Find(viewportPath);
    return t ? &RectOf(t->gameObject()) : &RectOf(gameObject());
}

Rect ScrollView::ContentInViewport() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {};
    // Rows added this frame count at once.
    ApplyLayoutTree(c->gameObject());
    RectMapping vm = v->Mapping(), cm = c->Mapping();
    // Both mappings are in canvas units, so dividing by the viewport's scale gives viewport units.
    // A scale of 0 counts as 1 to avoid dividing by it.
    float sx = vm.scale.x != 0 ? vm.scale.x : 1, sy = vm.scale.y != 0 ? vm.scale.y : 1;
    return {(cm.origin.x - vm.origin.x) / sx, (cm.origin.y - vm.origin.y) / sy, cm.size.x * cm.scale.x / sx,
            cm.size.y * cm.scale.y / sy};
}

void ScrollView::MoveContent(Vec2 d) {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return;
    // anchoredPosition is in the content parent's units.
    RectMapping vm = v->Mapping();
    RectMapping pm = c->gameObject().transform().parent()
                         ? RectTransform::MappingOf(c->gameObject().transform().parent()->gameObject())
                         : vm;
    // From viewport units to canvas units, then to the parent's: a shift of 10 with scales 2 and 1
    // becomes 20.
    float kx = pm.scale.x != 0 ? vm.scale.x / pm.scale.x : 1;
    float ky = pm.scale.y != 0 ? vm.scale.y / pm.scale.y : 1;
    c->anchoredPosition += Vec2{d.x * kx, d.y * ky};
}

void ScrollView::ClampContent() {
    RectTransform* v = viewport();
    if (!content() || !v) return;
    Rect cr = ContentInViewport();
    Vec2 vs = v->size();
    Vec2 d{};
    // Content no taller than the view sticks to the top. Taller content may leave no gap above or
    // below: with a view of 100 and content of 300, cr.y is held between -200 and 0.
    if (cr.h <= vs.y) {
        d.y = vs.y - (cr.y + cr.h);
    } else if (cr.y + cr.h < vs.y) {
        d.y = vs.y - (cr.y + cr.h);
    } else if (cr.y > 0) {
        d.y = -cr.y;
    }
    if (cr.w <= vs.x) {
        d.x = -cr.x;
    } else if (cr.x > 0) {
        d.x = -cr.x;
    } else if (cr.x + cr.w < vs.x) {
        d.x = vs.x - (cr.x + cr.w);
    }
    if (std::fabs(d.x) > 1e-4f || std::fabs(d.y) > 1e-4f) {
        MoveContent(d);
        // Reaching a limit ends the glide on that axis only.
        if (d.x != 0) velocity_.x = 0;
        if (d.y != 0) velocity_.y = 0;
    }
}

Vec2 ScrollView::normalizedPosition() const {
    RectTransform* v = viewport();
    if (!content() || !v) return {0, 1};
    Rect cr = ContentInViewport();
    Vec2 vs = v->size();
    Vec2 n{0, 1};
    if (cr.w > vs.x) n.x = Clamp01(-cr.x / (cr.w - vs.x));
    // 1 is the top and 0 the bottom. With a view of 100 and content of 300, cr.y = -50 gives -50 /
    // -200 = 0.25. Content that fits keeps the default of 1.
    if (cr.h > vs.y) n.y = Clamp01(cr.y / (vs.y - cr.h));
    return n;
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    RectTransform* v = viewport();
    if (!content() || !v) return;
    Rect cr = ContentInViewport();
    Vec2 vs = v->size();
    Vec2 d{};
    // The wanted corner minus the current one, inverting the formulas of normalizedPosition.
    if (cr.w > vs.x) d.x = -Clamp01(n.x) * (cr.w - vs.x) - cr.x;
    if (cr.h > vs.y) d.y = Clamp01(n.y) * (vs.y - cr.h) - cr.y;
    MoveContent(d);
    ClampContent();
}

void ScrollView::ScrollToShow(const RectTransform& child) {
    RectTransform* v = viewport();
    if (!v) return;
    RectMapping vm = v->Mapping(), cm = child.Mapping();
    float sx = vm.scale.x != 0 ? vm.scale.x : 1, sy = vm.scale.y != 0 ? vm.scale.y : 1;
    Rect r{(cm.origin.x - vm.origin.x) / sx, (cm.origin.y - vm.origin.y) / sy, cm.size.x * cm.scale.x / sx,
           cm.size.y * cm.scale.y / sy};
    Vec2 vs = v->size();
    Vec2 d{};
    if (vertical) {
        // Shifts just far enough: a child spanning -30 to 10 in a view of 100 moves up by 30, and
        // one already inside stays put.
        if (r.y + r.h > vs.y) d.y = vs.y - (r.y + r.h);
        else if (r.y < 0) d.y = -r.y;
    }
    if (horizontal) {
        if (r.x < 0) d.x = -r.x;
        else if (r.x + r.w > vs.x) d.x = vs.x - (r.x + r.w);
    }
    MoveContent(d);
    ClampContent();
}

void ScrollView::ScrollToCentre(const RectTransform& child) {
    RectTransform* v = viewport();
    if (!v) return;
    RectMapping vm = v->Mapping(), cm = child.Mapping();
    float sx = vm.scale.x != 0 ? vm.scale.x : 1, sy = vm.scale.y != 0 ? vm.scale.y : 1;
    Vec2 centre{(cm.origin.x - vm.origin.x + cm.size.x * cm.scale.x * 0.5f) / sx,
                (cm.origin.y - vm.origin.y + cm.size.y * cm.scale.y * 0.5f) / sy};
    Vec2 vs = v->size();
    Vec2 d{horizontal ? vs.x * 0.5f - centre.x : 0, vertical ? vs.y * 0.5f - centre.y : 0};
    StopMovement();
    MoveContent(d);
    // Near the ends the limits win, so the child may stay off centre.
    ClampContent();
}

Vec2 ScrollView::ScreenDeltaToViewport(Vec2 sd) const {
    RectTransform* v = viewport();
    Vec2 ppu = v ? v->PixelsPerUnit() : Vec2{1, 1};
    // Screen y points down, the canvas's up.
    return {ppu.x > 0 ? sd.x / ppu.x : 0, ppu.y > 0 ? -sd.y / ppu.y : 0};
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
    if (!content()) return;
    dragging_ = true;
    velocity_ = {};
    dragStartContent_ = content()->anchoredPosition;
    lastDragPoint_ = e.pressPosition;
    // The threshold distance counts: the content follows from the press point.
    OnDrag(e);
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* c = content();
    if (!c || !dragging_) return;
    Vec2 total = ScreenDeltaToViewport(e.position - e.pressPosition);
    // Works from the start of the drag each time instead of adding up steps. After a pull past an
    // end, the content therefore stays at the limit until the pointer has come back the same
    // distance.
    c->anchoredPosition = dragStartContent_;
    MoveContent({horizontal ? total.x : 0, vertical ? total.y : 0});
    ClampContent();
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        Vec2 step = ScreenDeltaToViewport(e.position - lastDragPoint_);
        Vec2 v{horizontal ? step.x / dt : 0, vertical ? step.y / dt : 0};
        // Blending half and half smooths uneven steps: 10 units in 0.02 s is 500, which takes a
        // velocity of 0 to 250.
        velocity_ = Lerp(velocity_, v, 0.5f);
    }
    lastDragPoint_ = e.position;
}

void ScrollView::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::OnScroll(PointerEventData& e) {
    velocity_ = {};
    float d = e.scrollDelta * scrollSensitivity;
    // Wheel up shows what is above: the content moves down. Shift turns the wheel
    // sideways in a view that scrolls both ways.
    if (horizontal && (!vertical || EventSystem::ShiftHeld())) MoveContent({d, 0});
    else if (vertical) MoveContent({0, -d});
    ClampContent();
}

void ScrollView::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    if (!dragging_ && inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
        MoveContent(velocity_ * dt);
        // Raising the rate to dt makes the decay independent of the frame rate: a rate of 0.25
        // halves the speed in 0.5 s. Such a decay only approaches zero, hence the cut below 1 unit
        // per second.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        if (velocity_.Length() < 1) velocity_ = {};
    }
    // Runs on idle frames too, so content that shrank is pulled back without any input.
    ClampContent();
    Vec2 n = normalizedPosition();
    if (n != lastNormalized_) {
        // Stored before the call, so a change made by a handler is noticed in the next LateUpdate.
        lastNormalized_ = n;
        onValueChanged.Invoke(n);
    }
}

}  // namespace engine::ui
