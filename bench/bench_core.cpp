// The frame loop and the routine scheduler.
#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/run/game_scenes.hpp"

namespace {

// Drawing is off unless asked for, so by default a frame's time is that of its logic.
engine::AppConfig HeadlessConfig(bool draw = false) {
    engine::AppConfig config;
    config.headless = true;
    config.renderEveryFrame = draw;
    return config;
}

// state.range(0): 1 draws every frame in software at 1280x720, 0 runs the logic only.
void BM_FrameMainSceneIdle(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
    engine::App app(HeadlessConfig(state.range(0) != 0));
    if (!app.Init()) {
        state.SkipWithError("no headless app");
        return;
    }
    GameScenes::RegisterAll();
    engine::SceneManager::Instance().LoadScene(GameScenes::MainScene);
    // LoadScene only queues the scene; applying the load here keeps its cost out of the timed
    // frames.
    engine::SceneManager::Instance().ApplyPendingLoad();
    // Ten untimed frames let first-frame work finish before measuring.
    for (int i = 0; i < 10; ++i) app.Frame();
    for (auto _ : state) app.Frame();
}
BENCHMARK(BM_FrameMainSceneIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Never finishes, so each routine stays scheduled for the whole benchmark. It counts through a
// reference, so the counter must outlive every resumption.
engine::Routine Ticker(int& ticks) {
    while (true) {
        ++ticks;
        co_await engine::WaitForNextFrame{};
    }
}

void BM_Resume10000Routines(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::App app(HeadlessConfig());
    if (!app.Init()) {
        state.SkipWithError("no headless app");
        return;
    }
    auto& owner = engine::GameObject::Create("owner");
    int ticks = 0;
    for (int i = 0; i < 10000; ++i) owner.StartRoutine(Ticker(ticks));
    for (auto _ : state) app.Frame();
    // The + 1 allows for one tick of each routine outside the timed frames. With 99 iterations,
    // 1,000,000 ticks over 100 give the expected 10,000 per frame.
    state.counters["resumed/frame"] = static_cast<double>(ticks) / static_cast<double>(state.iterations() + 1);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
