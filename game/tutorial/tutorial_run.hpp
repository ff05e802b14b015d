#pragma once
// The tutorial's run as its screens see it: the stop state they clear when the
// player answers a stop, and the calls they make. TutorialGameController (game/run)
// is the implementation, above the screens, so they need not include it.
class TutorialRun {
public:
    // The tutorial scene's run controller, or null outside the tutorial.
    static TutorialRun* Current() { return current_; }

    bool hitFirstStop = false;
    bool stopped = false;
    bool canCollide = true;
    float slowtimer = 0;

    virtual void RestartGame() = 0;
    virtual void StopPlayer(bool stop) = 0;

    // Whether the heroine's current tile has this word in its name.
    static bool CurrentTileNameHas(const char* word);

protected:
    ~TutorialRun() = default;
    static void SetCurrent(TutorialRun* run) { current_ = run; }

private:
    static inline TutorialRun* current_ = nullptr;
};
