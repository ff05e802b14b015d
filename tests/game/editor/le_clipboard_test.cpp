// Copy, cut, paste, duplicate, delete and nudge of selected items, by their keys.
#include "game/editor/le_clipboard.hpp"

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_panels.hpp"
#include "le_editor_fixture.hpp"

namespace {

using engine::Key;
using engine::Vec2;

// The fixture opens the editor for each test, but the segment and its tiles exist only once a test
// has called TwoTilesInASegment; TileA and TileB dereference `segment`, which is null until then.
class LEClipboardTest : public le_test::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OpenEditor();
        // The clipboard is used through static calls rather than through the editor object, so it
        // is emptied here to keep one test's copies out of the next.
        LEClipboard::Clear();
    }
    // Two new tiles in a new segment, the first with a powerup and a letter.
    void TwoTilesInASegment() {
        main().ClearWorkspace();
        main().AddToWorkspace(main().CreateNewSegment("Clip Segment"));
        // Only the data record is kept. The instances the tests select are the ones the segment
        // holds for these records, reached through `segment->tileInstances`.
        LETileData* a = main().CreateNewTile("Clip A")->Data;
        LETileData* b = main().CreateNewTile("Clip B")->Data;
        main().AddTileToCurrentSegment(a);
        main().AddTileToCurrentSegment(b);
        segment = main().WorkspaceSegment();
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(segment->tileInstances.size(), 2u);
        // Adding through the history leaves undo steps behind, so tests compare UndoCount with a
        // value taken just before the edit instead of with zero.
        main().history.AddItem(*a, PowerupData{PowerupType::Magnet, {2, 1}}, "Add");
        main().history.AddItem(*a, LetterData{LetterType::K, {3, 2}}, "Add");
    }
    // Looked up by index on each call, so a test gets the current instance after an edit or undo.
    LETileInstance& TileA() { return *segment->tileInstances[0]; }
    LETileInstance& TileB() { return *segment->tileInstances[1]; }
    // The tile's whole JSON text, compared before an edit and after its undo, shows a change in
    // any field that is written out, not just in the position.
    std::string Text(LETileInstance& tile) { return tile.Data->ConstructJSONString(); }

    LESegmentInstance* segment = nullptr;
};

TEST_F(LEClipboardTest, ItemsCopiedInOneTileArePastedIntoAnotherAsOneStep) {
    TwoTilesInASegment();
    main().SetSelection({TileA().powerupInstances[0].get(), TileA().letterInstances[0].get()});
    PressKey(Key::C, true);
    EXPECT_EQ(LEClipboard::Count(), 2u);
    const std::string before = Text(TileB());
    main().SetSelection({&TileB()});
    // Taken after the selection and right before the paste, so the difference of one below covers
    // the paste alone, although it adds two items.
    const size_t steps = main().history.UndoCount();
    PressKey(Key::V, true);
    ASSERT_EQ(TileB().Data->thisTilePowerups.size(), 1u);
    ASSERT_EQ(TileB().Data->thisTileLetters.size(), 1u);
    // At the same place in the other tile, and selected.
    EXPECT_EQ(TileB().Data->thisTilePowerups[0]->GetStartPosition(), Vec2(2, 1));
    EXPECT_EQ(TileB().Data->thisTileLetters[0]->GetType(), LetterType::K);
    EXPECT_EQ(main().GetSelection(),
              (std::vector<LEBaseInstance*>{TileB().powerupInstances[0].get(), TileB().letterInstances[0].get()}));
    EXPECT_EQ(main().history.UndoCount(), steps + 1);
    PressKey(Key::Z, true);
    EXPECT_EQ(Text(TileB()), before);
    // Pasted back into their own tile they land beside the originals.
    main().SetSelection({&TileA()});
    PressKey(Key::V, true);
    ASSERT_EQ(TileA().Data->thisTilePowerups.size(), 2u);
    // The original is still at index 0, and the copy is appended after it, shifted by CopyOffset
    // from (2, 1).
    EXPECT_EQ(TileA().Data->thisTilePowerups[1]->GetStartPosition(), Vec2(2, 1) + LEClipboard::CopyOffset);
    // Nothing to paste into: an error line, nothing changes.
    main().ClearWorkspace();
    // Called directly rather than by key so that the number of pasted items can be checked. This
    // comes last because the workspace that held `segment` has been cleared.
    EXPECT_EQ(LEClipboard::Paste(main()), 0u);
}

TEST_F(LEClipboardTest, CutDuplicateAndDeleteAreEachOneStep) {
    TwoTilesInASegment();
    const std::string start = Text(TileA());
    auto* powerup = TileA().powerupInstances[0].get();
    auto* letter = TileA().letterInstances[0].get();

    main().SetSelection({powerup, letter});
    PressKey(Key::D, true);
    // Two originals plus two copies.
    ASSERT_EQ(TileA().Data->ItemCount(), 4);
    EXPECT_EQ(TileA().Data->thisTileLetters[1]->GetStartPosition(), Vec2(3, 2) + LEClipboard::CopyOffset);
    EXPECT_EQ(main().GetSelection().size(), 2u);
    // The selection has moved to the copies: its second entry is the new letter at index 1, not
    // the original at index 0.
    EXPECT_EQ(main().GetSelection()[1], TileA().letterInstances[1].get());
    PressKey(Key::Z, true);
    EXPECT_EQ(Text(TileA()), start);

    // Fetched again instead of reusing `powerup` and `letter`, so nothing depends on those
    // instances outliving the duplicate and its undo.
    main().SetSelection({TileA().powerupInstances[0].get(), TileA().letterInstances[0].get()});
    PressKey(Key::X, true);
    EXPECT_EQ(TileA().Data->ItemCount(), 0);
    EXPECT_TRUE(main().GetSelection().empty());
    EXPECT_EQ(LEClipboard::Count(), 2u);
    PressKey(Key::Z, true);
    EXPECT_EQ(Text(TileA()), start);

    main().SetSelection({TileA().letterInstances[0].get()});
    PressKey(Key::Delete);
    EXPECT_EQ(TileA().Data->thisTileLetters.size(), 0u);
    EXPECT_EQ(TileA().Data->thisTilePowerups.size(), 1u);
    PressKey(Key::Z, true);
    EXPECT_EQ(Text(TileA()), start);

    // A selected tile of the segment leaves the segment, and comes back.
    LETileData* second = TileB().Data;
    main().SetSelection({&TileB()});
    PressKey(Key::Delete);
    ASSERT_EQ(segment->Data->thisSegmentTiles.size(), 1u);
    EXPECT_EQ(segment->tileInstances.size(), 1u);
    EXPECT_NE(main().GetTileByName("Clip B"), nullptr) << "the tile record stays in the master list";
    PressKey(Key::Z, true);
    ASSERT_EQ(segment->Data->thisSegmentTiles.size(), 2u);
    // Compares pointers: undo puts the same record back in its old second place, not an equal
    // copy.
    EXPECT_EQ(segment->Data->thisSegmentTiles[1], second);
}

TEST_F(LEClipboardTest, ArrowsNudgeByATenthAndWithShiftByOne) {
    TwoTilesInASegment();
    auto* powerup = TileA().powerupInstances[0].get();
    main().SetSelection({powerup});
    const engine::Vec3 view = main().cameraObject->transform().position();
    PressKey(Key::Right);
    PressKey(Key::Up);
    EXPECT_EQ(powerup->GetPosition(), Vec2(2.1f, 1.1f));
    // The third argument holds shift, so x goes from 2.1 to 1.1 in one press.
    PressKey(Key::Left, false, true);
    EXPECT_EQ(powerup->GetPosition(), Vec2(1.1f, 1.1f));
    // With items selected the arrows do not pan the view.
    EXPECT_EQ(main().cameraObject->transform().position(), view);
    // Each of the three presses is its own step, so three undos lead from (1.1, 1.1) through (2.1,
    // 1.1) and (2.1, 1) back to (2, 1).
    PressKey(Key::Z, true);
    PressKey(Key::Z, true);
    PressKey(Key::Z, true);
    EXPECT_EQ(powerup->GetPosition(), Vec2(2, 1));
    // Not while a name is typed.
    main().renamerPanel->Open("Rename", "Name", {}, [](const std::string&) {});
    PressKey(Key::Right);
    EXPECT_EQ(powerup->GetPosition(), Vec2(2, 1));
    main().renamerPanel->CloseOnClick();
}

}  // namespace
