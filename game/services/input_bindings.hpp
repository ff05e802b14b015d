#pragma once
// The keys and gamepad buttons of the run's three actions, remappable in the
// settings and stored with them. Besides its key, jump is always Up and slide is
// always Down (the arrows also walk the menus); the pad's d-pad down and stick
// down slide too. Escape is always the back key, so pause stays reachable.
#include <string>

#include "engine/input/input.hpp"

enum class GameAction { Jump, Slide, Pause, Count };

namespace InputBindings {

engine::Key KeyFor(GameAction action);
engine::PadButton ButtonFor(GameAction action);
engine::Key DefaultKey(GameAction action);
engine::PadButton DefaultButton(GameAction action);
// Written through to the settings store at once. A key or button taken by another
// action is swapped with it, so no two actions share one.
void SetKey(GameAction action, engine::Key key);
void SetButton(GameAction action, engine::PadButton button);
void ResetToDefaults();
// Every action's key and button read again from the store (a new store, tests).
void Reload();

// This frame's state, from every key and button that does the action.
bool Held(GameAction action);
bool Pressed(GameAction action);  // went down this frame

// What a player presses for the action on the device used last: "Space", "Pad A";
// empty while a pointer was used last.
std::string Hint(GameAction action);
const char* ActionName(GameAction action);

}  // namespace InputBindings
