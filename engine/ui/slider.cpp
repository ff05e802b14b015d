#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/scene/game_object.hpp"

namespace engine::ui {

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    // The handle travels inside its parent (the slide area); without one, the slider.
    RectTransform* area = &RectOf(gameObject());
    if (Transform* h = transform().Find(handlePath); h && h->parent() && h->parent() != &transform()) {
        area = &RectOf(h->parent()->gameObject());
    }
    Vec2 local = area->ScreenToLocal(screenPoint);
    Vec2 size = area->size();
    float t = Horizontal(direction) ? (size.x > 0 ? local.x / size.x : 0) : (size.y > 0 ? local.y / size.y : 0);
    t = Clamp01(t);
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

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = Horizontal(direction);
    bool reversed = Reversed(direction);
    if (Transform* f = fillPath.empty() ? nullptr : transform().Find(fillPath)) {
        RectTransform& rt = RectOf(f->gameObject());
        if (horizontal) {
            rt.anchorMin.x = reversed ? 1 - t : 0;
            rt.anchorMax.x = reversed ? 1 : t;
        } else {
            rt.anchorMin.y = reversed ? 1 - t : 0;
            rt.anchorMax.y = reversed ? 1 : t;
        }
    }
    if (Transform* h = handlePath.empty() ? nullptr : transform().Find(handlePath)) {
        RectTransform& rt = RectOf(h->gameObject());
        float a = reversed ? 1 - t : t;
        if (horizontal) rt.anchorMin.x = rt.anchorMax.x = a;
        else rt.anchorMin.y = rt.anchorMax.y = a;
    }
}

}  // namespace engine::ui
