#pragma once
// A button that opens and closes a panel of sub-buttons and flips an arrow;
// choosing a sub-button also closes the panel.
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

namespace engine::ui {
class Button;
}

class UIDropdown : public engine::Behaviour<UIDropdown> {
public:
    engine::GameObject* dropDownPanel = nullptr;
    engine::GameObject* dropDownArrow = nullptr;  // optional
    engine::ui::Button* thisButton = nullptr;     // the button on this object, taken at start
    std::vector<engine::ui::Button*> subButtons;
    bool isShowing = false;

    void Start() override;
    void TogglePanel();
};
