#pragma once
// The editor's mouse in the scene: a click selects, a drag moves the selected items
// (Shift pressed during the drag locks it to one axis, Ctrl moves in whole units,
// the grid snaps unless Alt is held), a drag from empty space draws a box that
// selects what it covers, the wheel zooms and the right button pans. A press that
// starts over a panel does nothing here. LEMain runs OnUpdate once a frame.
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "game/editor/le_history.hpp"
#include "game/editor/snap_axis_drag.hpp"

namespace engine {
class Camera;
}

class LEBaseInstance;
class LEGrid;
class LESelectableObject;

class LECameraController {
public:
    static inline LECameraController* Instance = nullptr;
    static constexpr float MaxZoomPercentage = 50.0f;
    static constexpr float StartZoomPercentage = 45.0f;
    static constexpr float ZoomIncrements = 0.2f;
    static constexpr float DragThreshold = 0.05f;
    // The view never closes up further than this half height (a size of zero or
    // less would show nothing, or the scene upside down).
    static constexpr float MinOrthographicSize = 0.5f;

    LECameraController();
    ~LECameraController();
    LECameraController(const LECameraController&) = delete;
    LECameraController& operator=(const LECameraController&) = delete;

    engine::Camera* mainCamera = nullptr;
    LEGrid* grid = nullptr;
    float currentZoomPercentage = StartZoomPercentage;
    float screenDPI = 96;

    engine::Vec2 firstTouchPosLeftMouse, lastTouchPosLeftMouse, currentTouchDistanceLeftMouse;
    float dragDistanceLeftMouse = 0;
    engine::Vec2 firstTouchPosRightMouse, lastTouchPosRightMouse, currentTouchDistanceRightMouse;
    float dragDistanceRightMouse = 0;
    bool IsDraggingLeftMouse = false, IsDraggingRightMouse = false;
    bool canRunMouseClick = false;
    bool wasOverUIOnDownClickLeft = false, wasOverUIOnDownClickRight = false;
    // Set by the inspectors' drop-downs: the left release of this press selects nothing.
    bool blockLeftClickThisFrame = false;
    std::optional<engine::Vec2> preMovePosition;
    SnapAxisDrag axisToDrag = SnapAxisDrag::None;

    void OnUpdate();
    bool IsOverUI() const;
    // The marker of the clickable collider under the pointer (the smallest when
    // several overlap: it is the one drawn over the others); null on empty space.
    LESelectableObject* GetSelectable() const;
    // The marker grabbed by the last left press, if its instance was selected then.
    LESelectableObject* currentSelectedObject() const;
    void OnMouseClick();
    void AddPosition(float x, float y) { AddPosition({x, y}); }
    void AddPosition(engine::Vec2 delta);
    // Centres the view on the selection (Ctrl+F).
    void FrameSelection();

    // The box of a drag from empty space, world units, while it is drawn.
    bool boxSelecting() const { return boxArmed_ && IsDraggingLeftMouse; }
    engine::Rect SelectionBox() const;

private:
    engine::Vec2 WorldAt(engine::Vec2 screen) const;
    void Zoom();
    void LeftButton();
    void RightButton();
    void BeginMove();
    void MoveAllBy(engine::Vec2 fromStart);
    void EndMove();
    void FinishBox();

    engine::ObjectRef grabbed_;  // the object holding the grabbed marker
    struct Moving {
        LEItemRef item;
        LEItemValue before;
        engine::Vec2 start;
    };
    std::vector<Moving> moving_;
    LEBaseInstance* grabbedInstance_ = nullptr;
    bool shiftAtPress_ = false;
    bool shiftPressedInHold_ = false;
    bool boxArmed_ = false;
    engine::Vec2 boxStartWorld_, boxEndWorld_;
};
