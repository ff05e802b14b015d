// A whole editing session as a designer makes it, by mouse and keys only: a new
// tile built through the tile inspector's add buttons and the item inspectors'
// fields and drop-downs, drags in the view with the axis lock and the grid (and
// Alt suspending it), a box selection widened by a shift-click and moved as one,
// a copy pasted into another tile; then Ctrl+Z until nothing is left (the saved
// files are byte for byte those of the start) and Ctrl+Y until nothing is left
// (the saved files are those of the end of the session).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/editor/le_camera_controller.hpp"
#include "game/editor/le_inspectors.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_panels.hpp"
#include "le_editor_fixture.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::Vec2;
using engine::ui::UiDriver;

class LEEditingSessionTest : public le_test::EditorUiTest {
protected:
    LEInspectors& inspectors() { return *LEInspectors::Instance; }
    engine::Camera& camera() { return *main().cameraController->mainCamera; }

    // ---- the panels ----
    void TypeInto(const std::string& field, const std::string& text) {
        ASSERT_TRUE(ui->Click(field)) << field;
        ui->Press(Key::A, {Key::LeftControl});
        ui->Type(text);
        ui->Press(Key::Return);
    }
    std::string TextOf(const std::string& field) {
        auto* input = engine::ui::FindInputField(field);
        return input ? input->text() : "<no field " + field + ">";
    }
    // Opens the drop-down and clicks the option of this name, scrolling its list
    // until the option is under the pointer.
    void Pick(const std::string& dropdownName, const std::string& option) {
        ASSERT_TRUE(ui->Click(dropdownName)) << dropdownName;
        auto* dropdown = engine::ui::FindDropdown(dropdownName);
        ASSERT_TRUE(dropdown && dropdown->IsExpanded()) << dropdownName;
        int index = -1;
        for (size_t i = 0; i < dropdown->options.size(); ++i) {
            if (dropdown->options[i].text == option) index = static_cast<int>(i);
        }
        ASSERT_GE(index, 0) << option;
        ClickScrollingTo("Item " + std::to_string(index));
    }
    // Clicks a row of a scrolled list, wheeling the list down until it shows.
    void ClickScrollingTo(const std::string& name) {
        engine::GameObject* row = engine::ui::FindUiObject(name);
        ASSERT_NE(row, nullptr) << name;
        ClickScrollingTo(*row);
    }
    void ClickScrollingTo(engine::GameObject& row) {
        engine::GameObject* list = &row;
        while (list && !list->GetComponent<engine::ui::ScrollView>()) {
            list = list->transform().parent() ? &list->transform().parent()->gameObject() : nullptr;
        }
        ASSERT_NE(list, nullptr) << row.name() << " is in no list";
        for (int i = 0; i < 80 && !engine::ui::ReceivesPressAt(row, engine::ui::PressPointOf(row)); ++i) {
            ui->Scroll(engine::ui::PressPointOf(*list), -1);
        }
        ASSERT_TRUE(ui->Click(row)) << row.name() << " cannot be reached in its list";
    }
    // The hierarchy row showing the instance, clicked until it is the selection.
    void SelectInHierarchy(LEBaseInstance* instance) {
        for (int attempt = 0; attempt < 2 && main().GetSelectedHierarchyObject() != instance; ++attempt) {
            engine::GameObject* button = nullptr;
            for (const auto& row : main().hierarchyPanel->hierarchyObjectList) {
                if (row.objectInstance == instance) button = &row.instanceButton->gameObject();
            }
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(ui->Click(*button));
        }
        ASSERT_EQ(main().GetSelectedHierarchyObject(), instance);
    }

    // ---- the view ----
    Vec2 ScreenOf(Vec2 world) {
        engine::Vec3 s = camera().WorldToScreen({world.x, world.y, 0});
        return {s.x, s.y};
    }
    void MouseTo(Vec2 world) { Input::SetMousePosition(ScreenOf(world)); }
    Vec2 CentreOf(LEBaseInstance* instance) {
        engine::Rect r;
        EXPECT_TRUE(instance->OutlineBounds(r));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // A point on a sweet of the run (the run's outline centre can lie over another item).
    Vec2 SweetOf(LEGummyInstance* run, size_t i) {
        const engine::Vec3 base = run->parentTile ? run->parentTile->GetRealWorldPos() : engine::Vec3{};
        const Vec2 at = run->Data->GummyBearPositions().at(i);
        return {base.x + at.x, base.y + at.y};
    }
    // The pointer is over the view there, not over a panel.
    bool InView(Vec2 world) {
        MouseTo(world);
        ui->Frames(1);
        return !engine::ui::EventSystem::Current().IsPointerOverUI();
    }
    void Press(Vec2 world) {
        ASSERT_TRUE(InView(world)) << world.x << "," << world.y << " is under a panel";
        Input::SetMouseButton(MouseButton::Left, true);
        ui->Frames(1);
    }
    void MoveTo(Vec2 from, Vec2 to) {
        for (int i = 1; i <= 8; ++i) {
            MouseTo(from + (to - from) * (static_cast<float>(i) / 8));
            ui->Frames(1);
        }
    }
    void Release() {
        Input::SetMouseButton(MouseButton::Left, false);
        ui->Frames(1);
    }
    void Drag(Vec2 from, Vec2 to) {
        Press(from);
        MoveTo(from, to);
        Release();
    }
    void Click(Vec2 world) {
        Press(world);
        Release();
    }
    void Hold(Key key, bool down) {
        Input::SetKey(key, down);
        ui->Frames(1);
    }

    int UndoAll() {
        int n = 0;
        while (main().history.CanUndo() && n < 300) {
            ui->Press(Key::Z, {Key::LeftControl});
            ++n;
        }
        return n;
    }
    int RedoAll() {
        int n = 0;
        while (main().history.CanRedo() && n < 300) {
            ui->Press(Key::Y, {Key::LeftControl});
            ++n;
        }
        return n;
    }

};

// One item of each kind, as typed into its inspector.
struct SessionItem {
    const char* addButton;
    const char* inspector;
    const char* x;
    const char* y;
    std::vector<std::pair<const char*, const char*>> fields;  // field key, text
    const char* type;
};

TEST_F(LEEditingSessionTest, BuildThroughTheInspectorsDragSelectCopyThenUndoToTheFilesBytesAndRedo) {
    const std::string startTiles = Tiles(), startSegments = Segments();

    // A new tile through the bar and the renamer.
    ASSERT_TRUE(ui->Click("NewTile"));
    ui->Press(Key::A, {Key::LeftControl});
    ui->Type("Session Tile");
    ui->Press(Key::Return);
    ui->Frames(1);
    LETileInstance* shown = main().WorkspaceTile();
    ASSERT_NE(shown, nullptr);
    LETileData& tile = *shown->Data;
    EXPECT_EQ(tile.name, "Session Tile");
    ASSERT_TRUE(inspectors().tileInspector.IsShown());

    // Each kind added by the tile inspector's button, then its fields typed and its
    // type picked from the drop-down (last: four kinds give up the selection then).
    const std::vector<SessionItem> items = {
        {"TileAddGround", "GroundInspector", "2.5", "-0.6", {{"GroundRotation", "0"}}, "GroundFull"},
        {"TileAddDecal", "DecalInspector", "1", "1.5", {{"DecalRotation", "15"}}, "CheckpointFlag"},
        {"TileAddSweetRun", "GummyInspector", "0.5", "1",
         {{"GummyAmount", "5"}, {"GummySpacingMultiplier", "1.25"}, {"GummyCurveHeight", "0.75"}}, "SilverCoin"},
        {"TileAddObstacle", "ObstacleInspector", "6", "0.4", {{"ObstacleRotation", "0"}}, "Jump2"},
        {"TileAddPowerup", "PowerupInspector", "4.5", "2.5", {}, "Magnet"},
        {"TileAddLetter", "LetterInspector", "3", "2.8", {}, "N"},
    };
    for (const SessionItem& item : items) {
        SCOPED_TRACE(item.inspector);
        SelectInHierarchy(shown);
        ASSERT_TRUE(inspectors().tileInspector.IsShown());
        const int before = tile.ItemCount();
        ASSERT_TRUE(ui->Click(item.addButton));
        ASSERT_EQ(tile.ItemCount(), before + 1);
        LEItemInspector* inspector = nullptr;
        for (size_t kind = 0; kind < 6; ++kind) {
            if (inspectors().ItemInspector(kind).IsShown()) inspector = &inspectors().ItemInspector(kind);
        }
        ASSERT_NE(inspector, nullptr);
        ASSERT_EQ(inspector->shownItems().size(), 1u);
        TypeInto(std::string(item.inspector) + "XPosition", item.x);
        TypeInto(std::string(item.inspector) + "YPosition", item.y);
        for (const auto& [key, text] : item.fields) TypeInto(std::string(item.inspector) + key, text);
        EXPECT_EQ(TextOf(std::string(item.inspector) + "XPosition"), item.x);
        Pick(std::string(item.inspector) + "Type", item.type);
    }
    ASSERT_EQ(tile.ItemCount(), 6);
    // The records hold what was typed and picked.
    const LEGroundData& ground = *tile.thisTileGround[0];
    EXPECT_EQ(ground.GetType(), GroundType::GroundFull);
    EXPECT_EQ(ground.GetStartPosition(), Vec2(2.5f, -0.6f));
    const LEDecalData& decal = *tile.thisTileDecal[0];
    EXPECT_EQ(decal.GetType(), DecalType::CheckpointFlag);
    EXPECT_EQ(decal.GetStartPosition(), Vec2(1, 1.5f));
    EXPECT_FLOAT_EQ(decal.GetStartRotation(), 15);
    const LEGummyData& run = *tile.thisTileGummyBears[0];
    EXPECT_EQ(run.GetType(), GummyType::SilverCoin);
    EXPECT_EQ(run.GetStartPosition(), Vec2(0.5f, 1));
    EXPECT_EQ(run.GetAmount(), 5);
    EXPECT_FLOAT_EQ(run.GetSpacingMultiplier(), 1.25f);
    EXPECT_FLOAT_EQ(run.GetCurveHeight(), 0.75f);
    EXPECT_EQ(run.GummyBearPositions().size(), 5u);
    EXPECT_EQ(tile.thisTileObstacles[0]->GetType(), ObstacleType::Jump2);
    EXPECT_EQ(tile.thisTileObstacles[0]->GetStartPosition(), Vec2(6, 0.4f));
    EXPECT_EQ(tile.thisTilePowerups[0]->GetType(), PowerupType::Magnet);
    EXPECT_EQ(tile.thisTilePowerups[0]->GetStartPosition(), Vec2(4.5f, 2.5f));
    EXPECT_EQ(tile.thisTileLetters[0]->GetType(), LetterType::N);
    EXPECT_EQ(tile.thisTileLetters[0]->GetStartPosition(), Vec2(3, 2.8f));
    const std::string built = tile.ConstructJSONString();
    SelectInHierarchy(shown->obstacleInstances[0].get());
    Shot("session_obstacle_inspector");
    SelectInHierarchy(shown);

    // The half-unit grid, chosen in the view.
    ASSERT_TRUE(ui->Click("GridStep0.5"));
    EXPECT_EQ(main().grid.step, 0.5f);

    // The obstacle dragged left, drifting up, then locked to its line with Shift:
    // the drift is undone and the grid snaps x.
    LEObstacleInstance* obstacle = shown->obstacleInstances[0].get();
    Vec2 c = CentreOf(obstacle);
    Click(c);
    ASSERT_EQ(main().GetSelectedHierarchyObject(), obstacle);
    Press(c);
    MoveTo(c, c + Vec2{-1.3f, 0.3f});
    EXPECT_NE(tile.thisTileObstacles[0]->GetStartPosition().y, 0.4f) << "free before the lock";
    Hold(Key::LeftShift, true);
    MoveTo(c + Vec2{-1.3f, 0.3f}, c + Vec2{-2.2f, 0.6f});
    Release();
    Hold(Key::LeftShift, false);
    EXPECT_EQ(tile.thisTileObstacles[0]->GetStartPosition(), Vec2(4, 0.4f));
    EXPECT_EQ(TextOf("ObstacleInspectorXPosition"), "4") << "the inspector follows the drag";

    // The sweet run dragged on the grid: 0.5+0.3 -> 1, 1+0.2 -> 1.
    LEGummyInstance* sweets = shown->gummyInstances[0].get();
    c = SweetOf(sweets, 0);
    Click(c);
    ASSERT_EQ(main().GetSelectedHierarchyObject(), sweets);
    Drag(c, c + Vec2{0.3f, 0.2f});
    EXPECT_EQ(run.GetStartPosition(), Vec2(1, 1));

    // The decal dragged with Alt held: no snapping, it goes where the pointer took it.
    LEDecalInstance* decalShown = shown->decalInstances[0].get();
    c = CentreOf(decalShown);
    Click(c);
    ASSERT_EQ(main().GetSelectedHierarchyObject(), decalShown);
    Hold(Key::LeftAlt, true);
    Drag(c, c + Vec2{0.37f, 0.21f});
    Hold(Key::LeftAlt, false);
    EXPECT_NEAR(decal.GetStartPosition().x, 1.37f, 0.011f);
    EXPECT_NEAR(decal.GetStartPosition().y, 1.71f, 0.011f);

    // A box drawn from empty space over the powerup and the letter selects them.
    LEPowerupInstance* powerup = shown->powerupInstances[0].get();
    LELetterInstance* letter = shown->letterInstances[0].get();
    const Vec2 pc = CentreOf(powerup), lc = CentreOf(letter);
    const Vec2 boxFrom{std::min(pc.x, lc.x) - 0.4f, std::max(pc.y, lc.y) + 0.4f};
    const Vec2 boxTo{std::max(pc.x, lc.x) + 0.4f, std::min(pc.y, lc.y) - 0.4f};
    ASSERT_TRUE(InView(boxFrom));
    ASSERT_EQ(main().cameraController->GetSelectable(), nullptr) << "the box starts on empty space";
    Drag(boxFrom, boxTo);
    EXPECT_EQ(main().GetSelection().size(), 2u);
    EXPECT_TRUE(main().IsInSelection(powerup));
    EXPECT_TRUE(main().IsInSelection(letter));
    // Shift at the press adds the sweet run.
    Hold(Key::LeftShift, true);
    Click(SweetOf(sweets, 2));
    Hold(Key::LeftShift, false);
    ASSERT_EQ(main().GetSelection().size(), 3u);
    ASSERT_TRUE(main().IsInSelection(sweets));
    LEItemInspector& multi = inspectors().multiInspector;
    ASSERT_TRUE(multi.IsShown());
    EXPECT_EQ(multi.countText->text, "3 items selected");
    // Their x differ: the field is blank; a y typed goes to all three as one step.
    EXPECT_EQ(TextOf("MultiInspectorXPosition"), "");
    const size_t steps = main().history.UndoCount();
    TypeInto("MultiInspectorYPosition", "2");
    EXPECT_EQ(main().history.UndoCount(), steps + 1);
    EXPECT_EQ(run.GetStartPosition().y, 2);
    EXPECT_EQ(tile.thisTilePowerups[0]->GetStartPosition().y, 2);
    EXPECT_EQ(tile.thisTileLetters[0]->GetStartPosition().y, 2);
    EXPECT_EQ(TextOf("MultiInspectorYPosition"), "2");
    Shot("session_multi_selection");

    // The three dragged together by the letter: the letter lands on the grid and
    // the others move by the same amount.
    const Vec2 runAt = run.GetStartPosition(), powerupAt = tile.thisTilePowerups[0]->GetStartPosition();
    const Vec2 letterFrom = tile.thisTileLetters[0]->GetStartPosition();
    c = CentreOf(letter);
    Drag(c, c + Vec2{0.6f, -0.8f});
    const Vec2 letterAt = tile.thisTileLetters[0]->GetStartPosition();
    EXPECT_EQ(letterAt, Vec2(3.5f, 1.0f));
    const Vec2 moved = letterAt - letterFrom;
    EXPECT_EQ(run.GetStartPosition(), runAt + moved);
    EXPECT_EQ(tile.thisTilePowerups[0]->GetStartPosition(), powerupAt + moved);
    EXPECT_EQ(main().GetSelection().size(), 3u) << "the drag keeps the selection";
    const std::string sessionTile = tile.ConstructJSONString();
    EXPECT_NE(sessionTile, built);

    // Copied, and pasted into a shipped tile opened from the tiles list.
    ui->Press(Key::C, {Key::LeftControl});
    SelectInHierarchy(shown);
    ASSERT_TRUE(ui->Click("TileRemove"));
    ASSERT_FALSE(main().IsWorkspaceOccupied());
    ASSERT_TRUE(ui->Click("Tiles"));
    ASSERT_TRUE(main().dataListWindow->IsOpen());
    int index = -1;
    for (size_t i = 0; i < main().dataListWindow->itemObjectList.size(); ++i) {
        const auto& row = main().dataListWindow->itemObjectList[i];
        if (row.itemName && row.itemName->text == "Calm_Sweets_L") index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0);
    ClickScrollingTo(main().dataListWindow->itemObjectList[static_cast<size_t>(index)].itemToggle->gameObject());
    ASSERT_EQ(main().dataListWindow->ChosenIndex(), index);
    ASSERT_TRUE(ui->Click("DataListAdd"));
    ASSERT_NE(main().WorkspaceTile(), nullptr);
    LETileData& other = *main().WorkspaceTile()->Data;
    ASSERT_EQ(other.name, "Calm_Sweets_L");
    const size_t otherRuns = other.thisTileGummyBears.size(), otherPowerups = other.thisTilePowerups.size(),
                 otherLetters = other.thisTileLetters.size();
    ui->Press(Key::V, {Key::LeftControl});
    ASSERT_EQ(other.thisTileGummyBears.size(), otherRuns + 1);
    ASSERT_EQ(other.thisTilePowerups.size(), otherPowerups + 1);
    ASSERT_EQ(other.thisTileLetters.size(), otherLetters + 1);
    EXPECT_TRUE(SameItemValue(other.thisTileGummyBears.back()->value(), run.value())) << "the same run at the same place";
    EXPECT_TRUE(SameItemValue(other.thisTilePowerups.back()->value(), tile.thisTilePowerups[0]->value()));
    EXPECT_TRUE(SameItemValue(other.thisTileLetters.back()->value(), tile.thisTileLetters[0]->value()));
    EXPECT_EQ(main().GetSelection().size(), 3u) << "the pasted items are the selection";
    EXPECT_EQ(tile.ConstructJSONString(), sessionTile) << "the copied tile is unchanged";

    ui->Press(Key::S, {Key::LeftControl});
    EXPECT_FALSE(main().HasUnsavedChanges());
    const std::string editedTiles = Tiles(), editedSegments = Segments();
    ASSERT_NE(editedTiles, startTiles);
    EXPECT_NE(editedTiles.find("Session Tile"), std::string::npos);

    // Everything undone: the files saved now are the files of the start.
    const int undone = UndoAll();
    EXPECT_GE(undone, 25);
    EXPECT_FALSE(main().history.CanUndo());
    EXPECT_EQ(main().GetTileByName("Session Tile"), nullptr);
    ui->Press(Key::S, {Key::LeftControl});
    EXPECT_TRUE(Tiles() == startTiles);
    EXPECT_TRUE(Segments() == startSegments);

    // Everything redone: the files of the end of the session again.
    EXPECT_EQ(RedoAll(), undone);
    ui->Press(Key::S, {Key::LeftControl});
    EXPECT_TRUE(Tiles() == editedTiles);
    EXPECT_TRUE(Segments() == editedSegments);
    ASSERT_NE(main().GetTileByName("Session Tile"), nullptr);
    EXPECT_EQ(main().GetTileByName("Session Tile")->ConstructJSONString(), sessionTile);
    // The view followed: the pasted items are shown in the tile in the workspace.
    ASSERT_NE(main().WorkspaceTile(), nullptr);
    EXPECT_EQ(main().WorkspaceTile()->powerupInstances.size(), otherPowerups + 1);
    EXPECT_EQ(main().WorkspaceTile()->letterInstances.size(), otherLetters + 1);
}

}  // namespace
