/*
 * Holds one process-wide input state and turns the raw changes fed to it into held, went-down and
 * went-up answers. Setters compare the new value with the held one and mark an edge only when they
 * differ; the getters just read. Pad buttons and stick directions both pass through UpdatePad,
 * which merges them before looking for an edge. Edges, scroll and text pile up until BeginFrame
 * clears them, so it has to run before a frame's events are fed, not after. Held and down keys
 * live in Input's own arrays, everything else in the state behind S().
 */
#include "engine/input/input.hpp"

#include <array>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
constexpr size_t kPad = static_cast<size_t>(PadButton::Count);
// Past this the stick counts as its direction, below the release point it lets go.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.35f;
struct InputState {
    std::array<bool, kKeys> up{};
    // padButton is what the backend reported, padHeld the merged result after the stick is added;
    // the edges in padDown and padUp come from changes of padHeld.
    std::array<bool, kPad> padButton{}, padHeld{}, padDown{}, padUp{};
    std::array<bool, 4> stickDir{};  // up, down, left, right
    Vec2 stick;
    int pads = 0;
    InputDevice device = InputDevice::Pointer;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    Vec2 mouse;
    float scroll = 0;
    std::string text;
    std::string clipboard;
    std::vector<Touch> touches;
};
InputState& S() {
    static InputState s;
    return s;
}
size_t K(Key k) { return static_cast<size_t>(k); }
size_t M(MouseButton b) { return static_cast<size_t>(b); }
size_t P(PadButton b) { return static_cast<size_t>(b); }

// The merged state of a pad button: the button itself, or the stick for the d-pad.
void UpdatePad(InputState& s, size_t b) {
    bool held = s.padButton[b];
    // Relies on the four d-pad values being consecutive in PadButton and in the order of stickDir:
    // DpadLeft minus DpadUp is 2, the left slot.
    if (b >= P(PadButton::DpadUp) && b <= P(PadButton::DpadRight)) held = held || s.stickDir[b - P(PadButton::DpadUp)];
    // With the d-pad already down, pushing the stick the same way makes no second press, and
    // letting go of one of the two makes no release.
    if (held == s.padHeld[b]) return;
    s.padHeld[b] = held;
    (held ? s.padDown : s.padUp)[b] = true;
    if (held) s.device = InputDevice::Gamepad;
}

// Indexed by Key, so the order must follow the enum; the assert below catches a wrong count but
// not two names swapped.
const char* const kKeyNames[] = {
    "Unknown", "Space", "Return", "Escape", "Backspace", "Delete", "Tab", "Up", "Down", "Left", "Right", "Home", "End",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "LeftAlt", "RightAlt"};
static_assert(std::size(kKeyNames) == kKeys);
const char* const kPadNames[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick",
                                 "LB", "RB", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
static_assert(std::size(kPadNames) == kPad);
}  // namespace

const char* KeyName(Key key) { return key < Key::Count ? kKeyNames[K(key)] : "Unknown"; }
std::optional<Key> KeyFromName(std::string_view name) {
    // Starts at 1 to leave out Key::Unknown: the text "Unknown" gives nullopt like any unmatched
    // name.
    for (size_t i = 1; i < kKeys; ++i) {
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    }
    return std::nullopt;
}
const char* PadButtonName(PadButton button) { return button < PadButton::Count ? kPadNames[P(button)] : "?"; }
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kPad; ++i) {
        if (name == kPadNames[i]) return static_cast<PadButton>(i);
    }
    return std::nullopt;
}

bool Input::GetKeyUp(Key key) { return S().up[K(key)]; }
bool Input::AnyKeyHeldOrDown() {
    // A replay writes the keys every frame; most frames hold none.
    return std::memchr(keyHeld_.data(), true, keyHeld_.size()) || std::memchr(keyDown_.data(), true, keyDown_.size());
}
bool Input::AnyKeyDown() {
    for (bool d : keyDown_) {
        if (d) return true;
    }
    return false;
}
Vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(MouseButton b) { return S().mouseHeld[M(b)]; }
bool Input::GetMouseButtonDown(MouseButton b) { return S().mouseDown[M(b)]; }
bool Input::GetMouseButtonUp(MouseButton b) { return S().mouseUp[M(b)]; }
float Input::mouseScrollDelta() { return S().scroll; }
const std::vector<Touch>& Input::touches() { return S().touches; }
const std::string& Input::inputString() { return S().text; }
const std::string& Input::clipboardText() { return S().clipboard; }
void Input::SetClipboardText(const std::string& text) { S().clipboard = text; }

bool Input::GetPadButton(PadButton b) { return b < PadButton::Count && S().padHeld[P(b)]; }
bool Input::GetPadButtonDown(PadButton b) { return b < PadButton::Count && S().padDown[P(b)]; }
bool Input::GetPadButtonUp(PadButton b) { return b < PadButton::Count && S().padUp[P(b)]; }
bool Input::AnyPadButton() {
    for (bool held : S().padHeld) {
        if (held) return true;
    }
    return false;
}
bool Input::AnyPadButtonDown() {
    for (bool d : S().padDown) {
        if (d) return true;
    }
    return false;
}
Vec2 Input::padStick() { return S().stick; }
int Input::padsConnected() { return S().pads; }
InputDevice Input::lastDevice() { return S().device; }

void Input::BeginFrame() {
    auto& s = S();
    s.padDown.fill(false);
    s.padUp.fill(false);
    keyDown_.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.scroll = 0;
    s.text.clear();
    // An ended touch stays readable for the frame it ended in and goes here, at the start of the
    // next. The others become Stationary until SetTouches brings a new list.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (auto& t : s.touches) t.phase = Touch::Phase::Stationary;
}

void Input::SetKey(Key key, bool down) {
    auto& s = S();
    size_t k = K(key);
    // Key repeats from a backend stop here, so a key held for long gives a single down edge. A
    // press and release in one frame leave both edges set.
    if (keyHeld_[k] == down) return;
    keyHeld_[k] = down;
    (down ? keyDown_[k] : s.up[k]) = true;
    if (down) s.device = InputDevice::Keyboard;
}

void Input::SetMousePosition(Vec2 position) {
    auto& s = S();
    // Only a real move hands lastDevice to the pointer; reporting the same place again leaves the
    // keyboard or gamepad in charge.
    if (position.x != s.mouse.x || position.y != s.mouse.y) s.device = InputDevice::Pointer;
    s.mouse = position;
}

void Input::SetPadButton(PadButton button, bool down) {
    if (button >= PadButton::Count) return;
    auto& s = S();
    s.padButton[P(button)] = down;
    UpdatePad(s, P(button));
}

// Pressing and releasing have separate thresholds so that a stick resting near one doesn't
// flicker. Pushed right to 0.5 it presses DpadRight, back at 0.4 it still holds, and at 0.34 it
// lets go. A diagonal such as (0.6, -0.6) holds right and up together.
void Input::SetPadStick(Vec2 stick) {
    auto& s = S();
    s.stick = stick;
    // How far the stick leans each way, in stickDir's order; y points down, so up is -y.
    const float along[4] = {-stick.y, stick.y, -stick.x, stick.x};
    for (size_t d = 0; d < 4; ++d) {
        if (!s.stickDir[d] && along[d] >= kStickPress) s.stickDir[d] = true;
        if (s.stickDir[d] && along[d] < kStickRelease) s.stickDir[d] = false;
        UpdatePad(s, P(PadButton::DpadUp) + d);
    }
}

void Input::SetPadsConnected(int count) { S().pads = count < 0 ? 0 : count; }

void Input::ReleasePad() {
    auto& s = S();
    s.padButton.fill(false);
    s.stickDir.fill(false);
    s.stick = {};
    // The sources are cleared first, so each button that was held gets a proper up edge here. None
    // can go down, so lastDevice stays as it was.
    for (size_t b = 0; b < kPad; ++b) UpdatePad(s, b);
}

void Input::SetMouseButton(MouseButton button, bool down) {
    auto& s = S();
    size_t b = M(button);
    if (s.mouseHeld[b] == down) return;
    s.mouseHeld[b] = down;
    (down ? s.mouseDown : s.mouseUp)[b] = true;
    if (down) s.device = InputDevice::Pointer;
}

void Input::AddScroll(float steps) { S().scroll += steps; }
void Input::AddText(const std::string& utf8) { S().text += utf8; }
void Input::SetTouches(std::vector<Touch> touches) {
    if (!touches.empty()) S().device = InputDevice::Pointer;
    S().touches = std::move(touches);
}

Input::Held Input::HeldNow() {
    const auto& s = S();
    Held held;
    held.keys.assign(keyHeld_.begin(), keyHeld_.end());
    held.mouse.assign(s.mouseHeld.begin(), s.mouseHeld.end());
    held.pad.assign(s.padHeld.begin(), s.padHeld.end());
    held.mousePosition = s.mouse;
    return held;
}

void Input::RestoreHeld(const Held& held) {
    BeginFrame();
    auto& s = S();
    for (size_t k = 0; k < kKeys; ++k) keyHeld_[k] = k < held.keys.size() && held.keys[k];
    for (size_t b = 0; b < 3; ++b) s.mouseHeld[b] = b < held.mouse.size() && held.mouse[b];
    // The merged state goes into both arrays, so the next UpdatePad with unchanged input finds no
    // difference and makes no edge. Entries beyond a shorter list count as not held.
    for (size_t b = 0; b < kPad; ++b) s.padButton[b] = s.padHeld[b] = b < held.pad.size() && held.pad[b];
    s.stickDir.fill(false);
    s.stick = {};
    s.mouse = held.mousePosition;
}

void Input::Reset() {
    auto& s = S();
    // The clipboard and the number of pads describe the world outside the game, so they outlive
    // the reset. Unlike ReleasePad, this leaves no up edges.
    std::string clipboard = s.clipboard;
    int pads = s.pads;
    s = InputState{};
    keyHeld_.fill(false);
    keyDown_.fill(false);
    s.clipboard = clipboard;
    s.pads = pads;
}

}  // namespace engine
