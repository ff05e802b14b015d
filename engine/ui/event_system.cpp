/*
 * Turns polled mouse, touch and key state into calls on UI handler interfaces. TickOncePerFrame
 * lets one Tick through per frame; Tick runs queued actions, reads the keys, applies the layouts,
 * then passes the mouse (id -1) and the touches to ProcessPointer, which leads on to Press, the
 * drag calls and Release. A PointerState per id carries the held flag and the press and drag
 * targets from one pass to the next. Targets come from walking the canvases in drawing order.
 * Objects kept between passes are held by references that can turn null, so they are looked up
 * before use.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

namespace {
constexpr float kRepeatDelay = 0.45f;    // seconds held before a key repeats
constexpr float kRepeatInterval = 0.04f;  // seconds between repeats



bool IsRaycastTarget(const GameObject& o) {
    // One enabled graphic that accepts raycasts is enough. Its colour is not looked at, which is
    // how the clear blocker of a drop-down catches presses.
    for (auto& c : o.components()) {
        auto* g = ComponentAs<Graphic>(c.get());
        if (g && g->enabled() && g->raycastTarget) return true;
    }
    return false;
}
}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem system;
    return system;
}

void EventSystem::TickOncePerFrame() {
    int64_t frame = Time::frameCount();
    const void* app = Renderer::Current();
    double now = Time::realtimeSinceStartup();
    // A new app or time going back (tests reset the clock) is a new frame too.
    if (frame == lastTickFrame_ && app == lastTickApp_ && now >= lastTickTime_) return;
    // Recorded before Tick runs, so a handler that calls TickOncePerFrame from inside the pass
    // returns at once instead of starting a second one.
    lastTickFrame_ = frame;
    lastTickApp_ = app;
    lastTickTime_ = now;
    Tick();
}

void EventSystem::ResetForTests() {
    pointers_.clear();
    selected_ = {};
    queued_.clear();
    held_.fill(false);
    pressed_.fill(false);
    repeated_.fill(false);
    used_.fill(false);
    heldTime_.fill(0);
    keysInUse_ = false;
    lastTickFrame_ = -1;
    lastTickApp_ = nullptr;
    lastTickTime_ = -1;
    pressConsumed_ = false;
    FocusNavigator::Current().ResetForTests();
    dragThreshold = 10;
    doubleClickTime = 0.35f;
}

bool EventSystem::ControlHeld() { return Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl); }
bool EventSystem::ShiftHeld() { return Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift); }

void EventSystem::ReadKeys() {
    // All keys up and none pressed last pass and this one: every key reads as before.
    if (!keysInUse_ && !Input::AnyKeyHeldOrDown()) return;
    bool inUse = false;
    // Unscaled time, so held keys go on repeating while the game's time scale is zero.
    float dt = Time::unscaledDeltaTime();
    for (size_t i = 0; i < held_.size(); ++i) {
        Key k = static_cast<Key>(i);
        bool held = Input::GetKey(k);
        // The second half catches a key that is down although its down edge fell in a frame
        // without a pass. The first half catches a key tapped and released before this pass, which
        // is no longer held.
        pressed_[i] = Input::GetKeyDown(k) || (held && !held_[i]);
        repeated_[i] = pressed_[i];
        if (held && !pressed_[i]) {
            float before = heldTime_[i];
            heldTime_[i] += dt;
            if (heldTime_[i] >= kRepeatDelay) {
                // Numbers the repeat intervals since the delay ended; a repeat fires when the
                // number changes. Going from 0.46 to 0.48 s stays in interval 0, while 0.48 to
                // 0.50 s moves to interval 1 and fires. A long frame that skips several intervals
                // still gives a single repeat.
                auto step = [](float t) { return static_cast<int>(std::floor((t - kRepeatDelay) / kRepeatInterval)); };
                if (before < kRepeatDelay || step(heldTime_[i]) != step(before)) repeated_[i] = true;
            }
        } else if (!held) {
            heldTime_[i] = 0;
        } else {
            heldTime_[i] = 0;
        }
        held_[i] = held;
        // pressed_ counts as use as well: a key tapped and already released needs one more pass to
        // clear its pressed flag before the early return may apply.
        inUse |= held | pressed_[i];
    }
    keysInUse_ = inUse;
}

void EventSystem::Tick() {
    // The queue is moved out first, so an action that queues another one neither disturbs this
    // loop nor runs it in the same pass.
    auto queued = std::move(queued_);
    queued_.clear();
    for (auto& action : queued) action();

    ReadKeys();
    used_.fill(false);
    pressConsumed_ = false;
    // Pointer hits are tested against rects, so the layouts have to be up to date before any
    // raycast below.
    ApplyRootCanvasLayouts();

    // An object that became inactive loses the selection here without an OnDeselect call.
    if (GameObject* sel = selected_.Get(); sel && !sel->activeInHierarchy()) selected_ = {};

    // The mouse (touches on the desktop backend arrive as the mouse too).
    {
        PointerState& s = pointers_[-1];
        bool held = Input::GetMouseButton(MouseButton::Left);
        // Edges are also derived from the difference to the stored state, so a press or release
        // that happened between two passes is still handled.
        bool down = Input::GetMouseButtonDown(MouseButton::Left) || (held && !s.held);
        bool up = Input::GetMouseButtonUp(MouseButton::Left) || (!held && s.held);
        ProcessPointer(-1, s, held, Input::mousePosition(), down, up, Input::mouseScrollDelta());
    }
    // Touches from a backend that reports them one by one.
    std::vector<int> seen;
    for (const Touch& t : Input::touches()) {
        // Negative touch ids are moved to 0, because -1 is the mouse's entry.
        int id = t.id < 0 ? 0 : t.id;
        seen.push_back(id);
        PointerState& s = pointers_[id];
        bool ended = t.phase == Touch::Phase::Ended;
        bool down = t.phase == Touch::Phase::Began || (!s.held && !ended);
        ProcessPointer(id, s, !ended, t.position, down, ended && (s.held || down), 0);
    }
    for (auto& [id, s] : pointers_) {
        // A held touch that is no longer reported, and never sent Ended, is released at its last
        // position so that its target does not stay pressed.
        if (id < 0 || !s.held || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        ProcessPointer(id, s, false, s.position, false, true, 0);
    }

    if (GameObject* sel = selected_.Get()) {
        if (auto* h = HandlerOn<ISelectHandler>(sel)) h->OnUpdateSelected();
    }
    FocusNavigator::Current().Tick();
}

void EventSystem::ProcessPointer(int id, PointerState& s, bool held, Vec2 position, bool downEdge, bool upEdge,
                                 float scroll) {
    PointerEventData e;
    e.pointerId = id;
    e.position = position;
    e.delta = position - s.position;
    // A pointer at rest over an unchanged screen hits what it hit; a held pointer is
    // tested every pass, since drags follow it.
    bool moved = !(position == s.position);
    GameObject* hit = nullptr;
    if (downEdge || upEdge || held || s.held || scroll != 0 || moved) {
        hit = Raycast(position);
        s.hit = hit;
        s.hitVersion = GameObject::watchedStructureVersion();
    }
    e.hitObject = hit;

    if (downEdge) Press(s, e, hit);

    if (s.held && held) {
        e.pressPosition = s.pressPosition;
        e.shift = s.shift;
        GameObject* drag = s.drag.Get();
        // A drag starts once the pointer is dragThreshold away from where it was pressed: with 10,
        // a move of (6, 8) is exactly 10 and starts it. OnBeginDrag and the first OnDrag come in
        // the same pass.
        if (drag && !s.dragging && Distance(position, s.pressPosition) >= dragThreshold) {
            s.dragging = true;
            e.dragging = true;
            if (auto* h = HandlerOn<IBeginDragHandler>(drag)) h->OnBeginDrag(e);
            GameObject* press = s.press.Get();
            if (press && press != drag) {
                // The drag takes over: the pressed button neither stays down nor clicks.
                if (auto* h = HandlerOn<IPointerUpHandler>(press)) h->OnPointerUp(e);
                s.press = {};
            }
            // Fetched again because the handlers just called may have destroyed the object.
            drag = s.drag.Get();
            if (drag) {
                if (auto* h = HandlerOn<IDragHandler>(drag)) h->OnDrag(e);
            }
        } else if (drag && s.dragging && (e.delta.x != 0 || e.delta.y != 0)) {
            e.dragging = true;
            if (auto* h = HandlerOn<IDragHandler>(drag)) h->OnDrag(e);
        }
    }

    // Press may have set held earlier in this pass, so a tap whose two edges arrive together still
    // gets both calls. The raycast is repeated because handlers above may have changed the tree.
    if (upEdge && s.held) Release(s, e, Raycast(position));

    if (scroll != 0 && hit) {
        e.scrollDelta = scroll;
        if (GameObject* target = FindHandlerObject<IScrollHandler>(hit)) {
            if (auto* h = HandlerOn<IScrollHandler>(target)) h->OnScroll(e);
        }
    }
    s.position = position;
}

void EventSystem::Press(PointerState& s, PointerEventData& e, GameObject* hit) {
    s.held = true;
    s.pressPosition = e.position;
    s.shift = ShiftHeld();
    s.dragging = false;
    double now = Time::realtimeSinceStartup();
    // Each press is compared with the one before it, not with the first of the series, so three
    // presses 0.3 s apart at one spot count 1, 2, 3 under the default 0.35 s.
    bool again = s.lastPressTime >= 0 && now - s.lastPressTime <= doubleClickTime &&
                 Distance(e.position, s.lastPressPosition) <= dragThreshold;
    s.clickCount = again ? s.clickCount + 1 : 1;
    s.lastPressTime = now;
    s.lastPressPosition = e.position;
    e.clickCount = s.clickCount;
    e.pressPosition = e.position;
    e.shift = s.shift;
    // Any target counts, even one without a handler for the press.
    if (hit) pressConsumed_ = true;

    // A down handler is preferred to a click handler, and only the object stored here can receive
    // the click in Release.
    GameObject* press = FindHandlerObject<IPointerDownHandler>(hit);
    if (!press) press = FindHandlerObject<IPointerClickHandler>(hit);
    s.press = press;
    s.drag = FindHandlerObject<IDragHandler>(hit);

    // A press elsewhere ends the editing of the selected field.
    GameObject* select = FindHandlerObject<ISelectHandler>(hit);
    // With no selectable object under the pointer, select is null and the selection is cleared.
    // This runs before OnPointerDown, and its callbacks may destroy the pressed object, hence the
    // fresh lookup below.
    if (select != selected()) SetSelected(select);

    if (GameObject* p = s.press.Get()) {
        if (auto* h = HandlerOn<IPointerDownHandler>(p)) h->OnPointerDown(e);
    }
}

void EventSystem::Release(PointerState& s, PointerEventData& e, GameObject* hit) {
    e.pressPosition = s.pressPosition;
    e.shift = s.shift;
    e.dragging = s.dragging;
    GameObject* press = s.press.Get();
    GameObject* drag = s.drag.Get();
    bool wasDragging = s.dragging;
    // The state is cleared before any handler runs, so a handler that asks IsPressing already sees
    // this pointer as released.
    s.held = false;
    s.press = {};
    s.drag = {};
    s.dragging = false;
    if (press && press->activeInHierarchy()) {
        if (auto* h = HandlerOn<IPointerUpHandler>(press)) h->OnPointerUp(e);
        // A click needs the release to resolve to the same object as the press; sliding off a
        // button cancels it. An object that takes both press and drag can still be clicked after a
        // drag, with e.dragging set.
        if (FindHandlerObject<IPointerClickHandler>(hit) == press && press->activeInHierarchy()) {
            if (auto* h = HandlerOn<IPointerClickHandler>(press)) h->OnPointerClick(e);
        }
    }
    if (wasDragging && drag && drag->activeInHierarchy()) {
        if (auto* h = HandlerOn<IEndDragHandler>(drag)) h->OnEndDrag(e);
    }
}

namespace {
// Calls hit(object, rect) for each raycast target under p, in drawing order (bottom first).
template <typename F>
void ForEachTargetUnder(Vec2 p, F&& hit) {
    for (Canvas* c : Canvas::Roots()) {
        WalkCanvas(*c, [&](const UiNode& node) {
            if (!node.blocksRaycasts || !IsRaycastTarget(*node.object)) return;
            // A target scrolled partly out of a mask can be hit only in the part that still shows.
            Rect r = node.clip ? Intersect(node.screenRect, *node.clip) : node.screenRect;
            if (ScreenContains(r, p)) hit(node.object, r);
        });
    }
}
}  // namespace

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 p) const {
    std::vector<RaycastHit> hits;
    ForEachTargetUnder(p, [&](GameObject* object, const Rect& r) { hits.push_back({object, r}); });
    // The walk goes from bottom to top, so reversing puts the topmost hit first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vec2 p) const {
    GameObject* top = nullptr;  // the last drawn is on top
    ForEachTargetUnder(p, [&](GameObject* object, const Rect&) { top = object; });
    return top;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    // The mouse is tested afresh at its current position, while a touch uses the hit remembered
    // for it; an unknown touch id gives false.
    if (pointerId < 0) return Raycast(Input::mousePosition()) != nullptr;
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && HitOf(it->second) != nullptr;
}

GameObject* EventSystem::HitOf(const PointerState& s) const {
    // The remembered hit holds until the canvas trees change, then it is looked up again at the
    // pointer's last position.
    if (s.hitVersion != GameObject::watchedStructureVersion()) {
        s.hit = Raycast(s.position);
        s.hitVersion = GameObject::watchedStructureVersion();
    }
    return s.hit.Get();
}

bool EventSystem::IsPointerOver(const GameObject& object) const {
    auto it = pointers_.find(-1);
    return it != pointers_.end() && IsSelfOrDescendant(HitOf(it->second), object);
}

bool EventSystem::IsPressing(const GameObject& object) const {
    for (auto& [id, s] : pointers_) {
        // The press target is dropped when another object's drag takes over, so a button inside a
        // dragged list stops counting as pressed.
        if (s.held && IsSelfOrDescendant(s.press.Get(), object)) return true;
    }
    return false;
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object) return;
    // Stored before the callbacks, so OnDeselect already sees the new selection. If OnDeselect
    // selects something else, the check below keeps OnSelect from reaching an object that is no
    // longer selected.
    selected_ = object;
    if (old) {
        if (auto* h = HandlerOn<ISelectHandler>(old)) h->OnDeselect();
    }
    if (object && selected_.Get() == object) {
        if (auto* h = HandlerOn<ISelectHandler>(object)) h->OnSelect();
    }
}

bool EventSystem::keyboardCaptured() const {
    // An open drop-down list takes the keyboard whatever is selected; otherwise the selected
    // object's handler decides.
    if (Dropdown::IsAnyExpanded()) return true;
    GameObject* sel = selected_.Get();
    if (!sel) return false;
    auto* h = HandlerOn<ISelectHandler>(sel);
    return h && h->CapturesKeyboard();
}

}  // namespace engine::ui
