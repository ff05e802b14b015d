// A whole editing session as a designer makes it, by mouse and keys: a new tile with
// one item of each kind, a drag with the axis lock and the grid, a multiple selection
// moved together, a copy into another tile; then everything undone (the saved files
// are byte for byte those of the start) and everything redone.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "game/editor/le_camera_controller.hpp"
#include "game/editor/le_clipboard.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_panels.hpp"
#include "le_editor_fixture.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::Vec2;

class LEEditingSessionTest : public le_test::EditorTest {
protected:
    engine::Camera& camera() { return *main().cameraController->mainCamera; }
    void MouseTo(Vec2 world) { Input::SetMousePosition(camera().WorldToScreen({world.x, world.y, 0})); }
    Vec2 CentreOf(LEBaseInstance* instance) {
        engine::Rect r;
        EXPECT_TRUE(instance->OutlineBounds(r));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void Press(Vec2 world) {
        MouseTo(world);
        Step();
        Input::SetMouseButton(MouseButton::Left, true);
        Step();
    }
    void MoveTo(Vec2 from, Vec2 to) {
        for (int i = 1; i <= 8; ++i) {
            MouseTo(from + (to - from) * (static_cast<float>(i) / 8));
            Step();
        }
    }
    void Release() {
        Input::SetMouseButton(MouseButton::Left, false);
        Step();
    }
    void Click(Vec2 world) {
        Press(world);
        Release();
    }
    void ShiftClick(Vec2 world) {
        Input::SetKey(Key::LeftShift, true);
        Click(world);
        Input::SetKey(Key::LeftShift, false);
        Step();
    }
    int UndoAll() {
        int n = 0;
        while (main().history.CanUndo() && n < 200) {
            PressKey(Key::Z, true);
            ++n;
        }
        return n;
    }
    int RedoAll() {
        int n = 0;
        while (main().history.CanRedo() && n < 200) {
            PressKey(Key::Y, true);
            ++n;
        }
        return n;
    }
};

TEST_F(LEEditingSessionTest, BuildDragSelectCopyThenUndoEverythingToTheFilesBytesAndRedoIt) {
    OpenEditor();
    const std::string startTiles = Tiles(), startSegments = Segments();

    // A new tile through the bar and the renamer.
    main().newTileButton->onClick.Invoke();
    ASSERT_TRUE(main().renamerPanel->IsOpen());
    main().renamerPanel->nameInput->SetText("Session Tile");
    main().renamerPanel->confirmButton->onClick.Invoke();
    LETileInstance* shown = main().WorkspaceTile();
    ASSERT_NE(shown, nullptr);
    LETileData& tile = *shown->Data;
    LEHistory& history = main().history;

    // One item of each kind.
    history.AddItem(tile, GroundData{GroundType::GroundFull, {4.995f, -0.6f}, 0}, "Add Ground");
    history.AddItem(tile, DecalData{DecalType::Arrow, {1, 1.5f}, 0}, "Add Decal");
    history.AddItem(tile, GummyRunRecord{GummyType::GummyBear, {0.5f, 1}, 5, 1, 1}, "Add Sweets");
    history.AddItem(tile, ObstacleData{ObstacleType::Jump, {6, 0.4f}, 0}, "Add Obstacle");
    history.AddItem(tile, PowerupData{PowerupType::Magnet, {4.5f, 2.5f}}, "Add Powerup");
    history.AddItem(tile, LetterData{LetterType::N, {3, 2.8f}}, "Add Letter");
    ASSERT_EQ(tile.ItemCount(), 6);

    // The obstacle dragged left, drifting up, then locked to its line with shift,
    // on the half-unit grid.
    main().grid.SetStep(0.5f);
    LEObstacleInstance* obstacle = shown->obstacleInstances[0].get();
    main().SetSelectedHierarchyObject(nullptr);
    Vec2 c = CentreOf(obstacle);
    Click(c);
    ASSERT_EQ(main().GetSelectedHierarchyObject(), obstacle);
    Press(c);
    MoveTo(c, c + Vec2{-1.3f, 0.3f});
    Input::SetKey(Key::LeftShift, true);
    MoveTo(c + Vec2{-1.3f, 0.3f}, c + Vec2{-2.2f, 0.6f});
    Release();
    Input::SetKey(Key::LeftShift, false);
    Step();
    EXPECT_EQ(tile.thisTileObstacles[0]->GetStartPosition(), Vec2(4, 0.4f));

    // The powerup and the letter selected together and moved as one.
    LEPowerupInstance* powerup = shown->powerupInstances[0].get();
    LELetterInstance* letter = shown->letterInstances[0].get();
    Click(CentreOf(powerup));
    ShiftClick(CentreOf(letter));
    ASSERT_EQ(main().GetSelection(), (std::vector<LEBaseInstance*>{powerup, letter}));
    c = CentreOf(letter);
    Press(c);
    MoveTo(c, c + Vec2{0.6f, -0.4f});
    Release();
    const Vec2 letterAt = tile.thisTileLetters[0]->GetStartPosition();
    const Vec2 moved = letterAt - Vec2{3, 2.8f};
    EXPECT_GT(moved.x, 0.2f);
    EXPECT_NEAR(letterAt.x * 2, std::round(letterAt.x * 2), 1e-4f) << "on the grid";
    EXPECT_NEAR(tile.thisTilePowerups[0]->GetStartPosition().x, 4.5f + moved.x, 1e-3f);
    EXPECT_NEAR(tile.thisTilePowerups[0]->GetStartPosition().y, 2.5f + moved.y, 1e-3f);

    // Copied into a shipped tile opened from the tiles list.
    PressKey(Key::C, true);
    main().ClearWorkspace();
    main().ViewTilesListOnClick(false);
    int index = -1;
    for (size_t i = 0; i < main().masterTilesList.size(); ++i) {
        if (main().masterTilesList[i]->name == "Calm_Sweets_L") index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0);
    main().dataListWindow->Choose(index);
    main().dataListWindow->AddToWorkspaceOnClick();
    ASSERT_NE(main().WorkspaceTile(), nullptr);
    LETileData& other = *main().WorkspaceTile()->Data;
    const size_t otherPowerups = other.thisTilePowerups.size();
    PressKey(Key::V, true);
    ASSERT_EQ(other.thisTilePowerups.size(), otherPowerups + 1);
    EXPECT_EQ(main().GetSelection().size(), 2u);

    ASSERT_TRUE(main().SaveData());
    const std::string editedTiles = Tiles(), editedSegments = Segments();
    ASSERT_NE(editedTiles, startTiles);

    // Everything undone: the files written now are the files of the start.
    EXPECT_GE(UndoAll(), 10);
    EXPECT_EQ(main().GetTileByName("Session Tile"), nullptr);
    ASSERT_TRUE(main().SaveData());
    EXPECT_TRUE(Tiles() == startTiles);
    EXPECT_TRUE(Segments() == startSegments);

    // Everything redone: the files of the end of the session again.
    EXPECT_GE(RedoAll(), 10);
    ASSERT_TRUE(main().SaveData());
    EXPECT_TRUE(Tiles() == editedTiles);
    EXPECT_TRUE(Segments() == editedSegments);
    // The scene followed: the pasted powerup is shown in the tile in the workspace.
    ASSERT_NE(main().WorkspaceTile(), nullptr);
    EXPECT_EQ(main().WorkspaceTile()->powerupInstances.size(), otherPowerups + 1);
}

}  // namespace
