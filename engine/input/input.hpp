#pragma once
// Keys, mouse and touch for this frame. Backends feed it; tests script it through
// the same calls, so a scripted press behaves like a real one.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class Key {
    Unknown, Space, Return, Escape, Backspace, Delete, Tab, Up, Down, Left, Right, Home, End,
    LeftShift, RightShift, LeftControl, RightControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftAlt, RightAlt,
    Count
};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

// A gamepad's buttons by position (A is the bottom face button), as SDL's game
// controller support names them. The left stick pushed past half way counts as the
// d-pad's direction.
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};

// What the player touched last: the menus show their focus and the HUD its key
// hints only for the keyboard and the gamepad.
enum class InputDevice { Pointer, Keyboard, Gamepad };

// Names for settings files and screens ("Space", "Down", "F5"; "A", "Start").
const char* KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
const char* PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels, origin at the top left
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
public:
    // Inline: the text input and the UI read every key every frame.
    static bool GetKey(Key key) { return keyHeld_[static_cast<size_t>(key)]; }
    static bool GetKeyDown(Key key) { return keyDown_[static_cast<size_t>(key)]; }  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static bool AnyKeyDown();
    static bool AnyKeyHeldOrDown();  // held, or went down this frame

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

    // Any connected gamepad (their buttons are merged).
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    static bool AnyPadButtonDown();
    static bool AnyPadButton();  // any held
    static Vec2 padStick();  // the left stick, -1..1 each way, y down
    static int padsConnected();
    static InputDevice lastDevice();

    // Feeding, by backends and scripted input.
    static void BeginFrame();  // clears the per-frame edges
    static void SetKey(Key key, bool down);
    static void SetMousePosition(Vec2 position);
    static void SetMouseButton(MouseButton button, bool down);
    static void AddScroll(float steps);
    static void AddText(const std::string& utf8);
    static void SetTouches(std::vector<Touch> touches);
    static void SetPadButton(PadButton button, bool down);
    static void SetPadStick(Vec2 stick);
    static void SetPadsConnected(int count);
    // Lets go of every pad button (the last pad was unplugged).
    static void ReleasePad();
    // Everything up, nothing typed (tests, focus loss).
    static void Reset();
    // What is held (keys, mouse buttons, pad buttons, the pointer's place) and putting
    // it back with no edge: a replay undoes the live events of a frame it plays instead.
    struct Held {
        std::vector<bool> keys, mouse, pad;
        Vec2 mousePosition;
    };
    static Held HeldNow();
    static void RestoreHeld(const Held& held);

private:
    static inline std::array<bool, static_cast<size_t>(Key::Count)> keyHeld_{}, keyDown_{};
};

}  // namespace engine
