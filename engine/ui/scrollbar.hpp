#pragma once
// The bar of a scroll view: a track with a handle whose length is the visible part
// of the content and whose place is the scroll position. Put it as a child of the
// ScrollView after the viewport (so it draws on top); pressing the track jumps
// there, dragging the handle scrolls.
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

class ScrollView;

class Scrollbar : public UiBehaviour<Scrollbar, Graphic>, public IPointerDownHandler, public IDragHandler {
public:
    bool vertical = true;
    Color trackColor{0, 0, 0, 0.15f};
    Color handleColor{1, 1, 1, 0.6f};
    float minHandleLength = 40;  // canvas units
    // Hidden while the content fits the viewport.
    bool autoHide = true;

    ScrollView* scrollView() const;
    // Handle size as a share of the track, and where it sits (0..1 of the free length).
    float handleSize() const;

    void OnDraw(UiDrawContext& ctx, const Rect& screenRect, const RectMapping& mapping) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void ScrollTo(Vec2 screenPoint, bool keepGrip);
    float grip_ = 0.5f;  // where on the handle the press landed (share of its length)
};

}  // namespace engine::ui
