#pragma once
// The run controller of the main scene: owns the frame loop of a run and starts,
// ends, restarts and leaves runs.
#include <chrono>
#include <string>

#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/scene_instance.hpp"
#include "game/run/run_scene_controls.hpp"

class IMenuManager;

class GameController : public engine::Behaviour<GameController>, public SceneInstance<GameController>,
                       public RunSceneControls, public IRunController {
public:

    IMenuManager* menuManager = nullptr;
    engine::RoutineHandle tutorialFadeRoutine;
    // A lost run: the player sees her fall before the summary covers the run.
    static constexpr float DeathShownSeconds = 1.5f;
    engine::RoutineHandle deathRoutine;
    bool isFadingTutorial = false;
    std::chrono::system_clock::time_point timeStartedLevel{};

    void RestartGame() override;
    void SetPlayerDead() override;
    void ExitGame() override;
    void SetCameraTarget(engine::Transform& target) override;
    bool WatchLastRun(std::string& why) override;
    int GroundMask() const override { return groundMask; }

    // The run's speed this frame: flight, then sprint, then the normal run.
    static float CurrentRunSpeed(bool wonderNanuFlying, bool sprintActive);
    // Runs started since the process began (the summary line reports it).
    static int RunsStarted() { return runsStarted_; }
    // Runs that reached their level's end tile since the process began.
    static int LevelEndsReached() { return levelEndsReached_; }

    // Plays a clip of the overlay's animator and waits frame by frame until it ends.
    static engine::Routine IPlayOverlayClip(engine::GameObject* overlay, const char* clip);
    // The level end's fade clip, the soft one when the player reduced flashing.
    static const char* FadeClip(bool fadeIn);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine ILevelEndSequence();
    engine::Routine ISummaryAfterDeath(bool forceFail);
    bool IsWonderNanuFlying() const;
    // Stores the top score or the stage reached and logs "LevelCompleted".
    void RecordRunEnd(const std::string& elapsedSeconds);
    // A run whose level could not be built does not start: one line, and one
    // message box a scene.
    void RefuseRunWithoutLevel();
    // The watched run is over: back to the summary of the run that was played.
    void WatchEnded(const std::string& why);
    bool refusedShown_ = false;
    bool runEnded_ = false;
    static inline int runsStarted_ = 0;
    static inline int levelEndsReached_ = 0;
};
