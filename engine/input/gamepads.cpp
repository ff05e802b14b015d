/*
 * Turns SDL controller events into the engine's Input state. Start enables the events, Poll drains
 * them once called and HandleEvent translates each one, opening and closing pads as they come and
 * go. Input receives no pad id, so all connected pads act as a single one. VirtualGamepad attaches
 * a software joystick to SDL, so its presses travel the same path as those of a real pad.
 */
#include "engine/input/gamepads.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {
bool started_ = false;
// Owns one reference to each connected pad; Close and Stop give it back. Its size is the connected
// count told to Input.
std::vector<SDL_GameController*> open_;

// Buttons without a PadButton counterpart, such as paddles, give nullopt and are ignored by
// HandleEvent.
std::optional<PadButton> FromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

SDL_GameControllerButton ToSdl(PadButton b) {
    switch (b) {
        case PadButton::A: return SDL_CONTROLLER_BUTTON_A;
        case PadButton::B: return SDL_CONTROLLER_BUTTON_B;
        case PadButton::X: return SDL_CONTROLLER_BUTTON_X;
        case PadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
        case PadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
        case PadButton::Guide: return SDL_CONTROLLER_BUTTON_GUIDE;
        case PadButton::Start: return SDL_CONTROLLER_BUTTON_START;
        case PadButton::LeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
        case PadButton::RightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
        case PadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
        case PadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
        case PadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
        case PadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
        case PadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
        case PadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
        default: return SDL_CONTROLLER_BUTTON_INVALID;
    }
}

// Sint16 reaches one step further below zero: -32768 / 32767 is slightly under -1, hence the
// clamp.
float Axis(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Looks the pad up by instance id, which stays the same while it is connected; device indices
// shift as others come and go.
void Close(SDL_JoystickID id) {
    auto it = std::find_if(open_.begin(), open_.end(), [id](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
    });
    if (it == open_.end()) return;
    // Logged before the close, since the name belongs to the controller. SDL may have no name,
    // hence the "?".
    Log::Info(std::string("Gamepads:: disconnected ") + (SDL_GameControllerName(*it) ? SDL_GameControllerName(*it) : "?"));
    SDL_GameControllerClose(*it);
    open_.erase(it);
    Input::SetPadsConnected(static_cast<int>(open_.size()));
    // A pad pulled out with a button down must not leave the heroine sliding.
    Input::ReleasePad();
}
}  // namespace

bool Gamepads::Start() {
    if (started_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Gamepads:: no game controller support: ") + SDL_GetError());
        return false;
    }
    SDL_GameControllerEventState(SDL_ENABLE);
    started_ = true;
    return true;
}

void Gamepads::Stop() {
    if (!started_) return;
    // Pads are closed and Input is released while the subsystem still runs; quitting it first
    // would leave open_ with dead handles.
    for (auto* c : open_) SDL_GameControllerClose(c);
    open_.clear();
    Input::SetPadsConnected(0);
    Input::ReleasePad();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

bool Gamepads::started() { return started_; }
int Gamepads::Connected() { return static_cast<int>(open_.size()); }

void Gamepads::Poll() {
    if (!started_) return;
    // Reads the devices and queues their events, so that the loop below sees this frame's input.
    SDL_GameControllerUpdate();
    SDL_PumpEvents();
    SDL_Event events[32];
    int n = 0;
    // Takes up to 32 events at a time until none are left; 40 waiting events need two batches.
    // Only the controller range is removed, so keyboard and window events stay queued for their
    // own reader.
    while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0) {
        for (int i = 0; i < n; ++i) HandleEvent(events[i]);
    }
    // The joystick layer's own events are not needed beside the controller's.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

// Returns true for any event in the controller range, even one with no effect here, and false for
// the rest so that the caller can handle them.
bool Gamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // For an added pad, which is a device index; for a removed one it is the instance id.
            // The two must not be mixed, so the id is read from the opened controller.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                bool known = std::any_of(open_.begin(), open_.end(), [id](SDL_GameController* o) {
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(o)) == id;
                });
                if (known) {
                    SDL_GameControllerClose(c);  // opened twice; SDL counts the references
                } else {
                    open_.push_back(c);
                    Log::Info(std::string("Gamepads:: connected ") +
                              (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
                }
            } else {
                Log::Warning(std::string("Gamepads:: cannot open a pad: ") + SDL_GetError());
            }
            Input::SetPadsConnected(static_cast<int>(open_.size()));
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto b = FromSdl(e.cbutton.button)) Input::SetPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // One event carries one axis, so the other is kept from the current stick. Right stick
            // and trigger motion change neither. SDL's y grows downwards and is passed on
            // unflipped.
            Vec2 stick = Input::padStick();
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick.x = Axis(e.caxis.value);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick.y = Axis(e.caxis.value);
            Input::SetPadStick(stick);
            return true;
        }
        default: return e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERSENSORUPDATE;
    }
}

VirtualGamepad::VirtualGamepad() {
    // The subsystem must be running before a virtual joystick can be attached.
    if (!Gamepads::Start()) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Axes and buttons are laid out as in SDL's controller enums, so Set and SetStick can use
    // those values directly as joystick indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual Gamepad";
    deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
    if (deviceIndex_ < 0) {
        Log::Warning(std::string("Gamepads:: cannot attach a virtual pad: ") + SDL_GetError());
        return;
    }
    // If this fails, joystick_ is null: Set and SetStick then do nothing, and Detach falls back on
    // the stored index.
    joystick_ = SDL_JoystickOpen(deviceIndex_);
}

VirtualGamepad::~VirtualGamepad() { Detach(); }

void VirtualGamepad::Detach() {
    if (deviceIndex_ < 0) return;
    if (joystick_) {
        // The id has to be read before the close; afterwards the handle is no longer valid.
        SDL_JoystickID id = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_));
        SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
        joystick_ = nullptr;
        // The device index may have moved since it was attached; find it again.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    } else {
        SDL_JoystickDetachVirtual(deviceIndex_);
    }
    // Marks the pad as gone, so the destructor does nothing after an explicit Detach.
    deviceIndex_ = -1;
}

void VirtualGamepad::Set(PadButton button, bool down) {
    if (!joystick_) return;
    // Only changes the virtual device; Input sees the press when SDL next updates, as in
    // Gamepads::Poll.
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), ToSdl(button), down ? 1 : 0);
}

void VirtualGamepad::SetStick(Vec2 stick) {
    if (!joystick_) return;
    // Mirrors Axis: -1 becomes -32767 and is read back as exactly -1. Clamping first keeps the
    // cast within Sint16.
    auto value = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); };
    auto* j = static_cast<SDL_Joystick*>(joystick_);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, value(stick.x));
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, value(stick.y));
}

}  // namespace engine
