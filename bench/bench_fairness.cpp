// The fairness analysis of a tile: what the content check runs for every tile
// and environment, and what the editor's view runs (with the reach grid) each
// time a tile changes. Measured on the shipped tile with the most pieces.
#include <benchmark/benchmark.h>

#include "engine/platform/files.hpp"
#include "game/level/content_check.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/tile_fairness.hpp"

namespace {

const TemplateCatalog& Catalog() {
    static TemplateCatalog catalog = [] {
        std::vector<LevelDataProblem> problems;
        auto text = engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/templates.json");
        return TemplateCatalog::Parse(text.value_or(""), problems).value_or(TemplateCatalog{});
    }();
    return catalog;
}

const TileData& Fullest() {
    static TilesParseResult tiles =
        ParseTilesText(engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/LevelData_Tiles.json").value_or(""));
    static const TileData* fullest = [] {
        const TileData* best = tiles.tiles.front().get();
        for (const TileDataPtr& t : tiles.tiles) {
            if (PieceCount(*t) > PieceCount(*best)) best = t.get();
        }
        return best;
    }();
    return *fullest;
}

void BM_TileFairness(benchmark::State& state) {
    const bool withReach = state.range(0) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TileFairness::Analyse(Fullest(), Catalog(), EnvironmentType::Park, withReach));
    }
    state.SetLabel(Fullest().Name + (withReach ? ", with the reach grid" : ", as the content check runs it"));
}
BENCHMARK(BM_TileFairness)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ContentCheckOfTheShippedContent(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CheckContentReport(CRANKY_CONTENT_DIR));
}
BENCHMARK(BM_ContentCheckOfTheShippedContent)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
