// A run as the autoplay plays it, headless and without drawing: the cost of a
// frame of logic and physics, the worst frame, and whether objects and heap stay flat.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/demo/autoplay.hpp"
#include "game/demo/run_starter.hpp"

namespace {

// Both benchmarks build one of these to get a game already in play. The constructor does all the
// set-up, so whatever follows it measures frames of a run and not the loading before it.
struct RunHarness {
    engine::App app;
    // Config is static because it is called in the initializer list, before the body has run. The
    // handler must be subscribed before LoadScene, or the main scene would load without its
    // AutoPlayer and RunStarter.
    explicit RunHarness(EnvironmentType environment) : app(Config()) {
        engine::Log::SetQuiet(true);
        engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        app.Init();
        GameScenes::RegisterAll();
        auto& scenes = engine::SceneManager::Instance();
        // The environment is captured by value since the handler stays subscribed after the
        // constructor's parameter is gone.
        scenes.sceneLoaded.Subscribe([environment](engine::Scene& scene) {
            scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
            scene.CreateObject("RunStarter").AddComponent<RunStarter>().environment = environment;
        });
        scenes.LoadScene(GameScenes::MainScene);
        scenes.ApplyPendingLoad();
        // Frames run until the player is alive, so start-up frames stay out of the figures. The
        // count of 600 bounds the wait.
        for (int i = 0; i < 600 && TempData::CurrentPlayerState != PlayerState::Alive; ++i) app.Frame();
    }
    static engine::AppConfig Config() {
        engine::AppConfig config;
        config.headless = true;
        config.renderEveryFrame = false;
        return config;
    }
};

void BM_EndlessAutoplayFrame(benchmark::State& state) {
    // Built outside the loop, so its cost is not timed. The argument is the environment's enum
    // value as an integer, cast back here.
    RunHarness run(static_cast<EnvironmentType>(state.range(0)));
    for (auto _ : state) run.app.Frame();
}
BENCHMARK(BM_EndlessAutoplayFrame)->Arg(static_cast<int>(EnvironmentType::Park))
    ->Arg(static_cast<int>(EnvironmentType::City))->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Ten minutes of play (72,000 frames at 120 a second, runs restarted as they end).
void BM_TenMinuteRun(benchmark::State& state) {
    for (auto _ : state) {
        RunHarness run(EnvironmentType::Park);
        std::vector<double> micros;
        // Room for one entry per frame up front, so the vector does not reallocate during the run
        // and disturb the heap readings.
        micros.reserve(72000);
        size_t objectsAtMinute = 0, objectsMax = 0, heapAtMinute = 0, heapMax = 0;
        for (int frame = 0; frame < 72000; ++frame) {
            auto start = std::chrono::steady_clock::now();
            run.app.Frame();
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            // Sampled every 1,200 frames, which is ten seconds of play, and after the frame's time
            // is stored, so the sampling is not in the measured times.
            if (frame % 1200 == 0) {
                size_t objects = engine::SceneManager::Instance().ActiveScene()->ObjectCount();
                size_t heap = mallinfo2().uordblks;
                // Frame 7200 is one minute of play and a multiple of 1,200, so this sample is
                // taken. The maxima start from the same sample and are therefore at least the
                // one-minute values; a growing gap between them shows a leak or build-up.
                if (frame == 7200) {
                    objectsAtMinute = objects;
                    heapAtMinute = heap;
                }
                if (frame >= 7200) {
                    objectsMax = std::max(objectsMax, objects);
                    heapMax = std::max(heapMax, heap);
                }
            }
        }
        std::vector<double> sorted = micros;
        std::sort(sorted.begin(), sorted.end());
        state.counters["median_us"] = sorted[sorted.size() / 2];
        // With 72,000 times the median is entry 36,000 and the 99th percentile entry 71,280,
        // leaving 719 slower frames above it.
        state.counters["p99_us"] = sorted[sorted.size() * 99 / 100];
        state.counters["worst_us"] = sorted.back();
        state.counters["objects_at_1min"] = static_cast<double>(objectsAtMinute);
        state.counters["objects_max_after"] = static_cast<double>(objectsMax);
        state.counters["heap_kb_at_1min"] = static_cast<double>(heapAtMinute) / 1024;
        state.counters["heap_kb_max_after"] = static_cast<double>(heapMax) / 1024;
    }
}
// One iteration is already the full ten minutes, set-up included, so the counters and not the
// reported time describe a single frame.
BENCHMARK(BM_TenMinuteRun)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
