// The content check over the shipped content and over a broken copy of it.
#include "game/level/content_check.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/files.hpp"
#include "test_support.hpp"

namespace {

// Each test gets its own directory with fresh copies of the three content files, so it can damage
// them without touching the shipped ones or another test. Tests that need intact content pass
// CRANKY_CONTENT_DIR and only read there.
class ContentCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The copies keep their file names because the check is given only a directory and finds
        // the files in it by name. A file that cannot be copied throws here, which fails the test
        // before its body runs.
        for (const char* file : {"templates.json", "LevelData_Tiles.json", "LevelData_Segments.json"}) {
            std::filesystem::copy_file(std::string(CRANKY_CONTENT_DIR) + "/" + file, copy.File(file));
        }
    }
    // Changes only the first occurrence, so the text to find must be specific enough to hit the
    // intended entry. The assertion on the search fails the test when the content no longer holds
    // that text; otherwise the test would go on to check an undamaged copy. A failed assertion
    // leaves only this helper, and the calling test continues.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = engine::Files::ReadText(copy.File(file)).value_or("");
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        ASSERT_TRUE(engine::Files::WriteTextAtomic(copy.File(file), text));
    }
    testing_support::TempDir copy;
};

TEST_F(ContentCheck, TheShippedContentIsClean) {
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(CRANKY_CONTENT_DIR, out), 0) << out.str();
    EXPECT_NE(out.str().find("is clean"), std::string::npos);
}

TEST_F(ContentCheck, ASegmentNamingAMissingTileFailsWithItsName) {
    // The quotes are part of the search, so a longer name that merely begins with Hop_Single is
    // not hit. The tiles file keeps the right spelling, which leaves this one mention without a
    // tile behind it.
    Replace("LevelData_Segments.json", "\"Hop_Single\"", "\"Hop_Singel\"");
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(copy.path(), out), 1);
    EXPECT_NE(out.str().find("LevelData_Segments.json: segment \"Park_Endless\": names tile \"Hop_Singel\", which is "
                             "not in the tiles file"),
              std::string::npos)
        << out.str();
}

TEST_F(ContentCheck, ATileOverItsPieceBudgetIsNamedOnceNotAsAGapInEverySegment) {
    std::string tiles = engine::Files::ReadText(copy.File("LevelData_Tiles.json")).value_or("");
    auto doc = nlohmann::json::parse(tiles);
    std::string name;
    for (auto& tile : doc["Tiles"]) {
        if (tile["Name"].get<std::string>().find("Start") == std::string::npos) continue;
        name = tile["Name"];
        nlohmann::json points = nlohmann::json::array();
        for (int i = 0; i < 10000; ++i) points.push_back("4.00,1.00");
        tile["GummyBearsGameData"].push_back({{"GummyType", "GummyBear"}, {"GummyAllPosition", points}});
        break;
    }
    ASSERT_FALSE(name.empty()) << "no starting tile in the shipped content";
    ASSERT_TRUE(engine::Files::WriteTextAtomic(copy.File("LevelData_Tiles.json"), doc.dump(1)));
    // Segments still name the refused starting tile, and its place in them could be mistaken for a
    // hole. Gaps must therefore stay at zero, while at least one problem quotes the tile's name.
    int mentions = 0, gaps = 0;
    for (const auto& p : CheckContent(copy.path())) {
        std::string line = p.ToString();
        if (line.find("\"" + name + "\"") != std::string::npos) ++mentions;
        if (line.find("a gap in the ground") != std::string::npos) ++gaps;
    }
    EXPECT_GE(mentions, 1);
    EXPECT_EQ(gaps, 0);
}

TEST_F(ContentCheck, EachKindOfProblemIsReportedWhereItIs) {
    // A duplicate tile name, an unknown enum name, a bad position, a stage without its end
    // and a lost role, all in one copy.
    Replace("LevelData_Tiles.json", "\"Name\": \"Calm_Coins\"", "\"Name\": \"Calm_Sweets\"");
    Replace("LevelData_Tiles.json", "\"ObstacleType\": \"JumpTall2\"", "\"ObstacleType\": \"JumpTallest\"");
    Replace("LevelData_Tiles.json", "\"DecalPosition\": \"5.00,1.00\"", "\"DecalPosition\": \"5.00\"");
    // The line break and indentation in the search pick a Finish_End that closes a tile list, so
    // the file's layout matters here. The first such list belongs to Park_Stage_01, which then
    // ends on Calm_Arc.
    Replace("LevelData_Segments.json", "\"Finish_End\"\n            ]", "\"Calm_Arc\"\n            ]");
    Replace("LevelData_Segments.json", "\"Type\": \"TutorialOne\"", "\"Type\": \"Endless\"");
    auto problems = CheckContent(copy.path());
    // Both texts must be found in the same problem; a place from one and a message from another do
    // not count.
    auto has = [&](const std::string& where, const std::string& what) {
        for (const auto& p : problems) {
            if (p.where.find(where) != std::string::npos && p.what.find(what) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("tile \"Calm_Sweets\"", "used by an earlier tile"));
    EXPECT_TRUE(has("tile \"Tall2_Single\"", "unknown ObstacleType \"JumpTallest\""));
    EXPECT_TRUE(has("tile \"Finish_End\"", "\"5.00\" is not a position"));
    EXPECT_TRUE(has("segment \"Park_Stage_01\"", "has no \"End\" in its name"));
    EXPECT_TRUE(has("environment Park", "has no TutorialOne segment"));
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(copy.path(), out), 1);
}

TEST_F(ContentCheck, AnImpossiblePlaceInAShippedTileIsFound) {
    // Lower the long slide until the sliding heroine no longer fits under it.
    Replace("LevelData_Tiles.json",
            "\"ObstacleType\": \"SlideLong\",\n                    \"ObstaclePosition\": \"5.00,1.00\"",
            "\"ObstacleType\": \"SlideLong\",\n                    \"ObstaclePosition\": \"5.00,0.80\"");
    bool found = false;
    // rfind at position 0 is a prefix test, so whichever environment name follows " in " is
    // accepted.
    for (const auto& p : CheckContent(copy.path())) {
        // Walked in each environment that plays it.
        found |= p.where.rfind("tile \"Slide_Long\" in ", 0) == 0 && p.what.find("cannot be passed") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

TEST_F(ContentCheck, EveryStageIsScoredAndItsThreeStarsAreWithinReach) {
    ContentReport report = CheckContentReport(CRANKY_CONTENT_DIR);
    ASSERT_EQ(report.stages.size(), 15u);
    for (const StageScoreLine& stage : report.stages) {
        // The third threshold is the one that matters for three stars: in Park 10 it is
        // 15,500,000, and the best score at the top level must be at least that.
        EXPECT_GE(stage.top.best, stage.stars[2]) << stage.ToString();
        EXPECT_GE(stage.top.best, stage.levelOne.best) << stage.ToString();
        EXPECT_TRUE(stage.top.EnergyLasts()) << stage.ToString();
    }
    std::ostringstream out;
    RunContentCheck(CRANKY_CONTENT_DIR, out);
    EXPECT_NE(out.str().find("Stage Park 10 (Park_Stage_10, "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("stars from 13,500,000 / 14,500,000 / 15,500,000"), std::string::npos) << out.str();
}

// A stage cut down to its start and its finish, or stretched past her energy.
void RewriteStage(const std::string& file, const std::string& name, size_t keep, size_t repeat) {
    auto json = nlohmann::json::parse(engine::Files::ReadText(file).value_or(""));
    for (auto& segment : json["Segments"]) {
        if (segment["Name"] != name) continue;
        auto tiles = segment["Tiles"];
        nlohmann::json out = nlohmann::json::array();
        for (size_t r = 0; r < repeat; ++r) {
            // The bound i + 1 keeps the last tile out of the repeated part. It is added once after
            // the loops, so the stage still ends on its finish. Keep 4 and repeat 1 give at most 5
            // tiles; keep 7 and repeat 10 give 71 for a stage of eight or more.
            for (size_t i = 0; i + 1 < tiles.size() && i < keep; ++i) out.push_back(tiles[i]);
        }
        out.push_back(tiles.back());
        segment["Tiles"] = out;
    }
    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, json.dump(2)));
}

TEST_F(ContentCheck, AStageWhoseThreeStarsAreOutOfReachFails) {
    // Four opening tiles and the finish leave little to score, while the third star still asks for
    // 15,500,000.
    RewriteStage(copy.File("LevelData_Segments.json"), "Park_Stage_10", 4, 1);
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(copy.path(), out), 1);
    bool found = false;
    for (const auto& p : CheckContent(copy.path())) {
        found |= p.where == "segment \"Park_Stage_10\"" && p.what.find("short of its three stars at 15,500,000") !=
                                                                std::string::npos;
    }
    EXPECT_TRUE(found) << out.str();
}

TEST_F(ContentCheck, AStageLongerThanHerEnergyFails) {
    // Cranky Nanu has 175 energy at her top level: 70 tiles take 200 s.
    RewriteStage(copy.File("LevelData_Segments.json"), "Park_Stage_01", 7, 10);
    bool found = false;
    for (const auto& p : CheckContent(copy.path())) {
        found |= p.where == "segment \"Park_Stage_01\"" && p.what.find("longer than the energy") != std::string::npos;
    }
    EXPECT_TRUE(found);
}

TEST_F(ContentCheck, AMissingFileIsAProblem) {
    std::filesystem::remove(copy.File("LevelData_Tiles.json"));
    auto problems = CheckContent(copy.path());
    ASSERT_FALSE(problems.empty());
    // The missing file must be the first problem, ahead of whatever else the check reports.
    EXPECT_EQ(problems[0].file, "LevelData_Tiles.json");
    EXPECT_NE(problems[0].what.find("cannot be read"), std::string::npos);
}

}  // namespace
