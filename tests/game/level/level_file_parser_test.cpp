// Reading the level files: the edge cases of the format and the malformed files.
#include "game/level/level_file_parser.hpp"

#include <gtest/gtest.h>

#include "engine/platform/files.hpp"

namespace {

// A fixture that cannot be read becomes an empty text, which the parser reports as a file not
// read, so the tests fail on that instead of crashing here.
std::string Fixture(const std::string& path) {
    return engine::Files::ReadText(std::string(CRANKY_FIXTURES_DIR) + "/level/" + path).value_or("");
}

// Both texts must occur in one and the same problem. An empty text is found in any string, so an
// empty what asks whether there is a problem at that place at all.
bool Mentions(const std::vector<LevelDataProblem>& problems, const std::string& where, const std::string& what) {
    for (const auto& p : problems) {
        if (p.where.find(where) != std::string::npos && p.what.find(what) != std::string::npos) return true;
    }
    return false;
}

// Holds the good tiles file, read the way the game reads it. The assertion in SetUp is fatal, so a
// test body does not run when the file failed to read. The result stays a member because the
// segment tests look up and compare the very records in its dictionary.
class LevelFileParser : public ::testing::Test {
protected:
    void SetUp() override {
        tiles = ParseTilesText(Fixture("good/LevelData_Tiles.json"));
        ASSERT_TRUE(tiles.fileRead);
    }
    TilesParseResult tiles;
};

TEST_F(LevelFileParser, ReadsEveryItemOfATile) {
    const TileData& flat = *tiles.dictionary.at("Flat");
    // The size is asserted before the first element is used, since indexing an empty list would be
    // undefined.
    ASSERT_EQ(flat.groundData.size(), 1u);
    EXPECT_EQ(flat.groundData[0].Type, GroundType::GroundFull);
    EXPECT_EQ(flat.groundData[0].Position, engine::Vec2(4.99f, -0.6f));
    EXPECT_EQ(flat.decalData[0].Rotation, 12.5f);
    ASSERT_EQ(flat.gummyData.size(), 1u);
    EXPECT_EQ(flat.gummyData[0].Type, GummyType::GoldCoin);
    EXPECT_EQ(flat.gummyData[0].Locations.size(), 2u);
    EXPECT_EQ(flat.obstacleData[0].Type, ObstacleType::Slide);
    EXPECT_EQ(flat.powerupData[0].Type, PowerupType::Magnet);
    EXPECT_EQ(flat.letterData[0].Type, LetterType::N);
    // The tiles file alone gives a tile no segment name.
    EXPECT_TRUE(flat.SegmentName.empty());
}

TEST_F(LevelFileParser, EnumeratedValuesReadByNameNumberOrAsZero) {
    const TileData& t = *tiles.dictionary.at("NoLetters");
    EXPECT_TRUE(t.letterData.empty());
    EXPECT_TRUE(t.decalData.empty());
    EXPECT_EQ(t.groundData[0].Type, GroundType::PlatformRegular);  // "4"
    EXPECT_EQ(t.groundData[0].Rotation, 0);                         // missing
    // "Platform" is no GroundType name, so it falls back to value 0, GroundChunk. The game's
    // reading does so without a notice: the single notice counted below is the one for "17". The
    // strict reading makes a problem of both.
    EXPECT_EQ(t.groundData[1].Type, GroundType::GroundChunk);      // "Platform"
    // "17" is a number but no ObstacleType: value 0, with one notice naming it.
    EXPECT_EQ(t.obstacleData[0].Type, ObstacleType::Jump);
    ASSERT_EQ(tiles.notices.size(), 1u);
    EXPECT_NE(tiles.notices[0].ToString().find("\"17\" is not a ObstacleType value"), std::string::npos);
    EXPECT_NE(tiles.notices[0].where.find("NoLetters"), std::string::npos);
}

TEST_F(LevelFileParser, SegmentsShareTheTileRecordsAndCountStagesFromZero) {
    // With false as the last argument, segments are loaded whether or not they are ticked for the
    // editor's test run.
    SegmentsParseResult segments = ParseSegmentsText(Fixture("good/LevelData_Segments.json"), tiles.dictionary, false);
    ASSERT_TRUE(segments.problems.empty()) << segments.problems[0].ToString();
    ASSERT_EQ(segments.segments.size(), 3u);
    const SegmentFileEntry& twice = segments.segments[0];
    ASSERT_EQ(twice.data.Tiles.size(), 3u);
    // The first and third places hold the same pointer, not equal copies, and it is also the one
    // in the dictionary. A change to the record through one place shows in all the others.
    EXPECT_EQ(twice.data.Tiles[0].get(), twice.data.Tiles[2].get());
    EXPECT_EQ(twice.data.Tiles[0].get(), tiles.dictionary.at("Flat").get());
    // The reader stores the file's stage number less one, so 1 in the file becomes 0 here.
    EXPECT_EQ(twice.data.StageNumber, 0);
    EXPECT_EQ(segments.segments[1].environment, EnvironmentType::City);
    EXPECT_EQ(segments.segments[1].type, SegmentType::Stages);
    // No stage number: 0 - 1; the environment given by its number.
    EXPECT_EQ(segments.segments[2].data.StageNumber, -1);
    EXPECT_EQ(segments.segments[2].environment, EnvironmentType::Suburb);
}

TEST_F(LevelFileParser, TheEditorsTestRunLoadsOnlyTickedSegments) {
    SegmentsParseResult ticked = ParseSegmentsText(Fixture("good/LevelData_Segments.json"), tiles.dictionary, true);
    // The same file gives three segments when the last argument is false; with true only StageOne
    // is left.
    ASSERT_EQ(ticked.segments.size(), 1u);
    EXPECT_EQ(ticked.segments[0].data.Name, "StageOne");
}

TEST(LevelFileParserMalformed, ABadTileIsReportedByNameAndTheRestStillLoads) {
    TilesParseResult tiles = ParseTilesText(Fixture("malformed/LevelData_Tiles.json"));
    EXPECT_TRUE(tiles.fileRead);
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"Good\"", "used by an earlier tile"));
    EXPECT_TRUE(Mentions(tiles.problems, "tile #3", "has no Name"));
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"BadPosition\"", "\"3.00;0.40\" is not a position"));
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"BadPosition\"", "entry skipped"));
    // Four texts are looked for but only three problems exist: the position message and "entry
    // skipped" belong to the same problem. The exact count also proves that the intact tiles raise
    // none.
    EXPECT_EQ(tiles.problems.size(), 3u);
    // The tile with the bad obstacle stays, without that obstacle.
    EXPECT_EQ(tiles.dictionary.size(), 3u);
    // The three tiles left are Good, BadPosition and AfterTheBadOnes. The second Good and the tile
    // without a name are dropped, while a bad obstacle costs its tile only that obstacle.
    ASSERT_TRUE(tiles.dictionary.count("BadPosition"));
    EXPECT_TRUE(tiles.dictionary.at("BadPosition")->obstacleData.empty());
    EXPECT_TRUE(tiles.dictionary.count("AfterTheBadOnes"));
    EXPECT_EQ(tiles.dictionary.at("Good")->groundData.size(), 1u);  // the first "Good" is kept
    for (const auto& p : tiles.problems) EXPECT_EQ(p.file, "LevelData_Tiles.json");
}

// One budget of pieces per tile, the same for the game and the content check: a
// tile over it, or with a piece far outside it, is refused by name.
TEST(LevelFileParserMalformed, ATileOverItsPieceBudgetOrReachingFarOutIsRefusedByName) {
    // Builds one run of n sweets at the same point, with a comma before each point but the first.
    // Each point counts as one piece of the tile, so n sets the piece count directly.
    auto sweets = [](int n) {
        std::string points;
        for (int i = 0; i < n; ++i) points += std::string(i ? "," : "") + "\"1.00,1.00\"";
        return R"("GummyBearsGameData": [{"GummyType": "GummyBear", "GummyAllPosition": [)" + points + "]}]";
    };
    // The problem text is a part of the expected message and is compared only for tiles that are
    // refused.
    struct Case {
        std::string items;
        bool kept;
        const char* problem;
    };
    // The first two rows sit on either side of the limit: 399 sweets and one ground make 400
    // pieces and pass, 400 sweets and one ground make 401 and do not. So sweets and grounds share
    // one budget, and the limit itself is allowed. The last two rows hold a single piece each and
    // are refused for distance, one in x and one in y.
    const Case cases[] = {
        {sweets(kMaxPiecesPerTile - 1) + R"(, "Ground": [{"GroundType": "GroundFull", "GroundPosition": "0.00,0.00"}])",
         true, ""},
        {sweets(kMaxPiecesPerTile) + R"(, "Ground": [{"GroundType": "GroundFull", "GroundPosition": "0.00,0.00"}])",
         false, "holds 401 pieces, over the budget of 400"},
        {sweets(10000), false, "holds 10000 pieces"},
        {R"("Ground": [{"GroundType": "GroundFull", "GroundPosition": "1000000.00,0.00"}])", false,
         "has ground at 1000000.00,0.00, more than 50 units from the tile"},
        {R"("Obstacles": [{"ObstacleType": "Jump", "ObstaclePosition": "2.00,-80.00"}])", false, "has an obstacle at"},
    };
    for (LevelParseMode mode : {LevelParseMode::Game, LevelParseMode::Strict}) {
        for (const Case& c : cases) {
            // The tile Next follows the one under test, so its presence shows that a refusal does
            // not stop the reading of the file.
            std::string text = R"({"Tiles": [{"Name": "Big", )" + c.items + R"(}, {"Name": "Next"}]})";
            TilesParseResult tiles = ParseTilesText(text, mode);
            // The strict reading also wants the editor's form of the sweets.
            if (mode == LevelParseMode::Game || !c.kept) {
                EXPECT_EQ(tiles.dictionary.count("Big") == 1, c.kept) << c.problem;
            }
            EXPECT_EQ(tiles.dictionary.count("Next"), 1u);
            if (!c.kept) {
                EXPECT_TRUE(Mentions(tiles.problems, "tile \"Big\"", c.problem)) << c.problem;
            }
        }
    }
}

TEST(LevelFileParserMalformed, AMissingTypeIsToldInTheGamesReading) {
    TilesParseResult tiles =
        ParseTilesText(R"({"Tiles": [{"Name": "T", "Ground": [{"GroundPosition": "0.00,0.00"}]}]})");
    // The ground entry without a type does not cost the tile its place; it is read as value 0, and
    // the notice says so.
    ASSERT_EQ(tiles.dictionary.count("T"), 1u);
    EXPECT_TRUE(Mentions(tiles.notices, "tile \"T\"", "has no GroundType; read as GroundChunk"));
}

// Lists that are missing read as empty; a tile with none at all, or a member the
// game cannot read (a misspelt list), is told, and the tile still loads.
TEST(LevelFileParserMalformed, UnreadListsAreToldInTheGamesReading) {
    struct Case {
        const char* members;
        const char* notice;  // null: nothing is told
    };
    // Any one known list is enough to avoid the empty-tile notice, even when that list is empty.
    // The lower-case "obstacles" row shows that member names are matched by case: the list is
    // reported as unknown and not read.
    const Case cases[] = {
        {R"("Ground": [])", nullptr},
        {R"("Letters": [{"LetterType": "N", "LetterPosition": "0.00,0.00"}])", nullptr},
        {R"("Extra": 1)", "unknown member \"Extra\" is not read"},
        {R"("obstacles": [{"ObstacleType": "Jump", "ObstaclePosition": "1.00,0.00"}], "Ground": [])",
         "unknown member \"obstacles\" is not read"},
        {R"("Comment": "x")", "has no item lists; read as an empty tile"},
    };
    for (const Case& c : cases) {
        // The comma is added only when there are members to follow the name, which keeps the text
        // valid JSON.
        const std::string text = std::string(R"({"Tiles": [{"Name": "T")") + (*c.members ? ", " : "") + c.members +
                                 "}]}";
        TilesParseResult tiles = ParseTilesText(text);
        EXPECT_EQ(tiles.dictionary.count("T"), 1u) << c.members;
        if (c.notice) {
            EXPECT_TRUE(Mentions(tiles.notices, "tile \"T\"", c.notice)) << c.members;
        } else {
            // The first notice is indexed only when the expectation has failed, as the message is
            // not evaluated otherwise, so an empty list is fine here.
            EXPECT_TRUE(tiles.notices.empty()) << c.members << ": " << tiles.notices[0].ToString();
        }
    }
    // A tile with nothing but its name gets the same notice as one whose only other member is a
    // comment.
    EXPECT_TRUE(Mentions(ParseTilesText(R"({"Tiles": [{"Name": "T"}]})").notices, "tile \"T\"",
                         "has no item lists; read as an empty tile"));
}

// Each malformed entry spoils only itself: the tile, its other items and the
// segments naming it all stay.
TEST(LevelFileParserMalformed, ABadEntrySkipsOnlyThatEntry) {
    // The three counts are what must be left in the tile after the bad entry is dropped, not what
    // the text holds.
    struct Case {
        const char* label;
        const char* items;  // the members of one tile besides its name
        size_t grounds, obstacles, runs;
        const char* problem;
    };
    // Most rows pair the bad entry with a good one, and the message counts entries from one, so
    // "ground 1" is the first in its list. A bad rotation drops the whole obstacle instead of
    // reading it as 0. In the sweets row the broken point costs its run, while the second run
    // stays.
    const Case cases[] = {
        {"position not numbers", R"("Ground": [{"GroundType": "GroundFull", "GroundPosition": "abc"},
                                               {"GroundType": "GroundFull", "GroundPosition": "1.00,0.00"}])",
         1, 0, 0, "ground 1: GroundPosition \"abc\" is not a position"},
        {"rotation a string", R"("Obstacles": [{"ObstacleType": "Jump", "ObstaclePosition": "1.00,0.00",
                                                "ObstacleRotation": "ninety"}],
                                 "Ground": [{"GroundType": "GroundFull", "GroundPosition": "1.00,0.00"}])",
         1, 0, 0, "obstacle 1: ObstacleRotation \"ninety\" is not a number"},
        {"sweet point broken", R"("GummyBearsGameData": [{"GummyType": "GummyBear", "GummyAllPosition": ["1.00,x"]},
                                                         {"GummyType": "GummyBear", "GummyAllPosition": ["1.00,1.00"]}])",
         0, 0, 1, "sweet run 1: point 1 \"1.00,x\" is not a position"},
        {"entry not an object", R"("Ground": [7, {"GroundType": "GroundFull", "GroundPosition": "1.00,0.00"}])", 1, 0,
         0, "ground 1 is not an object"},
    };
    for (const Case& c : cases) {
        std::string text = std::string(R"({"Tiles": [{"Name": "T", )") + c.items + "}]}";
        TilesParseResult tiles = ParseTilesText(text);
        ASSERT_EQ(tiles.dictionary.count("T"), 1u) << c.label;
        const TileData& t = *tiles.dictionary.at("T");
        EXPECT_EQ(t.groundData.size(), c.grounds) << c.label;
        EXPECT_EQ(t.obstacleData.size(), c.obstacles) << c.label;
        EXPECT_EQ(t.gummyData.size(), c.runs) << c.label;
        // Exactly one problem means that the good neighbour raised none and the bad entry was not
        // told twice.
        ASSERT_EQ(tiles.problems.size(), 1u) << c.label;
        EXPECT_TRUE(Mentions(tiles.problems, "tile \"T\"", c.problem)) << c.label << ": " << tiles.problems[0].ToString();
    }
}

TEST(LevelFileParserMalformed, ASegmentNamingAMissingTileIsLeftOutWhole) {
    TilesParseResult tiles = ParseTilesText(Fixture("malformed/LevelData_Tiles.json"));
    // The dictionary comes from the malformed tiles file, so the segments that load can name only
    // tiles that survived that reading.
    SegmentsParseResult segments = ParseSegmentsText(Fixture("malformed/LevelData_Segments.json"), tiles.dictionary, false);
    EXPECT_TRUE(Mentions(segments.problems, "segment \"NamesAGhost\"", "names tile \"Ghost\", which is not in the tiles file"));
    EXPECT_TRUE(Mentions(segments.problems, "segment \"WrongRole\"", "Type \"Sideways\" is not a SegmentType name"));
    // Both faulty segments are left out whole: one with a missing tile is not loaded with a
    // shorter list, and an unknown role is not read as value 0 here. The good ones keep their
    // order.
    ASSERT_EQ(segments.segments.size(), 2u);
    EXPECT_EQ(segments.segments[0].data.Name, "Fine");
    EXPECT_EQ(segments.segments[1].data.Name, "AlsoFine");
}

TEST(LevelFileParserMalformed, TextThatIsNotTheFileReadsNothing) {
    // The texts are an empty one, JSON cut off in the middle, an array at the top, Tiles as an
    // object where a list is needed, and a bare number. The same texts go to the segments reader,
    // for which none of them holds a Segments list.
    for (const char* text : {"", "{\"FileName\": \"TileDataFile\", \"Tiles\": [", "[]", "{\"Tiles\": {}}", "42"}) {
        TilesParseResult tiles = ParseTilesText(text);
        EXPECT_FALSE(tiles.fileRead) << text;
        // A file that cannot be used gives a single problem, not one for each thing missing in it.
        EXPECT_EQ(tiles.problems.size(), 1u) << text;
        SegmentsParseResult segments = ParseSegmentsText(text, {}, false);
        EXPECT_FALSE(segments.fileRead) << text;
    }
}

// The content check reads strictly: what the game lets pass as value 0 is a problem.
TEST(LevelFileParserStrict, DoubtfulValuesAreProblems) {
    // This is the file the fixture reads in the game's mode, where "17" gives only a notice and
    // "Platform" nothing. Here both must be problems, while Flat, which has no doubtful value,
    // must have none.
    TilesParseResult tiles = ParseTilesText(Fixture("good/LevelData_Tiles.json"), LevelParseMode::Strict);
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"NoLetters\"", "unknown GroundType \"Platform\""));
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"NoLetters\"", "\"17\" is not a ObstacleType value"));
    EXPECT_FALSE(Mentions(tiles.problems, "tile \"Flat\"", ""));

    // Both segments are named A, so the three expectations below look at the same place and differ
    // only in the message. The first has a stage number that is a word; the second repeats the
    // name and has an empty tile list.
    const char* segments = R"({"FileName": "SegmentDataFile", "Segments": [
        {"Name": "A", "Environment": "Park", "Type": "Stages", "SegmentStageNumber": "zero", "Tiles": ["Flat"]},
        {"Name": "A", "Environment": "Park", "Type": "Endless", "SegmentStageNumber": "1", "Tiles": []}]})";
    SegmentsParseResult read = ParseSegmentsText(segments, tiles.dictionary, false, LevelParseMode::Strict);
    EXPECT_TRUE(Mentions(read.problems, "segment \"A\"", "SegmentStageNumber is missing or not a whole number"));
    EXPECT_TRUE(Mentions(read.problems, "segment \"A\"", "the name is used by an earlier segment"));
    EXPECT_TRUE(Mentions(read.problems, "segment \"A\"", "has no tiles"));
}

TEST(LevelFileParserStrict, TheTwoSweetFormsMustAgree) {
    // In T the game form lists two points while the editor form asks for three, so they cannot
    // agree. The amount in Huge still fits a 32-bit int (the largest is 2,147,483,647), so it is
    // the range check and not an overflow that must refuse it. Positions writes "1.5,2" where the
    // strict form would be "1.50,2.00".
    const char* text = R"({"FileName": "TileDataFile", "Tiles": [{"Name": "T",
        "GummyBearsGameData": [{"GummyType": "GummyBear", "GummyAllPosition": ["1.00,2.00", "1.40,2.00"]}],
        "GummyBearsEditorData": [{"GummyType": "GummyBear", "GummyRootPosition": "1.00,2.00", "GummyAmount": 3,
                                  "GummySpacingMultiplier": 1, "GummyCurveHeight": 0}]},
        {"Name": "Huge", "GummyBearsGameData": [{"GummyType": "GummyBear", "GummyAllPosition": []}],
        "GummyBearsEditorData": [{"GummyType": "GummyBear", "GummyRootPosition": "1.00,2.00", "GummyAmount": 2000000000,
                                  "GummySpacingMultiplier": 1, "GummyCurveHeight": 0}]},
        {"Name": "Positions", "Ground": [{"GroundType": "GroundChunk", "GroundPosition": "1.5,2"}]}]})";
    TilesParseResult tiles = ParseTilesText(text, LevelParseMode::Strict);
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"T\"", "does not give the positions of the game form"));
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"Huge\"", "GummyAmount 2000000000 is outside"));
    EXPECT_TRUE(Mentions(tiles.problems, "tile \"Positions\"", "not written with two decimals"));
}

}  // namespace
