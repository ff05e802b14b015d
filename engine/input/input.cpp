#include "engine/input/input.hpp"

#include <array>

namespace engine {
namespace {
constexpr size_t kKeys = static_cast<size_t>(Key::Count);
struct InputState {
    std::array<bool, kKeys> held{}, down{}, up{};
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
}  // namespace

bool Input::GetKey(Key key) { return S().held[K(key)]; }
bool Input::GetKeyDown(Key key) { return S().down[K(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[K(key)]; }
bool Input::AnyKeyDown() {
    for (bool d : S().down) {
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

void Input::BeginFrame() {
    auto& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.scroll = 0;
    s.text.clear();
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == Touch::Phase::Ended; });
    for (auto& t : s.touches) t.phase = Touch::Phase::Stationary;
}

void Input::SetKey(Key key, bool down) {
    auto& s = S();
    size_t k = K(key);
    if (s.held[k] == down) return;
    s.held[k] = down;
    (down ? s.down : s.up)[k] = true;
}

void Input::SetMousePosition(Vec2 position) { S().mouse = position; }

void Input::SetMouseButton(MouseButton button, bool down) {
    auto& s = S();
    size_t b = M(button);
    if (s.mouseHeld[b] == down) return;
    s.mouseHeld[b] = down;
    (down ? s.mouseDown : s.mouseUp)[b] = true;
}

void Input::AddScroll(float steps) { S().scroll += steps; }
void Input::AddText(const std::string& utf8) { S().text += utf8; }
void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }

void Input::Reset() {
    auto& s = S();
    std::string clipboard = s.clipboard;
    s = InputState{};
    s.clipboard = clipboard;
}

}  // namespace engine
