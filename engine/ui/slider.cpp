/*
 * Turns pointer positions into a value in the slider's range and moves the anchors of the fill and
 * handle to match. A press or drag becomes a 0..1 share of the slide area, then a clamped and
 * perhaps rounded value, and subscribers hear of it if it changed. LateUpdate writes the anchors
 * again, so edits to the range, direction or paths show without a call to a setter.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"

namespace engine::ui {

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 4 gives
    // -6 / -10 = 0.6.
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its lower bound first, so a reversed range is put in order here.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Keeps subscribers from hearing repeats, for instance while a drag stays within one
    // whole-number step.
    if (v == value_) return;
    value_ = v;
    // The value and visuals are updated before the event, so a subscriber finds both current.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // The handle travels inside its parent (the slide area); without one, the slider.
    RectTransform* area = &RectOf(gameObject());
    if (Transform* h = handle_->Find(transform(), handlePath); h && h->parent() && h->parent() != &transform()) {
        area = &RectOf(h->parent()->gameObject());
    }
    Vec2 local = area->ScreenToLocal(screenPoint);
    Vec2 size = area->size();
    float t = Horizontal(direction) ? (size.x > 0 ? local.x / size.x : 0) : (size.y > 0 ? local.y / size.y : 0);
    t = Clamp01(t);
    // Mirrors the share: a local x of 60 in an area 200 wide is 0.3 left to right and 0.7 right to
    // left.
    if (Reversed(direction)) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::LateUpdate() {
    UpdateVisuals();
    ApplyTint();
}

// Giving a part its rect changes the tree, so the next lookup finds it again.
Transform* Slider::Part::Find(const Transform& root, const std::string& at) {
    Transform* t = path.Find(root, at);
    // The rect pointer is renewed together with the path lookup, and becomes null when the part is
    // gone.
    if (path.refreshed()) rect = t ? &RectOf(t->gameObject()) : nullptr;
    return t;
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = Horizontal(direction);
    bool reversed = Reversed(direction);
    if (!fillPath.empty() && fill_->Find(transform(), fillPath)) {
        RectTransform& rt = *fill_->rect;
        if (horizontal) {
            // At t = 0.3 the fill spans the anchors 0 to 0.3, or 0.7 to 1 when reversed; the cross
            // axis is left as it was set up.
            rt.anchorMin.x = reversed ? 1 - t : 0;
            rt.anchorMax.x = reversed ? 1 : t;
        } else {
            rt.anchorMin.y = reversed ? 1 - t : 0;
            rt.anchorMax.y = reversed ? 1 : t;
        }
    }
    if (!handlePath.empty() && handle_->Find(transform(), handlePath)) {
        RectTransform& rt = *handle_->rect;
        float a = reversed ? 1 - t : t;
        if (horizontal) rt.anchorMin.x = rt.anchorMax.x = a;
        else rt.anchorMin.y = rt.anchorMax.y = a;
    }
}

}  // namespace engine::ui
