// Frame cost of drawing the world in the software renderer at 1280 x 720: 500
// sprites spread over the view (the scale of a busy stretch of level), drawn
// through the App's scene renderer as a real frame would. The time per iteration
// is the time per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

namespace {

using namespace engine;

void BuildScene(int sprites, bool rotated) {
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    // The placeholder of a missing sprite is rasterized like any SVG sprite, so the
    // benchmark needs no art; the names vary so that several textures are in play.
    const char* names[] = {"bench_a", "bench_b", "bench_c", "bench_d"};
    for (int i = 0; i < sprites; ++i) {
        GameObject& o = GameObject::Create("Sprite");
        float x = -8.5f + static_cast<float>(i % 25) * 0.7f;
        float y = -4.5f + static_cast<float>(i / 25) * 0.45f;
        o.transform().SetPosition({x, y, 0});
        if (rotated) o.transform().SetLocalEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
        auto& r = o.AddComponent<SpriteRenderer>(Sprite(names[i % 4]));
        r.size = {0.6f, 0.6f};
        r.sortingOrder = i % 5;
        r.color = {1, 1, 1, i % 3 == 0 ? 0.8f : 1.0f};
    }
}

void RenderFrames(benchmark::State& state, bool rotated) {
    Log::SetQuiet(true);
    SceneManager::Instance().Reset();
    AppConfig config;
    config.headless = true;
    config.backend.width = 1280;
    config.backend.height = 720;
    auto app = std::make_unique<App>(config);
    if (!app->Init()) {
        state.SkipWithError("no headless renderer");
        return;
    }
    BuildScene(static_cast<int>(state.range(0)), rotated);
    app->Frame();  // rasterize once, outside the timing
    for (auto _ : state) {
        app->renderer().Clear(Color::Black());
        SceneRendering::DrawScenes(app->renderer());
    }
    state.counters["drawn"] = SceneRendering::lastDrawCount();
    app.reset();
    SceneManager::Instance().Reset();
}

void BM_Render500Sprites(benchmark::State& state) { RenderFrames(state, false); }
void BM_Render500RotatedSprites(benchmark::State& state) { RenderFrames(state, true); }

}  // namespace

BENCHMARK(BM_Render500Sprites)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Render500RotatedSprites)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
