#pragma once
// Keys, mouse and touch for this frame. Backends feed it; tests script it through
// the same calls, so a scripted press behaves like a real one.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class Key {
    Unknown, Space, Return, Escape, Backspace, Delete, Tab, Up, Down, Left, Right, Home, End,
    LeftShift, RightShift, LeftControl, RightControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin at the top left
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
public:
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static bool AnyKeyDown();

    // Screen pixels, origin at the top left of the window.
    static Vec2 mousePosition();
    static bool GetMouseButton(MouseButton button);
    static bool GetMouseButtonDown(MouseButton button);
    static bool GetMouseButtonUp(MouseButton button);
    static float mouseScrollDelta();  // wheel steps this frame, up is positive
    static const std::vector<Touch>& touches();
    // Text typed this frame (UTF-8), as the keyboard layout produced it.
    static const std::string& inputString();
    static const std::string& clipboardText();
    static void SetClipboardText(const std::string& text);

    // Feeding, by backends and scripted input.
    static void BeginFrame();  // clears the per-frame edges
    static void SetKey(Key key, bool down);
    static void SetMousePosition(Vec2 position);
    static void SetMouseButton(MouseButton button, bool down);
    static void AddScroll(float steps);
    static void AddText(const std::string& utf8);
    static void SetTouches(std::vector<Touch> touches);
    // Everything up, nothing typed (tests, focus loss).
    static void Reset();
};

}  // namespace engine
