// The editor's reading of the level files: the records the writer writes, and
// every entry it cannot read listed instead of silently dropped.
#include <gtest/gtest.h>

#include "engine/platform/files.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/level_file_writer.hpp"

namespace {

// A failed read comes back as an empty string, so callers must check for emptiness before they
// parse; otherwise a missing file would look like a parser error.
std::string Content(const std::string& name) {
    return engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/" + name).value_or("");
}

// The shipped files are the source now: reading them into records and writing
// them back must give the very same bytes.
TEST(LevelFileRecords, TheShippedContentResavesByteForByte) {
    const std::string tilesText = Content("LevelData_Tiles.json");
    const std::string segmentsText = Content("LevelData_Segments.json");
    ASSERT_FALSE(tilesText.empty());
    ASSERT_FALSE(segmentsText.empty());
    TileRecordsParseResult tiles = ParseTileRecordsText(tilesText);
    SegmentRecordsParseResult segments = ParseSegmentRecordsText(segmentsText);
    ASSERT_TRUE(tiles.fileRead);
    ASSERT_TRUE(segments.fileRead);
    // Each problem is a non-fatal failure, so a broken content file lists all its bad entries in
    // one run and the byte comparison below still takes place.
    for (const auto& p : tiles.problems) ADD_FAILURE() << p.ToString();
    for (const auto& p : segments.problems) ADD_FAILURE() << p.ToString();
    EXPECT_GT(tiles.tiles.size(), 10u);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files. Equality here
    // also covers indentation, member order and number format, so a change to the writer's layout
    // fails this test until the content files are saved again.
    EXPECT_TRUE(LevelJson::WriteTilesFile(tiles.tiles) == tilesText);
    EXPECT_TRUE(LevelJson::WriteSegmentsFile(segments.segments) == segmentsText);
}

// Each row is a single tile with one fault and a fragment of the message expected for it. A bad
// entry has to be reported without costing the tile that holds it.
TEST(LevelFileRecords, WhatTheEditorCannotReadIsListed) {
    struct Case {
        const char* label;
        const char* tile;
        const char* problem;
    };
    const Case cases[] = {
        {"unknown type name", R"({"Name": "T", "Ground": [{"GroundType": "Lava", "GroundPosition": "1.00,0.00"}]})",
         "unknown GroundType \"Lava\""},
        {"number outside the values",
         R"({"Name": "T", "Powerups": [{"PowerupType": "17", "PowerupPosition": "1.00,0.00"}]})",
         "PowerupType \"17\" is not a PowerupType value"},
        {"bad position", R"({"Name": "T", "Letters": [{"LetterType": "A", "LetterPosition": "abc"}]})",
         "LetterPosition \"abc\" is not a position"},
        {"run with only the game form",
         R"({"Name": "T", "GummyBearsGameData": [{"GummyType": "GummyBear", "GummyAllPosition": ["1.00,1.00"]}]})",
         "hold only the game form"},
        {"run amount not a number",
         R"({"Name": "T", "GummyBearsGameData": [], "GummyBearsEditorData": [{"GummyType": "GummyBear",
             "GummyRootPosition": "1.00,1.00", "GummyAmount": "many", "GummySpacingMultiplier": 1,
             "GummyCurveHeight": 0}]})",
         "GummyAmount \"many\" is not an integer"},
        // Saving writes only what was read, so a misspelt list would be lost without a word.
        {"unknown member", R"({"Name": "T", "obstacles": [{"ObstacleType": "Jump", "ObstaclePosition": "1.00,0.00"}]})",
         "unknown member \"obstacles\" is not read; saving leaves it out"},
    };
    for (const Case& c : cases) {
        // The row's tile is wrapped in the smallest valid file, so the one fault in the text is
        // the row's own.
        TileRecordsParseResult tiles = ParseTileRecordsText(std::string(R"({"Tiles": [)") + c.tile + "]}");
        ASSERT_TRUE(tiles.fileRead) << c.label;
        ASSERT_EQ(tiles.tiles.size(), 1u) << c.label;  // the tile itself stays
        ASSERT_FALSE(tiles.problems.empty()) << c.label;
        bool found = false;
        // The fragment may sit in any of the reported problems, because a row can give rise to
        // more than one; the order of the problems is not checked here.
        for (const auto& p : tiles.problems) found = found || p.ToString().find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.label << ": " << tiles.problems[0].ToString();
    }
    // Unlike a bad entry inside a tile, an unknown Environment drops the whole segment: "S" goes
    // and "Ok" stays. Neither "A" is defined anywhere, since this reader takes the segments text
    // alone and does not look tile names up.
    SegmentRecordsParseResult segments = ParseSegmentRecordsText(
        R"({"Segments": [{"Name": "S", "Environment": "Mars", "Type": "Endless", "Tiles": []},
                         {"Name": "Ok", "Environment": "Park", "Type": "Stages", "SegmentStageNumber": "2",
                          "Tiles": ["A", "A"]}]})");
    ASSERT_EQ(segments.segments.size(), 1u);
    // The stage number is text in the file, "2", and an integer in the record.
    EXPECT_EQ(segments.segments[0].StageNumber, 2);
    // A segment may repeat a tile, so both "A" entries must be kept.
    EXPECT_EQ(segments.segments[0].Tiles.size(), 2u);
    ASSERT_FALSE(segments.problems.empty());
    EXPECT_NE(segments.problems[0].ToString().find("segment \"S\""), std::string::npos);
}

TEST(LevelFileRecords, TextThatIsNotJSONIsAnErrorNotAnEmptyList) {
    // The last text, "[]", is valid JSON but its root is not an object, and it is refused like the
    // broken ones. Each text gives exactly one problem, with fileRead false to tell it from a file
    // holding no tiles.
    for (const char* text : {"", "not json", "{\"Tiles\": ", "[]"}) {
        EXPECT_FALSE(ParseTileRecordsText(text).fileRead) << text;
        EXPECT_EQ(ParseTileRecordsText(text).problems.size(), 1u) << text;
        EXPECT_FALSE(ParseSegmentRecordsText(text).fileRead) << text;
    }
}

TEST(LevelFileRecords, AnyNameSurvivesWriteAndRead) {
    // The name mixes characters that JSON must escape with multi-byte UTF-8. A hex escape in a C++
    // literal runs on while hex digits follow, so text added right after one of these must not
    // begin with 0-9 or a-f.
    const std::string name = "Quote\" back\\slash\nnew line \xC3\xA9t\xC3\xA9 \xE2\x98\x83";
    TileFileRecord tile;
    tile.Name = name;
    tile.Ground.push_back({GroundType::PlatformLong, {1.25f, -0.5f}, 12.5f});
    SegmentFileRecord segment;
    segment.Name = name;
    segment.Tiles = {name};
    // The span views the one record in place, so a single tile can be written without building a
    // vector.
    TileRecordsParseResult tiles = ParseTileRecordsText(LevelJson::WriteTilesFile(std::span(&tile, 1)));
    SegmentRecordsParseResult segments = ParseSegmentRecordsText(LevelJson::WriteSegmentsFile(std::span(&segment, 1)));
    ASSERT_EQ(tiles.tiles.size(), 1u);
    EXPECT_EQ(tiles.tiles[0].Name, name);
    ASSERT_EQ(segments.segments.size(), 1u);
    EXPECT_EQ(segments.segments[0].Name, name);
    EXPECT_EQ(segments.segments[0].Tiles[0], name);
}

}  // namespace
