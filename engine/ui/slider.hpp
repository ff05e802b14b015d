#pragma once
// A value between minValue and maxValue set by pressing or dragging along the
// slider. The fill (a child stretched from the start to the value) and the handle
// (a child anchored at the value) follow the value; their paths are settable.
#include <string>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public UiBehaviour<Slider, Selectable>, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    std::string fillPath = "Fill Area/Fill";
    std::string handlePath = "Handle Slide Area/Handle";
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Clamp01(t)); }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { UpdateVisuals(); }
    void LateUpdate() override;
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screenPoint);
    // A part and its rect, found again when the tree or the path changed.
    struct Part {
        ChildPath path;
        RectTransform* rect = nullptr;
        Transform* Find(const Transform& root, const std::string& at);
    };
    float value_ = 0;
    NotCopied<Part> fill_, handle_;
};

}  // namespace engine::ui
