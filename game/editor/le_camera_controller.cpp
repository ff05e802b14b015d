/*
 * Turns the mouse and the Shift and Ctrl keys into zooming, panning, selecting and moving in the
 * level editor. OnUpdate runs the zoom and key handling first, then the left button, then the
 * right. A left press decides what the hold can become: a click, a move of the selection or a
 * selection box. During a move, moving_ holds each item's value and position from before the drag;
 * positions are written straight to the items, and the history gets the whole drag as one step in
 * EndMove. The right button shifts the camera by the pointer's travel in world units.
 */
#include "game/editor/le_camera_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/immediate_draw.hpp"
#include "engine/ui/event_system.hpp"
#include "game/editor/le_grid.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_selectable_object.hpp"
#include "game/editor/le_utility.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::Vec2;

// Halves away from zero, as the whole-unit drag rounds.
float RoundHalfAway(float v) { return std::round(v); }
// Rounds each axis on its own: (2.5, -2.5) becomes (3, -3).
Vec2 RoundHalfAway(Vec2 v) { return {RoundHalfAway(v.x), RoundHalfAway(v.y)}; }

Vec2 PositionOf(const LEItemRef& item) { return ItemPositionOf(ItemValueOf(item)); }

// Writes to the record directly and leaves the history alone; EndMove records the result once the
// drag is over.
void SetPositionOf(const LEItemRef& item, Vec2 p) {
    std::visit([&](auto* record) { record->SetStartPosition(p); }, item);
}

bool ShiftHeld() { return Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift); }
bool ControlHeld() { return Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl); }

}  // namespace

LECameraController::LECameraController() { Instance = this; }

// The newest controller is the Instance. An older one destroyed after it must not clear the
// pointer, hence the check.
LECameraController::~LECameraController() {
    if (Instance == this) Instance = nullptr;
}

Vec2 LECameraController::WorldAt(Vec2 screen) const {
    if (!mainCamera) return screen;
    engine::Vec3 w = mainCamera->ScreenToWorld(screen);
    return {w.x, w.y};
}

bool LECameraController::IsOverUI() const { return engine::ui::EventSystem::Current().IsPointerOverUI(); }

// Of all the enabled colliders under the pointer, the one with the smallest bounds wins, so a
// small item can be picked in front of a large one: a 1 by 1 marker (area 1) beats a 4 by 3 one
// (area 12). On equal areas the first found stays.
LESelectableObject* LECameraController::GetSelectable() const {
    if (!LEMain::Instance || !mainCamera) return nullptr;
    const Vec2 at = WorldAt(Input::mousePosition());
    LESelectableObject* best = nullptr;
    float bestArea = 0;
    LEUtility::ForEachItemInstance(*LEMain::Instance, [&](LEBaseInstance& instance) {
        engine::GameObject* object = instance.SceneObject();
        if (!object) return;
        for (LESelectableObject* marker : object->GetComponentsInChildren<LESelectableObject>()) {
            for (engine::Collider* collider : marker->gameObject().GetComponents<engine::Collider>()) {
                if (!collider->enabled() || !collider->OverlapPoint(at)) continue;
                engine::Rect r = collider->bounds();
                const float area = r.w * r.h;
                if (!best || area < bestArea) best = marker, bestArea = area;
            }
        }
    });
    return best;
}

// Looks the component up again from grabbed_ on each call, so callers have to expect null, also in
// the middle of a drag.
LESelectableObject* LECameraController::currentSelectedObject() const {
    engine::GameObject* object = grabbed_.Get();
    return object ? object->GetComponent<LESelectableObject>() : nullptr;
}

void LECameraController::OnUpdate() {
    if (!mainCamera) return;
    Zoom();
    // The axis lock lasts from the shift press to its release, across drags.
    if (Input::GetKeyUp(Key::LeftShift)) axisToDrag = SnapAxisDrag::None;
    // Ctrl pressed during a drag puts the dragged items on whole units at once; a
    // press with no drag under way moves nothing.
    if (Input::GetKeyDown(Key::LeftControl) && IsDraggingLeftMouse && currentSelectedObject()) {
        // Each item is rounded by itself, so the distances between items can change: 1.4 and 2.6
        // become 1 and 3.
        for (const Moving& m : moving_) SetPositionOf(m.item, RoundHalfAway(PositionOf(m.item)));
    }
    LeftButton();
    RightButton();
}

// currentZoomPercentage counts the steps zoomed in. Zooming out stops when it is back at 0, and
// zooming in stops at the step limit or the smallest view size, whichever comes first. The small
// tolerance keeps rounding error from repeated subtraction from refusing the last step.
void LECameraController::Zoom() {
    const float wheel = Input::mouseScrollDelta();
    if (wheel == 0 || IsOverUI()) return;
    // One step per wheel event, whatever its size.
    if (wheel > 0 && currentZoomPercentage < MaxZoomPercentage &&
        mainCamera->orthographicSize - ZoomIncrements >= MinOrthographicSize - 1e-4f) {
        mainCamera->orthographicSize -= ZoomIncrements;
        currentZoomPercentage += 1;
    } else if (wheel < 0 && currentZoomPercentage > 0) {
        mainCamera->orthographicSize += ZoomIncrements;
        currentZoomPercentage -= 1;
    }
}

void LECameraController::LeftButton() {
    const Vec2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(MouseButton::Left)) {
        firstTouchPosLeftMouse = lastTouchPosLeftMouse = pointer;
        dragDistanceLeftMouse = 0;
        wasOverUIOnDownClickLeft = IsOverUI();
        LESelectableObject* marker = wasOverUIOnDownClickLeft ? nullptr : GetSelectable();
        grabbed_ = marker ? engine::ObjectRef(&marker->gameObject()) : engine::ObjectRef();
        // A click needs an object under the press. Any drag clears this flag again, so one hold
        // never both drags and clicks.
        canRunMouseClick = marker != nullptr;
        blockLeftClickThisFrame = false;
        preMovePosition.reset();
        moving_.clear();
        // Shift is read at the press and used at the release, so letting go of it in between does
        // not change what a click or box does to the selection.
        shiftAtPress_ = ShiftHeld();
        shiftPressedInHold_ = false;
        // Empty space (not a panel): a drag from here draws the selection box.
        boxArmed_ = !wasOverUIOnDownClickLeft && !marker;
        boxStartWorld_ = boxEndWorld_ = WorldAt(pointer);
        // A press on an unselected object only prepares a click; it never drags it.
        if (marker && !(marker->objectInstance && marker->objectInstance->Selected)) grabbed_ = {};
        // A quick click can press and release within one frame: the release below.
        if (Input::GetMouseButton(MouseButton::Left)) return;
    } else if (Input::GetMouseButton(MouseButton::Left) && !wasOverUIOnDownClickLeft) {
        // GetKeyDown is true for a single frame, so the press is remembered here. Shift pressed
        // before the drag passes its threshold then still locks the axis once the move begins.
        if (Input::GetKeyDown(Key::LeftShift)) shiftPressedInHold_ = true;
        // Pixels divided by the DPI give inches: 48 pixels at 96 DPI are 0.5. Once the threshold
        // is passed IsDraggingLeftMouse keeps the drag going, even if the pointer comes back to
        // where it started.
        dragDistanceLeftMouse = Distance(pointer, firstTouchPosLeftMouse) / std::max(1.0f, screenDPI);
        if (dragDistanceLeftMouse > DragThreshold || IsDraggingLeftMouse) {
            // Last position minus current one, so it points against the movement and is subtracted
            // from the items below. From world x 3 to 5 it is -2, and the items go 2 to the right.
            currentTouchDistanceLeftMouse = WorldAt(lastTouchPosLeftMouse) - WorldAt(pointer);
            if (boxArmed_) boxEndWorld_ = WorldAt(pointer);
            if (currentSelectedObject()) {
                // The snapshot is taken on the first frame that drags, before any position
                // changes. preMovePosition being set marks it as done.
                if (!preMovePosition) BeginMove();
                // Shift pressed during the drag: lock to the axis moved along most.
                if (shiftPressedInHold_) {
                    shiftPressedInHold_ = false;
                    axisToDrag = std::abs(pointer.x - firstTouchPosLeftMouse.x) > std::abs(pointer.y - firstTouchPosLeftMouse.y)
                                     ? SnapAxisDrag::Horizontal
                                     : SnapAxisDrag::Vertical;
                }
                if (ControlHeld()) {
                    // With Ctrl the items move by the travel since the last step and land on whole
                    // units: an item at 2.3 with a travel of 1.4 goes to 3.7 and rounds to 4.
                    if (currentTouchDistanceLeftMouse.Length() >= 1) {
                        for (const Moving& m : moving_) {
                            SetPositionOf(m.item, RoundHalfAway(PositionOf(m.item) - currentTouchDistanceLeftMouse));
                        }
                    } else {
                        // Below a whole unit the pointer's travel adds up.
                        IsDraggingLeftMouse = true;
                        canRunMouseClick = false;
                        // Returning here skips the update of lastTouchPosLeftMouse. Three frames
                        // of 0.4 units therefore read as 0.4, 0.8 and 1.2, and the third one moves
                        // the items.
                        return;
                    }
                } else {
                    // Measured from the start of the drag and not from the last frame, so neither
                    // snapping nor rounding adds up over time.
                    Vec2 target = *preMovePosition + (WorldAt(pointer) - WorldAt(firstTouchPosLeftMouse));
                    // Snapping comes before the axis lock, so the locked coordinate keeps its
                    // starting value even when that is off the grid.
                    if (grid && grid->SnapsNow()) target = grid->Snap(target);
                    // Locked: on the line through the position at the start of the drag.
                    if (axisToDrag == SnapAxisDrag::Horizontal) target.y = preMovePosition->y;
                    if (axisToDrag == SnapAxisDrag::Vertical) target.x = preMovePosition->x;
                    // The grabbed item alone is snapped, and the others follow by the same offset.
                    // If it snaps from 1.2 to 2, all of them move by 0.8 and keep their spacing.
                    MoveAllBy(target - *preMovePosition);
                }
            }
            IsDraggingLeftMouse = true;
            canRunMouseClick = false;
        }
        lastTouchPosLeftMouse = pointer;
        return;
    }
    if (Input::GetMouseButtonUp(MouseButton::Left) && !Input::GetMouseButton(MouseButton::Left)) {
        // Kept in a local because the flag is cleared before the box is finished.
        const bool dragged = IsDraggingLeftMouse;
        IsDraggingLeftMouse = false;
        if (dragged && boxArmed_ && !wasOverUIOnDownClickLeft) FinishBox();
        boxArmed_ = false;
        EndMove();
        if (canRunMouseClick && !wasOverUIOnDownClickLeft && !blockLeftClickThisFrame) OnMouseClick();
        canRunMouseClick = false;
    }
}

void LECameraController::BeginMove() {
    moving_.clear();
    LESelectableObject* marker = currentSelectedObject();
    LEBaseInstance* grabbed = marker ? marker->objectInstance : nullptr;
    auto grabbedItem = ItemOfInstance(grabbed);
    // No movable item was grabbed. preMovePosition is still set so that this does not run again
    // every frame, and with moving_ empty the drag changes nothing.
    if (!grabbedItem) {
        // Tiles and segments do not move.
        preMovePosition = grabbed ? grabbed->GetPosition() : Vec2{};
        return;
    }
    preMovePosition = PositionOf(grabbedItem->item);
    // The grabbed item first, then every other selected item: they move together.
    moving_.push_back({grabbedItem->item, ItemValueOf(grabbedItem->item), *preMovePosition});
    if (!LEMain::Instance) return;
    for (LEBaseInstance* instance : LEMain::Instance->GetSelection()) {
        auto of = ItemOfInstance(instance);
        // The grabbed item is usually part of the selection too; without this check it would be
        // listed and recorded twice.
        if (!of || of->item == grabbedItem->item) continue;
        moving_.push_back({of->item, ItemValueOf(of->item), PositionOf(of->item)});
    }
    // Another edit before the release (a key, a save, a reload) ends the drag there.
    LEMain::Instance->history.BeginOpenChange(
        [this] {
            EndMove();
            grabbed_ = {};  // the rest of this drag moves nothing
        },
        [this] {
            // This callback drops the drag without recording it, where the one above keeps it as a
            // step.
            moving_.clear();
            grabbed_ = {};
        });
}

// Adds the offset to the stored start positions, so repeated calls do not pile up: a start of 3
// and an offset of 0.5 give 3.5 each time.
void LECameraController::MoveAllBy(Vec2 fromStart) {
    for (const Moving& m : moving_) SetPositionOf(m.item, m.start + fromStart);
}

void LECameraController::AddPosition(Vec2 delta) {
    LESelectableObject* marker = currentSelectedObject();
    if (marker && marker->objectInstance) marker->objectInstance->AddPosition(delta);
}

// Runs on every left release, and returns early if nothing was being moved. Because moving_ is
// emptied at the end, a release after the history has already ended the drag records nothing more.
void LECameraController::EndMove() {
    if (moving_.empty() || !LEMain::Instance) {
        moving_.clear();
        return;
    }
    // The whole drag is one step, however many items moved.
    LEHistory& history = LEMain::Instance->history;
    history.EndOpenChange();
    const std::string label = moving_.size() == 1 ? "Move" : "Move " + std::to_string(moving_.size()) + " Items";
    {
        // The group lives for this block, so it closes before moving_ is cleared. Each entry
        // passes the value from before the drag; three items get the label "Move 3 Items".
        LEHistory::Group group(history, label);
        for (const Moving& m : moving_) history.KeepItemChange(m.item, m.before, label);
    }
    moving_.clear();
}

// Looks for the object again at the release point, which can differ slightly from the press point
// within the drag threshold.
void LECameraController::OnMouseClick() {
    LESelectableObject* marker = GetSelectable();
    if (!marker) return;  // empty space: the selection stays
    if (shiftAtPress_) {
        marker->ToggleInSelection();
    } else {
        marker->Select();
    }
}

// Works for a drag in any direction: from (5, 2) to (1, 4) it gives x 1, y 2, width 4 and height
// 2.
engine::Rect LECameraController::SelectionBox() const {
    const float x0 = std::min(boxStartWorld_.x, boxEndWorld_.x), y0 = std::min(boxStartWorld_.y, boxEndWorld_.y);
    return {x0, y0, std::abs(boxEndWorld_.x - boxStartWorld_.x), std::abs(boxEndWorld_.y - boxStartWorld_.y)};
}

void LECameraController::FinishBox() {
    LEMain* main = LEMain::Instance;
    if (!main) return;
    const engine::Rect box = SelectionBox();
    // What the box covers: the items whose outline's centre lies inside it.
    std::vector<LEBaseInstance*> covered;
    LEUtility::ForEachItemInstance(*main, [&](LEBaseInstance& instance) {
        engine::Rect r;
        if (!instance.OutlineBounds(r)) return;
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        // Centres on the edge count as inside. An outline from x 2 to 6 has its centre at 4, so a
        // box ending at 3.5 leaves it out although they overlap.
        if (cx >= box.x && cx <= box.x + box.w && cy >= box.y && cy <= box.y + box.h) covered.push_back(&instance);
    });
    if (shiftAtPress_) {
        std::vector<LEBaseInstance*> next = main->GetSelection();
        next.insert(next.end(), covered.begin(), covered.end());
        main->SetSelection(std::move(next), main->GetSelectedHierarchyObject());
    } else {
        // Without Shift the box replaces the selection, and a box that covers nothing passes an
        // empty list.
        main->SetSelection(std::move(covered));
    }
}

void LECameraController::RightButton() {
    const Vec2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(MouseButton::Right)) {
        firstTouchPosRightMouse = lastTouchPosRightMouse = pointer;
        dragDistanceRightMouse = 0;
        wasOverUIOnDownClickRight = IsOverUI();
        return;
    }
    if (!Input::GetMouseButton(MouseButton::Right) || wasOverUIOnDownClickRight) {
        if (Input::GetMouseButtonUp(MouseButton::Right)) IsDraggingRightMouse = false;
        return;
    }
    dragDistanceRightMouse = Distance(pointer, firstTouchPosRightMouse) / std::max(1.0f, screenDPI);
    if (dragDistanceRightMouse > DragThreshold || IsDraggingRightMouse) {
        // Both points are converted with the camera where it is now, before it moves. Adding the
        // difference keeps the same world point under the pointer: dragging from x 3 to 5 shifts
        // the camera by -2.
        currentTouchDistanceRightMouse = WorldAt(lastTouchPosRightMouse) - WorldAt(pointer);
        engine::Vec3 p = mainCamera->transform().position();
        mainCamera->transform().SetPosition({p.x + currentTouchDistanceRightMouse.x,
                                             p.y + currentTouchDistanceRightMouse.y, p.z});
        IsDraggingRightMouse = true;
    }
    lastTouchPosRightMouse = pointer;
}

// Centres the camera on the selection and leaves its z and its zoom alone. A single object is
// centred on its position, not on its outline.
void LECameraController::FrameSelection() {
    LEMain* main = LEMain::Instance;
    if (!main || !mainCamera || !main->GetSelectedHierarchyObject()) return;
    Vec2 centre;
    const auto& selection = main->GetSelection();
    if (selection.size() > 1) {
        // Several: the middle of the box around all their outlines.
        bool any = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (LEBaseInstance* instance : selection) {
            engine::Rect r;
            if (!instance->OutlineBounds(r)) {
                engine::Vec3 p = instance->GetRealWorldPos();
                // An object without an outline counts as a point, so it still widens the box.
                r = {p.x, p.y, 0, 0};
            }
            // The first rectangle sets the bounds; growing them from the initial zeros would
            // always pull in the world origin.
            if (!any) {
                x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
                any = true;
            } else {
                x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
            }
        }
        // The middle of the outer edges, not the average of the objects: outlines from x 0 to 2
        // and from 6 to 10 give 5.
        centre = {(x0 + x1) / 2, (y0 + y1) / 2};
    } else {
        engine::Vec3 p = main->GetSelectedHierarchyObject()->GetRealWorldPos();
        centre = {p.x, p.y};
    }
    engine::Vec3 at = mainCamera->transform().position();
    mainCamera->transform().SetPosition({centre.x, centre.y, at.z});
}
