/*
 * Turns anchors, pivot, anchored position and size delta into rectangles on the canvas and screen,
 * and back. No mapping is kept here: a query climbs through the parents to the outermost canvas
 * and composes one mapping per level on the way back, so a changed field shows in the next call
 * and the cost grows with depth. The setters solve the same equations for anchoredPosition or
 * sizeDelta.
 */
#include "engine/ui/rect_transform.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets count inwards, so right and top are negated. Each offset setter holds the opposite
    // corner, so the two calls do not disturb each other.
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
}

// Offsets follow from the anchored position, size delta and pivot.
Vec2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1, 1} - pivot); }

// Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and the
// corner at -50, setting -30 gives an offset of 20, a size of 80 and a position moved by 10, so
// the far corner stays at 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Mul(offset, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Mul(offset, pivot);
}

RectMapping RectTransform::ChildMapping(const RectMapping& parent) const {
    Vec2 amin = Mul(anchorMin, parent.size);
    Vec2 amax = Mul(anchorMax, parent.size);
    Vec2 size = (amax - amin) + sizeDelta;
    Vec2 pivotPoint = amin + Mul(amax - amin, pivot) + anchoredPosition;
    Vec3 s3 = gameObject().transform().localScale();
    Vec2 s{s3.x, s3.y};
    RectMapping m;
    m.size = size;
    m.scale = Mul(parent.scale, s);
    // Scaling leaves the pivot point in place. In a 200-unit parent at scale 1, a centred 100-unit
    // rect with localScale 0.5 has its pivot at 100 and its origin at 100 - 25 = 75.
    m.origin = parent.origin + Mul(pivotPoint - Mul(Mul(size, pivot), s), parent.scale);
    return m;
}

RectMapping RectTransform::MappingOf(const GameObject& object) {
    if (auto* c = object.GetComponent<Canvas>()) {
        // A canvas nested in another one is laid out like any element.
        const Transform* p = object.transform().parent();
        if (!p || !CanvasOf(p->gameObject())) return c->RootMapping();
    }
    const Transform* parent = object.transform().parent();
    if (!parent) {
        RectMapping m;
        if (auto* rt = object.GetComponent<RectTransform>()) m.size = rt->sizeDelta;
        return m;
    }
    RectMapping pm = MappingOf(parent->gameObject());
    if (auto* rt = object.GetComponent<RectTransform>()) return rt->ChildMapping(pm);
    // The parent's mapping is passed on as it is, so the localScale of an object without a
    // RectTransform has no effect.
    return pm;
}

RectMapping RectTransform::Mapping() const { return MappingOf(gameObject()); }

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Without a parent the parent size is zero and the result is just anchoredPosition. A parent with
// no RectTransform counts as having a centred pivot.
Vec2 RectTransform::localPosition() const {
    const Transform* parent = gameObject().transform().parent();
    Vec2 psize{};
    Vec2 ppivot{0.5f, 0.5f};
    if (parent) {
        psize = MappingOf(parent->gameObject()).size;
        if (auto* prt = parent->gameObject().GetComponent<RectTransform>()) ppivot = prt->pivot;
    }
    Vec2 amin = Mul(anchorMin, psize), amax = Mul(anchorMax, psize);
    Vec2 pivotPoint = amin + Mul(amax - amin, pivot) + anchoredPosition;
    return pivotPoint - Mul(psize, ppivot);
}

void RectTransform::SetLocalPosition(Vec2 p) { anchoredPosition += p - localPosition(); }

// Inverts the size formula of ChildMapping: in a 300-unit parent with anchors at 0 and 1, a size
// of 200 needs a sizeDelta of -100. The position is untouched, so the rect grows or shrinks around
// its pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float newSize) {
    const Transform* parent = gameObject().transform().parent();
    Vec2 psize = parent ? MappingOf(parent->gameObject()).size : Vec2{};
    if (axis == Axis::Horizontal) {
        sizeDelta.x = newSize - (anchorMax.x - anchorMin.x) * psize.x;
    } else {
        sizeDelta.y = newSize - (anchorMax.y - anchorMin.y) * psize.y;
    }
}

Rect RectTransform::CanvasRect() const {
    RectMapping m = Mapping();
    return {m.origin.x, m.origin.y, m.size.x * m.scale.x, m.size.y * m.scale.y};
}

Canvas* RectTransform::canvas() const { return CanvasOf(gameObject()); }

Rect RectTransform::ScreenRect() const {
    Canvas* c = canvas();
    Rect r = CanvasRect();
    return c ? CanvasToScreen(*c, r) : r;
}

Vec2 RectTransform::PixelsPerUnit() const {
    Canvas* c = canvas();
    float s = c ? c->scale() : 1.0f;
    RectMapping m = Mapping();
    return {std::fabs(m.scale.x) * s, std::fabs(m.scale.y) * s};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    Canvas* c = canvas();
    float s = c ? c->scale() : 1.0f;
    float screenH = c ? c->screenSize().y : 0.0f;
    // Screen y runs down from the top and canvas y up from the bottom, hence the flip.
    Vec2 canvasPoint{screenPoint.x / s, (screenH - screenPoint.y) / s};
    RectMapping m = Mapping();
    // A rect scaled to zero has no inverse and gives 0 on that axis.
    return {m.scale.x != 0 ? (canvasPoint.x - m.origin.x) / m.scale.x : 0,
            m.scale.y != 0 ? (canvasPoint.y - m.origin.y) / m.scale.y : 0};
}

RectTransform& RectOf(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine::ui
