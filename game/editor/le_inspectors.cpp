/*
 * Builds the inspector panels, picks the one that fits a selection, and carries the edits made in
 * them to the document. ShowFor goes from instance to panel by the instance's class or by the kind
 * index of its record. Edits come back through the static methods, which hand them to the history
 * of LEMain; without an editor, changes and additions go straight to the records, while removing
 * and duplicating do nothing. Kind indexes run from 0 to 5 as ground, decal, sweet run, obstacle,
 * powerup, letter, and the panel table, the names and the default values all depend on that order.
 */
#include "game/editor/le_inspectors.hpp"

#include <algorithm>

#include "game/editor/le_camera_controller.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"

namespace {

template <typename Data>
void BuildPlaced(LEItemInspector& inspector, engine::GameObject& parent, const std::string& name,
                 const std::string& title) {
    // Static, so the field list outlives this call; each Data type gets a list of its own.
    static constexpr auto fields = ItemFieldsOf<Data>();
    inspector.Build(parent, name, title, fields, AllEnumNames<typename LevelItemKind<Data>::Type>());
}

}  // namespace

void LEInspectors::Build(engine::GameObject& parent) {
    // The inspectors built last are the ones reached through Instance; the destructor clears the
    // pointer only while it still points at its own object.
    Instance = this;
    segmentInspector.Build(parent);
    tileInspector.Build(parent);
    BuildPlaced<GroundData>(groundInspector, parent, "GroundInspector", "Ground");
    BuildPlaced<DecalData>(decalInspector, parent, "DecalInspector", "Decal");
    gummyInspector.Build(parent, "GummyInspector", "Sweet Run", SweetRunKind::EditorFields, AllEnumNames<GummyType>());
    BuildPlaced<ObstacleData>(obstacleInspector, parent, "ObstacleInspector", "Obstacle");
    BuildPlaced<PowerupData>(powerupInspector, parent, "PowerupInspector", "Powerup");
    BuildPlaced<LetterData>(letterInspector, parent, "LetterInspector", "Letter");
    // Every kind's rows; the type list is filled with the kind a selection shares.
    static const std::vector<ItemField> all = LEItemFields::AllRows();
    multiInspector.Build(parent, "MultiInspector", "Items", all, {});
}

void LEInspectors::HideAll() {
    segmentInspector.Hide();
    tileInspector.Hide();
    groundInspector.Hide();
    decalInspector.Hide();
    gummyInspector.Hide();
    obstacleInspector.Hide();
    powerupInspector.Hide();
    letterInspector.Hide();
    multiInspector.Hide();
}

LEItemInspector& LEInspectors::ItemInspector(size_t kind) {
    // Must stay in the order of LEItemFields::KindIndex. Kind 3 gives the obstacle inspector; an
    // index of 6 or more falls back to ground, so the reference is valid for any input.
    LEItemInspector* byKind[] = {&groundInspector,   &decalInspector,   &gummyInspector,
                                 &obstacleInspector, &powerupInspector, &letterInspector};
    return *byKind[kind < 6 ? kind : 0];
}

void LEInspectors::ShowFor(LEBaseInstance* instance) {
    // Null turns into an empty selection, which hides all the panels.
    ShowFor(instance ? std::vector<LEBaseInstance*>{instance} : std::vector<LEBaseInstance*>{});
}

void LEInspectors::ShowFor(const std::vector<LEBaseInstance*>& selection) {
    if (selection.empty()) {
        HideAll();
        return;
    }
    if (selection.size() == 1) {
        LEBaseInstance* one = selection.front();
        if (auto* segment = dynamic_cast<LESegmentInstance*>(one)) {
            segmentInspector.Show(segment);
        } else if (auto* tile = dynamic_cast<LETileInstance*>(one)) {
            tileInspector.Show(tile);
        } else if (auto record = LEItemFields::RecordOf(one)) {
            ItemInspector(LEItemFields::KindIndex(*record)).Show(one);
        } else {
            // Neither a segment, a tile nor an item with a record: there is nothing to edit, so
            // whatever was open closes.
            HideAll();
        }
        return;
    }
    // Several: the items among them (a tile or segment in the selection has no
    // fields in common with items).
    std::vector<LEBaseInstance*> items;
    for (LEBaseInstance* instance : selection) {
        if (LEItemFields::RecordOf(instance)) items.push_back(instance);
    }
    if (items.empty()) {
        HideAll();
    } else if (items.size() == 1) {
        // A tile selected together with one ground comes down to that ground, which then gets its
        // own inspector rather than the one for several items.
        ShowFor(items.front());
    } else {
        multiInspector.Show(items);
    }
}

const void* LEInspectors::Shown() const {
    // The panels have different types, so the result is a bare address for comparing. Were two
    // shown at once, the later one in this order would be returned.
    const void* shown = nullptr;
    if (segmentInspector.IsShown()) shown = &segmentInspector;
    if (tileInspector.IsShown()) shown = &tileInspector;
    for (const LEItemInspector* i : {&groundInspector, &decalInspector, &gummyInspector, &obstacleInspector,
                                     &powerupInspector, &letterInspector, &multiInspector}) {
        if (i->IsShown()) shown = i;
    }
    return shown;
}

// ---- Writing ----------------------------------------------------------------------

// Without an editor (a record edited alone) the change is made as it is.

void LEInspectors::ChangeItems(const std::string& what, const std::vector<ItemChange>& changes) {
    LEMain* main = LEMain::Instance;
    if (!main) {
        for (const auto& change : changes) change.second();
        return;
    }
    // Several items edited together are one step.
    LEHistory::Group group(main->history, what);
    // ChangeItem reads the record's value before and after its change, so a change that alters
    // nothing adds no edit to the group.
    for (const auto& [record, change] : changes) main->history.ChangeItem(record, what, change);
}

// The history compares just the tile's name around the change, so this is the route for renames;
// edits of the tile's items go through ChangeItems.
void LEInspectors::ChangeTile(const std::string& what, LETileData& tile, const std::function<void()>& change) {
    if (LEMain::Instance) {
        LEMain::Instance->history.ChangeTile(tile, what, change);
    } else {
        change();
    }
}

// The history compares a whole LESegmentFields, tile order included, so field edits and tile moves
// can share this route.
void LEInspectors::ChangeSegment(const std::string& what, LESegmentData& segment, const std::function<void()>& change) {
    if (LEMain::Instance) {
        LEMain::Instance->history.ChangeSegment(segment, what, change);
    } else {
        change();
    }
}

namespace {
template <typename Record>
LEItemValue DefaultValue() {
    // A temporary record serves only to read its defaults; the result holds a value and no pointer
    // to it.
    Record fresh;
    return ItemValueOf(LEItemRef(&fresh));
}
}  // namespace

void LEInspectors::AddItem(LETileData& tile, size_t kind) {
    static const char* const names[] = {"Ground", "Decal", "Gummy Bear", "Obstacle", "Powerup", "Letter"};
    // Filled once, at the first call, and in the same order as names, since one index picks from
    // both.
    static const LEItemValue defaults[] = {DefaultValue<LEGroundData>(),   DefaultValue<LEDecalData>(),
                                           DefaultValue<LEGummyData>(),    DefaultValue<LEObstacleData>(),
                                           DefaultValue<LEPowerupData>(),  DefaultValue<LELetterData>()};
    kind = kind < 6 ? kind : 0;
    if (LEMain::Instance) {
        LEMain::Instance->history.AddItem(tile, defaults[kind], std::string("Add ") + names[kind]);
        LEMain::Instance->RefreshStatus();
        return;
    }
    // After the clamp above, default can only mean kind 5, the letter.
    switch (kind) {
        case 0: tile.CreateNewGround(); break;
        case 1: tile.CreateNewDecal(); break;
        case 2: tile.CreateNewGummyBear(); break;
        case 3: tile.CreateNewObstacle(); break;
        case 4: tile.CreateNewPowerup(); break;
        default: tile.CreateNewLetter(); break;
    }
}

void LEInspectors::RemoveItems(const std::vector<LEBaseInstance*>& items) {
    LEMain* main = LEMain::Instance;
    if (!main || items.empty()) return;
    // By record: a tile shown twice has two instances of one record.
    std::vector<LEItemRecord> records;
    // Looked up before anything is removed, because removing a record frees its instances and the
    // pointers in items then dangle.
    LETileInstance* tile = TileOf(items.front());
    for (LEBaseInstance* item : items) {
        auto record = LEItemFields::RecordOf(item);
        if (record && std::find(records.begin(), records.end(), *record) == records.end()) records.push_back(*record);
    }
    {
        // The inner scope closes the group before the selection changes. Three records make one
        // step called "Delete 3 Items".
        LEHistory::Group group(main->history,
                               records.size() == 1 ? "Delete" : "Delete " + std::to_string(records.size()) + " Items");
        for (const LEItemRecord& record : records) {
            // A record that no tile in the master list holds is passed over.
            if (LETileData* holder = TileHolding(*main, record)) main->history.RemoveItem(*holder, record, "Delete");
        }
    }
    // As for one item: its tile becomes the selection.
    if (tile) main->SetSelection({tile});
    main->UpdateHierarchyList();
}

void LEInspectors::DuplicateItems(const std::vector<LEBaseInstance*>& items) {
    if (!LEMain::Instance) return;
    LEHistory::Group group(LEMain::Instance->history,
                           items.size() == 1 ? "Duplicate" : "Duplicate " + std::to_string(items.size()) + " Items");
    // A copy, because a duplicate becomes the selection as it is made, and items may be the very
    // list that this changes.
    std::vector<LEBaseInstance*> copies = items;
    for (LEBaseInstance* item : copies) item->DuplicateThisInstance();
}

LETileInstance* LEInspectors::TileOf(LEBaseInstance* instance) {
    if (auto* tile = dynamic_cast<LETileInstance*>(instance)) return tile;
    if (auto* run = dynamic_cast<LEGummyInstance*>(instance)) return run->parentTile;
    LETileInstance* parent = nullptr;
    // The placed kinds are separate classes, so they are tried one after another. The null
    // pointers passed in carry a type and are not read. A segment matches none of them and gives
    // null.
    auto from = [&]<typename Data>(Data*) {
        if (auto* item = dynamic_cast<LEItemInstance<Data>*>(instance)) parent = item->parentTile;
    };
    from(static_cast<GroundData*>(nullptr)), from(static_cast<DecalData*>(nullptr)),
        from(static_cast<ObstacleData*>(nullptr)), from(static_cast<PowerupData*>(nullptr)),
        from(static_cast<LetterData*>(nullptr));
    return parent;
}

void LEInspectors::MoveTile(LETileInstance* tile, bool up) {
    // A tile that stands alone has no segment, and a segment that is not shown has no instance to
    // reorder.
    if (!tile || !tile->ParentSegment || !tile->ParentSegment->segmentInstance) return;
    LESegmentInstance* segment = tile->ParentSegment->segmentInstance;
    // The segment's instance swaps its own list and the record's together, and the history notices
    // the new order in the record. A tile already at the end stays put, so no step is kept.
    ChangeSegment(up ? "Move Tile Up" : "Move Tile Down", *tile->ParentSegment, [segment, tile, up] {
        if (up) {
            segment->MoveUpTile(tile);
        } else {
            segment->MoveDownTile(tile);
        }
    });
    if (LEMain::Instance) LEMain::Instance->UpdateHierarchyList();
}

void LEInspectors::BlockSceneClickThisFrame() {
    if (LECameraController::Instance) LECameraController::Instance->blockLeftClickThisFrame = true;
}
