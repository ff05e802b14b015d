/*
 * Keeps one key and one pad button per action, reads them lazily from the settings store and
 * answers whether an action is held or pressed. Lookups go through Loaded(), which fills the
 * shared Bindings on first use and again after Reload or a reset of the save data has cleared the
 * loaded flag. SetKey, SetButton and ResetToDefaults change that shared copy and write it back at
 * once, so memory and store stay in step.
 */
#include "game/services/input_bindings.hpp"

#include <array>
#include <string>

#include "engine/storage/settings.hpp"
#include "game/progression/save_data.hpp"

using engine::Input;
using engine::Key;
using engine::PadButton;

namespace InputBindings {
namespace {
constexpr size_t kActions = static_cast<size_t>(GameAction::Count);
// Both default arrays and kNames are indexed by the value of GameAction, so their order must
// follow the enum's.
constexpr std::array<Key, kActions> kDefaultKeys{Key::Space, Key::S, Key::P};
constexpr std::array<PadButton, kActions> kDefaultButtons{PadButton::A, PadButton::B, PadButton::Start};
// These names also form the storage keys, such as "InputJumpKey" and "InputJumpPadButton";
// changing one would orphan the bindings saved under it.
const char* const kNames[kActions] = {"Jump", "Slide", "Pause"};

struct Bindings {
    bool loaded = false;
    std::array<Key, kActions> keys = kDefaultKeys;
    std::array<PadButton, kActions> buttons = kDefaultButtons;
};
// The static initializer subscribes once, however often B() is called. The handler only clears the
// flag, so the store is read at the next lookup and not during the reset itself.
Bindings& B() {
    static Bindings b;
    // Saved values are read again when the store is (a new store, a reset).
    static bool subscribed = [] {
        SaveData::resetIsLoaded().Subscribe([] { b.loaded = false; });
        return true;
    }();
    (void)subscribed;
    return b;
}
size_t I(GameAction a) { return static_cast<size_t>(a); }
std::string KeyKey(GameAction a) { return std::string("Input") + kNames[I(a)] + "Key"; }
std::string ButtonKey(GameAction a) { return std::string("Input") + kNames[I(a)] + "PadButton"; }

Bindings& Loaded() {
    auto& b = B();
    if (b.loaded) return b;
    auto& store = engine::Settings::Current();
    for (size_t i = 0; i < kActions; ++i) {
        auto a = static_cast<GameAction>(i);
        auto key = engine::KeyFromName(store.GetString(KeyKey(a), engine::KeyName(kDefaultKeys[i])));
        auto button = engine::PadButtonFromName(store.GetString(ButtonKey(a), engine::PadButtonName(kDefaultButtons[i])));
        // A store edited by hand with an unknown name falls back to the default.
        b.keys[i] = key ? *key : kDefaultKeys[i];
        b.buttons[i] = button ? *button : kDefaultButtons[i];
    }
    b.loaded = true;
    return b;
}

// Writes all actions, not just the changed one, so the first change also stores the current
// defaults of the others.
void Save(const Bindings& b) {
    auto& store = engine::Settings::Current();
    for (size_t i = 0; i < kActions; ++i) {
        auto a = static_cast<GameAction>(i);
        store.SetString(KeyKey(a), engine::KeyName(b.keys[i]));
        store.SetString(ButtonKey(a), engine::PadButtonName(b.buttons[i]));
    }
}

// The keys that always do the action besides its bound key.
bool FixedKey(GameAction a, bool (*state)(Key)) {
    switch (a) {
        case GameAction::Jump: return state(Key::Up);
        case GameAction::Slide: return state(Key::Down);
        case GameAction::Pause: return false;  // Escape is the menus' back key, read there
        default: return false;
    }
}
// The query is passed in, so Held and Pressed share one list of fixed inputs.
bool FixedButton(GameAction a, bool (*state)(PadButton)) {
    return a == GameAction::Slide && state(PadButton::DpadDown);
}
}  // namespace

Key KeyFor(GameAction a) { return a < GameAction::Count ? Loaded().keys[I(a)] : Key::Unknown; }
PadButton ButtonFor(GameAction a) { return a < GameAction::Count ? Loaded().buttons[I(a)] : PadButton::Count; }
Key DefaultKey(GameAction a) { return a < GameAction::Count ? kDefaultKeys[I(a)] : Key::Unknown; }
PadButton DefaultButton(GameAction a) { return a < GameAction::Count ? kDefaultButtons[I(a)] : PadButton::Count; }

// A key already bound to another action is swapped, so no action is left without one. From the
// defaults, giving Jump the S key moves Slide to Space. Unknown and out-of-range values are
// refused without saving.
void SetKey(GameAction a, Key key) {
    if (a >= GameAction::Count || key == Key::Unknown || key >= Key::Count) return;
    auto& b = Loaded();
    for (size_t i = 0; i < kActions; ++i) {
        // Must run before the new key is stored, because it hands over this action's old one.
        if (i != I(a) && b.keys[i] == key) b.keys[i] = b.keys[I(a)];
    }
    b.keys[I(a)] = key;
    Save(b);
}

// Swaps like SetKey; from the defaults, giving Jump button B moves Slide to A.
void SetButton(GameAction a, PadButton button) {
    if (a >= GameAction::Count || button >= PadButton::Count) return;
    auto& b = Loaded();
    for (size_t i = 0; i < kActions; ++i) {
        if (i != I(a) && b.buttons[i] == button) b.buttons[i] = b.buttons[I(a)];
    }
    b.buttons[I(a)] = button;
    Save(b);
}

void ResetToDefaults() {
    auto& b = Loaded();
    b.keys = kDefaultKeys;
    b.buttons = kDefaultButtons;
    Save(b);
}

void Reload() { B().loaded = false; }

// One active input is enough: with the defaults, Slide is held by S, Down, pad B or the D-pad's
// down.
bool Held(GameAction a) {
    if (a >= GameAction::Count) return false;
    return Input::GetKey(KeyFor(a)) || Input::GetPadButton(ButtonFor(a)) || FixedKey(a, &Input::GetKey) ||
           FixedButton(a, &Input::GetPadButton);
}

bool Pressed(GameAction a) {
    if (a >= GameAction::Count) return false;
    return Input::GetKeyDown(KeyFor(a)) || Input::GetPadButtonDown(ButtonFor(a)) || FixedKey(a, &Input::GetKeyDown) ||
           FixedButton(a, &Input::GetPadButtonDown);
}

// Names the input of the device used last, and is empty when that is neither keyboard nor gamepad.
std::string Hint(GameAction a) {
    switch (Input::lastDevice()) {
        case engine::InputDevice::Keyboard: return engine::KeyName(KeyFor(a));
        case engine::InputDevice::Gamepad: return std::string("Pad ") + engine::PadButtonName(ButtonFor(a));
        default: return {};
    }
}

const char* ActionName(GameAction a) { return a < GameAction::Count ? kNames[I(a)] : "?"; }

}  // namespace InputBindings
