#pragma once
// Pointer and keyboard routing of the UI. Once a frame (driven by the first canvas
// to update) the mouse and every touch are hit-tested against the raycast targets
// of all canvases, top-most first (the last drawn is on top); a press goes to the
// handler on the top-most target's object or its nearest ancestor that has one,
// and never to anything below. Press and release on the same handler is a click;
// moving further than dragThreshold while pressed starts a drag, which cancels the
// click when the drag goes to another handler (a scroll view around a button).
// The selected object (an input field, a drop-down) gets the keyboard each frame.
//
// Press edges are read from the held state as well as from the frame's edges, so
// input scripted between frames (tests) counts like input from the backend.
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"

namespace engine::ui {

struct PointerEventData {
    int pointerId = -1;  // -1: the mouse; otherwise a touch id
    Vec2 position;       // screen pixels
    Vec2 delta;          // since the last frame
    Vec2 pressPosition;
    float scrollDelta = 0;  // wheel steps, up positive
    bool dragging = false;
    bool shift = false;  // a shift key was held at the press
    int clickCount = 1;  // 2 for the second press of a double click
    ObjectRef hitObject;  // the top-most raycast target under the pointer
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData&) = 0; };
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
    // Each frame while selected: the keyboard.
    virtual void OnUpdateSelected() {}
    // True while it wants the keys (text fields, an open list).
    virtual bool CapturesKeyboard() const { return false; }
};

struct RaycastHit {
    GameObject* object;
    Rect screenRect;  // the target's rect, clipped by its masks
};

class EventSystem {
public:
    static EventSystem& Current();

    // The pointer and keyboard pass; runs once a frame, on the first call of the
    // frame (canvases call it in their Update; game code that asks about this
    // frame's presses may call it earlier, the pass still runs once).
    void TickOncePerFrame();

    // Raycast targets under a screen point, top-most first.
    std::vector<RaycastHit> RaycastAll(Vec2 screenPoint) const;
    GameObject* Raycast(Vec2 screenPoint) const;

    // The mouse (or a touch) is over a raycast target (game code ignores such taps).
    bool IsPointerOverUI(int pointerId = -1) const;
    // A press of this frame went to the UI (a tap on the pause button is no jump).
    bool pressConsumedThisFrame() {
        TickOncePerFrame();
        return pressConsumed_;
    }
    // The mouse is over this object or one of its children.
    bool IsPointerOver(const GameObject& object) const;
    // A pointer pressed on this object (or a child) is still held.
    bool IsPressing(const GameObject& object) const;

    GameObject* selected() const { return selected_.Get(); }
    void SetSelected(GameObject* object);
    // An input field or open list has the keyboard; game shortcuts should wait.
    bool keyboardCaptured() const;

    // Key edges for widgets: went down this frame, or held long enough to repeat.
    bool KeyPressed(Key key) const { return pressed_[static_cast<size_t>(key)]; }
    bool KeyPressedOrRepeated(Key key) const { return repeated_[static_cast<size_t>(key)]; }
    // A widget that acted on a key marks it, so game code (the back key) leaves it.
    void UseKey(Key key) { used_[static_cast<size_t>(key)] = true; }
    bool KeyUsed(Key key) { TickOncePerFrame(); return used_[static_cast<size_t>(key)]; }
    static bool ControlHeld();
    static bool ShiftHeld();

    float dragThreshold = 10;  // screen pixels
    float doubleClickTime = 0.35f;  // real seconds between the presses of a double click

    // Runs at the start of the next pointer pass, inside the frame (scripted text).
    void RunAtNextTick(std::function<void()> action) { queued_.push_back(std::move(action)); }

    void ResetForTests();

private:
    struct PointerState {
        bool held = false;
        Vec2 position;
        Vec2 pressPosition;
        ObjectRef press;  // the object whose handler took the press
        ObjectRef drag;
        bool dragging = false;
        bool shift = false;
        // The top-most target under the pointer: tested again when the pointer moves,
        // presses, releases or scrolls, or when asked after a canvas tree changed
        // (a panel opened under a pointer at rest).
        mutable ObjectRef hit;
        mutable uint64_t hitVersion = 0;
        double lastPressTime = -1;  // real seconds
        Vec2 lastPressPosition;
        int clickCount = 0;
    };
    void Tick();
    void ReadKeys();
    void ProcessPointer(int id, PointerState& state, bool held, Vec2 position, bool downEdge, bool upEdge,
                        float scroll);
    void Press(PointerState& s, PointerEventData& e, GameObject* hit);
    void Release(PointerState& s, PointerEventData& e, GameObject* hit);
    GameObject* HitOf(const PointerState& s) const;

    std::unordered_map<int, PointerState> pointers_;
    ObjectRef selected_;
    int64_t lastTickFrame_ = -1;
    const void* lastTickApp_ = nullptr;
    double lastTickTime_ = -1;
    bool pressConsumed_ = false;
    std::array<bool, static_cast<size_t>(Key::Count)> held_{}, pressed_{}, repeated_{}, used_{};
    std::array<float, static_cast<size_t>(Key::Count)> heldTime_{};
    bool keysInUse_ = false;  // a key was held or pressed at the last pass
    std::vector<std::function<void()>> queued_;
};

// The first component on the object that implements the interface.
template <typename I>
I* HandlerOn(const GameObject* object) {
    if (!object) return nullptr;
    for (auto& c : object->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = ComponentAs<I>(c.get())) return h;
    }
    return nullptr;
}

// The object itself or its nearest ancestor with a handler of the interface.
template <typename I>
GameObject* FindHandlerObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (HandlerOn<I>(o)) return o;
    }
    return nullptr;
}

}  // namespace engine::ui
