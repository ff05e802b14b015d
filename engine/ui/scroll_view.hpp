#pragma once
// A viewport onto a larger content rect. Dragging (mouse or touch) moves the content
// with the pointer, the wheel moves it by scrollSensitivity units a step (Shift+wheel
// sideways when it scrolls both ways), and after
// a drag it glides on (inertia). The content never leaves the viewport: a content
// shorter than the viewport sits at its top (left), a longer one cannot show a gap.
// The viewport child should carry a RectMask and a raycast-target Image (a clear
// one is fine) so presses between the items still scroll.
#include <string>

#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class ScrollView : public Behaviour<ScrollView>,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    bool horizontal = false;
    bool vertical = true;
    std::string viewportPath = "Viewport";
    std::string contentPath = "Viewport/Content";
    float scrollSensitivity = 60;  // canvas units per wheel step
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UiEvent<Vec2> onValueChanged;     // the normalized position

    RectTransform* content() const;
    RectTransform* viewport() const;

    // 0 = left / bottom, 1 = right / top (1 vertical is the top of the content).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    // Scrolls the least distance that brings the child (a descendant of the content) into view.
    void ScrollToShow(const RectTransform& child);
    // Scrolls (and stops any glide) so the child's centre lies as near the viewport's
    // centre as the content allows, along the directions this view scrolls.
    void ScrollToCentre(const RectTransform& child);
    // Keeps the content inside the viewport (called after every move).
    void ClampContent();
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;

private:
    // Content rect in viewport units, from the viewport's lower-left corner.
    Rect ContentInViewport() const;
    // Moves the content by a distance in viewport units.
    void MoveContent(Vec2 viewportDelta);
    Vec2 ScreenDeltaToViewport(Vec2 screenDelta) const;

    bool dragging_ = false;
    Vec2 dragStartContent_;
    Vec2 velocity_;  // viewport units per second
    Vec2 lastDragPoint_;
    Vec2 lastNormalized_{-1, -1};
};

}  // namespace engine::ui
