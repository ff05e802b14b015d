#pragma once
// The upgrade card of one heroine or one pet, laid over a lobby: level, health,
// ability, tokens against the token price, the coin price and the buy button, free
// coins for a rewarded advert, and the developer's level steps.
#include <string>

#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine::ui
struct CharacterRecord;
struct PetRecord;

class LevelUpFlourish;

class MenuCharPetLevel : public engine::ui::UiBehaviour<MenuCharPetLevel, IMenu> {
public:
    static constexpr int kFreeCoins = 5000;

    engine::ui::Label *currentCoinsText = nullptr, *nameText = nullptr, *healthText = nullptr,
                      *abilityLevelText = nullptr, *characterLevelText = nullptr, *tokenSliderText = nullptr,
                      *abilityDesc = nullptr, *coinCostText = nullptr;
    engine::ui::Image *characterCardImage = nullptr, *characterPetImage = nullptr, *tokenImage = nullptr;
    engine::ui::Button *buyButton = nullptr, *closeButton = nullptr, *extraCoinsButton = nullptr,
                       *devPlusLevelButton = nullptr, *devMinusLevelButton = nullptr;
    engine::ui::Slider* tokensSlider = nullptr;
    engine::GameObject *healthPanel = nullptr, *extraCoinsPanel = nullptr;
    // The moment of a level bought here.
    LevelUpFlourish* flourish = nullptr;
    // Exactly one is set: the manager's Display call hands them over.
    PetRecord* pet = nullptr;
    CharacterRecord* character = nullptr;
    bool isPet = false;

    void Start() override;
    void Show(bool animate) override;
    void SetShown(CharacterRecord* heroine, PetRecord* shownPet) {
        character = heroine;
        pet = shownPet;
    }
    // The records every later Show displays (IMenuManager::DisplayCharacterPetLevelMenu).
    void ShowRecords(CharacterRecord* heroine, PetRecord* shownPet) {
        characterToShow_ = heroine;
        petToShow_ = shownPet;
    }

    // Coins, tokens of the record's own environment and the level are all checked
    // before either price is taken.
    template <typename Record>
    static bool CanUpgrade(const Record& record);
    // The text of a refused upgrade: which of the two prices is short, by how much,
    // and where tokens come from. Neither short (the level is at its end): the
    // wallet's standard text.
    static std::string ShortfallText(long long coinsShort, long long tokensShort);

    void BuyButtonOnClick();
    void ExtraCoinsOnClick();
    void DevPlusButtonOnClick();
    void DevMinusButtonOnClick();
    void UpdateCoinsDisplay();
    void SetupCharacter();
    void SetUpPet();

    static MenuCharPetLevel& Build(engine::GameObject& area);

private:
    bool freeCoinsTaken_ = false;
    CharacterRecord* characterToShow_ = nullptr;
    PetRecord* petToShow_ = nullptr;
    void Refresh();
    bool wired_ = false;
};
