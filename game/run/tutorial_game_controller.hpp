#pragma once
// The run controller of the first-run tutorial: one scripted run of Cranky Nanu in
// the park. Tiles named "Stop" hold her in front of their obstacle until the player
// presses the button the tile's name asks for ("Jump", "Slide", "Double"); the tile
// named "End" saves the tutorial as done and opens the main scene.
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/scene_instance.hpp"
#include "game/run/run_scene_controls.hpp"
#include "game/tutorial/tutorial_run.hpp"

class TutorialGameController : public engine::Behaviour<TutorialGameController>,
                               public SceneInstance<TutorialGameController>,
                               public RunSceneControls,
                               public TutorialRun {
public:

    engine::RoutineHandle tutorialFadeRoutine;

    // hitFirstStop, stopped, canCollide and slowtimer are the screens' part (TutorialRun).
    float tutorialSpeedMultiplier = 1;
    // Seconds a failed run stays on screen before the pre-game panel comes back.
    float failedRunPause = 1.5f;

    void StopPlayer(bool stop) override;
    void RestartGame() override;
    void EndTutorial();
    void SetCameraTarget(engine::Transform& target);

    // A run is under way (started from the pre-game panel and not ended).
    bool IsRunning() const { return running_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void UpdateStop();
    void UpdateSpeed();
    // Gravity off while she is held (0) or back on (2); optionally her velocity zeroed.
    void SetHeroineHanging(bool hanging, bool stopMoving);
    // The heroine fell, hit something deadly or used up her energy before the end.
    void OnRunFailed();
    engine::Routine ITutorialEndSequence();
    engine::Routine IReturnToPreGame();

    bool redirected_ = false;  // the tutorial was done already: the main scene is on its way
    bool running_ = false;
    bool ending_ = false;
};
