#pragma once
// Layout of a UI element inside its parent's rectangle. Canvas units, y up, origin at
// the bottom left (the canvas is 1920 x 1080 units at the reference size):
//  - anchorMin / anchorMax: the corners of the anchor box as fractions of the parent
//    rect ((0,0) bottom left, (1,1) top right); equal corners anchor to a point;
//  - pivot: the point of this rect (fractions of its own size) that the anchored
//    position places and about which the transform's scale works;
//  - anchoredPosition: the pivot relative to the anchor box's point at the pivot;
//  - sizeDelta: the size relative to the anchor box (the size itself when the
//    anchors meet in a point).
// The object's Transform localScale (x, y) scales the rect about its pivot, children
// included; the Transform's position and rotation are not used by the UI.
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// How a rect's local units map onto the canvas: canvas = origin + local * scale,
// local measured from the rect's bottom-left corner.
struct RectMapping {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;
};

enum class Axis { Horizontal, Vertical };

class RectTransform : public Behaviour<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    // Anchors at the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // A fixed-size rect anchored at one point of the parent, its pivot on that point.
    void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

    // The lower-left and upper-right corners relative to the anchor box's corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // The pivot relative to the parent's pivot (parent units).
    Vec2 localPosition() const;
    void SetLocalPosition(Vec2 p);

    // The computed size in this rect's own units, and Unity-style local rect
    // (x, y = lower-left relative to the pivot).
    Vec2 size() const { return Mapping().size; }
    Rect rect() const;
    // Keeps the anchors and sets sizeDelta so the rect is this big along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect on the canvas (canvas units, y up, x/y = lower-left corner).
    Rect CanvasRect() const;
    // The rect on the screen (pixels, y down, x/y = top-left corner).
    Rect ScreenRect() const;
    // Screen pixels to a point in this rect's units measured from its lower-left corner.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    // Screen pixels per local unit (canvas scale times the transform scales).
    Vec2 PixelsPerUnit() const;

    RectMapping Mapping() const;
    Canvas* canvas() const;

    // The mapping of any object on a canvas (objects without a RectTransform fill
    // their parent).
    static RectMapping MappingOf(const GameObject& object);
    // A child's mapping from its parent's one.
    RectMapping ChildMapping(const RectMapping& parent) const;
};

// The rect transform of an object, added when it has none.
RectTransform& RectOf(GameObject& object);

}  // namespace engine::ui
