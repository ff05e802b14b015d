#pragma once
// Frame time. Game time follows the time scale; real time does not.
#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Time {
public:
    // Seconds of the current frame, scaled by the time scale.
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) {
        timeScale_ = scale < 0 ? 0 : scale;
        deltaTime_ = unscaledDeltaTime_ * timeScale_;  // takes effect within the frame
    }
    // Game seconds since start-up (stops while the time scale is 0).
    static double time() { return time_; }
    // Real seconds since start-up.
    static double realtimeSinceStartup() { return realTime_; }
    static int64_t frameCount() { return frameCount_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Wall-clock date and time; injectable so that runs and tests are repeatable.
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    static std::chrono::system_clock::time_point Now();
    static void SetWallClock(WallClock clock);

    // The app loop advances time once per frame by the real frame duration.
    static void BeginFrame(float realDelta);
    // The rest of this frame runs as if it had lasted realDelta: a replayed run
    // starting mid-frame gets the frame time its recording started in.
    static void SetRestOfFrame(float realDelta) {
        unscaledDeltaTime_ = realDelta;
        deltaTime_ = realDelta * timeScale_;
    }
    // Back to the values at process start (tests).
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double realTime_ = 0;
    static inline int64_t frameCount_ = 0;
    static inline float fixedDeltaTime_ = 1.0f / 120.0f;
    static inline int targetFrameRate_ = 120;
};

}  // namespace engine
