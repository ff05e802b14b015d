// The editor's lists, renamer and hierarchy, as the designer meets them.
#include "game/editor/le_panels.hpp"

#include <gtest/gtest.h>

#include "engine/ui/focus_navigator.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/editor/le_inspectors.hpp"
#include "le_editor_fixture.hpp"

namespace {

using engine::Key;
using engine::ui::UiDriver;

// Each test drives the editor through main() and the simulated pointer and keyboard in ui, then
// compares what the panels show with the master lists, the records and the undo history. Rows are
// addressed by index, so the checks rely on row i standing for entry i of the list on show. Some
// steps call a panel's handler directly and others click the real button, which also proves that
// the button can be reached. Where a panel or the hierarchy catches up over time, frames are run
// before it is read.
class LEPanelsTest : public le_test::EditorUiTest {
protected:
    // Counts the rows whose toggle object is switched on itself. The size of the row list is no
    // measure of what is shown, since rows left over from a longer list stay in it.
    static size_t ActiveRows(const std::vector<LEDataListObject>& rows) {
        size_t n = 0;
        for (const auto& row : rows) n += row.itemToggle->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(LEPanelsTest, TheDataListHidesSurplusRowsAndTheSegmentListsDropThem) {
    LEDataListWindow& list = *main().dataListWindow;
    // Fewer tiles than segments: the rows of the longer list stay, hidden.
    while (main().masterTilesList.size() > 5) main().DeleteTileFromMasterList(main().masterTilesList.back().get());
    const size_t segments = main().masterSegmentsList.size();
    // With five segments or fewer, switching to the tiles would leave no surplus row and the
    // checks below would prove nothing.
    ASSERT_GT(segments, 5u);
    main().ViewSegmentsListOnClick();
    EXPECT_EQ(ActiveRows(list.itemObjectList), segments);
    main().ViewTilesListOnClick(false);
    EXPECT_EQ(ActiveRows(list.itemObjectList), 5u);
    // The row objects outnumber the tiles here: with 8 segments there would be 8 rows, of which
    // rows 0 to 4 are shown. Code that walks itemObjectList must skip the inactive ones.
    EXPECT_EQ(list.itemObjectList.size(), segments);
    EXPECT_EQ(list.itemObjectList[4].itemName->text, main().masterTilesList[4]->name);
    list.CloseOnClick();

    LESegmentListPanel& tests = *main().segmentTestListPanel;
    main().TestOnClick();
    EXPECT_EQ(tests.itemObjectList.size(), segments);
    tests.CloseOnClick();
    // Index 0 is deleted twice on purpose: the second segment moves into the first place after the
    // first call. Row 0 must then name what used to be the third segment.
    main().DeleteSegmentFromMasterList(main().masterSegmentsList[0].get());
    main().DeleteSegmentFromMasterList(main().masterSegmentsList[0].get());
    main().TestOnClick();
    // This panel has exactly one row per segment after reopening, unlike the window above, so its
    // list size can be trusted as the count.
    EXPECT_EQ(tests.itemObjectList.size(), segments - 2);
    EXPECT_EQ(tests.itemObjectList[0].itemName->text, main().masterSegmentsList[0]->name);
}

TEST_F(LEPanelsTest, TestTicksAreKeptAndUndoneExportTicksChangeNoRecord) {
    LESegmentListPanel& tests = *main().segmentTestListPanel;
    main().TestOnClick();
    tests.ToggleAllOnClick();  // all on
    tests.CloseOnClick();
    ASSERT_TRUE(main().masterSegmentsList[1]->canTest);
    main().TestOnClick();
    // Counted after Toggle All and the reopening, so that only the two ticks and the close below
    // can add to it.
    const size_t steps = main().history.UndoCount();
    tests.Tick(1, false);
    tests.Tick(2, false);
    ASSERT_TRUE(ui->Click(tests.closeButton->gameObject()));
    EXPECT_FALSE(main().masterSegmentsList[1]->canTest);
    EXPECT_FALSE(main().masterSegmentsList[2]->canTest);
    // Both ticks are steps and the close is not one, or the count would be steps + 3.
    EXPECT_EQ(main().history.UndoCount(), steps + 2) << "a step per tick";
    ASSERT_TRUE(main().SaveData());
    EXPECT_NE(Segments().find("\"CanTestSegment\": false"), std::string::npos);
    // Undo takes back the latest tick first: segment 2 is ticked again while segment 1 stays
    // unticked until the second undo.
    ASSERT_TRUE(main().history.Undo());
    EXPECT_FALSE(main().masterSegmentsList[1]->canTest);
    EXPECT_TRUE(main().masterSegmentsList[2]->canTest);
    ASSERT_TRUE(main().history.Undo());
    EXPECT_TRUE(main().masterSegmentsList[1]->canTest);
    // Toggle All is one step; ticking all when all are ticked is none.
    main().TestOnClick();
    const size_t all = main().history.UndoCount();
    tests.ToggleAllOnClick();
    EXPECT_EQ(main().history.UndoCount(), all);
    // The two undos left every row ticked, so the first call had nothing to change. This second
    // call unticks them all and costs a single step however many rows change.
    tests.ToggleAllOnClick();
    EXPECT_EQ(main().history.UndoCount(), all + 1);
    EXPECT_FALSE(main().masterSegmentsList[0]->canTest);
    tests.CloseOnClick();
    ASSERT_TRUE(main().history.Undo());
    EXPECT_TRUE(main().masterSegmentsList[0]->canTest);

    // Two segments of one name (a hand-edited file) both export as the first.
    LEExportListPanel& exports = *main().exportlistPanel;
    // The name is written straight into the record, past the renamer and its duplicate check, as
    // only a file edited by hand could do.
    main().masterSegmentsList[1]->name = main().masterSegmentsList[0]->name;
    exports.OpenSegmentsList();
    // Turning all on and then off gives a known start with no row ticked, whatever the rows showed
    // when the panel opened.
    exports.ToggleAllOnClick();  // all on
    exports.ToggleAllOnClick();  // all off
    exports.Tick(0, true);
    exports.Tick(1, true);
    exports.Tick(3, false);
    exports.SetCurrentTestSelections();
    ASSERT_EQ(exports.itemsToExport.size(), 2u);
    EXPECT_EQ(exports.itemsToExport[0], main().masterSegmentsList[0].get());
    // Row 1 was ticked, yet its entry is the first segment: the selection is resolved by name and
    // the first match wins. The same pointer therefore stands in the list twice.
    EXPECT_EQ(exports.itemsToExport[1], main().masterSegmentsList[0].get());
    const size_t before = main().history.UndoCount();
    exports.CloseOnClick();
    // Row 3 was unticked for export, but its canTest stays true. Export ticks are a choice for one
    // export and must reach neither the record nor the undo history.
    EXPECT_TRUE(main().masterSegmentsList[3]->canTest);
    EXPECT_EQ(main().history.UndoCount(), before);
}

// Undo and redo while the test list is open: its ticks show the records, and closing
// it writes back nothing the undo took away (nor ends the redo).
TEST_F(LEPanelsTest, TheTestListFollowsUndoAndRedoWhileOpen) {
    LESegmentListPanel& tests = *main().segmentTestListPanel;
    LESegmentData& segment = *main().masterSegmentsList[1];
    main().TestOnClick();
    // Ticking to the opposite of the current value makes a real change whichever way the level
    // data starts, so there is a step to undo.
    tests.Tick(1, !segment.canTest);
    tests.CloseOnClick();
    // Every later check is stated against this value. If the segment started unticked, ticked is
    // true, the undo gives false and the redo gives true again.
    const bool ticked = segment.canTest;
    main().TestOnClick();
    ASSERT_EQ(tests.itemObjectList[1].itemToggle->isOn(), ticked);
    ui->Press(Key::Z, {Key::LeftControl});
    EXPECT_EQ(segment.canTest, !ticked);
    EXPECT_EQ(tests.itemObjectList[1].itemToggle->isOn(), !ticked) << "the row shows the undone tick";
    ASSERT_TRUE(ui->Click(tests.closeButton->gameObject()));
    EXPECT_EQ(segment.canTest, !ticked) << "closing keeps the undo";
    // A new step recorded by the close would drop the undone one, and the redo below would have
    // nothing to bring back.
    EXPECT_TRUE(main().history.CanRedo());
    main().TestOnClick();
    // The redo also happens with the list open, so the row and the record must both move back to
    // the ticked value without a reopening.
    ui->Press(Key::Y, {Key::LeftControl});
    EXPECT_EQ(tests.itemObjectList[1].itemToggle->isOn(), ticked);
    ASSERT_TRUE(ui->Click(tests.closeButton->gameObject()));
    EXPECT_EQ(segment.canTest, ticked);
}

// Undo and redo while the tiles list is open: its rows are the master list again,
// so a row chosen after an undo deletes or opens the tile it names.
TEST_F(LEPanelsTest, TheTilesListFollowsUndoAndRedoWhileOpen) {
    LEDataListWindow& list = *main().dataListWindow;
    // Collects the names of the visible rows only. Rows hidden after a longer list would otherwise
    // add stale names and spoil the comparison with the master list.
    auto rowNames = [&] {
        std::vector<std::string> names;
        for (const auto& row : list.itemObjectList) {
            if (row.itemToggle->gameObject().activeSelf()) names.push_back(row.itemName->text);
        }
        return names;
    };
    main().ViewTilesListOnClick(false);
    ASSERT_EQ(rowNames(), main().TileNames());
    // The names are copied as strings before the deletion, because a pointer or an index would no
    // longer lead to the same tile afterwards.
    const std::string gone = main().masterTilesList[2]->name, next = main().masterTilesList[3]->name;
    list.Choose(2);
    ASSERT_TRUE(ui->Click("DataListDelete"));
    ASSERT_EQ(main().GetTileByName(gone), nullptr);
    // The rows close up after the deletion: the tile from row 3 now stands in row 2.
    ASSERT_EQ(rowNames()[2], next);
    ui->Press(Key::Z, {Key::LeftControl});
    ASSERT_NE(main().GetTileByName(gone), nullptr);
    // The undo puts the tile back at its old index, not at the end, so `next` is in row 3 again.
    EXPECT_EQ(rowNames(), main().TileNames()) << "the tile is back in its row";
    // The row naming `next` deletes `next`.
    ASSERT_TRUE(ui->Click(list.itemObjectList[3].itemToggle->gameObject()));
    // Checks the label before deleting, since a row showing one name while pointing at another
    // tile is the mistake this test looks for.
    ASSERT_EQ(list.itemObjectList[3].itemName->text, next);
    ASSERT_TRUE(ui->Click("DataListDelete"));
    EXPECT_EQ(main().GetTileByName(next), nullptr);
    EXPECT_NE(main().GetTileByName(gone), nullptr);
    // Undo brings `next` back and redo deletes it again, both with the window open. The rows must
    // have followed both changes to equal the master list now.
    ui->Press(Key::Z, {Key::LeftControl});
    ui->Press(Key::Y, {Key::LeftControl});
    EXPECT_EQ(rowNames(), main().TileNames());
    // The segments list as well.
    list.CloseOnClick();
    const size_t segments = main().masterSegmentsList.size();
    // The segment is deleted before the window opens, so the undo below has to add a row to a list
    // that was built without it.
    main().DeleteSegmentFromMasterList(main().masterSegmentsList[0].get());
    main().ViewSegmentsListOnClick();
    ASSERT_EQ(rowNames().size(), segments - 1);
    ui->Press(Key::Z, {Key::LeftControl});
    EXPECT_EQ(rowNames(), main().SegmentNames());
}

TEST_F(LEPanelsTest, TheHierarchyIndentsEachLevelAndARowClickedTwiceSelectsThenDeselects) {
    main().AddToWorkspace(main().CreateNewSegment("Rows"));
    for (const char* name : {"Left", "Right"}) {
        auto tile = main().CreateNewTile(name);
        LETileData* data = tile->Data;
        // The tile goes into the segment before it gets its ground, and the same record pointer is
        // used for both steps.
        main().AddTileToCurrentSegment(data);
        data->CreateNewGround();
    }
    ui->Frames(1);
    LEHierarchyPanel& hierarchy = *main().hierarchyPanel;
    std::vector<std::string> labels;
    for (const auto& row : hierarchy.hierarchyObjectList) labels.push_back(row.instanceNameText->text);
    // Each level adds two spaces before the dash: the segment has none, its tiles two and their
    // ground four. Children follow directly under their own tile.
    EXPECT_EQ(labels, (std::vector<std::string>{"-Rows", "  -Left", "    -GroundChunk", "  -Right", "    -GroundChunk"}));

    // Creating the items may leave one of them selected, and a click on a selected row deselects
    // it. Clearing first makes the next click a selecting one.
    main().ClearSelection();
    ui->Frames(1);
    // Row 2 is the ground of the tile Left, as the labels above show.
    const auto& row = hierarchy.hierarchyObjectList[2];
    ASSERT_TRUE(ui->Click(row.instanceButton->gameObject()));
    EXPECT_EQ(main().GetSelectedHierarchyObject(), row.objectInstance);
    EXPECT_TRUE(row.instanceNameText->bold);
    EXPECT_EQ(row.instanceNameText->color, (engine::Color{0.35f, 0.85f, 0.40f, 1}));
    EXPECT_TRUE(LEInspectors::Instance->groundInspector.IsShown());
    ASSERT_TRUE(ui->Click(hierarchy.hierarchyObjectList[2].instanceButton->gameObject()));
    EXPECT_EQ(main().GetSelectedHierarchyObject(), nullptr);
    EXPECT_FALSE(hierarchy.hierarchyObjectList[2].instanceNameText->bold);
    EXPECT_EQ(hierarchy.hierarchyObjectList[2].instanceNameText->color, engine::Color::White());
    // Deselecting must also close the ground inspector, or it would go on showing an item that is
    // not selected.
    EXPECT_EQ(LEInspectors::Instance->Shown(), nullptr);
}

TEST_F(LEPanelsTest, RenamingATileToItsOwnNameIsRefused) {
    main().AddToWorkspace(main().CreateNewTile("Mine"));
    ui->Frames(1);
    ASSERT_TRUE(ui->Click("TileRename"));
    LERenamerPanel& renamer = *main().renamerPanel;
    ASSERT_TRUE(renamer.IsOpen());
    // The tile's present name counts as taken, so the duplicate warning is already up when the
    // renamer opens.
    EXPECT_TRUE(renamer.duplicateTextObject->gameObject().activeSelf());
    // The click reaches the button, but a duplicate name keeps the panel open and the record as it
    // was. The designer leaves by typing another name or closing.
    ASSERT_TRUE(ui->Click(renamer.confirmButton->gameObject()));
    EXPECT_TRUE(renamer.IsOpen());
    EXPECT_EQ(main().WorkspaceTile()->Data->name, "Mine");
    ASSERT_TRUE(ui->Click(renamer.closeButton->gameObject()));
    EXPECT_FALSE(renamer.IsOpen());
}

TEST_F(LEPanelsTest, TheBarMakesATileInTheSegmentAndMovesTheSelectedTile) {
    main().AddToWorkspace(main().CreateNewSegment("Bar"));
    main().AddTileToCurrentSegment(main().masterTilesList[0].get());
    ui->Frames(1);
    ASSERT_TRUE(ui->Click("NewTileInSegment"));
    ASSERT_TRUE(main().renamerPanel->IsOpen());
    // Selects the text already in the field, so that typing replaces it. Without this the name
    // could come out joined to the old text.
    ui->Press(Key::A, {Key::LeftControl});
    ui->Type("Appended");
    ui->Press(Key::Return);
    ui->Frames(1);
    LESegmentData& segment = *main().WorkspaceSegment()->Data;
    ASSERT_EQ(segment.thisSegmentTiles.size(), 2u);
    EXPECT_EQ(segment.thisSegmentTiles[1]->name, "Appended");
    // The new tile is selected: up moves it first; up again says it cannot.
    ASSERT_TRUE(ui->Click("MoveTileUp"));
    EXPECT_EQ(segment.thisSegmentTiles[0]->name, "Appended");
    // The records and the instances in the workspace are two lists, and a move must reorder both
    // alike.
    EXPECT_EQ(main().WorkspaceSegment()->tileInstances[0]->Data->name, "Appended");
    ASSERT_TRUE(ui->Click("MoveTileDown"));
    EXPECT_EQ(segment.thisSegmentTiles[1]->name, "Appended");
    ASSERT_TRUE(main().history.Undo());
    // Only the move down is undone, so the tile is back in first place, where the move up had put
    // it.
    EXPECT_EQ(segment.thisSegmentTiles[0]->name, "Appended");
    // With a tile alone, the bar's segment buttons only say what is needed.
    main().ClearWorkspace();
    main().AddToWorkspace(main().CreateNewTile("Alone"));
    ui->Frames(1);
    ASSERT_TRUE(ui->Click("NewTileInSegment"));
    EXPECT_FALSE(main().renamerPanel->IsOpen());
    ASSERT_TRUE(ui->Click("MoveTileUp"));
    // Each of the two refused clicks logs a message. The bound is a minimum because earlier steps
    // may have logged some as well.
    EXPECT_GE(main().errorLogsAmount, 2);
}

TEST_F(LEPanelsTest, TheBarsKeysDoWhatItsButtonsDoButNotWhileANameIsTyped) {
    PressKey(Key::F5);
    EXPECT_TRUE(main().segmentTestListPanel->IsOpen());
    // Each panel is closed before the next key, so that an open one cannot take the keyboard or
    // pass for the result of the next shortcut.
    main().segmentTestListPanel->CloseOnClick();
    PressKey(Key::O, true);
    EXPECT_TRUE(main().dataListWindow->IsOpen());
    EXPECT_TRUE(main().dataListWindow->showingTileList);
    main().dataListWindow->CloseOnClick();
    PressKey(Key::N, true);
    ASSERT_TRUE(main().renamerPanel->IsOpen());
    // The renamer has the keyboard: Ctrl+O is no list now.
    PressKey(Key::O, true);
    EXPECT_FALSE(main().dataListWindow->IsOpen());
    main().renamerPanel->ConfirmOnClick();
    ASSERT_NE(main().WorkspaceTile(), nullptr);
}

TEST_F(LEPanelsTest, TheBarsTooltipsNameTheButtonAndItsShortcut) {
    auto* canvas = engine::ui::FindUiObject("LETooltipCanvas");
    ASSERT_NE(canvas, nullptr);
    auto* tips = canvas->GetComponent<LETooltips>();
    ASSERT_NE(tips, nullptr);
    engine::GameObject* save = engine::ui::FindUiObject("Save");
    ASSERT_NE(save, nullptr);
    ui->MovePointer(engine::ui::PressPointOf(*save));
    ui->Frames(10);
    // Ten frames of hovering are too few for the tooltip and seventy are enough. Changing the
    // delay means changing these counts.
    EXPECT_FALSE(tips->IsShown());  // not at once
    ui->Frames(60);
    ASSERT_TRUE(tips->IsShown());
    EXPECT_EQ(tips->label->text, "Save both level files (" + main().ShortcutKeysText("Save") + ")");
    // Without this check an empty shortcut would pass the line above, as both sides would end in
    // \"()\".
    EXPECT_FALSE(main().ShortcutKeysText("Save").empty());
    engine::GameObject* tiles = engine::ui::FindUiObject("Tiles");
    ui->MovePointer(engine::ui::PressPointOf(*tiles));
    ui->Frames(1);
    // Moving to another button hides the old tooltip at once and the wait starts again, so a text
    // never stands over the wrong button.
    EXPECT_FALSE(tips->IsShown());
    ui->Frames(60);
    EXPECT_EQ(tips->label->text, "Open, add or delete a tile (Ctrl+O)");
    // Off the bar it goes.
    ui->MovePointer({640, 500});
    ui->Frames(2);
    EXPECT_FALSE(tips->IsShown());
}

// The arrows pan the view (or nudge the selection) and Enter ends a field's edit;
// none of them walks a focus over the editor's buttons or presses one.
TEST_F(LEPanelsTest, ArrowsAndEnterNeitherWalkNorPressTheEditorsButtons) {
    auto& focus = engine::ui::FocusNavigator::Current();
    const engine::Vec3 view = main().cameraObject->transform().position();
    const size_t segments = main().masterSegmentsList.size();
    const float grid = main().grid.step;
    // Right is pressed twice and Left once, so the view ends up moved. Equal numbers would bring
    // it back to its start and hide the panning from the check below.
    for (Key key : {Key::Right, Key::Right, Key::Down, Key::Return, Key::Left, Key::Return}) ui->Press(key);
    EXPECT_FALSE(focus.visible());
    EXPECT_EQ(main().grid.step, grid) << "no grid button pressed";
    EXPECT_NE(main().cameraObject->transform().position().x, view.x) << "the arrows panned the view";
    // A field's edit ended with Enter, then Enter again.
    ASSERT_TRUE(ui->Click("NewTile"));
    ui->Type("Keys");
    ui->Press(Key::Return);
    ASSERT_NE(main().WorkspaceTile(), nullptr);
    ASSERT_TRUE(ui->Click("TileAddGround"));
    ASSERT_TRUE(ui->Click("GroundInspectorXPosition"));
    ui->Type("2");
    ui->Press(Key::Return);
    // By now the field has given up the keyboard, so Right goes to the selected ground and the
    // Enters should do nothing.
    for (Key key : {Key::Return, Key::Right, Key::Return, Key::Return}) ui->Press(key);
    EXPECT_FALSE(focus.visible());
    EXPECT_FALSE(main().dataListWindow->IsOpen());
    EXPECT_FALSE(main().segmentTestListPanel->IsOpen());
    EXPECT_FALSE(main().renamerPanel->IsOpen());
    EXPECT_EQ(main().masterSegmentsList.size(), segments) << "no New Segment";
    ASSERT_NE(main().WorkspaceTile(), nullptr);
    ASSERT_EQ(main().WorkspaceTile()->Data->thisTileGround.size(), 1u);
    // The typed 2 plus one nudge of 0.1 gives 2.1. The value would stay at 2 if the arrow were
    // lost to the field.
    EXPECT_FLOAT_EQ(main().WorkspaceTile()->Data->thisTileGround[0]->GetStartPosition().x, 2.1f) << "nudged once";
}

}  // namespace
