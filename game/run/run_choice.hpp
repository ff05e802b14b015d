#pragma once
// What the pre-game screens set before their play button, for runs started
// without them (the demo player, the editor's test run): mode, environment,
// heroine, pet and, for stages, the stage.
#include "game/core/enums.hpp"

namespace RunChoice {
void ChooseRun(GameMode mode, EnvironmentType environment, int stageIndex);
}
