// Undo and redo of the editor's edits, the selection of several instances, and the
// shortcut table, on the editor scene.
#include "game/editor/le_history.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene_manager.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "game/core/temp_data.hpp"
#include "game/editor/le_panels.hpp"
#include "le_editor_fixture.hpp"

namespace {

using le_test::EditorTest;
using engine::Key;
using engine::Vec2;

// Checks that edits made through the editor's history can be taken back and repeated without
// losing track of records, instances or the saved state. The tests open the editor, usually put a
// tile or segment into the workspace, change it through main().history, and compare the JSON text,
// the record pointers and the shown instances after Undo and Redo. The selection and the keyboard
// shortcuts are tested on the same scene, because removing an item also changes the selection and
// the undo keys act on the same history. The last test leaves the editor for a test run and
// returns, so there the history has to outlive the scene.
class LEHistoryTest : public EditorTest {};

TEST_F(LEHistoryTest, EveryKindOfItemEditIsUndoneAndRedoneToTheSameText) {
    OpenEditor();
    LETileInstance* shown = NewTileInWorkspace("History Tile");
    ASSERT_NE(shown, nullptr);
    LETileData& tile = *shown->Data;
    LEHistory& history = main().history;
    // Making the tile is a step of its own and stays below the ones tested here; the counts are
    // taken relative to it.
    const size_t base = history.UndoCount();  // the new tile
    // texts[i] is the tile after i steps, with texts[0] the empty tile. The twelve edits below
    // make thirteen texts, so each undo and redo has an exact text to meet.
    std::vector<std::string> texts{tile.ConstructJSONString()};

    // One step of each kind: adds of every item kind, a move, a type change, a
    // rotation, a sweet run's amount, a rename and a removal.
    LEItemRef ground = history.AddItem(tile, GroundData{GroundType::GroundFull, {4, -0.6f}, 0}, "Add Ground");
    texts.push_back(tile.ConstructJSONString());
    history.AddItem(tile, DecalData{}, "Add Decal");
    texts.push_back(tile.ConstructJSONString());
    LEItemRef run = history.AddItem(tile, GummyRunRecord{GummyType::GummyBear, {2, 1}, 3, 1, 0}, "Add Run");
    texts.push_back(tile.ConstructJSONString());
    LEItemRef obstacle = history.AddItem(tile, ObstacleData{ObstacleType::Jump, {6, 0.4f}, 0}, "Add Obstacle");
    texts.push_back(tile.ConstructJSONString());
    history.AddItem(tile, PowerupData{PowerupType::Magnet, {8, 1.5f}}, "Add Powerup");
    texts.push_back(tile.ConstructJSONString());
    LEItemRef letter = history.AddItem(tile, LetterData{LetterType::N, {3.5f, 2.5f}}, "Add Letter");
    texts.push_back(tile.ConstructJSONString());
    // The pointer is used by later edits and compared again after everything was undone and
    // redone, so the history must bring back this very record and not a copy of it.
    LEObstacleData* o = std::get<LEObstacleData*>(obstacle);
    EXPECT_TRUE(history.ChangeItem(obstacle, "Move", [&] { o->SetStartPosition({7, 0.4f}); }));
    texts.push_back(tile.ConstructJSONString());
    EXPECT_TRUE(history.ChangeItem(obstacle, "Type", [&] { o->SetType(ObstacleType::Slide); }));
    texts.push_back(tile.ConstructJSONString());
    EXPECT_TRUE(history.ChangeItem(ground, "Rotate", [&] { std::get<LEGroundData*>(ground)->SetStartRotation(15); }));
    texts.push_back(tile.ConstructJSONString());
    EXPECT_TRUE(history.ChangeItem(run, "Amount", [&] { std::get<LEGummyData*>(run)->SetAmount(7); }));
    texts.push_back(tile.ConstructJSONString());
    EXPECT_TRUE(history.ChangeTile(tile, "Rename", [&] { tile.SetName("Renamed Tile"); }));
    texts.push_back(tile.ConstructJSONString());
    history.RemoveItem(tile, letter, "Delete");
    texts.push_back(tile.ConstructJSONString());
    // A change that changes nothing is no step.
    EXPECT_FALSE(history.ChangeItem(obstacle, "Nothing", [&] { o->SetStartPosition({7, 0.4f}); }));
    // Twelve steps for thirteen texts: the move to the place where the obstacle already was has
    // added none.
    ASSERT_EQ(history.UndoCount() - base, texts.size() - 1);

    // i starts at 13 - 1 = 12 and is lowered before the body runs, so the body sees 11 down to 0:
    // twelve undos, each compared with the text before the step it took back.
    for (size_t i = texts.size() - 1; i-- > 0;) {
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(tile.ConstructJSONString(), texts[i]) << "after undoing step " << i + 1;
    }
    EXPECT_EQ(history.UndoCount(), base);
    // Undoing the adds has to take the instances out of the workspace too, not just the records
    // out of the tile.
    EXPECT_EQ(shown->obstacleInstances.size(), 0u);
    for (size_t i = 1; i < texts.size(); ++i) {
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(tile.ConstructJSONString(), texts[i]) << "after redoing step " << i;
    }
    EXPECT_FALSE(history.Redo());
    // The instances followed: the obstacle is a slide at 7, the run has seven clones.
    ASSERT_EQ(shown->obstacleInstances.size(), 1u);
    EXPECT_EQ(shown->obstacleInstances[0]->Data, o);
    EXPECT_FLOAT_EQ(shown->obstacleInstances[0]->GetRealWorldPos().x, 7);
    // The run was added with 3 sweets and changed to 7, so redoing the amount has to rebuild the
    // clones as well as the record.
    EXPECT_EQ(shown->gummyInstances[0]->CloneCount(), 7u);
    EXPECT_EQ(shown->letterInstances.size(), 0u);
    EXPECT_EQ(shown->GetHierarchyName(), "Renamed Tile");
}

TEST_F(LEHistoryTest, ARemovedItemComesBackAtItsPlaceAsTheSameRecord) {
    OpenEditor();
    LETileInstance* shown = NewTileInWorkspace("Order Tile");
    LETileData& tile = *shown->Data;
    LEHistory& history = main().history;
    for (float x : {1.f, 2.f, 3.f}) history.AddItem(tile, PowerupData{PowerupType::Magnet, {x, 1}}, "Add");
    // Only a plain pointer is kept here. The removed record has to stay alive in the history, or
    // this pointer, and the ones other steps hold, would point at nothing after the removal.
    LEPowerupData* middle = tile.thisTilePowerups[1].get();
    history.RemoveItem(tile, LEItemRef(middle), "Delete");
    ASSERT_EQ(tile.thisTilePowerups.size(), 2u);
    ASSERT_TRUE(history.Undo());
    ASSERT_EQ(tile.thisTilePowerups.size(), 3u);
    // Index 1 is the place between the other two; appending the record at the end would change the
    // order in the saved file.
    EXPECT_EQ(tile.thisTilePowerups[1].get(), middle);
    // The instances and the hierarchy rows keep the file's order.
    ASSERT_EQ(shown->powerupInstances.size(), 3u);
    EXPECT_EQ(shown->powerupInstances[1]->Data, middle);
    EXPECT_FLOAT_EQ(shown->powerupInstances[1]->GetRealWorldPos().x, 2);
    // Later steps still find it: a move of it undoes and redoes.
    EXPECT_TRUE(history.ChangeItem(LEItemRef(middle), "Move", [&] { middle->SetStartPosition({2, 4}); }));
    ASSERT_TRUE(history.Undo());
    // The move changed y from 1 to 4. The undo reaches the record through the same pointer,
    // although it was removed and put back in between.
    EXPECT_FLOAT_EQ(middle->GetStartPosition().y, 1);
}

TEST_F(LEHistoryTest, AGroupIsOneStepAndANewEditEndsTheRedoSteps) {
    OpenEditor();
    LETileData& tile = *NewTileInWorkspace("Group Tile")->Data;
    LEHistory& history = main().history;
    const size_t before = history.UndoCount();
    {
        // The steps made while the group lives are collected and become one step when it goes out
        // of scope, so the braces decide where the step ends.
        LEHistory::Group outer(history, "Paste 3");
        for (float x : {1.f, 2.f}) history.AddItem(tile, LetterData{LetterType::A, {x, 1}}, "Add");
        {
            // A group inside another adds its steps to the outer one: its end closes no step, and
            // its label does not appear.
            LEHistory::Group inner(history, "Inner");
            history.AddItem(tile, LetterData{LetterType::B, {3, 1}}, "Add");
        }
        EXPECT_EQ(history.UndoCount(), before);  // nothing kept until the outer group ends
    }
    { LEHistory::Group empty(history, "Nothing"); }
    // One more step in all: the three adds count as one and the empty group as none, so Ctrl+Z
    // does not seem to do nothing.
    ASSERT_EQ(history.UndoCount(), before + 1);
    EXPECT_EQ(history.UndoLabel(), "Paste 3");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(tile.thisTileLetters.size(), 0u);
    ASSERT_TRUE(history.Redo());
    // Two letters from the outer group and one from the inner come back with a single Redo.
    EXPECT_EQ(tile.thisTileLetters.size(), 3u);
    ASSERT_TRUE(history.Undo());
    // A new edit after an undo: the undone paste cannot come back.
    history.AddItem(tile, LetterData{LetterType::C, {5, 1}}, "Add");
    EXPECT_FALSE(history.CanRedo());
    // Just the new letter: the three of the undone group are gone from the tile and from the redo
    // steps.
    EXPECT_EQ(tile.thisTileLetters.size(), 1u);
}

TEST_F(LEHistoryTest, TheSavedStateIsKnownAcrossUndoAndRedo) {
    OpenEditor();
    LEHistory& history = main().history;
    EXPECT_TRUE(history.IsAtSavedState());
    LETileData& tile = *NewTileInWorkspace("Saved Tile")->Data;
    EXPECT_FALSE(history.IsAtSavedState());
    ASSERT_TRUE(main().SaveData());
    EXPECT_TRUE(history.IsAtSavedState());
    LEItemRef added = history.AddItem(tile, GroundData{}, "Add");
    EXPECT_FALSE(history.IsAtSavedState());
    history.Undo();
    EXPECT_TRUE(history.IsAtSavedState());
    history.Redo();
    EXPECT_FALSE(history.IsAtSavedState());
    // Undo below the save, then a different edit: the saved state is gone for good.
    history.Undo();
    // The first of the two undos returns to the saved step, this one goes below it and takes away
    // the tile that was saved.
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedState());
    main().AddToWorkspace(main().CreateNewTile("Other"));
    // The new edit drops the redo steps, and with them the way back to the saved state. The
    // history may now be as long as it was at the save with different content, so comparing the
    // number of steps would not be enough.
    EXPECT_FALSE(history.IsAtSavedState());
    (void)added;
}

TEST_F(LEHistoryTest, DeletingAUsedTileAndASegmentIsUndoneEverywhere) {
    OpenEditor();
    const std::string tiles = Tiles(), segments = Segments();
    LEHistory& history = main().history;
    LETileData* used = main().masterTilesList[3].get();
    // Keeps each segment's tile list as pointers, so the comparison after the undo covers the
    // order, repeated tiles and the identity of the records.
    std::vector<std::pair<LESegmentData*, std::vector<LETileData*>>> lists;
    for (auto& s : main().masterSegmentsList) lists.emplace_back(s.get(), s->thisSegmentTiles);
    size_t uses = 0;
    for (auto& [s, l] : lists) uses += std::count(l.begin(), l.end(), used);
    // Without a use in some segment the test would pass without showing that the deleted tile
    // returns to the segments.
    ASSERT_GT(uses, 0u) << "the fixture tile should be used by a segment";
    main().DeleteTileFromMasterList(used);
    // The record is read after its deletion. That works because the history holds on to it for the
    // undo.
    EXPECT_EQ(main().GetTileByName(used->name), nullptr);
    LESegmentData* segment = main().masterSegmentsList[2].get();
    main().DeleteSegmentFromMasterList(segment);
    // Undone in reverse order: the segment first, then the tile together with its places in the
    // segments.
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(main().masterTilesList[3].get(), used);
    EXPECT_EQ(main().masterSegmentsList[2].get(), segment);
    for (auto& [s, l] : lists) EXPECT_EQ(s->thisSegmentTiles, l) << s->name;
    ASSERT_TRUE(main().SaveData());
    // Compared inside EXPECT_TRUE, so that a failure does not print two whole level files.
    EXPECT_TRUE(Tiles() == tiles);
    EXPECT_TRUE(Segments() == segments);
    // Erase All is one step too.
    main().NukeAllDataConfirmed();
    EXPECT_TRUE(main().masterTilesList.empty());
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(main().SaveData());
    EXPECT_TRUE(Tiles() == tiles);
    EXPECT_TRUE(Segments() == segments);
}

TEST_F(LEHistoryTest, ASegmentsFieldsAndTileOrderAreUndoneWithItsInstance) {
    OpenEditor();
    LESegmentData* segment = main().masterSegmentsList[0].get();
    // Moving the first tile down needs a second one to change places with.
    ASSERT_GE(segment->thisSegmentTiles.size(), 2u);
    main().ClearWorkspace();
    main().AddToWorkspace(std::make_unique<LESegmentInstance>(segment));
    LESegmentInstance* shown = main().WorkspaceSegment();
    const LESegmentFields before = LESegmentFields::Of(*segment);
    LEHistory& history = main().history;
    // The instance in the workspace does the reordering, but inside ChangeSegment, so the new tile
    // order is recorded as a step of the segment.
    EXPECT_TRUE(history.ChangeSegment(*segment, "Reorder", [&] { shown->MoveDownTile(shown->tileInstances[0].get()); }));
    // Three setters in one callback make one step, so the single Undo below has to restore all
    // three.
    EXPECT_TRUE(history.ChangeSegment(*segment, "Fields", [&] {
        segment->SetName("Other Name");
        segment->SetStageNumber(7);
        segment->SetEnvironment(EnvironmentType::City);
    }));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(segment->name, before.name);
    EXPECT_EQ(segment->stageNumber, before.stageNumber);
    EXPECT_EQ(segment->environment, before.environment);
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(LESegmentFields::Of(*segment) == before);
    // The scene shows the old order again, tile for tile.
    ASSERT_EQ(shown->tileInstances.size(), before.tiles.size());
    for (size_t i = 0; i < before.tiles.size(); ++i) EXPECT_EQ(shown->tileInstances[i]->Data, before.tiles[i]);
    // Row 1 of the hierarchy belongs to the first tile, so the panel must follow the restored
    // order along with the scene.
    EXPECT_EQ(main().hierarchyPanel->hierarchyObjectList[1].objectInstance, shown->tileInstances[0].get());
}

TEST_F(LEHistoryTest, TheOldestStepsGoPastTheLimit) {
    OpenEditor();
    LETileData& tile = *NewTileInWorkspace("Limit Tile")->Data;
    LEHistory& history = main().history;
    // Set after the tile was made, so that step is among the old ones that drop out as new ones
    // arrive.
    history.maxSteps = 10;
    LEItemRef item = history.AddItem(tile, GroundData{}, "Add");
    for (int i = 1; i <= 20; ++i) {
        // Each call is a step of its own, although the item and the label stay the same; moves are
        // not merged.
        history.SetItem(item, GroundData{GroundType::GroundChunk, {static_cast<float>(i), 0}, 0}, "Move");
    }
    EXPECT_EQ(history.UndoCount(), 10u);
    while (history.Undo()) {
    }
    // Of 22 steps, the tile, the add and 20 moves, the last ten remain: the moves to 11 up to 20.
    // Undoing the move to 11 leaves the piece at 10, and the steps that would go further back are
    // gone.
    EXPECT_FLOAT_EQ(std::get<LEGroundData*>(item)->GetStartPosition().x, 10);
}

// ---- Selection ------------------------------------------------------------------

TEST_F(LEHistoryTest, SeveralInstancesAreSelectedWithTheLastPickedAsPrimary) {
    OpenEditor();
    LETileInstance* shown = NewTileInWorkspace("Select Tile");
    LETileData& tile = *shown->Data;
    for (float x : {1.f, 2.f, 3.f}) main().history.AddItem(tile, PowerupData{PowerupType::Magnet, {x, 1}}, "Add");
    auto* a = shown->powerupInstances[0].get();
    auto* b = shown->powerupInstances[1].get();
    auto* c = shown->powerupInstances[2].get();
    int changes = 0;
    main().onSelectionChanged.Subscribe([&] { ++changes; });

    main().SetSelectedHierarchyObject(a);
    main().AddToSelection(b);
    main().AddToSelection(c);
    EXPECT_EQ(main().GetSelection(), (std::vector<LEBaseInstance*>{a, b, c}));
    EXPECT_EQ(main().GetSelectedHierarchyObject(), c);
    EXPECT_TRUE(a->Selected && b->Selected && c->Selected);
    // One notice for each of the three calls, so a listener is not told twice about one pick.
    EXPECT_EQ(changes, 3);
    main().RemoveFromSelection(c);
    // When the primary leaves the selection, the one picked before it takes its place.
    EXPECT_EQ(main().GetSelectedHierarchyObject(), b);
    EXPECT_FALSE(c->Selected);
    // A removed item leaves the selection; the others stay.
    main().history.RemoveItem(tile, LEItemRef(b->Data), "Delete");
    EXPECT_EQ(main().GetSelection(), (std::vector<LEBaseInstance*>{a}));
    EXPECT_TRUE(a->Selected);
    // A plain pick selects only that one; picking the primary again deselects all.
    main().AddToSelection(c);
    main().SetSelectedHierarchyObject(a);
    EXPECT_EQ(main().GetSelection(), (std::vector<LEBaseInstance*>{a}));
    EXPECT_FALSE(c->Selected);
    main().SetSelectedHierarchyObject(a);
    EXPECT_TRUE(main().GetSelection().empty());
    EXPECT_FALSE(a->Selected);
    // With nothing selected the bounds are switched off as well.
    EXPECT_FALSE(main().drawRendererBounds);
    // Clearing the workspace leaves nothing selected that is gone.
    main().SetSelection({a, c});
    main().ClearWorkspace();
    EXPECT_TRUE(main().GetSelection().empty());
    // Clearing destroys the selected instances, so a primary still set here would point at freed
    // memory.
    EXPECT_EQ(main().GetSelectedHierarchyObject(), nullptr);
}

// ---- Shortcuts ------------------------------------------------------------------

TEST_F(LEHistoryTest, UndoAndRedoKeysWaitWhileATextFieldHasTheKeyboard) {
    OpenEditor();
    LETileData& tile = *NewTileInWorkspace("Keys Tile")->Data;
    main().history.AddItem(tile, GroundData{}, "Add");
    ASSERT_EQ(tile.thisTileGround.size(), 1u);
    PressKey(Key::Z);  // no Ctrl: nothing
    EXPECT_EQ(tile.thisTileGround.size(), 1u);
    PressKey(Key::Z, true);
    EXPECT_EQ(tile.thisTileGround.size(), 0u);
    PressKey(Key::Y, true);
    EXPECT_EQ(tile.thisTileGround.size(), 1u);
    PressKey(Key::Z, true);
    // Ctrl+Shift+Z is a second key for Redo: the line above removed the ground and this brings it
    // back.
    PressKey(Key::Z, true, true);
    EXPECT_EQ(tile.thisTileGround.size(), 1u);
    // Ctrl and Z down and up again between two frames still undo.
    engine::Input::SetKey(Key::LeftControl, true);
    engine::Input::SetKey(Key::Z, true);
    // All four key events come before one Step. When the frame looks, neither key is down any
    // more, so the shortcut has to go by what was pressed and not by what is held.
    engine::Input::SetKey(Key::Z, false);
    engine::Input::SetKey(Key::LeftControl, false);
    Step();
    EXPECT_EQ(tile.thisTileGround.size(), 0u);
    PressKey(Key::Y, true);
    EXPECT_EQ(tile.thisTileGround.size(), 1u);
    // Ctrl down one frame, and Z down and up with Ctrl's release the next (a quick
    // Ctrl+Z from a fast hand or a script): still an undo.
    engine::Input::SetKey(Key::LeftControl, true);
    Step();
    engine::Input::SetKey(Key::Z, true);
    engine::Input::SetKey(Key::Z, false);
    // Ctrl was held since the frame before and is up again by the time this one runs. The press of
    // Z must still count as made with Ctrl.
    engine::Input::SetKey(Key::LeftControl, false);
    Step();
    EXPECT_EQ(tile.thisTileGround.size(), 0u);
    PressKey(Key::Y, true);

    // While the renamer's name field has the keyboard, Ctrl+Z is the field's.
    main().renamerPanel->Open("Rename", "Name", {}, [](const std::string&) {});
    main().renamerPanel->nameInput->ActivateInputField();
    Step();
    // Makes sure the field really has the keyboard; otherwise the next check would fail for
    // another reason.
    ASSERT_TRUE(main().KeyboardCapturedByText());
    PressKey(Key::Z, true);
    // The tile keeps its ground: Ctrl+Z did not reach the history.
    EXPECT_EQ(tile.thisTileGround.size(), 1u);
    main().renamerPanel->CloseOnClick();
    Step();
    PressKey(Key::Z, true);
    EXPECT_EQ(tile.thisTileGround.size(), 0u);
    EXPECT_EQ(main().ShortcutKeysText("Undo"), "Ctrl+Z");
    // Ctrl+Shift+Z works too, but the text for Redo names Ctrl+Y.
    EXPECT_EQ(main().ShortcutKeysText("Redo"), "Ctrl+Y");
}

TEST_F(LEHistoryTest, ShortcutsMatchTheirModifiersExactly) {
    OpenEditor();
    std::vector<std::string> ran;
    main().AddShortcut({Key::K, false, false, false, "Plain", [&] { ran.push_back("K"); }});
    main().AddShortcut({Key::K, true, false, false, "Ctrl", [&] { ran.push_back("Ctrl+K"); }});
    main().AddShortcut({Key::K, true, true, false, "CtrlShift", [&] { ran.push_back("Ctrl+Shift+K"); }});
    PressKey(Key::K);
    PressKey(Key::K, true);
    PressKey(Key::K, true, true);
    // Alt is held by hand around the key press. The entry for K without modifiers must not run
    // then, which is why the list below has three names for four presses.
    engine::Input::SetKey(Key::LeftAlt, true);
    PressKey(Key::K);  // Alt+K has no entry
    engine::Input::SetKey(Key::LeftAlt, false);
    EXPECT_EQ(ran, (std::vector<std::string>{"K", "Ctrl+K", "Ctrl+Shift+K"}));
    EXPECT_EQ(main().ShortcutKeysText("CtrlShift"), "Ctrl+Shift+K");
}

}  // namespace

namespace {

class LEHistoryTestRun : public le_test::EditorTest {};

TEST_F(LEHistoryTestRun, TheStepsSurviveATestRunAndUndoGoesOnAfterIt) {
    OpenEditor();
    LESegmentData* segment = main().masterSegmentsList[0].get();
    main().ClearWorkspace();
    main().AddToWorkspace(std::make_unique<LESegmentInstance>(segment));
    // The pointer is kept across two scene changes and read at the end, so the records must
    // outlive the editor scene and not be loaded anew.
    LETileData* tile = segment->thisSegmentTiles[0];
    const std::string before = tile->ConstructJSONString();
    main().history.AddItem(*tile, PowerupData{PowerupType::Magnet, {4, 2}}, "Add");
    main().history.ChangeSegment(*segment, "Stage", [&] { segment->SetStageNumber(segment->stageNumber + 1); });
    for (auto& s : main().masterSegmentsList) s->SetCanTest(s.get() == segment);
    // Taken after the two edits and the choice of the segment to test, just before the editor is
    // left.
    const size_t steps = main().history.UndoCount();
    ASSERT_TRUE(main().StartTestRun());
    // A scene change is only requested at first; applying it here puts the game scene in place
    // before the frames below.
    engine::SceneManager::Instance().ApplyPendingLoad();
    ASSERT_TRUE(StepUntil([] { return TempData::CurrentPlayerState == PlayerState::Alive; }, 240));
    engine::Input::SetKey(Key::Escape, true);
    Step();
    engine::Input::SetKey(Key::Escape, false);
    engine::SceneManager::Instance().ApplyPendingLoad();
    ASSERT_NE(LEMain::Instance, nullptr);
    // The editor scene was loaded again, so the fixture has to be attached to it once more. From
    // here main() is asked anew each time instead of keeping a reference from before the run.
    Hook();
    Step(2);
    // The same records, the same steps: the saved state is the one of the test run.
    EXPECT_EQ(main().masterSegmentsList[0].get(), segment);
    EXPECT_EQ(main().history.UndoCount(), steps);
    // No SaveData was called in this test, yet the two edits count as saved: starting the test run
    // has set the saved state.
    EXPECT_TRUE(main().history.IsAtSavedState());
    PressKey(Key::Z, true);
    // The first undo takes back the stage number, the second the powerup, which returns the tile
    // to the text in before.
    PressKey(Key::Z, true);
    EXPECT_EQ(tile->ConstructJSONString(), before);
    EXPECT_FALSE(main().history.IsAtSavedState());
    // The workspace shows the undone state.
    ASSERT_NE(main().WorkspaceSegment(), nullptr);
    // The instances were built anew with the scene, so their number shows that undo also reaches a
    // workspace made after the steps were recorded.
    EXPECT_TRUE(main().WorkspaceSegment()->tileInstances[0]->powerupInstances.size() ==
                tile->thisTilePowerups.size());
}

}  // namespace
