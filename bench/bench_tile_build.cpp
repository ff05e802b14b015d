// The cost of each build stage of a live tile (one stage runs per frame), on the
// fullest tile of the content folder with the content's own templates.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/decal_templates.hpp"
#include "game/level/ground_templates.hpp"
#include "game/level/level_template_objects.hpp"
#include "game/level/obstacle_templates.hpp"
#include "game/level/tile_controller.hpp"
#include "game/level/tile_loader.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/services/kw_pooling_manager.hpp"

namespace {

// Counts pieces, not entries: a gummy run adds one for each of its locations. A tile with 3 ground
// pieces and two runs of 10 and 5 sweets counts 18.
size_t ContentCount(const TileData& tile) {
    size_t sweets = 0;
    for (auto& run : tile.gummyData) sweets += run.Locations.size();
    return tile.groundData.size() + tile.decalData.size() + tile.obstacleData.size() + sweets +
           tile.powerupData.size() + tile.letterData.size();
}

// What both benchmarks share: a headless app, the fullest tile and a source of pooled sweets. The
// app is declared first, so it is built before the other members and destroyed after them. The raw
// pointers own nothing; they refer to components on game objects created in SetUp.
struct Level {
    // The lambda is called on the spot to give the app its configuration in the member's own
    // initializer.
    engine::App app{[] {
        engine::AppConfig config;
        config.headless = true;
        return config;
    }()};
    KWPoolingManager* pool = nullptr;
    TileController* controller = nullptr;
    TileData fullest;
    LevelTemplateObjects sweetTemplates;
    std::vector<PooledObject*> handedOut;

    // Must succeed before the other methods are used, as it sets pool and controller. It returns
    // false when the app does not start or the tiles file cannot be read, and the benchmarks then
    // skip.
    bool SetUp() {
        engine::Log::SetQuiet(true);
        engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
        if (!app.Init()) return false;
        // Each run has a new app: the remote values' service gets this run's record.
        KWAnalytics::ResetForTests();
        KWAnalytics::Create(KWRemoteConfigData::Instance());
        pool = &engine::GameObject::Create("KWPoolingManager").AddComponent<KWPoolingManager>();
        engine::GameObject::Create("GroundTemplates").AddComponent<GroundTemplates>();
        engine::GameObject::Create("DecalTemplates").AddComponent<DecalTemplates>();
        engine::GameObject::Create("ObstacleTemplates").AddComponent<ObstacleTemplates>();
        auto& loader = engine::GameObject::Create("TileLoader").AddComponent<TileLoader>();
        auto text = engine::Files::ReadText(engine::Files::ContentPath(std::string(LevelJson::TilesFileName)));
        if (!text) return false;
        loader.GenerateData(*text);
        for (auto& [name, tile] : loader.TilesDictionary) {
            // The search starts from an empty tile with a count of 0, and null entries are passed
            // over. On a tie the tile met first stays. The tile is copied, so the benchmark does
            // not depend on the loader's dictionary afterwards.
            if (tile && ContentCount(*tile) > ContentCount(fullest)) fullest = *tile;
        }
        // Sweets as their controller will hand them out: pooled clones of their templates.
        auto& sweetParent = engine::GameObject::Create("Sweets");
        const TemplateCatalog& catalog = TemplateCatalog::Shared();
        for (auto& description : catalog.gummies) {
            if (description) {
                // Templates are keyed by the address of their description in the shared catalog,
                // and spawnGummy looks them up by that address. A copy of the description would
                // not be found.
                sweetTemplates.Add(&*description, LevelTemplateObjects::Build(
                                                      *description, sweetParent.transform(),
                                                      LevelTemplateObjects::Outline::Collectable, 2));
            }
        }
        controller = &engine::GameObject::Create("TileController").AddComponent<TileController>();
        // The controller keeps this function after SetUp returns, so it works through this Level,
        // which must stay in place. A type without a template gives null; each sweet handed out is
        // noted so that ReturnSweets can recycle it.
        controller->contentSources.spawnGummy = [this, &catalog](GummyType type) -> engine::GameObject* {
            const engine::GameObject* templ = sweetTemplates.Find(catalog.GetGummyTemplate(type));
            if (!templ) return nullptr;
            PooledObject* sweet = pool->CreateObject(templ);
            handedOut.push_back(sweet);
            return sweet->Object;
        };
        TempData::currentEnvironment = EnvironmentType::Park;
        return true;
    }

    void ReturnSweets() {
        for (PooledObject* sweet : handedOut) pool->RecycleObject(sweet);
        // Without the clear, the next call would recycle the same sweets a second time.
        handedOut.clear();
    }

    // Lets the engine free what was destroyed.
    void Flush() {
        // Needed from time to time because each iteration adds a tile to activeTiles. The callers
        // pause the timer around it.
        controller->CreateNewLevel();
        app.Frame();
    }
};

// Times a single stage: the argument says which one, and the stages before it are built with the
// timer paused.
void BM_TileBuildStage(benchmark::State& state) {
    Level level;
    if (!level.SetUp()) {
        state.SkipWithError("no headless app or no tiles file");
        return;
    }
    const int stage = static_cast<int>(state.range(0));
    int sinceFlush = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The vector holds pointers, so the reference taken next refers to the tile itself and not
        // to a slot that moves when the vector grows.
        level.controller->activeTiles.push_back(std::make_unique<Tile>(engine::Vec2{0, 0}, level.fullest, nullptr));
        Tile& tile = *level.controller->activeTiles.back();
        while (static_cast<int>(tile.createStage) < stage) tile.BuildNextStage();
        state.ResumeTiming();

        // The only timed call. With argument 3, the start, ground and decal stages have been built
        // above, and this builds the obstacles.
        tile.BuildNextStage();

        state.PauseTiming();
        tile.DestroyTile();
        // Sweets go back at once, as collected or passed ones do: the pool stays at its steady size.
        level.ReturnSweets();
        // With 2,000 iterations this flushes 31 times, the last after 1,984 tiles. Flushing in
        // batches keeps the destroyed tiles from piling up without running a frame for each one.
        if (++sinceFlush == 64) {
            level.Flush();
            sinceFlush = 0;
        }
        // The timer has to be running again when the iteration ends, as the loop itself stops it
        // after the last one.
        state.ResumeTiming();
    }
    state.SetLabel(level.fullest.Name + ", " + std::to_string(ContentCount(level.fullest)) + " pieces");
}
// 0 Start, 1 Ground, 2 Decals, 3 Obstacle, 4 Gummy, 5 Powerup, 6 Letter.
BENCHMARK(BM_TileBuildStage)->DenseRange(0, 6)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Unlike the stage benchmark, the timing here also covers creating the tile, destroying it and
// returning its sweets, so the result is more than the sum of the stages.
void BM_TileBuildWholeTile(benchmark::State& state) {
    Level level;
    if (!level.SetUp()) {
        state.SkipWithError("no headless app or no tiles file");
        return;
    }
    int sinceFlush = 0;
    for (auto _ : state) {
        level.controller->activeTiles.push_back(std::make_unique<Tile>(engine::Vec2{0, 0}, level.fullest, nullptr));
        Tile& tile = *level.controller->activeTiles.back();
        while (tile.createStage != Tile::CreationStage::End) tile.BuildNextStage();
        tile.DestroyTile();
        level.ReturnSweets();
        if (++sinceFlush == 64) {
            // Only the flush is left out of the time. Pausing once in 64 tiles also keeps the cost
            // of the timer calls small.
            state.PauseTiming();
            level.Flush();
            sinceFlush = 0;
            state.ResumeTiming();
        }
    }
    state.SetLabel(level.fullest.Name);
}
BENCHMARK(BM_TileBuildWholeTile)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
