// libFuzzer target for the two level-file readers. Built only with clang:
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 && ninja -C build/fuzz level_loaders_fuzz
//   build/fuzz/tests/fuzz/level_loaders_fuzz tests/fuzz/corpus -max_total_time=60
// The first byte picks the reading mode; the rest is the file's text. A file that
// was read leaves no problem-free garbage: either it was read, or a problem says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/level/level_file_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const LevelParseMode mode = (data[0] & 1) ? LevelParseMode::Strict : LevelParseMode::Game;
    const bool onlyTicked = (data[0] & 2) != 0;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    TilesParseResult tiles = ParseTilesText(text, mode);
    if (!tiles.fileRead && tiles.problems.empty()) std::abort();
    if (tiles.tiles.size() != tiles.dictionary.size()) std::abort();

    SegmentsParseResult segments = ParseSegmentsText(text, tiles.dictionary, onlyTicked, mode);
    if (!segments.fileRead && segments.problems.empty()) std::abort();
    for (const SegmentFileEntry& segment : segments.segments) {
        if (!IsDefined(segment.environment) || !IsDefined(segment.type)) std::abort();
        for (const TileDataPtr& tile : segment.data.Tiles) {
            if (!tile) std::abort();
        }
    }
    return 0;
}
