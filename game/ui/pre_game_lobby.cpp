/*
 * Supplies the parts common to the lobbies: corner buttons, click wiring and the companion row's
 * contents. WireButtons works on the button pointers as they stand when it is called, so
 * BuildCorners and the companion row must come before it. ShowCompanions can then run whenever the
 * choice or levels change, and HideFigure undoes the one thing it switches on outside the panel.
 */
#include "game/ui/pre_game_lobby.hpp"

#include "engine/ui/ui.hpp"
#include "game/core/temp_data.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/screen_parts.hpp"

using namespace ProgressScreens;
using ScreenParts::OnClick;
using ScreenParts::SetShown;
using ScreenParts::SetSprite;
using ScreenParts::SetText;

void PreGameLobby::WireButtons(std::function<void()> back, std::function<void()> play) {
    OnClick(settingsButton, [] {
        if (auto* m = Menus()) m->DisplaySettingsMenu();
    });
    OnClick(playButton, std::move(play));
    OnClick(backButton, std::move(back));
    OnClick(companions.characterButton, [] {
        // The lookup runs at the click, so a character chosen after wiring is the one opened. The
        // pet button passes its two arguments the other way round.
        if (auto* m = Menus(); m && CharacterData::Instance) {
            m->DisplayCharacterPetLevelMenu(CharacterData::Instance->FindCharacter(TempData::currentCharacter), nullptr);
        }
    });
    OnClick(companions.petButton, [] {
        if (auto* m = Menus(); m && CharacterData::Instance) {
            m->DisplayCharacterPetLevelMenu(nullptr, CharacterData::Instance->FindPet(TempData::currentPet));
        }
    });
}

void PreGameLobby::ShowCompanions(CharacterRecord* character, const PetRecord* pet, EnvironmentType tokens) {
    // A null record leaves its half of the row as it was, with earlier texts and pictures still in
    // place.
    if (character) {
        SetText(companions.characterLevelText, LevelText(character->Level()));
        // The flag selects whose tokens are counted: false for the heroine, true for the pet.
        // Holding exactly the price is enough to show the arrow.
        SetShown(companions.characterArrow,
                 CanLevelUp(*character, PlayerInventory::GetTokensFromEnvironment(tokens, false).Get()));
        SetSprite(companions.characterImage, PortraitOf(*character));
        SetText(companions.characterNameText, MenuTheme::CaptionCase(character->name));
        if (auto* figure = character->menuRenderObject.Get()) figure->SetActive(true);
    }
    if (pet) {
        SetText(companions.petLevelText, LevelText(pet->Level()));
        SetShown(companions.petArrow, CanLevelUp(*pet, PlayerInventory::GetTokensFromEnvironment(tokens, true).Get()));
        SetSprite(companions.petImage, PortraitOf(*pet));
    }
}

// Pass the character that was shown before, not a newly chosen one, or the old figure stays
// visible.
void PreGameLobby::HideFigure(CharacterRecord* character) {
    if (!character) return;
    if (auto* figure = character->menuRenderObject.Get()) figure->SetActive(false);
}

void PreGameLobby::BuildCorners(engine::GameObject& panel, const std::string& prefix) {
    using namespace MenuTheme;
    backButton = &CreateRoundButton(prefix + "BackButton", panel, "icon_back");
    Place(backButton->gameObject(), {0, 1}, {40, -40});
    settingsButton = &CreateRoundButton(prefix + "SettingsButton", panel, "icon_settings");
    Place(settingsButton->gameObject(), {1, 1}, {-40, -40});
}
