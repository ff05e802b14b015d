/*
 * Prepares the lobby of an endless run for one environment and starts the run. Show takes over the
 * environment asked for, and SetUpEnvironment picks the matching art, heroine, pet, missions and
 * goals; SetUpObjectivePanels then writes the cards, rewires the buttons and leaves heroine and
 * pet in TempData. The missions button either claims a finished mission or opens the list, and a
 * claim runs the whole setup again. Play adds environment and mode to TempData before it restarts
 * the game, so the setup has to come first.
 */
#include "game/ui/menu_endless_pre_game.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/screen_parts.hpp"
#include "game/ui/widgets/coin_balance_text.hpp"

using namespace engine::ui;
using namespace ProgressScreens;

namespace {
// Colours the image on the button's own object, leaving its children alone. A null button or one
// without an image is skipped.
void Tint(Button* button, engine::Color colour) {
    if (!button) return;
    if (auto* face = button->gameObject().GetComponent<Image>()) face->color = colour;
}
using ScreenParts::SetText;
}  // namespace

void MenuEndlessPreGame::Start() {
    // Keeps a second Start from wiring the buttons twice. The goals and missions buttons are not
    // wired here but in SetUpObjectivePanels, since their handlers depend on the environment.
    if (wired_) return;
    wired_ = true;
    WireButtons([] { GoBack(); }, [this] { PlayButtonOnClick(); });
}

void MenuEndlessPreGame::Show(bool animate) {
    // With a manager present, the values kept for the next showing replace the current ones;
    // without one the fields stay as they are. Either way the content is set up before the panel
    // is shown.
    if (IMenuManager::Instance()) {
        enviroment = environmentToShow_;
        canBackButton = canBackToShow_;
    }
    SetUpEnvironment();
    IMenu::Show(animate);
}

void MenuEndlessPreGame::Hide() {
    IMenu::Hide();
    // The heroine's figure is put away separately from the panel. currentCharacter keeps its
    // value, so the next setup can tell whether the heroine has changed.
    HideFigure(currentCharacter);
}

void MenuEndlessPreGame::GoBack() {
    if (auto* m = Menus()) {
        m->BackUpTo(m->menuCharacterSelect, [m] { m->DisplayCharacterSelect(false); });
    }
}

// After a run the lobby is shown without a way back by key; otherwise the key does
// what the back arrow does.
void MenuEndlessPreGame::OnBackButtonPressed() {
    if (canBackButton) GoBack();
}

void MenuEndlessPreGame::SetUpEnvironment() {
    auto* data = CharacterData::Instance;
    if (!data) return;
    // Reset first, because the loop below only ever turns the colour on; a prize collected since
    // the last setup would otherwise stay marked.
    Tint(goalsButton, MenuTheme::kWhite);
    // City selects the Wonder Nanu set throughout and any other environment the base one, so art,
    // records, missions and goals cannot be mixed.
    const bool city = enviroment == EnvironmentType::City;
    if (background) background->sprite = city ? cityBackground : parkBackground;
    if (ground) ground->sprite = city ? cityGround : parkGround;
    CharacterRecord& character = city ? data->wonderNanu : data->baseNanu;
    PetRecord& pet = city ? data->dummy : data->blackCat;
    auto& missions = city ? LevelObjectiveData::WonderNanuMissions() : LevelObjectiveData::NanuMissions();
    auto& goals = city ? LevelObjectiveData::WonderNanuGoals() : LevelObjectiveData::NanuGoals();
    // This comes before the colouring below, because it runs SetUpEndlessObjectives for this
    // heroine, and the goals looked at next are the objectives manager's current ones.
    SetUpObjectivePanels(character, pet, missions, goals);

    auto* objectives = ObjectivesManager::Instance;
    Tint(missionsButton, objectives && objectives->CanClaimCurrentMission(character) ? kPrizeWaits : MenuTheme::kWhite);
    if (objectives && objectives->currentGoalsArray) {
        for (const Goal& goal : *objectives->currentGoalsArray) {
            // One goal that the best score has gone beyond and whose prize is uncollected is
            // enough. With a best score of 6200, an uncollected goal of 5000 colours the button,
            // while one of 8000 does not.
            if (goal.objective < character.EndlessTopScore() && !goal.isCollected.Get()) {
                Tint(goalsButton, kPrizeWaits);
                break;
            }
        }
    }
    SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
}

// Runs at each showing and again after a claim, so it has to overwrite whatever the last pass
// left: both branches of each card set or hide the same widgets. The missions and goals must
// outlive the screen's handlers, which keep references to them.
void MenuEndlessPreGame::SetUpObjectivePanels(CharacterRecord& character, PetRecord& pet,
                                              std::vector<Mission>& missions, std::vector<Goal>& goals) {
    TempData::currentCharacter = &character;
    TempData::currentPet = &pet;
    for (Button* b : {goalsButton, companions.characterButton, companions.petButton}) {
        if (b) b->interactable = true;
    }
    if (goalsButton) {
        // Handlers of the last pass are dropped first. Without this a press would open the menu
        // once for each past setup, some of them with the other environment's goals.
        goalsButton->onClick.Clear();
        goalsButton->onClick.Subscribe([] { MenuTheme::PlayClick(); });
        goalsButton->onClick.Subscribe([&goals] {
            if (auto* m = Menus()) m->DisplayGoalsMenu(&goals);
        });
    }
    if (missionsButton) {
        missionsButton->onClick.Clear();
        missionsButton->onClick.Subscribe([] { MenuTheme::PlayClick(); });
        missionsButton->onClick.Subscribe([this, &missions] { MissionsOnClick(&missions); });
    }
    // Compared before the assignment, while the old heroine is still known. Setting up the same
    // heroine again leaves her figure alone.
    if (currentCharacter != &character) HideFigure(currentCharacter);
    currentCharacter = &character;

    auto* objectives = ObjectivesManager::Instance;
    // Must run before the goal card is written, which reads currentGoal from the objectives
    // manager.
    if (objectives) objectives->SetUpEndlessObjectives(character);
    const int missionCount = static_cast<int>(missions.size());
    // The empty list is caught here too, since the other branch takes an element by index without
    // a check of its own.
    if (character.AllMissionsClaimed() || missions.empty()) {
        // Every mission has been claimed: there is no next one to show.
        currentMission = nullptr;
        SetText(currentMissionTitleAndAmountText, "Bonus Missions (" + Progress(missionCount, missionCount) + ")");
        SetText(currentMissionExplanationText, "All missions complete!");
        SetText(currentMissionSliderText, Progress(missionCount, missionCount));
        // One of one draws a full bar, whatever the number of missions, and so avoids a maximum of
        // 0 for an empty list.
        SetBar(currentMissionProgressSlider, 1, 1);
        SetText(currentMissionPrizeAmountText, "");
        if (currentMissionPrizeImage) currentMissionPrizeImage->gameObject().SetActive(false);
        if (missionsButton) MenuTheme::SetButtonText(*missionsButton, "ALL DONE!");
    } else {
        // CurrentMission counts from 0 and the title from 1, so index 2 is titled as mission 3.
        // The pointer goes into the caller's vector and holds only while that is not resized.
        currentMission = &missions[static_cast<size_t>(character.CurrentMission())];
        const Mission& m = *currentMission;
        SetText(currentMissionTitleAndAmountText,
                "Bonus Mission (" + Progress(character.CurrentMission() + 1, missionCount) + ")");
        // A completed mission shows exactly its goal, whatever its counter says: with a goal of 50
        // and a counter of 62 the text and bar stop at 50.
        const int shown = m.isComplete.Get() ? m.goal : m.progress;
        SetBar(currentMissionProgressSlider, shown, m.goal);
        SetText(currentMissionSliderText, Progress(shown, m.goal));
        SetText(currentMissionExplanationText, m.description);
        if (currentMissionPrizeImage) {
            // Switched back on because the branch for claimed missions hides it; the goal text
            // further down is treated likewise.
            currentMissionPrizeImage->gameObject().SetActive(true);
            currentMissionPrizeImage->sprite = RewardSprite(m.rewardType);
        }
        SetText(currentMissionPrizeAmountText, FormatN0(m.rewardAmount));
        if (missionsButton) MenuTheme::SetButtonText(*missionsButton, "MISSIONS");
    }

    // A missing objectives manager or current goal is shown the same way as completed goals, so
    // the other branch can use both pointers unchecked.
    if (character.CompletedGoals() || !objectives || !objectives->currentGoal) {
        currentGoal = nullptr;
        if (goalsCurrentText) goalsCurrentText->gameObject().SetActive(false);
        SetText(goalsObjectiveText, "Goals Completed!");
    } else {
        currentGoal = objectives->currentGoal;
        if (goalsCurrentText) goalsCurrentText->gameObject().SetActive(true);
        // The texts name the medals by sprite tag.
        if (goalsCurrentText) goalsCurrentText->spriteList = MedalTagSprites();
        if (goalsObjectiveText) goalsObjectiveText->spriteList = MedalTagSprites();
        SetText(goalsCurrentText, "Current: " + objectives->GetCurrentMedalSpriteIndex() + " (" +
                                      FormatN0(character.EndlessTopScore()) + ")");
        // One run can pass several goals; until their prizes are collected the goal in
        // hand may lie below the best score, and nothing is left to reach.
        const int toReach = std::max(0, currentGoal->objective - character.EndlessTopScore());
        SetText(goalsObjectiveText, FormatN0(toReach) + " to reach " + objectives->GetNextMedalSpriteIndex());
    }
    // Called last, with the same heroine, pet and environment that the cards above were written
    // for.
    ShowCompanions(&character, &pet, enviroment);
}

// One button with two uses: with nothing to claim it opens the mission list, otherwise it claims
// first and the list follows once the message is answered. Whether a claim is possible is asked at
// the press, not taken from the button's colour.
void MenuEndlessPreGame::MissionsOnClick(std::vector<Mission>* missions) {
    auto* objectives = ObjectivesManager::Instance;
    CharacterRecord* character = currentCharacter;
    if (!objectives || !character || !objectives->CanClaimCurrentMission(*character)) {
        engine::Log::Info("MenuEndlessPreGame:: Hit MissionsOnClick");
        if (auto* m = Menus()) m->DisplayMissionsMenu(missions);
        return;
    }
    KWAnalytics::LogEvent("MissionCompleted", "Level", std::string(EnumName(enviroment)));
    auto claim = objectives->ClaimCurrentMission(*character);
    // Without a claim there is no title or text to show, so the press ends here and the card stays
    // as it was.
    if (!claim) return;
    // The handler takes only this and the missions pointer, so it does not depend on the local
    // claim still existing when the player answers.
    KWMsgBox::Show(claim->title, claim->text, KWMsgBoxType::Ok, [this, missions](KWMsgBoxResponse) {
        Tint(missionsButton, MenuTheme::kWhite);
        if (auto* m = Menus()) m->DisplayMissionsMenu(missions);
        // Writes the card anew for the mission that is current after the claim and decides the
        // button's colour again, so it turns back to the prize colour if that one can be claimed
        // too.
        SetUpEnvironment();
    });
}

// Heroine and pet are already in TempData from SetUpObjectivePanels; environment and mode join
// them here. All four must be in place before RestartGame. Without a run controller the values are
// still written, but no run starts.
void MenuEndlessPreGame::PlayButtonOnClick() {
    TempData::currentEnvironment = enviroment;
    TempData::CurrentGameMode = GameMode::Endless;  // whatever screen was passed on the way here
    KWAnalytics::LogEvent("LevelStarted",
                          {{"Level", 0}, {"Stage", std::string(EnumName(enviroment)) + "Endless"}});
    if (auto* game = IRunController::Current()) game->RestartGame();
}

MenuEndlessPreGame& MenuEndlessPreGame::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuEndlessPreGame>("MenuEndlessPreGame", "EndlessPreGamePanel", area, PanelKind::FullScreen);
    auto& panel = *menu.Panel;
    // The backdrop art is 2:1: full height covers 16:9, and it grows to cover wider phones.
    menu.background = &CreateBackdrop("EndlessLobbyBackground", panel, menu.parkBackground);

    auto& coins = CreatePanel("EndlessLobbyCoins", panel, {360, 110}, true).gameObject();
    Place(coins, {0.5f, 1}, {0, -30});
    Place(CreateIcon("EndlessLobbyCoinIcon", coins, "icon_coin", {70, 70}).gameObject(), {0, 0.5f}, {20, 0});
    menu.totalCoinsText = &CreatePlacedText("EndlessLobbyTotalCoins", coins, {240, 70}, kHeadingSize, {1, 0.5f}, {-20, 0}, kWhite);
    // Shows the stored balance whenever it is in view, whatever changed it.
    menu.totalCoinsText->gameObject().AddComponent<CoinBalanceText>();

    // The mission card.
    auto& mission = CreatePanel("EndlessLobbyMission", panel, {820, 380}).gameObject();
    Place(mission, {1, 1}, {-60, -170});
    menu.currentMissionTitleAndAmountText =
        &CreatePlacedText("EndlessLobbyMissionTitle", mission, {760, 60}, kHeadingSize, {0.5f, 1}, {0, -20});
    menu.currentMissionExplanationText =
        &CreatePlacedText("EndlessLobbyMissionText", mission, {560, 90}, kBodySize, {0, 1}, {30, -95});
    menu.currentMissionPrizeImage = &CreateIcon("EndlessLobbyMissionPrize", mission, "silver_coin", {100, 100});
    // In the 820 wide card the icon covers 630 to 730, right of the explanation text that ends at
    // 590. The amount below is 180 wide with its right edge at 770, so both are centred on 680.
    Place(menu.currentMissionPrizeImage->gameObject(), {1, 1}, {-90, -90});
    menu.currentMissionPrizeAmountText =
        &CreatePlacedText("EndlessLobbyMissionPrizeAmount", mission, {180, 50}, kBodySize, {1, 1}, {-50, -195});
    // The bar stops short of the missions button on its right.
    menu.currentMissionProgressSlider = &CreateProgressBar("EndlessLobbyMissionSlider", mission, 400);
    Place(menu.currentMissionProgressSlider->gameObject(), {0, 0}, {30, 145});
    menu.currentMissionSliderText =
        &CreatePlacedText("EndlessLobbyMissionProgress", mission, {400, 44}, kSmallSize, {0, 0}, {30, 90});
    menu.missionsButton = &CreateBigButton("EndlessLobbyMissionsButton", mission, "MISSIONS", ButtonColour::Blue,
                                           "icon_mission", {330, 110});
    // The button begins at 470 and the bar ends at 430, which leaves 40 between them.
    Place(menu.missionsButton->gameObject(), {1, 0}, {-20, 20});

    // The goal card.
    auto& goal = CreatePanel("EndlessLobbyGoal", panel, {820, 260}).gameObject();
    // The mission card starts 170 below the top and is 380 high, so it ends at 550; this one
    // follows 20 lower. A change to either height has to move this offset too.
    Place(goal, {1, 1}, {-60, -570});
    menu.goalsCurrentText = &CreatePlacedText("EndlessLobbyGoalCurrent", goal, {480, 60}, kBodySize, {0, 1}, {30, -40});
    menu.goalsObjectiveText = &CreatePlacedText("EndlessLobbyGoalObjective", goal, {480, 60}, kBodySize, {0, 1}, {30, -130});
    menu.goalsButton = &CreateBigButton("EndlessLobbyGoalsButton", goal, "GOALS", ButtonColour::Blue, "icon_trophy",
                                        {290, 110});
    Place(menu.goalsButton->gameObject(), {1, 0.5f}, {-20, 0});

    menu.companions = BuildCompanionRow(panel, "EndlessLobby", "UpgradeButton", "LevelUpArrow", 90, 560);
    menu.playButton = &CreateBigButton("EndlessLobbyPlayButton", panel, "PLAY", ButtonColour::Green, "icon_play");
    Place(menu.playButton->gameObject(), {1, 0}, {-180, 50});
    menu.BuildCorners(panel, "EndlessLobby");
    // Built hidden: the texts and pictures have no content of their own until Show has run the
    // setup.
    panel.SetActive(false);
    return menu;
}
