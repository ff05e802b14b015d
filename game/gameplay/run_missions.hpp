#pragma once
// Mission progress from what happens in a run; the tutorial counts for nothing.
#include "game/core/enums.hpp"

namespace RunMissions {

bool InTutorial();
void Add(MissionType type);

}  // namespace RunMissions
