#include "game/ui/menu_stages_pre_game.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"

using namespace engine::ui;
using namespace ProgressScreens;

namespace {
std::vector<Stage>* Stages() { return ObjectivesManager::Instance ? ObjectivesManager::Instance->currentStageArray : nullptr; }
CharacterRecord* Heroine() {
    return CharacterData::Instance ? CharacterData::Instance->FindCharacter(TempData::currentCharacter) : nullptr;
}
PetRecord* Pet() { return CharacterData::Instance ? CharacterData::Instance->FindPet(TempData::currentPet) : nullptr; }
}  // namespace

void MenuStagesPreGame::Start() {
    if (wired_) return;
    wired_ = true;
    auto on = [](Button* b, std::function<void()> f) {
        if (b) b->onClick.Subscribe(std::move(f));
    };
    on(nextStageButton, [this] { ChangeStage(false); });
    on(previousStageButton, [this] { ChangeStage(true); });
    on(backButton, [this] { OnBackButtonPressed(); });
    on(characterLevelButton, [] {
        if (auto* m = Menus()) m->DisplayCharacterPetLevelMenu(Heroine(), nullptr);
    });
    on(petLevelButton, [] {
        if (auto* m = Menus()) m->DisplayCharacterPetLevelMenu(nullptr, Pet());
    });
    on(playButton, [this] { PlayButtonOnClick(); });
    on(settingsButton, [] {
        if (auto* m = Menus()) m->DisplaySettingsMenu();
    });
}

void MenuStagesPreGame::OnBackButtonPressed() {
    if (auto* m = Menus()) {
        m->BackUpTo(m->menuStageSelect, [m] { m->DisplayStageSelectMenu(Stages()); });
    }
}

void MenuStagesPreGame::Show(bool animate) {
    IMenu::Show(animate);
    stageNumber = 0;
    if (auto* stages = Stages(); stages && ObjectivesManager::Instance->currentStage) {
        for (size_t i = 0; i < stages->size(); ++i) {
            if (&(*stages)[i] == ObjectivesManager::Instance->currentStage) stageNumber = static_cast<int>(i);
        }
    }
    TempData::currentStageNumber = stageNumber;
    SetUpStageInfo();
    SetUpCharacterInfo();
}

void MenuStagesPreGame::Hide() {
    IMenu::Hide();
    if (auto* c = Heroine()) {
        if (auto* figure = c->menuRenderObject.Get()) figure->SetActive(false);
    }
}

void MenuStagesPreGame::UpdateStepButtons() {
    auto* stages = Stages();
    const int count = stages ? static_cast<int>(stages->size()) : 0;
    const CharacterRecord* c = Heroine();
    const int reached = c ? c->CurrentStage() : 0;
    if (previousStageButton) previousStageButton->gameObject().SetActive(stageNumber > 0);
    // Stages up to the first one not yet passed can be reached.
    if (nextStageButton) {
        nextStageButton->gameObject().SetActive(stageNumber + 1 < count && stageNumber < reached);
    }
}

void MenuStagesPreGame::SetUpStageInfo() {
    auto* stages = Stages();
    if (levelNumberText) levelNumberText->SetText(LevelText(stageNumber + 1));
    UpdateStepButtons();
    if (!stages || stageNumber >= static_cast<int>(stages->size())) return;
    const Stage& stage = (*stages)[static_cast<size_t>(stageNumber)];
    if (highscoreText) highscoreText->SetText(FormatN0(stage.topScoreAchieved.Get()));
    FillStarPanel(stage, stars);
}

void MenuStagesPreGame::ChangeStage(bool down) {
    auto* stages = Stages();
    if (!stages) return;
    const int next = stageNumber + (down ? -1 : 1);
    const CharacterRecord* c = Heroine();
    const int reached = c ? c->CurrentStage() : 0;
    // Never past the furthest stage reached, whatever pressed the step.
    if (next >= 0 && next < static_cast<int>(stages->size()) && (down || next <= reached)) {
        stageNumber = next;
        ObjectivesManager::Instance->currentStage = &(*stages)[static_cast<size_t>(next)];
        TempData::currentStageNumber = next;
        SetUpStageInfo();
    }
    UpdateStepButtons();
}

void MenuStagesPreGame::SetUpCharacterInfo() {
    const bool city = TempData::currentEnvironment == EnvironmentType::City;
    if (!city && TempData::currentEnvironment != EnvironmentType::Park) {
        engine::Log::Error("MenuStagesPreGame:: BG Images for character not set up");
    }
    if (backgroundImage) backgroundImage->sprite = city ? wonderNanuBackgroundSprite : nanuBackgroundSprite;
    if (groundImage) groundImage->sprite = city ? wonderNanuGroundSprite : nanuGroundSprite;
    if (const CharacterRecord* c = Heroine()) {
        if (characterLevelText) characterLevelText->SetText(LevelText(c->Level()));
        const int tokens = PlayerInventory::GetTokensFromEnvironment(TempData::currentEnvironment, false).Get();
        if (characterLevelArrow) characterLevelArrow->SetActive(c->Level() < c->maxLevel && tokens >= c->TokenUpgradeCost());
        if (characterImage) characterImage->sprite = PortraitOf(*c);
        if (characterNameText) characterNameText->SetText(MenuTheme::CaptionCase(c->name));
        if (auto* figure = c->menuRenderObject.Get()) figure->SetActive(true);
    }
    if (const PetRecord* p = Pet()) {
        if (petLevelText) petLevelText->SetText(LevelText(p->Level()));
        const int tokens = PlayerInventory::GetTokensFromEnvironment(TempData::currentEnvironment, true).Get();
        if (petLevelArrow) petLevelArrow->SetActive(p->Level() < p->maxLevel && tokens >= p->TokenUpgradeCost());
        if (petImage) petImage->sprite = PortraitOf(*p);
    }
}

void MenuStagesPreGame::PlayButtonOnClick() {
    // The mode follows the lobby: going back through the screens can leave the mode of
    // a later endless choice behind, and the run must still be this stage.
    TempData::CurrentGameMode = GameMode::Stages;
    KWAnalytics::LogEvent("LevelStarted", {{"Level", std::to_string(stageNumber + 1)},
                                           {"Stage", std::string(EnumName(TempData::currentEnvironment))}});
    if (auto* game = IRunController::Current()) game->RestartGame();
}

MenuStagesPreGame& MenuStagesPreGame::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuStagesPreGame>("MenuStagesPreGame", "StagesPreGamePanel", area, PanelKind::FullScreen);
    auto& panel = *menu.Panel;
    // The backdrop art is 2:1: full height covers 16:9, and it grows to cover wider phones.
    menu.backgroundImage = &CreateBackdrop("StageLobbyBackground", panel, menu.nanuBackgroundSprite);

    auto& card = CreatePanel("StageLobbyCard", panel, {900, 760}).gameObject();
    Place(card, {1, 0.5f}, {-80, 0});
    menu.levelNumberText = &CreatePlacedText("StageLobbyLevel", card, {700, 90}, kTitleSize, {0.5f, 1}, {0, -30});
    menu.levelNumberText->bold = true;
    CreatePlacedText("StageLobbyBestCaption", card, {700, 50}, kSmallSize, {0.5f, 1}, {0, -120}, kMuted).SetText("BEST SCORE");
    menu.highscoreText = &CreatePlacedText("StageLobbyBest", card, {700, 70}, kHeadingSize, {0.5f, 1}, {0, -165});
    menu.stars = BuildStarPanel(card, "StageLobby", {-255, 140, -400});
    menu.playButton = &CreateBigButton("StageLobbyPlayButton", card, "PLAY", ButtonColour::Green, "icon_play");
    Place(menu.playButton->gameObject(), {0.5f, 0}, {0, 40});
    menu.previousStageButton = &CreateRoundButton("StageLobbyPreviousButton", card, "icon_back", 120);
    Place(menu.previousStageButton->gameObject(), {0, 1}, {30, -30});
    menu.nextStageButton = &CreateRoundButton("StageLobbyNextButton", card, "icon_play", 120);
    menu.previousPageButton = menu.previousStageButton;
    menu.nextPageButton = menu.nextStageButton;
    Place(menu.nextStageButton->gameObject(), {1, 1}, {-30, -30});

    CompanionRow row = BuildCompanionRow(panel, "StageLobby", "LevelButton", "LevelArrow", 110, 590);
    menu.characterImage = row.characterImage;
    menu.characterNameText = row.characterNameText;
    menu.characterLevelText = row.characterLevelText;
    menu.characterLevelButton = row.characterButton;
    menu.characterLevelArrow = row.characterArrow;
    menu.petImage = row.petImage;
    menu.petLevelText = row.petLevelText;
    menu.petLevelButton = row.petButton;
    menu.petLevelArrow = row.petArrow;

    menu.backButton = &CreateRoundButton("StageLobbyBackButton", panel, "icon_back");
    Place(menu.backButton->gameObject(), {0, 1}, {40, -40});
    menu.settingsButton = &CreateRoundButton("StageLobbySettingsButton", panel, "icon_settings");
    Place(menu.settingsButton->gameObject(), {1, 1}, {-40, -40});
    panel.SetActive(false);
    return menu;
}
