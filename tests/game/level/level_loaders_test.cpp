// The two loaders run as scene objects over the asynchronous content read.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_loader.hpp"
#include "test_support.hpp"

namespace {

// Runs both loaders in a scene of their own. A test calls Boot first, then LoadBoth, then steps
// frames until the result is in, because the content is read asynchronously.
class LevelLoaders : public testing_support::HeadlessTest {
protected:
    // The content folder is set before the loaders exist, so their reads go to the fixture. The
    // scene load is only requested by LoadScene and applied by ApplyPendingLoad; the object is
    // created after that, in the new scene.
    void Boot(const std::string& contentDir) {
        engine::Files::SetContentDir(contentDir);
        engine::SceneManager::Instance().Register(0, "LevelLoaders", [](engine::Scene&) {});
        engine::SceneManager::Instance().LoadScene(0);
        engine::SceneManager::Instance().ApplyPendingLoad();
        auto& object = engine::GameObject::Create("Loaders");
        tiles = &object.AddComponent<TileLoader>();
        segments = &object.AddComponent<SegmentLoader>();
    }
    // Both loads start together without waiting: the segments loader itself holds back until the
    // tiles are done, since segments refer to tiles.
    void LoadBoth() {
        tiles->Load();
        segments->Load();
    }
    // Watches the tiles loader alone and accepts either outcome, so a wait ends on failure as well
    // as on success.
    bool Settled() const {
        return tiles->loadingProgress == TileLoadingProgress::Completed ||
               tiles->loadingProgress == TileLoadingProgress::Error;
    }
    static std::string FixtureDir(const char* name) { return std::string(CRANKY_FIXTURES_DIR) + "/level/" + name; }

    // Both pointers are null until Boot runs. The components belong to the scene's object, not to
    // the fixture.
    TileLoader* tiles = nullptr;
    SegmentLoader* segments = nullptr;
};

TEST_F(LevelLoaders, LoadTheTilesThenTheSegments) {
    Boot(FixtureDir("good"));
    ASSERT_EQ(TileLoader::Instance, tiles);
    ASSERT_EQ(SegmentLoader::Instance, segments);
    EXPECT_EQ(tiles->loadingProgress, TileLoadingProgress::NotStarted);
    LoadBoth();
    // Checked before any step, so the state must change inside Load itself and not when the read
    // comes back.
    EXPECT_EQ(tiles->loadingProgress, TileLoadingProgress::InProgress);
    EXPECT_TRUE(segments->Segments.empty());
    // Segments are filled after the tiles, so waiting for them covers both loaders.
    ASSERT_TRUE(StepUntil([&] { return !segments->Segments.empty(); }, 10));
    EXPECT_EQ(tiles->loadingProgress, TileLoadingProgress::Completed);
    EXPECT_EQ(tiles->TilesDictionary.size(), 2u);
    ASSERT_EQ(segments->Segments.size(), 7u);
    // Every environment gets an entry for each segment type, even where the file has none. A
    // non-empty Segments therefore means that loading finished, not that a given list holds
    // anything.
    for (const auto& environment : segments->Segments) EXPECT_EQ(environment.types.size(), 4u);
    const auto& endless = segments->SegmentsOf(EnvironmentType::Park, SegmentType::Endless);
    ASSERT_EQ(endless.size(), 1u);
    // Comparing addresses shows that the segment shares the dictionary's tile instead of holding a
    // copy of it.
    EXPECT_EQ(endless[0].Tiles[0].get(), tiles->TilesDictionary.at("Flat").get());
    EXPECT_EQ(segments->SegmentsOf(EnvironmentType::City, SegmentType::Stages).size(), 1u);
    EXPECT_EQ(segments->SegmentsOf(EnvironmentType::Suburb, SegmentType::BonusTime).size(), 1u);
}

TEST_F(LevelLoaders, FromTheEditorOnlyTickedSegmentsLoad) {
    Boot(FixtureDir("good"));
    // Set before loading starts, so that it is in force when the segments are picked.
    TempData::fromLevelEditor = true;
    LoadBoth();
    ASSERT_TRUE(StepUntil([&] { return !segments->Segments.empty(); }, 10));
    // The same fixture gives one endless park segment in the test above, so the empty list here
    // comes from the flag alone.
    EXPECT_TRUE(segments->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty());
    EXPECT_EQ(segments->SegmentsOf(EnvironmentType::City, SegmentType::Stages).size(), 1u);
}

// A file that is not JSON used to leave the tiles loader InProgress for ever,
// with the segments loader waiting on it.
TEST_F(LevelLoaders, AnUnreadableTilesFileEndsInErrorAndNoSegmentsLoad) {
    // The capture is opened before Boot so that it also holds lines logged while the loaders
    // start.
    engine::LogCapture log;
    Boot(FixtureDir("not_json"));
    LoadBoth();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 10));
    EXPECT_EQ(tiles->loadingProgress, TileLoadingProgress::Error);
    EXPECT_TRUE(log.Contains("TileLoader:: GenerateData: LevelData_Tiles.json: not valid JSON"));
    // Further steps give the segments loader time to react to the error; checking at once would
    // pass even if it went on to load.
    Step(5);
    EXPECT_TRUE(segments->Segments.empty());
}

TEST_F(LevelLoaders, AMissingTilesFileIsARequestError) {
    engine::LogCapture log;
    Boot(FixtureDir("no_such_folder"));
    LoadBoth();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 10));
    EXPECT_EQ(tiles->loadingProgress, TileLoadingProgress::Error);
    EXPECT_TRUE(log.Contains("TileLoader:: GetDataFromURL: An error occured. Error:\n"));
    Step(5);
    EXPECT_TRUE(segments->Segments.empty());
}

TEST_F(LevelLoaders, ATilesFileThatIsADirectorySaysSo) {
    testing_support::TempDir content;
    // A directory under the file's name exists and yet cannot be read as text, which is a
    // different case from a missing file.
    std::filesystem::create_directory(content.File("LevelData_Tiles.json"));
    engine::LogCapture log;
    Boot(content.path());
    LoadBoth();
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 10));
    EXPECT_EQ(tiles->loadingProgress, TileLoadingProgress::Error);
    EXPECT_EQ(log.Count("LevelData_Tiles.json: it is a directory, not a file"), 1);
    // If the failed read were passed on as empty text, the JSON parser would complain about the
    // end of input and hide the real cause.
    EXPECT_EQ(log.Count("unexpected end of input"), 0);
}

TEST_F(LevelLoaders, MalformedEntriesAreLoggedAndTheGoodOnesPlay) {
    engine::LogCapture log;
    Boot(FixtureDir("malformed"));
    LoadBoth();
    ASSERT_TRUE(StepUntil([&] { return !segments->Segments.empty(); }, 10));
    // Bad entries do not make the load fail: the state is still Completed and the problems go to
    // the log.
    EXPECT_EQ(tiles->loadingProgress, TileLoadingProgress::Completed);
    EXPECT_TRUE(log.Contains("tile \"BadPosition\""));
    // A segment naming a tile that is not in the dictionary is reported with both names, so the
    // line shows where to look.
    EXPECT_TRUE(log.Contains("SegmentLoader:: GenerateData: LevelData_Segments.json: segment \"NamesAGhost\": names tile \"Ghost\""));
    EXPECT_EQ(segments->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).size(), 1u);
    EXPECT_EQ(segments->SegmentsOf(EnvironmentType::City, SegmentType::Endless).size(), 1u);
}

// One position that is not a number used to drop its whole tile, and with it every
// segment naming the tile.
TEST_F(LevelLoaders, ABadEntrySkipsOnlyItselfWithOneLineNamingIt) {
    engine::LogCapture log;
    Boot(FixtureDir("bad_entry"));
    LoadBoth();
    ASSERT_TRUE(StepUntil([&] { return !segments->Segments.empty(); }, 10));
    // Checked first because at() throws for an absent key, which would end the test with a less
    // helpful message.
    ASSERT_EQ(tiles->TilesDictionary.count("Mixed"), 1u);
    const TileData& mixed = *tiles->TilesDictionary.at("Mixed");
    EXPECT_EQ(mixed.groundData.size(), 1u);
    EXPECT_EQ(mixed.obstacleData.size(), 1u);
    EXPECT_EQ(mixed.gummyData.size(), 1u);
    const auto& endless = segments->SegmentsOf(EnvironmentType::Park, SegmentType::Endless);
    ASSERT_EQ(endless.size(), 1u);
    // The segment still has both its tiles, which shows that the bad ground entry did not remove
    // "Mixed" from the dictionary.
    EXPECT_EQ(endless[0].Tiles.size(), 2u);
    EXPECT_EQ(log.Count("TileLoader:: GenerateData: LevelData_Tiles.json: tile \"Mixed\": ground 2: GroundPosition "
                        "\"abc\" is not a position"),
              1);
    // The line matched above already contains this prefix, so a count of 1 means nothing else was
    // logged about either file.
    EXPECT_EQ(log.Count("LevelData_"), 1);
}

TEST_F(LevelLoaders, ALaterLoadStartsAfresh) {
    Boot(FixtureDir("good"));
    LoadBoth();
    ASSERT_TRUE(StepUntil([&] { return !segments->Segments.empty(); }, 10));
    // Holding the pointer keeps the old tile alive through the reload. Its address cannot then be
    // reused by the new tile, which makes the comparison at the end reliable.
    TileDataPtr first = tiles->TilesDictionary.at("Flat");
    tiles->Load();
    // The dictionary is emptied within Load, before any step, so old tiles cannot be mixed with
    // new ones.
    EXPECT_TRUE(tiles->TilesDictionary.empty());
    ASSERT_TRUE(StepUntil([&] { return Settled(); }, 10));
    EXPECT_NE(tiles->TilesDictionary.at("Flat").get(), first.get());
}

TEST(TileLoaderParseEnum, NamesNumbersAndEverythingElse) {
    engine::LogCapture log;
    EXPECT_EQ(TileLoader::ParseEnum<GroundType>("PlatformRegular"), GroundType::PlatformRegular);
    EXPECT_EQ(TileLoader::ParseEnum<GroundType>("4"), GroundType::PlatformRegular);
    // A name must match in full: "Platform" is only the start of several names and falls back to
    // GroundChunk.
    EXPECT_EQ(TileLoader::ParseEnum<GroundType>("Platform"), GroundType::GroundChunk);
    EXPECT_EQ(TileLoader::ParseEnum<DecalType>(""), DecalType::Arrow);
    // The result equals A because that is the fallback for an unknown letter, not because "a" was
    // matched.
    EXPECT_EQ(TileLoader::ParseEnum<LetterType>("a"), LetterType::A);  // names are case-sensitive
    // Unknown or empty names fall back without a log line, unlike the numbers below.
    EXPECT_TRUE(log.Lines().empty());
    // A number outside the values reads as 0 with one line: the pools have no slot for it.
    EXPECT_EQ(TileLoader::ParseEnum<PowerupType>("6"), PowerupType::Random);
    EXPECT_EQ(TileLoader::ParseEnum<PowerupType>("-1"), PowerupType::Random);
    EXPECT_EQ(log.Count("TileLoader:: ParseEnum:"), 2);
}

}  // namespace
