#pragma once
// Brings the designer back from a test run: when the run ends, or on Escape, the
// editor scene is loaded again (it restores its workspace, selection and camera).
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/core/enums.hpp"

class LETestRunReturn : public engine::Behaviour<LETestRunReturn> {
public:
    // The first ticked segment decides the run's mode and environment.
    GameMode mode = GameMode::Endless;
    EnvironmentType environment = EnvironmentType::Park;
    int stageNumber = 1;
    // Seconds the end of the run stays on screen before the editor comes back.
    float returnDelay = 1.5f;

    void Start() override;
    void Update() override;
    static void ReturnToEditor();

private:
    engine::Routine IRun();
    bool started_ = false;
};
