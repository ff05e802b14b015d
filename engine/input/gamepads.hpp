#pragma once
// Gamepads through SDL's game controller support: pads plugged in before or during
// the game are opened as they come and closed as they go; their buttons and left
// stick reach Input (PadButton). Only the window backend starts this, so headless
// runs stay scripted unless a test attaches a virtual pad.
#include "engine/core/math.hpp"
#include "engine/input/input.hpp"

union SDL_Event;

namespace engine {

class Gamepads {
public:
    // Starts the controller subsystem; false (logged) when the platform has none.
    static bool Start();
    static void Stop();
    static bool started();
    // Reads the controller events waiting in SDL's queue and nothing else.
    static void Poll();
    // One event of the backend's own loop; true if it was a controller's.
    static bool HandleEvent(const SDL_Event& e);
    static int Connected();
};

// A pad made in software that SDL reports like a plugged-in one: it arrives
// through the same hot-plug and button events (tests, demonstrations).
class VirtualGamepad {
public:
    VirtualGamepad();
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    bool attached() const { return deviceIndex_ >= 0; }
    void Press(PadButton button) { Set(button, true); }
    void Release(PadButton button) { Set(button, false); }
    void Set(PadButton button, bool down);
    // -1..1 each way, y down.
    void SetStick(Vec2 stick);
    // Unplugs it (the destructor does too).
    void Detach();

private:
    int deviceIndex_ = -1;
    void* joystick_ = nullptr;
};

}  // namespace engine
