#pragma once
// What the stage lobby and the endless lobby share: the heroine in her card and the
// pet beside her with their levels, and the play, back and settings buttons.
#include <functional>
#include <string>

#include "game/core/enums.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/progress_screens.hpp"

struct CharacterRecord;
struct PetRecord;

class PreGameLobby : public IMenu {
public:
    ProgressScreens::CompanionRow companions;
    engine::ui::Button *playButton = nullptr, *backButton = nullptr, *settingsButton = nullptr;

protected:
    // Settings, and the two level buttons to the heroine's and the pet's level cards;
    // back and play do what the lobby does.
    void WireButtons(std::function<void()> back, std::function<void()> play);
    // Names, portraits and levels of both, each level's arrow while enough tokens of
    // the environment are held for the next level; the heroine's figure is shown.
    void ShowCompanions(CharacterRecord* character, const PetRecord* pet, EnvironmentType tokens);
    static void HideFigure(CharacterRecord* character);
    // The back and settings buttons in the panel's top corners.
    void BuildCorners(engine::GameObject& panel, const std::string& prefix);
};
