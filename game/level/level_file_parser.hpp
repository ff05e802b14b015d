#pragma once
// Reading the two level files into the game's records. Plain functions, text in,
// records and problems out: the loaders, the content check, the tests and the
// fuzz target all call them directly.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/level/level_data_problem.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/segment_data.hpp"
#include "game/level/tile_data.hpp"

enum class LevelParseMode {
    // The game's reading: an unknown enumerated name reads as value 0.
    Game,
    // The content check's reading: every doubtful value is a problem.
    Strict,
    // The editor's reading: a value it cannot show (an unknown name) is a problem,
    // since the next save would write something else in its place.
    Editor,
};

using TilesDictionaryMap = std::unordered_map<std::string, TileDataPtr>;

// Sweet runs above this many sweets are taken for a broken file, not a design.
inline constexpr int kMaxGummiesPerRun = 1000;

// The most pieces (ground, decals, obstacles, sweets, powerups, letters) one tile
// may hold: up to four tiles are live at once, and at this many each a frame is
// still built and run within its budget. The shipped tiles hold at most 71. The
// game's loader, --check-content and the editor all refuse a tile over it.
inline constexpr int kMaxPiecesPerTile = 400;
// Pieces lie within this distance of their tile's origin (a tile is 9.99 long):
// one placed further is a broken number, not a design.
inline constexpr float kMaxPieceOffset = 50.0f;

int PieceCount(const TileData& tile);
// Why a tile cannot be played as it stands (over the piece budget, a piece far
// outside it); empty when it can.
std::string TileBudgetProblem(const TileData& tile);

struct TilesParseResult {
    // The text was JSON with a "Tiles" array; false means nothing was read.
    bool fileRead = false;
    std::vector<TileDataPtr> tiles;  // good tiles, file order
    TilesDictionaryMap dictionary;
    // A malformed tile is listed here and left out; the rest still load.
    std::vector<LevelDataProblem> problems;
    // Names of the tiles left out for their problems.
    std::vector<std::string> rejectedNames;
    // Values read as 0 because their number is outside the enumeration (game mode).
    std::vector<LevelDataProblem> notices;
};

TilesParseResult ParseTilesText(std::string_view text, LevelParseMode mode = LevelParseMode::Game);

struct SegmentFileEntry {
    SegmentData data;
    EnvironmentType environment = EnvironmentType::Park;
    SegmentType type = SegmentType::Endless;
    bool canTest = false;
    std::vector<std::string> tileNames;
};

struct SegmentsParseResult {
    bool fileRead = false;
    std::vector<SegmentFileEntry> segments;  // good segments, file order
    // A segment naming a missing tile, or with an undefined environment or role,
    // is listed here and left out whole: half a stage could never reach its end.
    std::vector<LevelDataProblem> problems;
};

// onlyTestSegments: the editor's test run, which loads only the ticked segments.
SegmentsParseResult ParseSegmentsText(std::string_view text, const TilesDictionaryMap& tiles, bool onlyTestSegments,
                                      LevelParseMode mode = LevelParseMode::Game);

// The editor's reading: the records the writer writes, sweet runs in their editor
// form. Every entry it cannot read is listed in problems and left out, so the
// editor can say what a save over the file would lose.
struct TileRecordsParseResult {
    bool fileRead = false;
    std::vector<TileFileRecord> tiles;
    std::vector<LevelDataProblem> problems;
};
TileRecordsParseResult ParseTileRecordsText(std::string_view text);

struct SegmentRecordsParseResult {
    bool fileRead = false;
    std::vector<SegmentFileRecord> segments;  // tile names as written; the editor resolves them
    std::vector<LevelDataProblem> problems;
};
SegmentRecordsParseResult ParseSegmentRecordsText(std::string_view text);
