#include "game/ui/imenu_manager.hpp"

#include "engine/app/app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/os.hpp"
#include "engine/storage/settings.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/stage.hpp"
#include "game/services/audio_controller.hpp"
#include "game/services/input_bindings.hpp"
#include "game/ui/imenu.hpp"
#include "game/online/kw_consent.hpp"
#include "game/ui/kw_advert_screens.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_char_pet_level.hpp"
#include "game/ui/menu_controls.hpp"
#include "game/ui/menu_endless_pre_game.hpp"
#include "game/ui/menu_goals.hpp"
#include "game/ui/menu_level_summary.hpp"
#include "game/ui/menu_main.hpp"
#include "game/ui/menu_missions.hpp"
#include "game/ui/menu_rate_me.hpp"
#include "game/ui/menu_settings.hpp"
#include "game/ui/menu_stage_select.hpp"
#include "game/ui/menu_tutorial_level_failed.hpp"

void IMenuManager::Awake() {
    Publish();
    SetUpAdListeners();
}

void IMenuManager::OnDestroy() {
    Withdraw();
    engine::Settings::saveProblemRaised().Unsubscribe(saveProblemToken_);
}

void IMenuManager::TellSaveProblem() {
    if (saveProblemTold_ || engine::Settings::saveProblem().empty()) return;
    saveProblemTold_ = true;
    KWMsgBox::Show(kProgressNotSavedTitle, kProgressNotSavedText);
}

void IMenuManager::Start() {
    saveProblemToken_ = engine::Settings::saveProblemRaised().Subscribe([this](const std::string&) { TellSaveProblem(); });
    TellSaveProblem();
    StartMenus();
}

void IMenuManager::StartMenus() {
    if (!TempData::isFirstPlay) {
        ClearToMainMenu(true);
        return;
    }
    // Straight from the first-run tutorial: land on stage 1's pre-game screen.
    TempData::CurrentGameMode = GameMode::Stages;
    if (auto* data = CharacterData::Instance) {
        TempData::currentCharacter = &data->baseNanu;
        TempData::currentPet = &data->blackCat;
    }
    if (auto* objectives = ObjectivesManager::Instance) {
        auto& stages = LevelObjectiveData::StagesFor(EnvironmentType::Park);
        objectives->currentStageArray = &stages;
        objectives->currentStage = stages.empty() ? nullptr : &stages.front();
    }
    Push(menuStagesPreGame, "menuStagesPreGame");
    TempData::isFirstPlay = false;
}

IMenu* IMenuManager::CurrentMenu() const {
    return menuStack_.empty() ? static_cast<IMenu*>(mainMenu) : menuStack_.back();
}

bool IMenuManager::Has(IMenu* menu, const char* field) const {
    if (menu) return true;
    engine::Log::Warning(std::string("IMenuManager:: ") + field + " is not in this scene");
    return false;
}

void IMenuManager::Push(IMenu* menu, const char* field) {
    if (Has(menu, field)) PushMenu(menu, true);
}

void IMenuManager::Overlay(IMenu* menu, const char* field) {
    if (Has(menu, field)) OverlayMenu(menu, true);
}

void IMenuManager::PushMenu(IMenu* menu, bool animate) {
    if (!menuStack_.empty() && menuStack_.back()) menuStack_.back()->Hide();
    // Any other screen pushed over a run's HUD or pause screen means the run is over
    // (exit, death): drop them, so that going back never uncovers a pause screen
    // whose Resume would bring the abandoned run back to life.
    if (menu && menu != menuHUD && menu != menuPause) DropRunScreens();
    Remember(menu);
    menuStack_.push_back(menu);
    if (menu) menu->Show(animate);
}

void IMenuManager::DropRunScreens() {
    auto isRunScreen = [this](IMenu* m) { return m && (m == menuHUD || m == menuPause); };
    for (IMenu* m : menuStack_) {
        if (isRunScreen(m) && m->IsPanelShowing()) m->Hide();
    }
    std::erase_if(menuStack_, isRunScreen);
}

void IMenuManager::Remember(IMenu* menu) {
    if (menu && menu == menuCharacterSelect) characterSelectModes_.push_back(characterSelectIsStages);
}

void IMenuManager::OverlayMenu(IMenu* menu, bool animate) {
    Remember(menu);
    menuStack_.push_back(menu);
    if (menu) menu->Show(animate);
}

void IMenuManager::StackMenu(IMenu* menu, bool andShow, bool animate) {
    Remember(menu);
    menuStack_.push_back(menu);
    if (menu && andShow) menu->Show(animate);
}

void IMenuManager::PopMenu(bool showMenuUnderneath, bool animate) {
    // Nothing to pop (a back press before any screen): land on the main menu.
    if (menuStack_.empty()) {
        ClearToMainMenu(true);
        return;
    }
    IMenu* popped = menuStack_.back();
    menuStack_.pop_back();
    if (popped && popped == menuCharacterSelect && !characterSelectModes_.empty()) characterSelectModes_.pop_back();
    if (popped) popped->Hide();
    if (!showMenuUnderneath) return;
    if (!menuStack_.empty()) {
        IMenu* uncovered = menuStack_.back();
        // The character select below may have been opened for the other mode than the
        // last one chosen: it comes back in its own mode.
        if (uncovered && uncovered == menuCharacterSelect && !characterSelectModes_.empty()) {
            characterSelectIsStages = characterSelectModes_.back();
            TempData::CurrentGameMode = characterSelectIsStages ? GameMode::Stages : GameMode::Endless;
        }
        if (uncovered) uncovered->Show(animate);
        return;
    }
    if (popped && popped == menuCharacterSelect) {
        KWMsgBox::Show("Quit", "Are you sure you want to close Cranky Nanu Frenzy?", KWMsgBoxType::YesNo,
                       [](KWMsgBoxResponse answer) {
                           if (answer == KWMsgBoxResponse::Yes) LeaveGame();
                           if (auto* manager = IMenuManager::Instance()) manager->ClearToMainMenu(true);
                       });
        return;
    }
    ClearToMainMenu(true);
}

void IMenuManager::LeaveGame() {
    // Every change is already written through; the flush makes sure it is on disk.
    engine::Settings::Current().Flush();
    if (engine::OS::CanSendToBackground()) {
        engine::OS::SendToBackground();
    } else if (auto* app = engine::App::Current()) {
        engine::Log::Info("IMenuManager:: Quit: the game ends");
        app->Quit();
    }
}

void IMenuManager::HideTopMenu() {
    if (!menuStack_.empty() && menuStack_.back()) menuStack_.back()->Hide();
}

void IMenuManager::BackUpTo(IMenu* menu, const std::function<void()>& display) {
    if (menuStack_.size() >= 2 && menuStack_[menuStack_.size() - 2] == menu) {
        PopMenu(true, true);
        return;
    }
    ClearToMainMenu(false);
    display();
}

void IMenuManager::ClearToMainMenu(bool showMainMenu) {
    for (IMenu* menu : menuStack_) {
        if (menu && menu->IsPanelShowing()) menu->Hide();
    }
    menuStack_.clear();
    characterSelectModes_.clear();
    if (showMainMenu) {
        PushMenu(mainMenu, true);
    } else {
        menuStack_.push_back(mainMenu);
    }
}

bool IMenuManager::TakeBackKeyPress() {
    auto& events = engine::ui::EventSystem::Current();
    // An open list or a text field closes on this press in its own update, which
    // may come later in the frame: leave the press to it.
    if (events.keyboardCaptured()) return false;
    if (!events.KeyUsed(engine::Key::Escape) && events.KeyPressed(engine::Key::Escape)) {
        events.UseKey(engine::Key::Escape);
        return true;
    }
    // In a run the pause key and button pause; B slides there, and goes back in
    // the menus, as Back does.
    bool inRun = Instance() && Instance()->menuHUD && Instance()->menuHUD->IsPanelShowing();
    engine::Key pauseKey = InputBindings::KeyFor(GameAction::Pause);
    if (inRun && !events.KeyUsed(pauseKey) && events.KeyPressed(pauseKey)) {
        events.UseKey(pauseKey);
        return true;
    }
    using engine::Input;
    using engine::PadButton;
    bool pad = Input::GetPadButtonDown(InputBindings::ButtonFor(GameAction::Pause)) ||
               (!inRun && (Input::GetPadButtonDown(PadButton::B) || Input::GetPadButtonDown(PadButton::Back)));
    static int64_t padUsedFrame = -1;
    if (!pad || padUsedFrame == engine::Time::frameCount()) return false;
    padUsedFrame = engine::Time::frameCount();
    return true;
}

void IMenuManager::OnUpdate() {
    // The consent form lies over every screen and waits for its answer: the key
    // (taken all the same) would close the screen under it. An open advert lies over
    // everything too: the key closes it, as its close button does.
    if (TakeBackKeyPress() && !KWConsent::IsConsentFormActive() && !KWAdvertScreens::CloseOpenAdvert()) {
        if (KWMsgBox::IsShowingDialog()) {
            KWMsgBox::EscapePressed();
        } else if (IMenu* current = CurrentMenu()) {
            current->OnBackButtonPressed();
        }
    }
    if (!menuStack_.empty() && menuStack_.back()) {
        IMenu* top = menuStack_.back();
        // A pad's shoulders turn the screen's pages, as its arrow buttons do.
        auto turn = [](engine::ui::Button* button) {
            if (button && button->IsInteractable() && button->gameObject().activeInHierarchy()) button->onClick.Invoke();
        };
        if (!KWMsgBox::IsShowingDialog() && top->IsPanelShowing()) {
            if (engine::Input::GetPadButtonDown(engine::PadButton::LeftShoulder)) turn(top->previousPageButton);
            if (engine::Input::GetPadButtonDown(engine::PadButton::RightShoulder)) turn(top->nextPageButton);
        }
        top->OnUpdate();
    }
}

void IMenuManager::DisplayHUD() { Push(menuHUD, "menuHUD"); }

void IMenuManager::DisplayLevelSummaryMenu(bool stagesForceFail) {
    if (auto* summary = dynamic_cast<MenuLevelSummary*>(menuLevelSummary)) summary->ShowRunEnd(stagesForceFail);
    engine::Log::Info("DisplayDeathMenu");
    Push(menuLevelSummary, "menuLevelSummary");
}

void IMenuManager::DisplayLevelSummaryAgain() { Push(menuLevelSummary, "menuLevelSummary"); }

void IMenuManager::DisplayTutorialLevelFailed() { Push(menuTutorialLevelFailed, "menuTutorialLevelFailed"); }
void IMenuManager::DisplayPauseMenu() { Push(menuPause, "menuPause"); }
void IMenuManager::DisplaySettingsMenu() { Overlay(menuSettings, "menuSettings"); }
void IMenuManager::DisplayControlsMenu() { Overlay(menuControls, "menuControls"); }

void IMenuManager::DisplayStageSelectMenu(std::vector<Stage>* stageArray) {
    if (auto* map = dynamic_cast<MenuStageSelect*>(menuStageSelect)) map->ShowStages(stageArray);
    Push(menuStageSelect, "menuStageSelect");
}

void IMenuManager::DisplayCharacterSelect(bool isStages) {
    characterSelectIsStages = isStages;
    TempData::CurrentGameMode = isStages ? GameMode::Stages : GameMode::Endless;
    Push(menuCharacterSelect, "menuCharacterSelect");
}

void IMenuManager::DisplayStagesPreGame() {
    // Left straight from a run, the lobby would lie on the main menu: its map goes under
    // it, so back leads to the map (and on to the main menu), as from a map-opened lobby.
    DropRunScreens();
    if (menuStagesPreGame && menuStageSelect && !menuStack_.empty() && menuStack_.back() == mainMenu) {
        auto* map = dynamic_cast<MenuStageSelect*>(menuStageSelect);
        if (auto* objectives = ObjectivesManager::Instance; objectives && map) map->ShowStages(objectives->currentStageArray);
        StackMenu(menuStageSelect, false, false);
    }
    Push(menuStagesPreGame, "menuStagesPreGame");
}

void IMenuManager::DisplayEndlessPreGameMenu(EnvironmentType environmentType, bool canBackButton) {
    if (auto* lobby = dynamic_cast<MenuEndlessPreGame*>(menuEndlessPreGame)) {
        lobby->ShowEnvironment(environmentType, canBackButton);
    }
    Push(menuEndlessPreGame, "menuEndlessPreGame");
}

void IMenuManager::DisplayGoalsMenu(std::vector<Goal>* charGoalArray) {
    if (auto* goals = dynamic_cast<MenuGoals*>(menuGoals)) goals->ShowGoals(charGoalArray);
    Overlay(menuGoals, "menuGoals");
}

void IMenuManager::DisplayMissionsMenu(std::vector<Mission>* charMissionsArray) {
    if (auto* missions = dynamic_cast<MenuMissions*>(menuMissions)) missions->ShowMissions(charMissionsArray);
    Overlay(menuMissions, "menuMissions");
}

void IMenuManager::DisplayCharacterPetLevelMenu(CharacterData::Character* character, CharacterData::PetData* pet) {
    if (auto* level = dynamic_cast<MenuCharPetLevel*>(menuCharacterPetLevel)) level->ShowRecords(character, pet);
    Overlay(menuCharacterPetLevel, "menuCharacterPetLevel");
}

void IMenuManager::DisplayRateMe() { Overlay(menuRateMe, "menuRateMe"); }

void IMenuManager::SetUpAdListeners() {
    // The advert service keeps its listeners for the whole process, and scenes come
    // and go: each listener reaches whichever manager is current.
    ++generation_;
    int mine = generation_;
    auto current = [mine]() -> IMenuManager* { return mine == generation_ ? Instance() : nullptr; };
    KWAdverts::AddAdBlockerListener([current] {
        if (auto* m = current()) m->ActivateAdvertBlocker(KWAdverts::IsInterstitialOpen());
    });
    KWAdverts::AddBannerLabelListener([current](bool show) {
        if (auto* m = current()) m->ActivateBannerAdLabel(show);
    });
    KWAdverts::AddAdvertOpeningListener([current] {
        if (auto* m = current()) m->MuteAudio();
    });
    KWAdverts::AddAdvertClosingListener([current] {
        if (auto* m = current()) m->UnMuteAudio();
    });
    KWAdverts::AddRewardEarnedListener([current] {
        if (auto* m = current()) m->OnRewardEarned();
    });
}

void IMenuManager::ActivateAdvertBlocker(bool active) {
    if (advertBlocker) advertBlocker->SetActive(active);
}

void IMenuManager::ActivateBannerAdLabel(bool active) {
    if (bannerLabel) bannerLabel->SetActive(active);
}

void IMenuManager::MuteAudio() {
    if (gameAudioSource) gameAudioSource->SetVolume(0);
    if (AudioController::Instance) AudioController::Instance->SetAllMutedTemporary(true);
}

void IMenuManager::UnMuteAudio() {
    if (gameAudioSource) gameAudioSource->SetVolume(1);
    if (AudioController::Instance) AudioController::Instance->SetAllMutedTemporary(false);
}

void IMenuManager::OnRewardEarned() {
    // The summary's interstitial spacing restarts (its counter lives on that screen).
    TempData::hasWatchedRewarded = true;
    rewardEarned.Invoke();
}
