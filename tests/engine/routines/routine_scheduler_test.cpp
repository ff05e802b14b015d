/*
 * Coroutines that log or count their progress are started on a scene object, then frames are
 * stepped by hand to pin down when they resume and when they are freed. StartRoutine runs a body
 * up to its first wait before it returns, and Step resumes the waits that have come due. The
 * routines write through references into the fixture or a test's locals, so those must outlive the
 * suspended frames.
 */
#include "engine/routines/routine_scheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "test_support.hpp"

namespace {

using engine::Routine;

class RoutineTest : public testing_support::HeadlessTest {
protected:
    engine::GameObject& Owner() {
        if (!owner) owner = &engine::GameObject::Create("owner");
        return *owner;
    }
    engine::GameObject* owner = nullptr;
    std::vector<std::string> trace;
};

// The name is taken by value so that the coroutine frame holds its own copy; a reference to the
// caller's temporary string would dangle after the first wait.
Routine Record(std::vector<std::string>& trace, std::string name) {
    trace.push_back(name + ":start");
    co_await engine::WaitForNextFrame{};
    trace.push_back(name + ":frame " + std::to_string(engine::Time::frameCount()));
    co_await engine::WaitForEndOfFrame{};
    trace.push_back(name + ":end " + std::to_string(engine::Time::frameCount()));
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenResumesInLaterFramesInStartOrder) {
    Step();  // frame 1
    Owner().StartRoutine(Record(trace, "a"));
    Owner().StartRoutine(Record(trace, "b"));
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "b:start"}));
    Step();  // frame 2: next-frame waits resume, then the end-of-frame waits of the same frame
    EXPECT_EQ(trace, (std::vector<std::string>{"a:start", "b:start", "a:frame 2", "b:frame 2", "a:end 2",
                                               "b:end 2"}));
}

Routine WaitGame(int& done, float s) {
    co_await engine::WaitForSeconds{s};
    ++done;
}
Routine WaitReal(int& done, float s) {
    co_await engine::WaitForSecondsRealtime{s};
    ++done;
}

TEST_F(RoutineTest, GameTimeWaitsStopWithTimeScaleZeroWhileRealTimeWaitsRunOn) {
    int game = 0, real = 0;
    Owner().StartRoutine(WaitGame(game, 0.5f));
    Owner().StartRoutine(WaitReal(real, 0.5f));
    engine::Time::SetTimeScale(0);
    Step(120);  // one real second
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    engine::Time::SetTimeScale(1);
    // At 120 steps a second, 59 steps give about 0.492 s of game time, just short of 0.5; two more
    // pass it with a step to spare for rounding.
    Step(59);
    EXPECT_EQ(game, 0) << "half a second of game time has not passed yet";
    Step(2);
    EXPECT_EQ(game, 1);
}

Routine Until(int& resumed, const bool& flag) {
    // Captured by reference so that the condition sees the test's later write; a copy would stay
    // false and the routine would never resume.
    co_await engine::WaitUntil{[&flag] { return flag; }};
    ++resumed;
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    int resumed = 0;
    bool flag = false;
    Owner().StartRoutine(Until(resumed, flag));
    Step(3);
    EXPECT_EQ(resumed, 0);
    flag = true;
    Step();
    EXPECT_EQ(resumed, 1);
}

Routine Child(std::vector<std::string>& trace) {
    trace.push_back("child");
    co_await engine::WaitForNextFrame{};
    trace.push_back("child done");
}
Routine Parent(std::vector<std::string>& trace) {
    trace.push_back("parent");
    // The parent goes on in the same frame the child ends, with no extra frame between them.
    co_await Child(trace);
    trace.push_back("parent after child");
}

TEST_F(RoutineTest, AwaitingARoutineContinuesWhenItEnds) {
    Owner().StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent", "child"}));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"parent", "child", "child done", "parent after child"}));
}

// In a routine that never finishes, this destructor runs only when the suspended frame is
// destroyed, which makes the freeing visible to a test.
struct Flag {
    bool* destroyed;
    ~Flag() { *destroyed = true; }
};
Routine Forever(bool& destroyed, int& ticks) {
    Flag flag{&destroyed};
    while (true) {
        ++ticks;
        co_await engine::WaitForNextFrame{};
    }
}

TEST_F(RoutineTest, DestroyingOrDeactivatingTheOwnerEndsItsRoutines) {
    struct Case {
        const char* label;
        void (*end)(engine::GameObject&);
    };
    const Case cases[] = {
        {"destroy", [](engine::GameObject& o) { engine::GameObject::Destroy(&o); }},
        {"deactivate", [](engine::GameObject& o) { o.SetActive(false); }},
        {"stop all", [](engine::GameObject& o) { o.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto& o = engine::GameObject::Create(c.label);
        bool destroyed = false;
        int ticks = 0;
        auto handle = o.StartRoutine(Forever(destroyed, ticks));
        Step(2);
        EXPECT_EQ(ticks, 3);
        c.end(o);
        // The frame may be freed in a later pass, so destroyed is read after stepping, while both
        // locals it points to still exist.
        Step(2);
        EXPECT_EQ(ticks, 3);
        EXPECT_TRUE(destroyed) << "the routine's frame (and its locals) is freed";
        EXPECT_FALSE(engine::RoutineScheduler::Instance().IsRunning(handle));
    }
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    bool d1 = false, d2 = false;
    int t1 = 0, t2 = 0;
    auto h1 = Owner().StartRoutine(Forever(d1, t1));
    Owner().StartRoutine(Forever(d2, t2));
    // Stopped before any step, so t1 keeps the single tick from its start; the other routine
    // reaches 1 + 3 = 4.
    Owner().StopRoutine(h1);
    Step(3);
    EXPECT_EQ(t1, 1);
    EXPECT_EQ(t2, 4);
    EXPECT_TRUE(d1);
    EXPECT_FALSE(d2);
    Owner().StopAllRoutines();
    Step();  // frees the second frame while d2 still exists
    EXPECT_TRUE(d2);
}

// Ends every routine, itself included, from inside its own step.
Routine EndEverything(bool& destroyed) {
    Flag flag{&destroyed};
    co_await engine::WaitForNextFrame{};
    engine::RoutineScheduler::Instance().Clear();
    // Suspending here returns control to the scheduler with the frame still whole; without this
    // wait the body would finish and set the flag by itself, proving nothing about Clear.
    co_await engine::WaitForNextFrame{};
}

TEST_F(RoutineTest, ARoutineEndedWhileItRunsIsFreedByThePassItRanIn) {
    bool destroyed = false, other = false;
    int ticks = 0;
    Owner().StartRoutine(EndEverything(destroyed));
    Owner().StartRoutine(Forever(other, ticks));
    Step();
    EXPECT_TRUE(other);
    EXPECT_TRUE(destroyed) << "kept while it ran, then freed with the rest";
    EXPECT_EQ(engine::RoutineScheduler::Instance().RunningCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartARoutine) {
    Owner().SetActive(false);
    bool destroyed = false;
    int ticks = 0;
    auto handle = Owner().StartRoutine(Forever(destroyed, ticks));
    EXPECT_FALSE(handle);
    // Calling Forever only builds the routine; zero ticks shows that its body did not run even to
    // the first wait.
    EXPECT_EQ(ticks, 0);
}

}  // namespace
