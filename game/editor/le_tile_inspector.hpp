#pragma once
// The inspector of a tile: its name, a button per kind of item to add one, and
// the tile's place in its segment (remove, move up and down), and renaming.
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_factory.hpp"

class LETileInstance;

class LETileInspector {
public:
    engine::GameObject* inspectorPanel = nullptr;
    engine::ui::Label *tileNameText = nullptr, *removeTileButtonText = nullptr;
    engine::ui::Button *addGroundButton = nullptr, *addDecalButton = nullptr, *addGummyBearButton = nullptr,
                       *addObstacleButton = nullptr, *addPowerupButton = nullptr, *addLetterButton = nullptr,
                       *removeTileButton = nullptr, *moveUpButton = nullptr, *moveDownButton = nullptr,
                       *renameButton = nullptr;
    LETileInstance* tile = nullptr;

    void Build(engine::GameObject& parent);
    void Show(LETileInstance* instance);
    void Hide();
    bool IsShown() const;
    // The name and the remove button's words, from the tile.
    void Refresh();

    void AddItemOnClick(size_t kind);
    void RemoveTileOnClick();
    void MoveUpOnClick();
    void MoveDownOnClick();
    void RenameOnClick();
};
