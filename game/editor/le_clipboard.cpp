/*
 * Turns the editor's selection into item records and runs the clipboard, delete and nudge commands
 * on them through the history. The commands start from SelectedItems, which pairs an item with the
 * tile that owns it, except Paste, which reads the values kept by Copy. Changes to the level go
 * through main.history inside a named group, so a command on several items is recorded under one
 * name. Paste and Duplicate then look up the instances of the new records and select them.
 */
#include "game/editor/le_clipboard.hpp"

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_utility.hpp"

namespace {

struct SelectedItem {
    LEItemRef item;
    LETileData* tile;
};

// The selected items, in selection order; tiles and segments are left out.
std::vector<SelectedItem> SelectedItems(const LEMain& main) {
    // An instance without an item, or an item without a tile, is skipped, so the callers can use
    // the tile pointer unchecked.
    std::vector<SelectedItem> items;
    for (LEBaseInstance* instance : main.GetSelection()) {
        if (auto of = ItemOfInstance(instance); of && of->tile) items.push_back({of->item, of->tile});
    }
    return items;
}

std::string Items(size_t n) { return n == 1 ? "1 Item" : std::to_string(n) + " Items"; }

void SelectRecords(LEMain& main, const std::vector<LEItemRef>& records) {
    std::vector<LEBaseInstance*> instances;
    for (const LEItemRef& r : records) {
        // A record that has no instance in the scene is passed over, so the new selection can be
        // shorter than the list of records.
        if (LEBaseInstance* i = LEUtility::InstanceOfItem(main, r)) instances.push_back(i);
    }
    main.SetSelection(std::move(instances));
}

}  // namespace

void LEClipboard::AddShortcuts(LEMain& main) {
    using engine::Key;
    // The actions outlive this call, so they capture the pointer by value, and the direction d
    // below as well, since the arrows table is a local.
    LEMain* m = &main;
    main.AddShortcut({Key::C, true, false, false, "Copy", [m] { Copy(*m); }});
    main.AddShortcut({Key::X, true, false, false, "Cut", [m] { Cut(*m); }});
    main.AddShortcut({Key::V, true, false, false, "Paste", [m] { Paste(*m); }});
    main.AddShortcut({Key::D, true, false, false, "Duplicate", [m] { Duplicate(*m); }});
    main.AddShortcut({Key::Delete, false, false, false, "Delete", [m] { DeleteSelection(*m); }});
    const struct {
        Key key;
        engine::Vec2 direction;
    } arrows[] = {{Key::Left, {-1, 0}}, {Key::Right, {1, 0}}, {Key::Up, {0, 1}}, {Key::Down, {0, -1}}};
    for (const auto& a : arrows) {
        main.AddShortcut({a.key, false, false, false, "Nudge", [m, d = a.direction] { Nudge(*m, d * NudgeStep); }, true});
        main.AddShortcut(
            {a.key, false, true, false, "Nudge 1", [m, d = a.direction] { Nudge(*m, d * NudgeStepShift); }, true});
    }
}

size_t LEClipboard::Copy(LEMain& main) {
    std::vector<SelectedItem> selected = SelectedItems(main);
    // An empty selection returns before the clear, so what was copied earlier can still be pasted.
    if (selected.empty()) {
        engine::Log::Info("LEClipboard:: nothing to copy: select items first");
        return 0;
    }
    items_.clear();
    for (const SelectedItem& s : selected) items_.push_back(ItemValueOf(s.item));
    // Only the first item's tile is remembered, also when the selection spans several tiles.
    sourceTile_ = selected.front().tile->name;
    engine::Log::Info("LEClipboard:: copied " + Items(items_.size()) + " from " + sourceTile_);
    return items_.size();
}

size_t LEClipboard::Cut(LEMain& main) {
    // Copy counts items only, so with just a tile of a segment selected this stops here and the
    // tile stays in its segment.
    size_t n = Copy(main);
    if (n == 0) return 0;
    LEHistory::Group group(main.history, "Cut " + Items(n));
    DeleteSelection(main);
    return n;
}

// A selected tile wins, then the tile of a selected item, and the workspace tile is the fallback.
LETileData* LEClipboard::PasteTarget(const LEMain& main) {
    LEBaseInstance* primary = main.GetSelectedHierarchyObject();
    if (auto* tile = dynamic_cast<LETileInstance*>(primary)) return tile->Data;
    if (auto of = ItemOfInstance(primary); of && of->tile) return of->tile;
    if (LETileInstance* tile = main.WorkspaceTile()) return tile->Data;
    return nullptr;
}

size_t LEClipboard::Paste(LEMain& main) {
    if (items_.empty()) {
        engine::Log::Info("LEClipboard:: nothing to paste: copy items first");
        return 0;
    }
    LETileData* target = PasteTarget(main);
    if (!target) {
        engine::Log::Error("LEClipboard:: Paste: select the tile to paste into");
        return 0;
    }
    // Into the tile they came from: beside the originals, not over them.
    const engine::Vec2 offset = target->name == sourceTile_ ? CopyOffset : engine::Vec2{};
    std::vector<LEItemRef> pasted;
    {
        LEHistory::Group group(main.history, "Paste " + Items(items_.size()));
        // The loop works on a copy of each value, so the clipboard keeps the original positions:
        // an item copied at x 2 lands at 2.5 in its own tile on the first paste and on the second.
        for (LEItemValue value : items_) {
            SetItemValuePosition(value, ItemPositionOf(value) + offset);
            pasted.push_back(main.history.AddItem(*target, value, "Paste"));
        }
    }
    SelectRecords(main, pasted);
    engine::Log::Info("LEClipboard:: pasted " + Items(pasted.size()) + " into " + target->name);
    return pasted.size();
}

size_t LEClipboard::Duplicate(LEMain& main) {
    std::vector<SelectedItem> selected = SelectedItems(main);
    if (selected.empty()) return 0;
    std::vector<LEItemRef> copies;
    {
        LEHistory::Group group(main.history, "Duplicate " + Items(selected.size()));
        for (const SelectedItem& s : selected) {
            LEItemValue value = ItemValueOf(s.item);
            SetItemValuePosition(value, ItemPositionOf(value) + CopyOffset);
            // Each copy goes into its own original's tile, and the clipboard is not touched.
            copies.push_back(main.history.AddItem(*s.tile, value, "Duplicate"));
        }
    }
    SelectRecords(main, copies);
    return copies.size();
}

size_t LEClipboard::DeleteSelection(LEMain& main) {
    std::vector<SelectedItem> selected = SelectedItems(main);
    if (selected.empty()) {
        // A tile of the segment in the workspace leaves the segment.
        auto* tile = dynamic_cast<LETileInstance*>(main.GetSelectedHierarchyObject());
        LESegmentInstance* segment = main.WorkspaceSegment();
        if (!tile || !segment) return 0;
        // The instance is looked up by address, not by its data, because one tile can occur
        // several times in a segment and only the selected occurrence should go.
        size_t index = 0;
        while (index < segment->tileInstances.size() && segment->tileInstances[index].get() != tile) ++index;
        if (index >= segment->tileInstances.size()) return 0;
        std::vector<LETileData*> tiles = segment->Data->thisSegmentTiles;
        if (index < tiles.size()) tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(index));
        // The selection lets go of the tile instance before the segment's list changes; the
        // segment itself is selected afterwards.
        main.SetSelectedHierarchyObject(nullptr);
        main.history.ChangeSegment(*segment->Data, "Remove Tile " + tile->Data->name,
                                   [&] { segment->Data->SetTiles(tiles); });
        main.SetSelectedHierarchyObject(segment);
        return 1;
    }
    // The records were gathered above, so emptying the selection first loses nothing, and no item
    // is still selected while it is removed.
    main.ClearSelection();
    LEHistory::Group group(main.history, "Delete " + Items(selected.size()));
    for (const SelectedItem& s : selected) main.history.RemoveItem(*s.tile, s.item, "Delete");
    return selected.size();
}

size_t LEClipboard::Nudge(LEMain& main, engine::Vec2 by) {
    std::vector<SelectedItem> selected = SelectedItems(main);
    if (selected.empty()) return 0;
    LEHistory::Group group(main.history, "Nudge " + Items(selected.size()));
    for (const SelectedItem& s : selected) {
        LEItemValue value = ItemValueOf(s.item);
        // Every item moves by the same step from its own position, so their spacing stays: x 1 and
        // 3 become 1.1 and 3.1, or 2 and 4 with Shift.
        SetItemValuePosition(value, ItemPositionOf(value) + by);
        main.history.SetItem(s.item, value, "Nudge");
    }
    return selected.size();
}
