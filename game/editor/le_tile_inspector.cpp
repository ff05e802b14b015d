/*
 * Shows one tile in a panel and passes its buttons on as commands. Adding, moving, renaming and
 * taking a tile out of a segment go through LEInspectors, while taking a lone tile out of the
 * workspace goes to the instance itself. Whether the tile has a ParentSegment decides the remove
 * button's caption and effect and whether the move buttons can be used. Build must run before
 * Show, which binds the panel to a tile until Hide releases it.
 */
#include "game/editor/le_tile_inspector.hpp"

#include "engine/core/log.hpp"
#include "game/editor/le_inspectors.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_panels.hpp"

namespace {

namespace ui = engine::ui;
using engine::GameObject;

using namespace LEInspectorLayout;

}  // namespace

void LETileInspector::Build(GameObject& parent) {
    auto& window = LEWidgets::Window("TileInspector", parent, {kWidth, 546}, "Tile");
    inspectorPanel = &window.gameObject();
    ui::RectOf(*inspectorPanel).Place({1, 1}, {-kMargin, -kTop}, {kWidth, 546});
    tileNameText = &LEWidgets::Caption("TileName", *inspectorPanel, {kWidth - 32, 40}, "Name: ");
    ui::RectOf(tileNameText->gameObject()).Place({0.5f, 1}, {0, -70}, {kWidth - 32, 40});
    auto& addCaption = LEWidgets::Caption("TileAddCaption", *inspectorPanel, {kWidth - 32, 34}, "Add:");
    ui::RectOf(addCaption.gameObject()).Place({0.5f, 1}, {0, -118}, {kWidth - 32, 34});
    // The add buttons in the order of the kinds: two columns, three rows.
    const char* kinds[] = {"Ground", "Decal", "Sweet Run", "Obstacle", "Powerup", "Letter"};
    // Each entry is the address of a button field, so the loop can fill the fields by index. The
    // index also goes to LEInspectors::AddItem as the kind, so captions, fields and AddItem's
    // numbering must keep the same order.
    ui::Button** adds[] = {&addGroundButton, &addDecalButton, &addGummyBearButton,
                           &addObstacleButton, &addPowerupButton, &addLetterButton};
    for (size_t i = 0; i < 6; ++i) {
        std::string name = std::string("TileAdd") + kinds[i];
        // The caption may hold a space but the object's name may not: "Sweet Run" becomes
        // "TileAddSweetRun".
        std::erase(name, ' ');
        const float x = i % 2 == 0 ? -kColumn : kColumn;
        // The integer division gives the row. Index 5 is odd and lands in the right column, in row
        // 2, at -158 - 120 = -278.
        const float y = -158.0f - static_cast<float>(i / 2) * 60.0f;
        *adds[i] = &LEWidgets::BarButtonAt(name, *inspectorPanel, kinds[i], kButton, {x, y});
        (*adds[i])->onClick.Subscribe([this, i] { AddItemOnClick(i); });
    }
    moveUpButton = &LEWidgets::BarButtonAt("TileMoveUp", *inspectorPanel, "Move Up", kButton, {-kColumn, -354});
    moveDownButton = &LEWidgets::BarButtonAt("TileMoveDown", *inspectorPanel, "Move Down", kButton, {kColumn, -354});
    renameButton = &LEWidgets::BarButtonAt("TileRename", *inspectorPanel, "Rename", kWidth - 32, {0, -414});
    removeTileButton = &LEWidgets::BarButtonAt("TileRemove", *inspectorPanel, "Remove From Workspace", kWidth - 32, {0, -474});
    // Kept because Refresh rewrites the caption; it tests the pointer first, so a button without a
    // label is allowed.
    removeTileButtonText = removeTileButton->gameObject().GetComponentInChildren<ui::Label>(true);
    moveUpButton->onClick.Subscribe([this] { MoveUpOnClick(); });
    moveDownButton->onClick.Subscribe([this] { MoveDownOnClick(); });
    renameButton->onClick.Subscribe([this] { RenameOnClick(); });
    removeTileButton->onClick.Subscribe([this] { RemoveTileOnClick(); });
    inspectorPanel->SetActive(false);
}

void LETileInspector::Show(LETileInstance* instance) {
    // Hiding comes first, because Hide clears tile and would undo the assignment below.
    if (LEInspectors::Instance) LEInspectors::Instance->HideAll();
    tile = instance;
    if (!tile) return;
    Refresh();
    inspectorPanel->SetActive(true);
    // Changes made elsewhere, such as a rename or a new parent segment, reach the panel when the
    // tile calls this.
    tile->inspectorUpdateCallback = [this] { Refresh(); };
}

void LETileInspector::Refresh() {
    if (!tile) return;
    tileNameText->SetText("Name: " + tile->Data->name);
    if (removeTileButtonText) {
        // RemoveTileOnClick makes the same test on ParentSegment, so the caption and the effect
        // have to be changed together.
        removeTileButtonText->SetText(tile->ParentSegment ? "Remove From Segment" : "Remove From Workspace");
    }
    // Only a tile of a segment has a place to move to.
    moveUpButton->interactable = moveDownButton->interactable = tile->ParentSegment != nullptr;
}

void LETileInspector::Hide() {
    // The callback captures this inspector, so it is taken off before the pointer to the tile is
    // dropped.
    if (tile) tile->inspectorUpdateCallback = nullptr;
    tile = nullptr;
    if (inspectorPanel) inspectorPanel->SetActive(false);
}

bool LETileInspector::IsShown() const { return inspectorPanel && inspectorPanel->activeSelf(); }

void LETileInspector::AddItemOnClick(size_t kind) {
    if (tile) LEInspectors::AddItem(*tile->Data, kind);
}

void LETileInspector::RemoveTileOnClick() {
    if (!tile) return;
    // The removal works on this local copy, since tile is cleared if the panel is hidden on the
    // way.
    LETileInstance* instance = tile;
    if (!instance->ParentSegment) {
        // Out of the workspace only: the tile stays in the master list.
        instance->RemoveThisInstance();
        return;
    }
    // The segment is the record being changed, as it is the one that loses a tile, so the step is
    // recorded for it and not for the tile.
    LEInspectors::ChangeSegment("Remove Tile From Segment", *instance->ParentSegment,
                                [instance] { instance->RemoveThisInstance(); });
}

// The flag is the direction: true moves the tile one place earlier in its segment, false one place
// later.
void LETileInspector::MoveUpOnClick() { LEInspectors::MoveTile(tile, true); }

void LETileInspector::MoveDownOnClick() { LEInspectors::MoveTile(tile, false); }

void LETileInspector::RenameOnClick() {
    LEMain* main = LEMain::Instance;
    if (!tile || !main || !main->renamerPanel) return;
    // The prompt answers later, when tile may be null or another one, so the callback holds on to
    // the tile the rename was asked for.
    LETileInstance* instance = tile;
    main->renamerPanel->Open("Rename Tile", instance->Data->name, main->TileNames(),
                             [this, main, instance](const std::string& name) {
                                 LETileData& data = *instance->Data;
                                 LEInspectors::ChangeTile("Rename Tile", data, [&data, name] { data.SetName(name); });
                                 // Opens the panel on the renamed tile again; the hierarchy and
                                 // the status line are brought up to date after it.
                                 Show(instance);
                                 main->UpdateHierarchyList();
                                 main->RefreshStatus();
                             });
}
