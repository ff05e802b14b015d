/*
 * Advances the frame clocks and supplies wall-clock time, from an injected function if one is set
 * and from the system otherwise.
 */
#include "engine/core/time.hpp"

namespace engine {
namespace {
Time::WallClock& Clock() {
    static Time::WallClock clock;
    return clock;
}
}  // namespace

std::chrono::system_clock::time_point Time::Now() {
    auto& clock = Clock();
    return clock ? clock() : std::chrono::system_clock::now();
}

void Time::SetWallClock(WallClock clock) { Clock() = std::move(clock); }

void Time::BeginFrame(float realDelta) {
    unscaledDeltaTime_ = realDelta;
    deltaTime_ = realDelta * timeScale_;
    time_ += deltaTime_;
    realTime_ += realDelta;
    ++frameCount_;
}

// Also drops an injected wall clock, so a test sets its clock after this call.
void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    time_ = realTime_ = 0;
    frameCount_ = 0;
    fixedDeltaTime_ = 1.0f / 120.0f;
    targetFrameRate_ = 120;
    Clock() = nullptr;
}

}  // namespace engine
