#include "engine/app/frame_pacer.hpp"

#include <SDL.h>

namespace engine {

double FramePacer::NextStart(double now, int framesPerSecond) {
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += 1.0 / framesPerSecond;
    // Late: start at once and keep the grid from here, rather than burst to catch up.
    if (next_ < now) next_ = now;
    return next_;
}

double CounterSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SleepUntil(double deadline) {
    constexpr double kSleepMargin = 0.002;
    for (double left = deadline - CounterSeconds(); left > 0; left = deadline - CounterSeconds()) {
        if (left > kSleepMargin) SDL_Delay(static_cast<Uint32>((left - kSleepMargin) * 1000.0) + 1);
        else SDL_Delay(0);
    }
}

}  // namespace engine
