/*
 * Finds widgets by name on the laid-out canvases and plays input at them through the shared Input
 * state. A name leads to an object, the object to the centre of its visible rect, and that point
 * to pointer moves and button changes, with frames run in between so the UI can take them in. A
 * driver holds just its step callback; pointer and key state live in Input and carry over from one
 * call to the next.
 */
#include "engine/ui/ui_driver.hpp"

#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"

namespace engine::ui {

namespace {
// Compares from the last segment upwards: for "Panel/OK" the object must be named OK, then its
// parent Panel, and whatever lies above is not checked. Running out of parents before segments
// fails, and an empty path matches any object.
bool MatchesPath(const GameObject& o, std::string_view path) {
    const GameObject* cur = &o;
    while (!path.empty()) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!cur || cur->name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        const Transform* p = cur->transform().parent();
        cur = p ? &p->gameObject() : nullptr;
    }
    return true;
}

// The name and the component must be on the same object. One with the right name but no T is
// passed over and the search goes on, so a Label named OK does not hide a later Button named OK.
template <typename T>
T* FindWith(std::string_view name) {
    // Layout first, so a just-built screen is found where it will be drawn.
    for (Canvas* c : Canvas::Roots()) ApplyCanvasLayout(*c);
    T* found = nullptr;
    for (Canvas* c : Canvas::Roots()) {
        WalkCanvas(*c, [&](const UiNode& node) {
            // The callback cannot end the walk, so once something is found the remaining nodes are
            // skipped here.
            if (found || !MatchesPath(*node.object, name)) return;
            if (auto* t = node.object->GetComponent<T>()) found = t;
        });
        if (found) break;
    }
    return found;
}
}  // namespace

GameObject* FindUiObject(std::string_view name) {
    if (auto* rt = FindWith<RectTransform>(name)) return &rt->gameObject();
    return nullptr;
}
Button* FindButton(std::string_view name) { return FindWith<Button>(name); }
Toggle* FindToggle(std::string_view name) { return FindWith<Toggle>(name); }
Slider* FindSlider(std::string_view name) { return FindWith<Slider>(name); }
Dropdown* FindDropdown(std::string_view name) { return FindWith<Dropdown>(name); }
InputField* FindInputField(std::string_view name) { return FindWith<InputField>(name); }
ScrollView* FindScrollView(std::string_view name) { return FindWith<ScrollView>(name); }
Label* FindLabel(std::string_view name) { return FindWith<Label>(name); }

Vec2 PressPointOf(const GameObject& object) {
    for (Canvas* c : Canvas::Roots()) ApplyCanvasLayout(*c);
    Rect visible{};
    bool found = false;
    for (Canvas* c : Canvas::Roots()) {
        WalkCanvas(*c, [&](const UiNode& node) {
            if (found || node.object != &object) return;
            // Uses the visible part, so a half-scrolled item is pressed where it shows: a rect
            // from y 0 to 100 clipped to 0 to 40 is pressed at y 20.
            visible = node.clip ? Intersect(node.screenRect, *node.clip) : node.screenRect;
            found = true;
        });
    }
    // A negative point marks an object that no canvas walk reached; Click tests x for it.
    if (!found) return {-1, -1};
    return visible.Center();
}

bool ReceivesPressAt(const GameObject& object, Vec2 p) {
    GameObject* hit = EventSystem::Current().Raycast(p);
    // Climbs from the hit object, so a press on a button's label counts for the button. With no
    // hit the loop is not entered and the result is false.
    for (GameObject* o = hit; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == &object) return true;
    }
    return false;
}

UiDriver::UiDriver(std::function<void()> step) : step_(std::move(step)) {}

void UiDriver::Frames(int n) {
    for (int i = 0; i < n; ++i) step_();
}

bool UiDriver::Click(std::string_view name) {
    GameObject* o = FindUiObject(name);
    if (!o) return false;
    return Click(*o);
}

bool UiDriver::Click(const GameObject& object) {
    Vec2 p = PressPointOf(object);
    if (p.x < 0) return false;
    // Asked before the click, since the click itself may close or cover the object.
    bool top = ReceivesPressAt(object, p);
    ClickAt(p);
    return top;
}

void UiDriver::MovePointer(Vec2 p) {
    Input::SetMousePosition(p);
    Frames(1);
}

void UiDriver::PointerDown(Vec2 p) {
    Input::SetMousePosition(p);
    Input::SetMouseButton(MouseButton::Left, true);
    Frames(1);
}

void UiDriver::PointerUp(Vec2 p) {
    Input::SetMousePosition(p);
    Input::SetMouseButton(MouseButton::Left, false);
    Frames(1);
}

void UiDriver::ClickAt(Vec2 p) {
    PointerDown(p);
    PointerUp(p);
}

void UiDriver::Drag(Vec2 from, Vec2 to, int steps) {
    PointerDown(from);
    // At least one step keeps the division below defined. With 4 steps from x 0 to 100 the pointer
    // stops at 25, 50, 75 and 100, so it has arrived before the release.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::SetMousePosition(Lerp(from, to, t));
        Frames(1);
    }
    PointerUp(to);
}

void UiDriver::Scroll(Vec2 p, float steps) {
    Input::SetMousePosition(p);
    // The frame clears its wheel steps when it begins; they go in after that.
    EventSystem::Current().RunAtNextTick([steps] { Input::AddScroll(steps); });
    Frames(1);
}

void UiDriver::Type(const std::string& utf8) {
    // The text is captured by copy because the callback runs later, inside the frame stepped
    // below.
    EventSystem::Current().RunAtNextTick([utf8] { Input::AddText(utf8); });
    Frames(1);
}

void UiDriver::Press(Key key, std::initializer_list<Key> modifiers) {
    std::vector<Key> mods(modifiers);
    // Modifiers go down before the key and stay down through its frame, so the UI sees the
    // combination; the second frame lets it see the release.
    for (Key m : mods) Input::SetKey(m, true);
    EventSystem::Current().RunAtNextTick([key] { Input::SetKey(key, true); });
    Frames(1);
    Input::SetKey(key, false);
    for (Key m : mods) Input::SetKey(m, false);
    Frames(1);
}

}  // namespace engine::ui
