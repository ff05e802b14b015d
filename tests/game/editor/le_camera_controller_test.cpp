// The editor's mouse in the scene, driven as a designer drives it: presses, drags
// and releases at screen points over the items of a tile.
#include "game/editor/le_camera_controller.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/camera.hpp"
#include "game/editor/le_clipboard.hpp"
#include "game/editor/le_grid.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_selectable_object.hpp"
#include "game/editor/le_utility.hpp"
#include "le_editor_fixture.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::MouseButton;
using engine::Vec2;

class LECameraControllerTest : public le_test::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OpenEditor();
        tile = NewTileInWorkspace("Mouse Tile");
        ASSERT_NE(tile, nullptr);
        LEClipboard::Clear();
    }
    void TearDown() override {
        for (Key k : {Key::LeftShift, Key::LeftControl, Key::LeftAlt}) Input::SetKey(k, false);
        Input::SetMouseButton(MouseButton::Left, false);
        Input::SetMouseButton(MouseButton::Right, false);
        EditorTest::TearDown();
    }
    LECameraController& controller() { return *main().cameraController; }
    engine::Camera& camera() { return *controller().mainCamera; }
    Vec2 Screen(Vec2 world) { return camera().WorldToScreen({world.x, world.y, 0}); }
    void MouseTo(Vec2 world) { Input::SetMousePosition(Screen(world)); }
    void Press(Vec2 world, MouseButton button = MouseButton::Left) {
        MouseTo(world);
        Step();
        Input::SetMouseButton(button, true);
        Step();
    }
    // The pointer moves to `to` in even steps, one frame each.
    void DragTo(Vec2 from, Vec2 to, int steps = 8) {
        for (int i = 1; i <= steps; ++i) {
            MouseTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
    }
    void Release(MouseButton button = MouseButton::Left) {
        Input::SetMouseButton(button, false);
        Step();
    }
    void Click(Vec2 world) {
        Press(world);
        Release();
    }
    LEPowerupInstance* AddPowerup(Vec2 at) {
        main().history.AddItem(*tile->Data, PowerupData{PowerupType::Magnet, at}, "Add");
        return tile->powerupInstances.back().get();
    }
    Vec2 PositionOf(LEBaseInstance* instance) { return instance->GetPosition(); }

    LETileInstance* tile = nullptr;
};

TEST_F(LECameraControllerTest, TheWheelZoomsWithinItsStepsAndNeverToZero) {
    MouseTo({3, 1});  // over the scene
    const float start = camera().orthographicSize;
    for (int i = 0; i < 6; ++i) {
        Input::AddScroll(1);
        Step();
    }
    // From the start five steps in, the sixth changes nothing.
    EXPECT_NEAR(camera().orthographicSize, start - 5 * LECameraController::ZoomIncrements, 1e-4f);
    EXPECT_FLOAT_EQ(controller().currentZoomPercentage, 50);
    for (int i = 0; i < 60; ++i) {
        Input::AddScroll(-3);  // a big wheel event is one step too
        Step();
    }
    EXPECT_NEAR(camera().orthographicSize, start + 45 * LECameraController::ZoomIncrements, 1e-3f);
    EXPECT_FLOAT_EQ(controller().currentZoomPercentage, 0);
    // A view that starts close up stops before its size reaches zero.
    camera().orthographicSize = 0.9f;
    controller().currentZoomPercentage = 45;
    for (int i = 0; i < 6; ++i) {
        Input::AddScroll(1);
        Step();
    }
    EXPECT_GE(camera().orthographicSize, LECameraController::MinOrthographicSize - 1e-4f);
    EXPECT_GT(camera().orthographicSize, 0);
    // Over a panel (the hierarchy, at the left) the wheel does nothing.
    const float size = camera().orthographicSize;
    Input::SetMousePosition({100, 300});
    Input::AddScroll(-1);
    Step();
    EXPECT_FLOAT_EQ(camera().orthographicSize, size);
}

TEST_F(LECameraControllerTest, AClickSelectsAndDeselectsAndEmptySpaceKeepsTheSelection) {
    LEPowerupInstance* item = AddPowerup({3, 1});
    main().SetSelectedHierarchyObject(nullptr);
    Click({3, 1});
    EXPECT_EQ(main().GetSelectedHierarchyObject(), item);
    Click({6, 3.5f});  // nothing there
    EXPECT_EQ(main().GetSelectedHierarchyObject(), item);
    Click({3, 1});
    EXPECT_EQ(main().GetSelectedHierarchyObject(), nullptr);
    // A press and release within one frame is a click too.
    MouseTo({3, 1});
    Step();
    Input::SetMouseButton(MouseButton::Left, true);
    Input::SetMouseButton(MouseButton::Left, false);
    Step();
    EXPECT_EQ(main().GetSelectedHierarchyObject(), item);
    Click({3, 1});
    // A marker without an instance says so and selects nothing.
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    item->SceneObject()->GetComponentInChildren<LESelectableObject>()->objectInstance = nullptr;
    Click({3, 1});
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(main().GetSelectedHierarchyObject(), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("This selectable object has gone seriously wrong!"), std::string::npos);
}

TEST_F(LECameraControllerTest, ADragMovesOnlyASelectedItemAndIsOneStep) {
    LEPowerupInstance* item = AddPowerup({3, 1});
    main().SetSelectedHierarchyObject(nullptr);
    // Not selected: the drag moves nothing and selects nothing.
    Press({3, 1});
    DragTo({3, 1}, {4, 2});
    Release();
    EXPECT_EQ(PositionOf(item), Vec2(3, 1));
    EXPECT_EQ(main().GetSelectedHierarchyObject(), nullptr);

    main().SetSelection({item});
    const size_t steps = main().history.UndoCount();
    Press({3, 1});
    DragTo({3, 1}, {4.5f, 2});
    Release();
    EXPECT_NEAR(PositionOf(item).x, 4.5f, 0.02f);
    EXPECT_NEAR(PositionOf(item).y, 2, 0.02f);
    EXPECT_EQ(main().GetSelectedHierarchyObject(), item);  // still selected
    EXPECT_EQ(main().history.UndoCount(), steps + 1);
    main().history.Undo();
    EXPECT_EQ(PositionOf(item), Vec2(3, 1));
}

// An edit made while the button still holds a drag (a nudge, Delete, Ctrl+V, a
// save): the drag so far is kept as its own step first and the rest of the drag
// moves nothing, so undoing everything brings every item back where it was.
TEST_F(LECameraControllerTest, AnEditDuringADragKeepsTheDragAsItsOwnStepFirst) {
    struct Case {
        const char* what;
        Key key;
        bool ctrl;
        int itemsAfter;  // powerups in the tile after the edit
    };
    for (const Case& c : {Case{"nudge", Key::Right, false, 1}, Case{"delete", Key::Delete, false, 0},
                          Case{"paste", Key::V, true, 2}, Case{"save", Key::S, true, 1}}) {
        SCOPED_TRACE(c.what);
        main().history.Clear();
        while (!tile->powerupInstances.empty()) tile->Data->DetachItem(tile->Data->thisTilePowerups.back().get());
        ASSERT_TRUE(main().SaveData());
        const std::string start = tile->Data->ConstructJSONString();
        LEPowerupInstance* item = AddPowerup({3, 1});
        LEPowerupData* record = tile->Data->thisTilePowerups.back().get();
        main().SetSelection({item});
        PressKey(Key::C, true);  // for the paste
        const size_t steps = main().history.UndoCount();
        Press({3, 1});
        DragTo({3, 1}, {4, 1});
        PressKey(c.key, c.ctrl);
        EXPECT_EQ(static_cast<int>(tile->Data->thisTilePowerups.size()), c.itemsAfter);
        DragTo({4, 1}, {5, 2});
        Release();
        EXPECT_NEAR(record->GetStartPosition().x, c.key == Key::Right ? 4.1f : 4.0f, 0.02f) << "moved no further";
        EXPECT_NEAR(record->GetStartPosition().y, 1.0f, 0.02f);
        EXPECT_EQ(main().history.UndoCount(), steps + (c.key == Key::S ? 1 : 2)) << "the drag, then the edit";
        while (main().history.CanUndo()) ASSERT_TRUE(main().history.Undo());
        EXPECT_EQ(tile->Data->ConstructJSONString(), start);
        while (main().history.CanRedo()) ASSERT_TRUE(main().history.Redo());
        EXPECT_EQ(static_cast<int>(tile->Data->thisTilePowerups.size()), c.itemsAfter);
        // Ctrl+Z while the button is down changes nothing.
        if (c.itemsAfter > 0) {
            EXPECT_NEAR(record->GetStartPosition().x, c.key == Key::Right ? 4.1f : 4.0f, 0.02f);
            main().SetSelection({tile->powerupInstances[0].get()});
            const Vec2 at = tile->Data->thisTilePowerups[0]->GetStartPosition();
            Press(at);
            DragTo(at, at + Vec2{1, 0});
            const size_t before = main().history.UndoCount();
            PressKey(Key::Z, true);
            EXPECT_EQ(main().history.UndoCount(), before);
            Release();
            EXPECT_EQ(main().history.UndoCount(), before + 1);
            ASSERT_TRUE(main().history.Undo());
            EXPECT_EQ(tile->Data->thisTilePowerups[0]->GetStartPosition(), at);
        }
    }
}

// Files changed on disk and reloaded while a drag is under way: the records the
// drag held are gone, so it moves nothing more and keeps no step.
TEST_F(LECameraControllerTest, AReloadDuringADragEndsIt) {
    LEPowerupInstance* item = AddPowerup({3, 1});
    ASSERT_TRUE(main().SaveData());
    main().SetSelection({item});
    Press({3, 1});
    DragTo({3, 1}, {4, 1});
    // Another program writes the same files back (a checkout): the editor has
    // nothing unsaved but the drag, so it reloads without asking.
    int loads = 0;
    auto token = main().onLoaded.Subscribe([&] { ++loads; });
    ASSERT_TRUE(engine::Files::WriteTextAtomic(content + "/LevelData_Segments.json", Segments() + "\n"));
    for (int i = 0; i < 400 && loads == 0; ++i) Step();
    main().onLoaded.Unsubscribe(token);
    ASSERT_EQ(loads, 1);
    tile = nullptr;  // the reload made new instances
    DragTo({4, 1}, {5, 2});
    Release();
    EXPECT_FALSE(main().history.CanUndo()) << "no step over reloaded records";
    LETileData* reloaded = main().GetTileByName("Mouse Tile");
    ASSERT_NE(reloaded, nullptr);
    ASSERT_EQ(reloaded->thisTilePowerups.size(), 1u);
    EXPECT_EQ(reloaded->thisTilePowerups[0]->GetStartPosition(), Vec2(3, 1)) << "as the files hold it";
}

TEST_F(LECameraControllerTest, ShiftDuringADragLocksTheAxisAndUndoesTheDrift) {
    LEPowerupInstance* item = AddPowerup({3, 1});
    main().SetSelection({item});
    Press({3, 1});
    DragTo({3, 1}, {4, 1.3f});  // mostly sideways, drifting up
    EXPECT_GT(PositionOf(item).y, 1.2f);
    Input::SetKey(Key::LeftShift, true);
    DragTo({4, 1.3f}, {5, 1.8f});
    EXPECT_EQ(controller().axisToDrag, SnapAxisDrag::Horizontal);
    EXPECT_FLOAT_EQ(PositionOf(item).y, 1);
    EXPECT_NEAR(PositionOf(item).x, 5, 0.02f);
    Release();
    // The lock lasts until shift is let go, across drags.
    Press({5, 1});
    DragTo({5, 1}, {5.2f, 3});
    EXPECT_FLOAT_EQ(PositionOf(item).y, 1);
    Release();
    Input::SetKey(Key::LeftShift, false);
    Step();
    EXPECT_EQ(controller().axisToDrag, SnapAxisDrag::None);
}

TEST_F(LECameraControllerTest, CtrlMovesInWholeUnitsOnlyWhileDragging) {
    LEPowerupInstance* item = AddPowerup({3.3f, 1.2f});
    main().SetSelection({item});
    // Ctrl pressed on the selected item with no drag moves nothing.
    Press({3.3f, 1.2f});
    Input::SetKey(Key::LeftControl, true);
    Step();
    Release();
    Input::SetKey(Key::LeftControl, false);
    Step();
    EXPECT_EQ(PositionOf(item), Vec2(3.3f, 1.2f));
    EXPECT_EQ(main().GetSelectedHierarchyObject(), nullptr) << "the press and release were a click";

    main().SetSelection({item});
    Input::SetKey(Key::LeftControl, true);
    Press({3.3f, 1.2f});
    DragTo({3.3f, 1.2f}, {3.9f, 1.2f}, 12);  // 0.6 slowly: stays put
    EXPECT_EQ(PositionOf(item), Vec2(3.3f, 1.2f));
    DragTo({3.9f, 1.2f}, {4.4f, 1.2f}, 6);  // past a whole unit: on whole numbers
    EXPECT_EQ(PositionOf(item), Vec2(4, 1));
    Release();
    Input::SetKey(Key::LeftControl, false);
    Step();
}

TEST_F(LECameraControllerTest, APressOverAPanelNeitherDragsNorClicks) {
    LEPowerupInstance* item = AddPowerup({3, 1});
    main().SetSelection({item});
    Input::SetMousePosition({100, 300});  // the hierarchy panel
    Step();
    Input::SetMouseButton(MouseButton::Left, true);
    Step();
    EXPECT_TRUE(controller().wasOverUIOnDownClickLeft);
    DragTo({3, 1}, {3, 1}, 1);
    DragTo({3, 1}, {4, 2});
    Release();  // over the item
    EXPECT_EQ(PositionOf(item), Vec2(3, 1));
    EXPECT_EQ(main().GetSelectedHierarchyObject(), item);
}

TEST_F(LECameraControllerTest, TheRightButtonPansWithTheSceneUnderThePointerAndCtrlFCentres) {
    const engine::Vec3 before = camera().transform().position();
    // Screen points fixed before the view moves.
    const Vec2 from = Screen({2, 0}), to = Screen({4, 1});
    Input::SetMousePosition(from);
    Step();
    Input::SetMouseButton(MouseButton::Right, true);
    Step();
    for (int i = 1; i <= 8; ++i) {
        Input::SetMousePosition(from + (to - from) * (static_cast<float>(i) / 8));
        Step();
    }
    Release(MouseButton::Right);
    const engine::Vec3 after = camera().transform().position();
    EXPECT_NEAR(after.x - before.x, -2, 0.05f);
    EXPECT_NEAR(after.y - before.y, -1, 0.05f);
    EXPECT_FLOAT_EQ(after.z, before.z);

    // Ctrl+F: a tile centres on its base object, an item on itself.
    main().SetSelection({tile});
    PressKey(Key::F, true);
    EXPECT_NEAR(camera().transform().position().x, tile->GetRealWorldPos().x, 1e-4f);
    EXPECT_NEAR(camera().transform().position().y, tile->GetRealWorldPos().y, 1e-4f);
    LEPowerupInstance* item = AddPowerup({5, 2});
    main().SetSelection({item});
    PressKey(Key::F, true);
    EXPECT_NEAR(camera().transform().position().x, item->GetRealWorldPos().x, 1e-4f);
    EXPECT_FLOAT_EQ(camera().transform().position().z, before.z);
    // A sweet run centres on its first sweet, not on the tile it lies in.
    main().history.AddItem(*tile->Data, GummyRunRecord{GummyType::GummyBear, {6, 2}, 3, 1, 0}, "Add Run");
    main().SetSelection({tile->gummyInstances.back().get()});
    PressKey(Key::F, true);
    EXPECT_NEAR(camera().transform().position().x, tile->GetRealWorldPos().x + 6, 1e-4f);
    EXPECT_NEAR(camera().transform().position().y, tile->GetRealWorldPos().y + 2, 1e-4f);
}

TEST_F(LECameraControllerTest, AltOrCtrlWithAnArrowIsAShortcutAndDoesNotPan) {
    // A segment's tile selected: Alt+Down moves it later; the view stays where it is.
    main().ClearWorkspace();
    std::unique_ptr<LESegmentInstance> made = main().CreateNewSegment("Arrow Segment");
    LESegmentData* segment = made->Data;
    main().AddToWorkspace(std::move(made));
    for (const char* name : {"Arrow A", "Arrow B"}) main().AddTileToCurrentSegment(main().CreateNewTile(name)->Data);
    LESegmentInstance* shown = main().WorkspaceSegment();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->tileInstances.size(), 2u);
    main().SetSelection({shown->tileInstances[0].get()});
    const engine::Vec3 before = camera().transform().position();
    Input::SetKey(Key::LeftAlt, true);
    Input::SetKey(Key::Down, true);
    Step(30);
    Input::SetKey(Key::Down, false);
    Input::SetKey(Key::LeftAlt, false);
    Step();
    EXPECT_EQ(segment->thisSegmentTiles[1]->name, "Arrow A");
    EXPECT_FLOAT_EQ(camera().transform().position().y, before.y);
    Input::SetKey(Key::LeftControl, true);
    Input::SetKey(Key::Left, true);
    Step(30);
    Input::SetKey(Key::Left, false);
    Input::SetKey(Key::LeftControl, false);
    Step();
    EXPECT_FLOAT_EQ(camera().transform().position().x, before.x);
    // A bare arrow still pans.
    Input::SetKey(Key::Left, true);
    Step(30);
    Input::SetKey(Key::Left, false);
    Step();
    EXPECT_LT(camera().transform().position().x, before.x - 0.5f);
}

TEST_F(LECameraControllerTest, ShiftAddsABoxSelectsAndSeveralMoveTogether) {
    LEPowerupInstance* a = AddPowerup({2, 1});
    LEPowerupInstance* b = AddPowerup({4, 1});
    LEPowerupInstance* c = AddPowerup({6, 3});
    main().SetSelectedHierarchyObject(nullptr);
    Click({2, 1});
    Input::SetKey(Key::LeftShift, true);
    Click({4, 1});
    Input::SetKey(Key::LeftShift, false);
    Step();
    EXPECT_EQ(main().GetSelection(), (std::vector<LEBaseInstance*>{a, b}));
    // Both move with the one grabbed, as one step.
    const size_t steps = main().history.UndoCount();
    Press({4, 1});
    DragTo({4, 1}, {4.5f, 2});
    Release();
    EXPECT_NEAR(PositionOf(a).x, 2.5f, 0.02f);
    EXPECT_NEAR(PositionOf(b).y, 2, 0.02f);
    EXPECT_EQ(PositionOf(c), Vec2(6, 3));
    EXPECT_EQ(main().history.UndoCount(), steps + 1);
    main().history.Undo();
    EXPECT_EQ(PositionOf(a), Vec2(2, 1));
    EXPECT_EQ(PositionOf(b), Vec2(4, 1));

    // A box from empty space selects what it covers, and only that.
    Press({5, 4.2f});
    DragTo({5, 4.2f}, {7, 2.2f});
    EXPECT_TRUE(controller().boxSelecting());
    Release();
    EXPECT_EQ(main().GetSelection(), (std::vector<LEBaseInstance*>{c}));
    // With shift at the press the box adds.
    Input::SetKey(Key::LeftShift, true);
    Press({1, 2.2f});
    DragTo({1, 2.2f}, {2.8f, 0.2f});
    Release();
    Input::SetKey(Key::LeftShift, false);
    Step();
    EXPECT_EQ(main().GetSelection(), (std::vector<LEBaseInstance*>{c, a}));
}

TEST_F(LECameraControllerTest, TheGridSnapsDragsUnlessAltIsHeld) {
    LEPowerupInstance* item = AddPowerup({3, 1});
    main().SetSelection({item});
    main().grid.SetStep(0.5f);
    Press({3, 1});
    DragTo({3, 1}, {4.13f, 1.62f});
    Release();
    EXPECT_EQ(PositionOf(item), Vec2(4, 1.5f));
    // Its lines are drawn in the view while it is on.
    Step();
    EXPECT_GT(main().grid.linesDrawn, 20);
    Input::SetKey(Key::LeftAlt, true);
    Press({4, 1.5f});
    DragTo({4, 1.5f}, {4.63f, 1.62f});
    Release();
    Input::SetKey(Key::LeftAlt, false);
    EXPECT_NEAR(PositionOf(item).x, 4.63f, 0.02f);
    EXPECT_NEAR(PositionOf(item).y, 1.62f, 0.02f);
    main().grid.SetStep(0);
    Step();
    EXPECT_EQ(main().grid.linesDrawn, 0);
}

TEST_F(LECameraControllerTest, MarkersBindToCollidersAndKeepAnInstanceAlreadyBound) {
    LEPowerupInstance* item = AddPowerup({3, 1});
    engine::GameObject* object = item->SceneObject();
    auto markers = object->GetComponentsInChildren<LESelectableObject>();
    ASSERT_FALSE(markers.empty());
    for (auto* m : markers) EXPECT_EQ(m->objectInstance, item);
    LEUtility::ApplyMouseSelectorsToObject(object, tile);
    for (auto* m : object->GetComponentsInChildren<LESelectableObject>()) EXPECT_EQ(m->objectInstance, item);
    std::vector<std::string> lines;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    LEUtility::ApplyMouseSelectorsToObject(nullptr, item);
    engine::Log::RemoveSink(sink);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "NullRef: ApplyMouseSelectorsToObject");
    engine::Vec3 min, max;
    LEUtility::CalculateColliderBounds(object, min, max);
    EXPECT_LT(min.x, 3);
    EXPECT_GT(max.x, 3);
    LEUtility::CalculateColliderBounds(nullptr, min, max);
    EXPECT_EQ(max, engine::Vec3{});
}

}  // namespace
