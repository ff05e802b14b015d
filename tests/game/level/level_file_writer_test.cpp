// Writing the level files: value encodings, escaping, sweet-run points, export order.
#include "game/level/level_file_writer.hpp"

#include <gtest/gtest.h>

#include "game/level/level_file_parser.hpp"

namespace {

using engine::Vec2;

// The text is rounded, not cut: 0.006 becomes 0.01 and 2.999 becomes 3.00. A small negative such
// as -0.004 rounds to zero and must lose its sign as well, or the file would hold -0.00.
TEST(LevelFileWriter, PositionsCarryTwoDecimalsWhateverTheValue) {
    struct Case {
        const char* label;
        Vec2 value;
        const char* text;
    } cases[] = {
        {"whole number", {1.5f, -2}, "1.50,-2.00"},
        {"truncated to two places", {1.234f, 0}, "1.23,0.00"},
        {"rounded", {0.006f, 2.999f}, "0.01,3.00"},
        {"tiny negative is not -0.00", {-0.001f, -0.004f}, "0.00,0.00"},
        {"large", {12345.678f, -999.5f}, "12345.68,-999.50"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelJson::Vector2ToJSON(c.value), c.text) << c.label;
}

TEST(LevelFileWriter, PositionsReadBackOrAreRefused) {
    EXPECT_EQ(LevelJson::JSONToVector2("1.50,-2.00"), Vec2(1.5f, -2));
    // Spaces around either number are accepted, so a position typed by hand with loose spacing
    // still reads.
    EXPECT_EQ(LevelJson::JSONToVector2(" 3 , 4.5 "), Vec2(3, 4.5f));
    // Exactly two plain decimal numbers with one comma between them are accepted. Forms that C's
    // own number parsing would take, such as "nan", "inf" and "1e3", are refused too, so a
    // position that reads back is finite.
    for (const char* bad : {"", "1.5", "1.5;2", "a,b", "1.5,", ",2", "1,2,3", "nan,1", "1e3,2", "inf,0"}) {
        EXPECT_FALSE(LevelJson::JSONToVector2(bad).has_value()) << bad;
    }
}

// Saving loses precision on purpose of the format: x = 1.234 is written as "1.23", so the game
// reads 1.23 and not the value held in the record.
TEST(LevelFileWriter, ASavedPointAt1234ReadsBackAs123) {
    // Aggregate initialisation follows declaration order: the name, then ground, decals, sweets,
    // obstacles, powerups and letters. Reordering the record's members would break these literals
    // or change what they fill.
    TileFileRecord tile{"T", {{GroundType::GroundChunk, {1.234f, -0.6f}, 0}}, {}, {}, {}, {}, {}};
    TilesParseResult read = ParseTilesText(LevelJson::WriteTilesFile(std::span(&tile, 1)));
    ASSERT_EQ(read.tiles.size(), 1u);
    EXPECT_FLOAT_EQ(read.tiles[0]->groundData[0].Position.x, 1.23f);
}

TEST(LevelFileWriter, NumbersTakeTheirShortestForm) {
    EXPECT_EQ(LevelJson::NumberToJSON(0), "0");
    // Negative zero compares equal to zero but would normally print with a minus sign, so it needs
    // a case of its own.
    EXPECT_EQ(LevelJson::NumberToJSON(-0.0f), "0");
    EXPECT_EQ(LevelJson::NumberToJSON(90), "90");
    EXPECT_EQ(LevelJson::NumberToJSON(12.5f), "12.5");
    // The float nearest 0.1 is about 0.100000001 when widened to double. The writer must give the
    // shortest text for the float, not the digits of the widened value.
    EXPECT_EQ(LevelJson::NumberToJSON(0.1f), "0.1");
}

// A quote or backslash in a name used to end the string early and corrupt the file.
TEST(LevelFileWriter, NamesWithQuotesAndBackslashesSurviveTheRoundTrip) {
    const std::string names[] = {"Say \"hi\"", "back\\slash", "tab\tand\nnewline", "Ünïcode tile"};
    std::vector<TileFileRecord> tiles;
    for (const std::string& name : names) tiles.push_back({name, {}, {}, {}, {}, {}, {}});
    // The segment name ends in a backslash, the hardest spot: unescaped, it would swallow the
    // closing quote of the string.
    SegmentFileRecord segment{"Seg \"quoted\" \\", EnvironmentType::Park, SegmentType::Endless, 1, false,
                              {names[0], names[1], names[2], names[3]}};

    TilesParseResult readTiles = ParseTilesText(LevelJson::WriteTilesFile(tiles), LevelParseMode::Strict);
    // The streamed problems[0] is evaluated only when the assertion fails, so an empty list is not
    // indexed.
    ASSERT_TRUE(readTiles.problems.empty()) << readTiles.problems[0].ToString();
    ASSERT_EQ(readTiles.tiles.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(readTiles.tiles[i]->Name, names[i]);

    // Segments are read against the dictionary the tiles produced, so the tiles have to be parsed
    // first. Each escaped name must come back identical in both files, or the lookup of a tile by
    // name would fail.
    SegmentsParseResult readSegments =
        ParseSegmentsText(LevelJson::WriteSegmentsFile(std::span(&segment, 1)), readTiles.dictionary, false);
    ASSERT_TRUE(readSegments.problems.empty()) << readSegments.problems[0].ToString();
    ASSERT_EQ(readSegments.segments.size(), 1u);
    EXPECT_EQ(readSegments.segments[0].data.Name, segment.Name);
    EXPECT_EQ(readSegments.segments[0].data.Tiles[3]->Name, names[3]);
}

TEST(LevelFileWriter, MembersFollowTheFileOrderAndBothSweetFormsAreWritten) {
    // Each list holds one entry, so every member named in the order table below appears in the
    // text.
    TileFileRecord tile{"Order",
                        {{GroundType::GroundFull, {4.99f, -0.6f}, 0}},
                        {{DecalType::Arrow, {1, 1}, 90}},
                        {{GummyType::SilverCoin, {1, 0.6f}, 3, 1, 0}},
                        {{ObstacleType::Jump, {5, 0.4f}, 0}},
                        {{PowerupType::Coin, {2, 1}}},
                        {{LetterType::Z, {3, 1}}}};
    const std::string text = LevelJson::WriteTilesFile(std::span(&tile, 1));
    const char* order[] = {"\"FileName\"", "\"Tiles\"", "\"Name\"", "\"Ground\"", "\"GroundType\"",
                           "\"GroundPosition\"", "\"GroundRotation\"", "\"Decals\"", "\"GummyBearsGameData\"",
                           "\"GummyAllPosition\"", "\"GummyBearsEditorData\"", "\"GummyRootPosition\"",
                           "\"GummyAmount\"", "\"GummySpacingMultiplier\"", "\"GummyCurveHeight\"", "\"Obstacles\"",
                           "\"Powerups\"", "\"PowerupPosition\"", "\"Letters\"", "\"LetterType\""};
    // The search for each key starts where the one before it was found, so a key that comes too
    // early is not seen and fails. The quotes are part of the keys, which keeps "Ground" from
    // matching inside "GroundType".
    size_t at = 0;
    for (const char* key : order) {
        size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order";
        at = found;
    }
    // Indented: one member per line.
    EXPECT_NE(text.find("\n            \"Name\": \"Order\",\n"), std::string::npos) << text;
    // The run starts at x = 1 with spacing multiplier 1, which puts sweets 0.4 apart: the third is
    // at 1 + 2 × 0.4 = 1.80, with y staying at 0.60 because the curve height is 0.
    EXPECT_NE(text.find("\"1.80,0.60\""), std::string::npos);  // third coin of the game form
    // Powerups have a type and a position but no rotation, unlike ground, decals and obstacles.
    EXPECT_EQ(text.find("\"PowerupRotation\""), std::string::npos);
}

TEST(LevelFileWriter, SegmentsWriteStageNumberAsTextAndTheTestFlagAsLiteral) {
    SegmentFileRecord segment{"S", EnvironmentType::Volcano, SegmentType::Stages, 7, true, {"A", "A"}};
    const std::string text = LevelJson::WriteSegmentsFile(std::span(&segment, 1));
    // The quotes around 7 matter: the stage number is written as a string, while CanTestSegment is
    // a bare true.
    EXPECT_NE(text.find("\"SegmentStageNumber\": \"7\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"CanTestSegment\": true"), std::string::npos);
    EXPECT_NE(text.find("\"Environment\": \"Volcano\""), std::string::npos);
    // If "Type" were absent, find would return npos, the largest value, and the comparison would
    // fail rather than pass by accident.
    EXPECT_LT(text.find("\"Type\""), text.find("\"SegmentStageNumber\""));
}

// Sweets stand 0.4 times the spacing multiplier apart in x. The arc row fits a rise of 2t(1 - t) ×
// height with t = i / (amount - 1): for the second of four, t = 1/3 and the rise is 2 × 1/3 × 2/3
// × 2 = 0.889, so y = 2.889. Both ends have no rise. A single sweet, for which amount - 1 would be
// zero, stays at the root.
TEST(LevelFileWriter, SweetRunPointsFollowTheRowOrTheArc) {
    struct Case {
        const char* label;
        GummyRunRecord run;
        std::vector<Vec2> expected;
    } cases[] = {
        {"straight row", {GummyType::GummyBear, {1, 2}, 4, 1, 0}, {{1, 2}, {1.4f, 2}, {1.8f, 2}, {2.2f, 2}}},
        {"arc of height 2", {GummyType::GummyBear, {1, 2}, 4, 1, 2}, {{1, 2}, {1.4f, 2.889f}, {1.8f, 2.889f}, {2.2f, 2}}},
        {"one sweet ignores spacing and curve", {GummyType::GummyBear, {3, 4}, 1, 5, 9}, {{3, 4}}},
        {"amount below one is one", {GummyType::GummyBear, {3, 4}, -3, 1, 0}, {{3, 4}}},
        {"double spacing", {GummyType::GummyBear, {0, 0}, 3, 2, 0}, {{0, 0}, {0.8f, 0}, {1.6f, 0}}},
    };
    for (const Case& c : cases) {
        auto points = GenerateGummyPositions(c.run);
        // Fatal on purpose of the loop below, which indexes expected by the number of points
        // generated.
        ASSERT_EQ(points.size(), c.expected.size()) << c.label;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, c.expected[i].x, 1e-3) << c.label << " point " << i;
            EXPECT_NEAR(points[i].y, c.expected[i].y, 1e-3) << c.label << " point " << i;
        }
    }
}

TEST(LevelFileWriter, ExportKeepsEachUsedTileOnceInOrderOfFirstUse) {
    std::vector<TileFileRecord> tiles = {{"A", {}, {}, {}, {}, {}, {}}, {"B", {}, {}, {}, {}, {}, {}},
                                         {"C", {}, {}, {}, {}, {}, {}}, {"Unused", {}, {}, {}, {}, {}, {}}};
    // Read in list order, the uses are C, A, C, B, A, Gone. Dropping repeats gives C, A, B; "Gone"
    // has no record and is reported apart, and "Unused" is left out because no segment names it.
    std::vector<SegmentFileRecord> segments = {
        {"Second", EnvironmentType::Park, SegmentType::Endless, 1, false, {"C", "A", "C"}},
        {"First", EnvironmentType::City, SegmentType::Stages, 2, false, {"B", "A", "Gone"}},
    };
    LevelJson::ExportSelection selection = LevelJson::SelectForExport(segments, tiles);
    ASSERT_EQ(selection.segments.size(), 2u);
    // Segments keep the order they were passed in, which also decides the order of the tiles.
    EXPECT_EQ(selection.segments[0].Name, "Second");
    std::vector<std::string> names;
    for (auto& t : selection.tiles) names.push_back(t.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(selection.missingTiles, std::vector<std::string>{"Gone"});
}

TEST(LevelFileWriter, KeyValueHelpersSeparateMembersWithCommas) {
    // The helpers append to an object or list that is still open and put a comma in only when a
    // member is already there. The caller writes both the opening and the closing bracket.
    std::string json = "{";
    LevelJson::AppendKeyValueJSONPair(json, "Name", "a\"b");
    // The raw form inserts its value as it stands, so it must already be JSON; the plain form
    // above quotes and escapes its text.
    LevelJson::AppendKeyRawJSONPair(json, "List", "[]");
    std::string list = "[";
    LevelJson::AppendJSONElement(list, "1");
    LevelJson::AppendJSONElement(list, "2");
    LevelJson::AppendKeyRawJSONPair(json, "Numbers", list + "]");
    EXPECT_EQ(json + "}", R"({"Name":"a\"b","List":[],"Numbers":[1,2]})");
    // Text that is cut short gives no value instead of a partly normalised string.
    EXPECT_FALSE(LevelJson::NormaliseJSON("{\"cut\": ").has_value());
}

}  // namespace
