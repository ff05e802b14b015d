#pragma once
// The stack of open screens and every navigation between them. Screens are pushed
// (the one below hides), overlaid (the one below stays visible) or cleared back to
// the main menu; the back key goes to a dialog first, else to the top screen.
#include <functional>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/enums.hpp"
#include "game/core/scene_instance.hpp"
#include "game/progression/character_data.hpp"

class IMenu;
class MenuMain;
class MenuSettings;
class MenuControls;
class MenuTutorialLevelFailed;
class MenuRateMe;
struct Stage;
struct Goal;
struct Mission;

namespace engine {
class AudioSource;
}

class IMenuManager : public engine::Behaviour<IMenuManager>, public SceneInstance<IMenuManager> {
public:

    // The screens, set when the scene is built. The ones whose screens are built
    // elsewhere are plain IMenu until those screens land; a missing one is logged
    // and its Display call does nothing.
    MenuMain* mainMenu = nullptr;
    IMenu* menuCharacterSelect = nullptr;
    IMenu* menuStageSelect = nullptr;
    IMenu* menuHUD = nullptr;
    IMenu* menuLevelSummary = nullptr;
    IMenu* menuPause = nullptr;
    MenuSettings* menuSettings = nullptr;
    MenuControls* menuControls = nullptr;
    IMenu* menuEndlessPreGame = nullptr;
    IMenu* menuStagesPreGame = nullptr;
    IMenu* menuGoals = nullptr;
    IMenu* menuMissions = nullptr;
    IMenu* menuCharacterPetLevel = nullptr;
    MenuTutorialLevelFailed* menuTutorialLevelFailed = nullptr;
    MenuRateMe* menuRateMe = nullptr;

    engine::GameObject* bannerLabel = nullptr;
    engine::GameObject* advertBlocker = nullptr;
    engine::AudioSource* gameAudioSource = nullptr;

    // The mode of the character select on top of the stack; the stack remembers each
    // one's mode and restores it when the screens above it close. What the other
    // screens show, their Display call hands to the screen itself.
    bool characterSelectIsStages = false;

    // A rewarded advert paid out: the run summary restarts its interstitial spacing.
    engine::Event<> rewardEarned;

    const std::vector<IMenu*>& MenuStack() const { return menuStack_; }

    void PushMenu(IMenu* menu, bool animate);
    void OverlayMenu(IMenu* menu, bool animate);
    void StackMenu(IMenu* menu, bool andShow, bool animate);
    void PopMenu(bool showMenuUnderneath, bool animate);
    void HideTopMenu();
    // "Yes" on the quit dialog: to the background on a phone; on a desktop the game
    // ends, its settings flushed.
    static void LeaveGame();
    void ClearToMainMenu(bool showMainMenu);
    // A back arrow's way up to `menu`: back to it when it lies right under the top
    // screen, else `display` opens it fresh over the main menu, so that going back
    // again never loops through the screens left.
    void BackUpTo(IMenu* menu, const std::function<void()>& display);
    void OnUpdate();
    void SetUpAdListeners();

    void DisplayMainMenu() { ClearToMainMenu(true); }
    void DisplayHUD();
    void DisplayLevelSummaryMenu(bool stagesForceFail);
    // The summary of the run already shown, back again (after watching its replay).
    void DisplayLevelSummaryAgain();
    void DisplayTutorialLevelFailed();
    void DisplayPauseMenu();
    void DisplaySettingsMenu();
    void DisplayControlsMenu();
    void DisplayStageSelectMenu(std::vector<Stage>* stageArray);
    void DisplayCharacterSelect(bool isStages);
    void DisplayStagesPreGame();
    void DisplayEndlessPreGameMenu(EnvironmentType environmentType, bool canBackButton);
    void DisplayGoalsMenu(std::vector<Goal>* charGoalArray);
    void DisplayMissionsMenu(std::vector<Mission>* charMissionsArray);
    void DisplayCharacterPetLevelMenu(CharacterData::Character* character, CharacterData::PetData* pet);
    void DisplayRateMe();

    // Advert event handlers.
    void ActivateAdvertBlocker(bool active);
    void ActivateBannerAdLabel(bool active);
    void MuteAudio();
    void UnMuteAudio();
    void OnRewardEarned();

    // True once per press of the back key this frame, unless a widget (an open
    // drop-down, a text field) or an earlier reader already took it; marks it taken.
    static bool TakeBackKeyPress();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shown once a scene when the progress cannot be saved (Settings::saveProblem).
    static constexpr const char* kProgressNotSavedTitle = "Progress Not Saved";
    static constexpr const char* kProgressNotSavedText =
        "Your progress cannot be saved on this device right now (the disk may be full or the folder read-only). "
        "You can play, but coins and levels won't be kept.";

private:
    void StartMenus();
    void TellSaveProblem();
    int saveProblemToken_ = 0;
    bool saveProblemTold_ = false;

    IMenu* CurrentMenu() const;
    // Logs and returns false when the scene has no such screen.
    bool Has(IMenu* menu, const char* field) const;
    void Push(IMenu* menu, const char* field);
    void Overlay(IMenu* menu, const char* field);
    // Takes the HUD and the pause screen off the stack (hiding them if shown).
    void DropRunScreens();
    // Notes the mode of each character select on the stack, bottom first.
    void Remember(IMenu* menu);
    std::vector<IMenu*> menuStack_;
    std::vector<bool> characterSelectModes_;
    // Listeners stay with the advert service for the process; they check this.
    static inline int generation_ = 0;
};
