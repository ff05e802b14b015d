#pragma once
// Starts a run straight from the main scene (--start), choosing mode, environment,
// heroine and pet the way the menus would.
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"

class RunStarter : public engine::Behaviour<RunStarter> {
public:
    GameMode mode = GameMode::Endless;
    EnvironmentType environment = EnvironmentType::Park;
    int stageNumber = 1;  // counted from 1, as in the segments file
    int level = 0;        // > 0: the heroine and pet are set to it (within their levels) first

    void Start() override;

    // Sets what the pre-game screens set before their play button: mode,
    // environment, heroine, pet and, for stages, the stage.
    static void ChooseRun(GameMode mode, EnvironmentType environment, int stageIndex);

private:
    engine::Routine IStartWhenLevelsAreLoaded();
};
