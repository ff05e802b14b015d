#pragma once
// The main scene's run controller as the subsystems below it see it: screens and
// the heroine ask for a restart, an exit or the end of the run through this, so
// that they need not include game/run. GameController is the implementation; a
// scene without one (the tutorial, a screen on its own in a test) has none, and
// callers keep their own handling for that case.
#include <string>

namespace engine {
class Transform;
}

class IRunController {
public:
    static IRunController* Current() { return current_; }

    virtual void RestartGame() = 0;
    virtual void ExitGame() = 0;
    virtual void SetPlayerDead() = 0;
    virtual void SetCameraTarget(engine::Transform& target) = 0;
    // Plays the last run again from its kept replay; false with a line for the
    // player when it cannot be shown.
    virtual bool WatchLastRun(std::string& why) = 0;
    // The layers of the heroine's ground check; 0 where the scene set none.
    virtual int GroundMask() const = 0;

protected:
    ~IRunController() = default;
    static void SetCurrent(IRunController* run) { current_ = run; }

private:
    static inline IRunController* current_ = nullptr;
};
