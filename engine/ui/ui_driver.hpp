#pragma once
// Finding widgets by object name and pressing them through the real routing: the
// pointer is moved over the widget and pressed and released through engine::Input
// across frames, so a press that an overlay would block is blocked here too.
//
//   UiDriver ui(*app);
//   ASSERT_TRUE(ui.Click("PlayButton"));
//   ui.Type("Nanu"); ui.Press(Key::Return);
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

class Button;
class Toggle;
class Slider;
class Dropdown;
class InputField;
class ScrollView;
class Label;

// The first active object on a canvas (drawing order) with this name; a path
// "Panel/OK" matches an object "OK" whose parent is "Panel".
GameObject* FindUiObject(std::string_view nameOrPath);
Button* FindButton(std::string_view name);
Toggle* FindToggle(std::string_view name);
Slider* FindSlider(std::string_view name);
Dropdown* FindDropdown(std::string_view name);
InputField* FindInputField(std::string_view name);
ScrollView* FindScrollView(std::string_view name);
Label* FindLabel(std::string_view name);

// Where a press would land on the object: the centre of its visible (clipped) rect.
Vec2 PressPointOf(const GameObject& object);
// The top-most raycast target at the point is the object or one of its children.
bool ReceivesPressAt(const GameObject& object, Vec2 screenPoint);

class UiDriver {
public:
    // Steps frames with app.Frame(); the app is above the UI, so it is any type with Frame().
    template <typename AppT>
        requires requires(AppT& app) { app.Frame(); }
    explicit UiDriver(AppT& app) : UiDriver(std::function<void()>([&app] { app.Frame(); })) {}
    // Runs one frame.
    UiDriver(std::function<void()> step);

    // Presses and releases on the named object; false if it is missing or something
    // else is on top at its press point (the press is still made, as a player would).
    bool Click(std::string_view name);
    bool Click(const GameObject& object);
    void ClickAt(Vec2 screenPoint);
    void PointerDown(Vec2 screenPoint);
    void PointerUp(Vec2 screenPoint);
    void MovePointer(Vec2 screenPoint);
    // Press at from, move to to in steps frames, release.
    void Drag(Vec2 from, Vec2 to, int steps = 8);
    // Wheel steps (up positive) with the pointer at the point.
    void Scroll(Vec2 screenPoint, float steps);
    // Text as the platform's text input delivers it.
    void Type(const std::string& utf8);
    // A key press (down one frame, up the next) with modifiers held.
    void Press(Key key, std::initializer_list<Key> modifiers = {});
    void Frames(int n = 1);

private:
    std::function<void()> step_;
};

}  // namespace engine::ui
