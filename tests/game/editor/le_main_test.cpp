// The editor scene run headless on a copy of the content: creating through its
// buttons and renamer, saving and loading, the questions it asks, and the test
// run that plays the ticked segments and comes back.
#include "game/editor/le_main.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/os.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/editor/le_panels.hpp"
#include "game/level/content_check.hpp"
#include "game/level/tile_controller.hpp"
#include "game/ui/menu_settings.hpp"
#include "le_editor_fixture.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Files;

class LEMainTest : public le_test::EditorTest {
protected:
    // answer is the reply the editor's questions get. Starting from no means that a test has to
    // set it to yes before anything it asks about goes ahead.
    LEMainTest() { answer = false; }

    // The renamer as the designer uses it: the bar's button, a typed name, Confirm.
    void CreateByName(engine::ui::Button* button, const std::string& name) {
        // The click handlers are invoked directly, without a pointer. A refused name leaves the
        // panel open, so the last assertion catches it and prints the panel's own message.
        button->onClick.Invoke();
        ASSERT_TRUE(main().renamerPanel->IsOpen());
        main().renamerPanel->nameInput->SetText(name);
        main().renamerPanel->confirmButton->onClick.Invoke();
        ASSERT_FALSE(main().renamerPanel->IsOpen()) << main().renamerPanel->duplicateTextObject->text;
    }

};

TEST_F(LEMainTest, LoadingAndSavingTheShippedContentChangesNoByte) {
    // The texts are read before the editor opens, so a change made by loading would show up as
    // well as one made by saving.
    const std::string tiles = Tiles(), segments = Segments();
    OpenEditor();
    EXPECT_GT(main().masterTilesList.size(), 10u);
    EXPECT_TRUE(main().unreadableEntries().empty());
    ASSERT_TRUE(main().SaveData());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(Tiles() == tiles);
    EXPECT_TRUE(Segments() == segments);
    // The previous pair went to the backups.
    EXPECT_EQ(LEFiles::ListBackups(main().BackupFolder()).size(), 1u);
}

// A tile with one item of each kind is built, placed in a segment, saved, checked and played, and
// the editor must then return with its segment, selection and grid step.
TEST_F(LEMainTest, ATileOfEveryKindInANewSegmentPassesTheCheckAndIsPlayedInTheTestRun) {
    OpenEditor();
    CreateByName(main().newTileButton, "Every Kind");
    LETileInstance* tileInstance = main().WorkspaceTile();
    ASSERT_NE(tileInstance, nullptr);
    LETileData& tile = *tileInstance->Data;
    tile.CreateNewGround().SetType(GroundType::GroundFull);
    // 4.995 is half of 9.99, the distance between neighbouring tiles that is checked further down.
    tile.thisTileGround[0]->SetStartPosition({4.995f, -0.6f});
    tile.CreateNewDecal().SetStartPosition({1, 1.5f});
    LEGummyData& run = tile.CreateNewGummyBear();
    run.SetStartPosition({2, 1});
    run.SetAmount(5);
    run.SetCurveHeight(1);
    LEObstacleData& obstacle = tile.CreateNewObstacle();
    obstacle.SetStartPosition({6, 0.4f});
    // The new item is selected; moving it keeps it selected with its outline.
    EXPECT_EQ(main().GetSelectedHierarchyObject(), tileInstance->obstacleInstances[0].get());
    EXPECT_TRUE(main().drawRendererBounds);
    tile.CreateNewPowerup().SetType(PowerupType::Magnet);
    tile.thisTilePowerups[0]->SetStartPosition({8, 1.5f});
    tile.CreateNewLetter().SetType(LetterType::N);
    tile.thisTileLetters[0]->SetStartPosition({3.5f, 2.5f});
    // Each item is shown from the game's templates; a letter's type change dropped
    // its selection with the object it rebuilt.
    EXPECT_EQ(main().GetSelectedHierarchyObject(), nullptr);
    EXPECT_NE(tileInstance->obstacleInstances[0]->SceneObject(), nullptr);
    // One clone is expected for each piece of the run, matching the amount of 5 set above.
    EXPECT_EQ(tileInstance->gummyInstances[0]->CloneCount(), 5u);
    // The hierarchy: the tile and its items, decals left out.
    EXPECT_EQ(main().hierarchyPanel->hierarchyObjectList.size(), 6u);

    // The workspace is emptied before the segment is created. The tile remains in the master list
    // and is picked from there by name.
    main().RemoveFromWorkspace(tileInstance);
    CreateByName(main().newSegmentButton, "Every Segment");
    ASSERT_NE(main().WorkspaceSegment(), nullptr);
    // A calm start from the shipped tiles, then the new tile twice, through the list.
    for (const char* name : {"Start_Meadow", "Calm_Sweets", "Calm_Arc", "Every Kind", "Every Kind"}) {
        main().ViewTilesListOnClick(true);
        int index = -1;
        for (size_t i = 0; i < main().masterTilesList.size(); ++i) {
            if (main().masterTilesList[i]->name == name) index = static_cast<int>(i);
        }
        ASSERT_GE(index, 0) << name;
        // Choose takes the position in the master list, so the name is first turned into an index;
        // -1 means the name was not found and stops the test.
        main().dataListWindow->Choose(index);
        main().dataListWindow->AddToWorkspaceOnClick();
    }
    LESegmentInstance* segment = main().WorkspaceSegment();
    ASSERT_EQ(segment->tileInstances.size(), 5u);
    EXPECT_FLOAT_EQ(segment->tileInstances[1]->GetRealWorldPos().x, 9.99f);
    // Tiles lie end to end. With four tiles of 9.99 before it, the fifth starts at 39.96.
    EXPECT_FLOAT_EQ(segment->tileInstances[4]->GetRealWorldPos().x, 4 * 9.99f);
    EXPECT_EQ(segment->Data->stageNumber, 1);
    // CheckContent is given the content folder, so the new tile and segment must be saved before
    // it can judge them.
    ASSERT_TRUE(main().SaveData());
    std::vector<LevelDataProblem> problems = CheckContent(content);
    for (const auto& p : problems) ADD_FAILURE() << p.ToString();

    // Select the second tile, then tick only the new segment and play it.
    main().SetSelectedHierarchyObject(segment->tileInstances[3].get());
    // The step is set so that the end of the test can tell whether it outlived the change of
    // scene.
    main().grid.SetStep(0.25f);
    main().TestOnClick();
    LESegmentTestListPanel& tests = *main().segmentTestListPanel;
    tests.ToggleAllOnClick();  // all on
    tests.ToggleAllOnClick();  // all off
    // A newly created segment stands last in the master list, hence size minus one.
    tests.Tick(static_cast<int>(main().masterSegmentsList.size()) - 1, true);
    tests.ContinueOnClick();
    // Continue requests the scene change, and applying the pending load here makes the game scene
    // present before the steps begin.
    engine::SceneManager::Instance().ApplyPendingLoad();
    ASSERT_TRUE(StepUntil([] { return TempData::CurrentPlayerState == PlayerState::Alive; }, 120));
    ASSERT_TRUE(TempData::levelEditorTestRun);
    ASSERT_NE(TileController::Instance(), nullptr);
    // Only the ticked segment is played: every tile queued or laid comes from it.
    ASSERT_TRUE(StepUntil([] { return TileController::Instance()->activeTiles.size() >= 2; }, 240));
    for (const auto& live : TileController::Instance()->activeTiles) EXPECT_EQ(live->Data.SegmentName, "Every Segment");
    // Laid tiles and queued tiles are checked separately, because a tile from another segment
    // could still be waiting in the queue.
    for (const TileData& queued : TempData::tileSpawnList) EXPECT_EQ(queued.SegmentName, "Every Segment");
    EXPECT_EQ(TileController::Instance()->activeTiles[0]->name(), "Start_Meadow");
    // The run reaches the new tile: it is laid, with its items, before the heroine gets there.
    ASSERT_TRUE(StepUntil(
        [] {
            for (const auto& live : TileController::Instance()->activeTiles) {
                if (live->name() == "Every Kind") return true;
            }
            return false;
        },
        20 * 120));

    // Escape brings the editor back as it was.
    engine::Input::SetKey(engine::Key::Escape, true);
    // The key is held for one step and then released, so the game sees a single press and the
    // editor does not find Escape still down.
    Step();
    engine::Input::SetKey(engine::Key::Escape, false);
    engine::SceneManager::Instance().ApplyPendingLoad();
    ASSERT_NE(LEMain::Instance, nullptr);
    // The editor scene has been loaded again, so the fixture hooks in again before the first steps
    // run.
    Hook();
    Step(2);
    ASSERT_NE(main().WorkspaceSegment(), nullptr);
    EXPECT_EQ(main().WorkspaceSegment()->Data->name, "Every Segment");
    // The old instances went with the old scene. The comparison is with the tile at index 3 of the
    // segment as it was built again.
    EXPECT_EQ(main().GetSelectedHierarchyObject(), main().WorkspaceSegment()->tileInstances[3].get());
    EXPECT_FLOAT_EQ(main().grid.step, 0.25f);
    EXPECT_FALSE(TempData::levelEditorTestRun);
}

TEST_F(LEMainTest, AnyNameSurvivesSaveAndLoad) {
    // Quotes, a backslash and a line break need escaping in JSON, while the accented letters and
    // the snowman are UTF-8 bytes that must come through unchanged.
    const std::string name = "Say \"hi\" \\ there\nnext line \xC3\xA9t\xC3\xA9 \xE2\x98\x83";
    OpenEditor();
    CreateByName(main().newTileButton, name);
    main().ClearWorkspace();
    // The segment takes the same name as the tile, so names have to be unique within tiles and
    // within segments but not across the two.
    CreateByName(main().newSegmentButton, name);
    main().AddTileToCurrentSegment(main().GetTileByName(name));
    ASSERT_TRUE(main().SaveData());
    // Loading rebuilds the lists from the files, so the tile and the segment are looked up by name
    // afterwards and no earlier pointer is reused.
    ASSERT_TRUE(main().LoadData());
    ASSERT_NE(main().GetTileByName(name), nullptr);
    LESegmentData* segment = main().GetSegmentByName(name);
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->thisSegmentTiles.size(), 1u);
    EXPECT_EQ(segment->thisSegmentTiles[0]->name, name);
}

TEST_F(LEMainTest, TheRenamerRefusesEmptyTakenAndBlankEdgedNames) {
    OpenEditor();
    LERenamerPanel& renamer = *main().renamerPanel;
    const std::string taken = main().masterTilesList[0]->name;
    // The four cases are an empty name, one that another tile has, one with a leading blank and
    // one with a trailing blank.
    for (const std::string& bad : {std::string(), taken, std::string(" Padded"), std::string("Padded ")}) {
        main().newTileButton->onClick.Invoke();
        renamer.nameInput->SetText(bad);
        renamer.confirmButton->onClick.Invoke();
        EXPECT_TRUE(renamer.IsOpen()) << "[" << bad << "]";
        EXPECT_TRUE(renamer.duplicateTextObject->gameObject().activeSelf()) << "[" << bad << "]";
        renamer.CloseOnClick();
        // Closing after a refusal must leave no half-made tile behind, or the next round would
        // start with an occupied workspace.
        EXPECT_FALSE(main().IsWorkspaceOccupied());
    }
}

TEST_F(LEMainTest, ASaveThatCannotBeWrittenLeavesTheFilesAndSaysSo) {
    const std::string tiles = Tiles(), segments = Segments();
    OpenEditor();
    // Memory is made to differ from the disk, so a tiles file written despite the failure would be
    // noticed.
    main().masterTilesList[0]->name = "Changed";
    // A folder with something inside it takes the name the segments file is first written under,
    // so that write fails.
    fs::create_directories(content + "/LevelData_Segments.json.saving/in_the_way");
    engine::LogCapture log;
    EXPECT_FALSE(main().SaveData());
    // The obstacle concerns the segments file, yet the tiles file must stay as it was too: the two
    // are saved together or not at all.
    EXPECT_TRUE(Tiles() == tiles);
    EXPECT_TRUE(Segments() == segments);
    EXPECT_TRUE(log.Contains("NOT saved"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Nothing was saved"), std::string::npos);
    EXPECT_TRUE(main().logcatObject->IsShown());  // the error opened the log window
    EXPECT_GE(main().errorLogsAmount, 1);
}

TEST_F(LEMainTest, EraseAllAndDeletingAUsedTileAskFirst) {
    OpenEditor();
    const size_t tiles = main().masterTilesList.size();
    const size_t segments = main().masterSegmentsList.size();
    answer = false;
    main().NukeAllData();
    ASSERT_EQ(questions.size(), 1u);
    // The question has to say how much would be lost, so the segment count is looked for in its
    // text.
    EXPECT_NE(questions[0].find(std::to_string(segments) + " segments"), std::string::npos) << questions[0];
    EXPECT_EQ(main().masterTilesList.size(), tiles);

    // The tile is taken from a segment, which makes it one that is in use and whose deletion has
    // to be asked about.
    LETileData* used = main().masterSegmentsList[0]->thisSegmentTiles[0];
    main().DeleteTileAsking(used);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[1].find(used->name), std::string::npos);
    EXPECT_EQ(main().masterTilesList.size(), tiles);
    answer = true;
    main().DeleteTileAsking(used);
    EXPECT_EQ(main().masterTilesList.size(), tiles - 1);
    for (const auto& segment : main().masterSegmentsList) {
        // The deleted tile's address is compared but not followed, since the record behind it is
        // gone.
        for (const LETileData* t : segment->thisSegmentTiles) EXPECT_NE(t, used);
    }

    main().NukeAllData();
    EXPECT_TRUE(main().masterTilesList.empty());
    EXPECT_TRUE(main().masterSegmentsList.empty());
    // Erasing reaches the disk as well as memory, and the last check shows that a backup exists
    // afterwards.
    EXPECT_NE(Tiles().find("\"Tiles\": []"), std::string::npos) << Tiles();
    EXPECT_FALSE(LEFiles::ListBackups(main().BackupFolder()).empty());
}

TEST_F(LEMainTest, UnreadableEntriesAreListedAndSavingOverThemAsks) {
    // The file is replaced before OpenEditor, because opening is what loads it. Tile A is well
    // formed apart from its ground, whose type is unknown.
    Files::WriteTextAtomic(content + "/LevelData_Tiles.json",
                           R"({"FileName": "TileDataFile", "Tiles": [{"Name": "A", "Ground": [
                               {"GroundType": "Lava", "GroundPosition": "1.00,0.00", "GroundRotation": 0}]}]})");
    const std::string before = Tiles();
    engine::LogCapture log;
    OpenEditor();
    // The tile is kept though its ground could not be read. Saving would therefore drop that
    // ground from the file, which is why the editor asks first.
    ASSERT_EQ(main().masterTilesList.size(), 1u);
    EXPECT_FALSE(main().unreadableEntries().empty());
    EXPECT_TRUE(log.Contains("unknown GroundType \"Lava\""));
    answer = false;
    EXPECT_FALSE(main().SaveData());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(Tiles() == before);
    answer = true;
    EXPECT_TRUE(main().SaveData());
    // After a yes the file matches what is in memory, so nothing unreadable is left to ask about.
    EXPECT_TRUE(main().unreadableEntries().empty());
}

TEST_F(LEMainTest, AFileThatIsNotJSONIsAnErrorNotAnEmptyList) {
    Files::WriteTextAtomic(content + "/LevelData_Segments.json", "this is not json");
    // The capture is created before the editor opens, so it hears what is logged while loading.
    engine::LogCapture log;
    OpenEditor();
    EXPECT_TRUE(main().masterSegmentsList.empty());
    // An empty list alone would look like content without segments. The entry here is what makes
    // SaveData ask, and the no below keeps the broken text on disk for repair.
    EXPECT_FALSE(main().unreadableEntries().empty());
    EXPECT_TRUE(log.Contains("not valid JSON"));
    answer = false;
    EXPECT_FALSE(main().SaveData());
    EXPECT_EQ(Segments(), "this is not json");
}

TEST_F(LEMainTest, ExportWritesFromMemoryIntoTheExportFolder) {
    // In a dry run the system is not really asked to open a file; LastOpened tells what would have
    // been opened.
    engine::OS::SetDryRun(true);
    const std::string tiles = Tiles();
    OpenEditor();
    LESegmentData* first = main().masterSegmentsList[0].get();
    // The new name exists in memory alone, so finding it in the export proves that the data was
    // not copied from the content folder.
    first->name = "Renamed In Memory";
    ASSERT_TRUE(main().ExportTiles({first}));
    const std::string folder = main().ExportFolder();
    auto exported = Files::ReadText(folder + "/LevelData_Segments.json");
    ASSERT_TRUE(exported.has_value());
    EXPECT_NE(exported->find("Renamed In Memory"), std::string::npos);
    EXPECT_TRUE(Tiles() == tiles);  // the content folder was not saved
    // After exporting, the tiles file in the export folder is the one handed to the system to
    // open.
    EXPECT_EQ(engine::OS::LastOpened(), folder + "/LevelData_Tiles.json");
}

}  // namespace

namespace {

// The settings screen's developer panel opens the editor.
class LESettingsEntryTest : public testing_support::HeadlessTest {
protected:
    // The test looks at objects and not at pictures, so drawing the frames can be left out.
    bool RenderEveryFrame() const override { return false; }
};

TEST_F(LESettingsEntryTest, TheDeveloperOptionOpensTheEditor) {
    LoadGameScene(GameScenes::MainScene);
    Step(2);
    engine::Scene* scene = engine::SceneManager::Instance().ActiveScene();
    ASSERT_NE(scene, nullptr);
    MenuSettings* settings = scene->FindObjectOfType<MenuSettings>(true);
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->devModeLevelEditorButton, nullptr);
    // The button requests the editor scene, and the load has to be applied before LEMain::Instance
    // can be expected to exist.
    settings->devModeLevelEditorButton->onClick.Invoke();
    engine::SceneManager::Instance().ApplyPendingLoad();
    Step(1);
    EXPECT_NE(LEMain::Instance, nullptr);
}

}  // namespace
