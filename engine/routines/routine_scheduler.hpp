#pragma once
// Resumes routines in the order they were started. Each frame: routines waiting
// for the next frame, for time, for a condition or a request resume after the
// per-frame updates; routines waiting for the end of the frame resume after drawing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routines/routine.hpp"

namespace engine {

using OwnerId = uint64_t;

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    // Runs the routine at once up to its first wait; returns a handle that stays
    // valid (and reports not running) after the routine ends.
    RoutineHandle Start(OwnerId owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(OwnerId owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;
    size_t RunningCount(OwnerId owner) const;

    // Frame phases, called by the app loop.
    void ResumeFrame();       // after the updates
    void ResumeEndOfFrame();  // after drawing

    // Ends every routine (scene teardown in tests).
    void Clear();

private:
    struct Entry {
        RoutineId id = 0;
        OwnerId owner = 0;
        std::coroutine_handle<Routine::promise_type> handle;
        RoutineId parent = 0;        // the routine that awaits this one
        int64_t waitFrame = 0;       // frame in which the current wait began
        bool waitSetAtEndOfFrame = false;
        double waitUntilTime = 0;
        bool stopped = false;
        bool running = false;
    };

    enum class Phase { Frame, EndOfFrame };
    RoutineScheduler();
    void Step(Entry& e);
    bool Ready(Entry& e, Phase phase) const;
    void Collect();
    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;
    void Resume(Phase phase);
    void StopTree(RoutineId id);
    std::unique_ptr<Entry> NewEntry();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> dead_;   // room for Collect
    std::vector<std::unique_ptr<Entry>> spare_;  // entries of ended routines, for new ones
    RoutineId nextId_ = 1;
    bool inEndOfFramePhase_ = false;
    bool anyStopped_ = false;  // an entry may wait for Collect
};

}  // namespace engine
