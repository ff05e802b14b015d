#pragma once
// Writing the two level files: the value encodings, the key/value helpers and the
// records in the file's own shape. The level generator and the editor both write
// through these, so every file has one form.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/level/level_item_data.hpp"

// A sweet run as the editor builds it: the first sweet, how many, their spacing
// and the height of the arc they follow.
struct GummyRunRecord {
    GummyType Type = GummyType::GummyBear;
    engine::Vec2 RootPosition;
    int Amount = 1;
    float SpacingMultiplier = 1;
    float CurveHeight = 0;
};

// Every sweet's position of a run: a straight row 0.4 x spacing apart, or a
// quadratic arc whose control point is the curve height above the row's middle.
std::vector<engine::Vec2> GenerateGummyPositions(const GummyRunRecord& run);

// A tile in the file's shape (both sweet-run forms are written from Gummies).
struct TileFileRecord {
    std::string Name;
    std::vector<GroundData> Ground;
    std::vector<DecalData> Decals;
    std::vector<GummyRunRecord> Gummies;
    std::vector<ObstacleData> Obstacles;
    std::vector<PowerupData> Powerups;
    std::vector<LetterData> Letters;
};

struct SegmentFileRecord {
    std::string Name;
    EnvironmentType Environment = EnvironmentType::Park;
    SegmentType Type = SegmentType::Endless;
    int StageNumber = 1;  // as written: counting from 1
    bool CanTestSegment = false;
    std::vector<std::string> Tiles;
};

namespace LevelJson {

inline constexpr std::string_view TilesFileName = "LevelData_Tiles.json";
inline constexpr std::string_view SegmentsFileName = "LevelData_Segments.json";

// The one rounding rule of positions, for the file and the inspector alike: two
// decimals, halves away from zero. Not finite reads as 0.
long long HundredthsOf(float value);
float RoundPositionCoordinate(float value);
// "1.50,-2.00": two decimals each, full stop, whatever the locale.
std::string Vector2ToJSON(engine::Vec2 value);
// Two decimal numbers split at the comma; blanks around them are allowed.
std::optional<engine::Vec2> JSONToVector2(std::string_view text);
// The shortest text that reads back as the same float (0, 90, 12.5).
std::string NumberToJSON(float value);
// A JSON string literal, quotes and escapes included.
std::string QuoteJSONString(std::string_view text);

// Appends "key":value to an object under construction, with the comma when the
// object already has members. The first form quotes and escapes the value; the
// raw form takes ready JSON (a number, a literal, an array, an object).
void AppendKeyValueJSONPair(std::string& json, std::string_view key, std::string_view value);
void AppendKeyRawJSONPair(std::string& json, std::string_view key, std::string_view rawValue);
// Appends ready JSON as the next element of an array under construction.
void AppendJSONElement(std::string& json, std::string_view rawValue);

// One record's text, members in the file's order.
std::string TileJSONString(const TileFileRecord& tile);
std::string SegmentJSONString(const SegmentFileRecord& segment);

// The whole file before normalising (what the editor logs).
std::string BuildTilesText(std::span<const TileFileRecord> tiles);
std::string BuildSegmentsText(std::span<const SegmentFileRecord> segments);

// Parsed and written back indented, one member or element per line, members in
// their order. Empty when the text is not JSON.
std::optional<std::string> NormaliseJSON(std::string_view text);

// The files' final text: built and normalised.
std::string WriteTilesFile(std::span<const TileFileRecord> tiles);
std::string WriteSegmentsFile(std::span<const SegmentFileRecord> segments);

// What an export writes: the given segments, and each tile they use once, in
// the order of first use. Names that match no tile are listed in missingTiles.
struct ExportSelection {
    std::vector<SegmentFileRecord> segments;
    std::vector<TileFileRecord> tiles;
    std::vector<std::string> missingTiles;
};
ExportSelection SelectForExport(std::span<const SegmentFileRecord> segments, std::span<const TileFileRecord> allTiles);

}  // namespace LevelJson
