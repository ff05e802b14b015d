#pragma once
// When the next frame starts, for a window that runs at a target rate. Frames are
// started on a fixed grid of deadlines rather than "now plus what is left", so the
// rounding of each sleep does not add up into a slower, uneven rate; a frame that
// ends past its successor's deadline has the next one start at once, and the grid
// goes on from there instead of bursting frames to catch up.

namespace engine {

class FramePacer {
public:
    // The deadline of the next frame's start, in the clock's seconds, for a frame
    // that ended at `now`; `framesPerSecond` may change between calls.
    double NextStart(double now, int framesPerSecond);

    void Reset() { started_ = false; }

private:
    bool started_ = false;
    double next_ = 0;
};

// Sleeps until `deadline` on SDL's performance counter: whole milliseconds while
// more than a couple are left, then short yields, as a sleep can overshoot by a
// millisecond and at 120 Hz that is an eighth of the frame.
void SleepUntil(double deadline);

// SDL's performance counter in seconds.
double CounterSeconds();

}  // namespace engine
