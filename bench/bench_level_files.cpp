// Reading the level files against a bare JSON parse of the same text: the
// readers should cost at most twice the parse. Run on the shipped files and on a
// synthetic tiles file ten times larger.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/platform/files.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/level_file_writer.hpp"

namespace {

// An unreadable file gives empty text, which nlohmann's parse refuses with an exception.
std::string Shipped(std::string_view file) {
    return engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/" + std::string(file)).value_or("");
}

// The shipped tiles ten times over, renamed so every tile stays distinct.
const std::string& TenfoldTiles() {
    // Built once, on first use. The benchmarks pass the text in as an argument, so building it
    // falls before their timed loops.
    static const std::string text = [] {
        // The ordered variant keeps the keys in the file's order, where plain json would sort
        // them.
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(Shipped(LevelJson::TilesFileName));
        nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
        for (int copy = 0; copy < 10; ++copy) {
            // Each tile is taken by value, so renaming and moving it leaves the source intact for
            // the next copy. A tile named "A" becomes "A_0" to "A_9".
            for (auto tile : document["Tiles"]) {
                tile["Name"] = tile["Name"].get<std::string>() + "_" + std::to_string(copy);
                tiles.push_back(std::move(tile));
            }
        }
        document["Tiles"] = std::move(tiles);
        return document.dump(4);
    }();
    return text;
}

const std::string& ShippedTiles() {
    static const std::string text = Shipped(LevelJson::TilesFileName);
    return text;
}
const std::string& ShippedSegments() {
    static const std::string text = Shipped(LevelJson::SegmentsFileName);
    return text;
}

// The baseline: DoNotOptimize keeps the unused result from being discarded along with the parse.
void BareParse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void ReadTiles(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(ParseTilesText(text));
    // Counts bytes just as the baseline does, so the two throughputs compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_BareParse_ShippedTiles(benchmark::State& s) { BareParse(s, ShippedTiles()); }
void BM_ReadTiles_Shipped(benchmark::State& s) { ReadTiles(s, ShippedTiles()); }
void BM_BareParse_TenfoldTiles(benchmark::State& s) { BareParse(s, TenfoldTiles()); }
void BM_ReadTiles_Tenfold(benchmark::State& s) { ReadTiles(s, TenfoldTiles()); }
void BM_BareParse_ShippedSegments(benchmark::State& s) { BareParse(s, ShippedSegments()); }
void BM_ReadSegments_Shipped(benchmark::State& state) {
    // Segments are read against the tile dictionary, so the tiles are parsed once outside the loop
    // and only the segments are timed.
    const TilesParseResult tiles = ParseTilesText(ShippedTiles());
    for (auto _ : state) benchmark::DoNotOptimize(ParseSegmentsText(ShippedSegments(), tiles.dictionary, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ShippedSegments().size()));
}

// Each reader is registered right after the parse of the same text, so the pairs stand together in
// the results.
BENCHMARK(BM_BareParse_ShippedTiles);
BENCHMARK(BM_ReadTiles_Shipped);
BENCHMARK(BM_BareParse_TenfoldTiles);
BENCHMARK(BM_ReadTiles_Tenfold);
BENCHMARK(BM_BareParse_ShippedSegments);
BENCHMARK(BM_ReadSegments_Shipped);

}  // namespace

BENCHMARK_MAIN();
