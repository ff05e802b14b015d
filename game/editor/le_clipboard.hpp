#pragma once
// Copy, cut, paste, duplicate, delete and nudge of the selected items. The copied
// items are kept by value, with the tile they came from, for the whole session
// (also across a test run), so they can be pasted into another tile.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/editor/le_history.hpp"

class LEMain;
class LETileData;

class LEClipboard {
public:
    // Where a same-tile paste or a duplicate lands, from the original.
    static constexpr engine::Vec2 CopyOffset{0.5f, 0};
    static constexpr float NudgeStep = 0.1f;
    static constexpr float NudgeStepShift = 1.0f;

    // Adds Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+D, Delete and the arrow nudges to the table.
    static void AddShortcuts(LEMain& main);

    // Each returns the number of items it acted on (0: nothing, with a log line why).
    static size_t Copy(LEMain& main);
    static size_t Cut(LEMain& main);
    // Into the tile of the selection (a selected tile, or the selected item's tile),
    // else the tile in the workspace. The pasted items become the selection.
    static size_t Paste(LEMain& main);
    static size_t Duplicate(LEMain& main);
    // Removes the selected items; a selected tile of a segment leaves the segment.
    static size_t DeleteSelection(LEMain& main);
    static size_t Nudge(LEMain& main, engine::Vec2 by);

    // The tile a paste goes into now; null when there is none.
    static LETileData* PasteTarget(const LEMain& main);
    static size_t Count() { return items_.size(); }
    static void Clear() { items_.clear(), sourceTile_.clear(); }

private:
    static inline std::vector<LEItemValue> items_;
    static inline std::string sourceTile_;
};
