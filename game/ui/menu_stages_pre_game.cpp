/*
 * Shows one stage of the current list and lets the player step to its neighbours or start it. Show
 * finds the index of the objectives manager's current stage and fills the texts, stars, backdrop
 * and companions from it. ChangeStage moves that index and writes it back to the manager and
 * TempData, so the run started by the play button is the stage on screen. Build creates the
 * buttons that Start then wires, so it has to come first.
 */
#include "game/ui/menu_stages_pre_game.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/screen_parts.hpp"

using namespace engine::ui;
using namespace ProgressScreens;
using ScreenParts::SetShown;
using ScreenParts::SetSprite;
using ScreenParts::SetText;

namespace {
// A non-null result also proves that the manager exists, which lets callers use
// ObjectivesManager::Instance without a test of their own.
std::vector<Stage>* Stages() { return ObjectivesManager::Instance ? ObjectivesManager::Instance->currentStageArray : nullptr; }
}  // namespace

void MenuStagesPreGame::Start() {
    // A second Start must not attach the handlers again.
    if (wired_) return;
    wired_ = true;
    ScreenParts::OnClick(nextStageButton, [this] { ChangeStage(false); });
    ScreenParts::OnClick(previousStageButton, [this] { ChangeStage(true); });
    WireButtons([this] { OnBackButtonPressed(); }, [this] { PlayButtonOnClick(); });
}

void MenuStagesPreGame::OnBackButtonPressed() {
    if (auto* m = Menus()) {
        // The list is looked up when the callback runs, not when back is pressed.
        m->BackUpTo(m->menuStageSelect, [m] { m->DisplayStageSelectMenu(Stages()); });
    }
}

void MenuStagesPreGame::Show(bool animate) {
    IMenu::Show(animate);
    stageNumber = 0;
    if (auto* stages = Stages(); stages && ObjectivesManager::Instance->currentStage) {
        // The stage is matched by address, so currentStage has to point into this same vector. A
        // copy with equal contents is not found and leaves the index at 0, the first stage.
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
    HideFigure(CurrentHeroine());
}

// Without a heroine record the reached index counts as 0, which hides the next button. With ten
// stages and CurrentStage() at 3, next shows for indices 0 to 2 and disappears at 3.
void MenuStagesPreGame::UpdateStepButtons() {
    auto* stages = Stages();
    const int count = stages ? static_cast<int>(stages->size()) : 0;
    const CharacterRecord* c = CurrentHeroine();
    const int reached = c ? c->CurrentStage() : 0;
    SetShown(previousStageButton, stageNumber > 0);
    // Stages up to the first one not yet passed can be reached.
    SetShown(nextStageButton, stageNumber + 1 < count && stageNumber < reached);
}

void MenuStagesPreGame::SetUpStageInfo() {
    auto* stages = Stages();
    SetText(levelNumberText, LevelText(stageNumber + 1));
    UpdateStepButtons();
    // With no list, or an index past its end, only the number and the step buttons are refreshed.
    if (!stages || stageNumber >= static_cast<int>(stages->size())) return;
    const Stage& stage = (*stages)[static_cast<size_t>(stageNumber)];
    SetText(highscoreText, FormatN0(stage.topScoreAchieved.Get()));
    FillStarPanel(stage, stars);
}

void MenuStagesPreGame::ChangeStage(bool down) {
    auto* stages = Stages();
    if (!stages) return;
    // Down means towards index 0. With 3 reached, a step up from 3 gives 4 and is refused, while a
    // step down gives 2. From 0 a step down gives -1 and is refused too.
    const int next = stageNumber + (down ? -1 : 1);
    const CharacterRecord* c = CurrentHeroine();
    const int reached = c ? c->CurrentStage() : 0;
    // Never past the furthest stage reached, whatever pressed the step.
    if (next >= 0 && next < static_cast<int>(stages->size()) && (down || next <= reached)) {
        stageNumber = next;
        // This points into the vector's storage, so it holds only while the list is not
        // reallocated.
        ObjectivesManager::Instance->currentStage = &(*stages)[static_cast<size_t>(next)];
        TempData::currentStageNumber = next;
        SetUpStageInfo();
    }
    // A refused step skips SetUpStageInfo, so the buttons are brought up to date here as well.
    UpdateStepButtons();
}

void MenuStagesPreGame::SetUpCharacterInfo() {
    const bool city = TempData::currentEnvironment == EnvironmentType::City;
    // Any environment other than City and Park is logged, then drawn with the Park art, because
    // city is false.
    if (!city && TempData::currentEnvironment != EnvironmentType::Park) {
        engine::Log::Error("MenuStagesPreGame:: BG Images for character not set up");
    }
    SetSprite(backgroundImage, city ? wonderNanuBackgroundSprite : nanuBackgroundSprite);
    SetSprite(groundImage, city ? wonderNanuGroundSprite : nanuGroundSprite);
    ShowCompanions(CurrentHeroine(), CurrentPet(), TempData::currentEnvironment);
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
    // The inherited page buttons are the same two objects as the stage steps, so a change made
    // through either name affects both.
    menu.previousPageButton = menu.previousStageButton;
    menu.nextPageButton = menu.nextStageButton;
    Place(menu.nextStageButton->gameObject(), {1, 1}, {-30, -30});

    menu.companions = BuildCompanionRow(panel, "StageLobby", "LevelButton", "LevelArrow", 110, 590);
    menu.BuildCorners(panel, "StageLobby");
    // Only the panel is switched off. The screen component sits on the holder above it.
    panel.SetActive(false);
    return menu;
}
