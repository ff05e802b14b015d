#pragma once
// The inspectors of the editor: the segment's, the tile's and the items' (one per
// kind, and one for several items at once). At most one is shown. Every change an
// inspector makes to the document goes through LEInspectors::Write, so the edit
// history records it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "game/editor/le_item_inspector.hpp"
#include "game/editor/le_segment_inspector.hpp"
#include "game/editor/le_tile_inspector.hpp"

// The inspectors' layout, in canvas units: each stands at the top right, kMargin in
// from the right and kTop down from the top.
namespace LEInspectorLayout {
inline constexpr float kWidth = 520;
inline constexpr float kMargin = 12;
inline constexpr float kTop = 100;
inline constexpr float kButton = 236;
inline constexpr float kColumn = 122;  // the buttons' centres left and right of the middle
}  // namespace LEInspectorLayout

class LEBaseInstance;
class LETileInstance;

class LEInspectors {
public:
    static inline LEInspectors* Instance = nullptr;
    LEInspectors() = default;
    LEInspectors(const LEInspectors&) = delete;
    LEInspectors& operator=(const LEInspectors&) = delete;
    ~LEInspectors() {
        if (Instance == this) Instance = nullptr;
    }

    LESegmentInspector segmentInspector;
    LETileInspector tileInspector;
    LEItemInspector groundInspector, decalInspector, gummyInspector, obstacleInspector, powerupInspector,
        letterInspector;
    LEItemInspector multiInspector;  // several items

    void Build(engine::GameObject& parent);
    // In the order the editor hides them.
    void HideAll();
    // The inspector of this selection: a segment, a tile, one item or several items.
    void ShowFor(const std::vector<LEBaseInstance*>& selection);
    void ShowFor(LEBaseInstance* instance);
    // The item inspector of one kind (LEItemFields::KindIndex).
    LEItemInspector& ItemInspector(size_t kind);
    // Which inspector is shown, or null.
    const void* Shown() const;

    // The ways the inspectors change the document, each handed to the edit
    // history as one step named what. change makes the change through the
    // records' setters.
    using ItemChange = std::pair<LEItemRecord, std::function<void()>>;
    static void ChangeItems(const std::string& what, const std::vector<ItemChange>& changes);
    static void ChangeTile(const std::string& what, LETileData& tile, const std::function<void()>& change);
    static void ChangeSegment(const std::string& what, LESegmentData& segment, const std::function<void()>& change);
    // kind: LEItemFields::KindIndex; a new item with default values, selected.
    static void AddItem(LETileData& tile, size_t kind);
    // The remove and duplicate buttons of the item inspectors.
    static void RemoveItems(const std::vector<LEBaseInstance*>& items);
    static void DuplicateItems(const std::vector<LEBaseInstance*>& items);
    // The tile an instance is or belongs to, or null.
    static LETileInstance* TileOf(LEBaseInstance* instance);
    // One place earlier (up) or later in its segment.
    static void MoveTile(LETileInstance* tile, bool up);
    // The click that picked an option of a drop-down does not also act on the scene.
    static void BlockSceneClickThisFrame();
};
