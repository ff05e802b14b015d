#pragma once
// The screen pushed when a run ends: maybe an interstitial first, then the endless
// result, the stage passed or the stage failed, with the heroine's and pet's token
// progress, double coins for a rewarded advert and level-ups for coins.
#include "engine/routines/routine.hpp"
#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"

namespace engine::ui {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine::ui

class MenuLevelSummary : public engine::ui::UiBehaviour<MenuLevelSummary, IMenu> {
public:
    engine::ui::Button *continueButton = nullptr, *endlessDoubleCoinsButton = nullptr,
                       *stagesPassedDoubleCoinsButton = nullptr, *stagesFailedDoubleCoinsButton = nullptr,
                       *stagesPassedMapButton = nullptr, *stagesPassedNextButton = nullptr,
                       *stagesFailedRetryButton = nullptr, *stagesFailedMapButton = nullptr,
                       *CharacterLevelUpButton = nullptr, *PetLevelUpButton = nullptr;
    engine::ui::Image *petImage = nullptr, *characterImage = nullptr, *charTokenImage = nullptr,
                      *petTokenImage = nullptr, *characterCardImage = nullptr, *petCardImage = nullptr,
                      *currentMedalImage = nullptr, *nextMedalImage = nullptr, *leftStarImage = nullptr,
                      *centerStarImage = nullptr, *rightStarImage = nullptr;
    engine::ui::Label *totalCoinsText = nullptr, *stagesTitleText = nullptr, *characterLevelText = nullptr,
                      *petLevelText = nullptr, *characterSliderText = nullptr, *petSliderText = nullptr,
                      *characterUpgradeCoinPriceText = nullptr, *petUpgradeCoinPriceText = nullptr,
                      *mainFinalScoreText = nullptr, *nextMedalAmountText = nullptr, *coinsCollectedText = nullptr,
                      *missionCompletedText = nullptr, *missionDescriptionText = nullptr,
                      *stagesPassedTotalScore = nullptr, *stagePassedCoinsGainedText = nullptr,
                      *starGoalOneText = nullptr, *starGoalTwoText = nullptr, *starGoalThreeText = nullptr,
                      *stagesFailedTotalScore = nullptr, *scoreToBeatText = nullptr,
                      *stageFailedCoinsGainedText = nullptr;
    engine::GameObject *characterLevelUpArrow = nullptr, *petLevelUpArrow = nullptr, *endlessPanel = nullptr,
                       *stagesPassPanel = nullptr, *stagesFailPanel = nullptr;
    engine::ui::Slider *characterTokenSlider = nullptr, *petTokenSlider = nullptr, *medalSlider = nullptr;

    // Runs ended since the last interstitial or rewarded advert.
    int interstitialCounter = 0;
    // The stage counts as failed whatever the score (energy ran out).
    bool forceFail = false;

    void Start() override;
    void OnDestroy() override;
    // A run has ended: the next Show sets up its summary (IMenuManager::DisplayLevelSummaryMenu).
    void ShowRunEnd(bool stagesForceFail) {
        runEndPending_ = true;
        pendingForceFail_ = stagesForceFail;
    }
    void Show(bool animate) override;
    void Hide() override;
    // The back key is ignored here: the run's result must be seen.
    void OnBackButtonPressed() override {}

    // The spacing from the remote values, then the count; clears hasWatchedRewarded when due.
    bool CanShowInterstitial();
    // A spacing of 0 never shows one, -1 after every run, n after every n-th.
    static bool IsInterstitialDue(int counter, int spacing);
    // Passed when the score reaches the first star's threshold and the run was not forced to fail.
    static bool IsStagePassed(int score, int starOneScore, bool forceFail);

    void SetUpCharacterPetPanels();
    void SetUpEndlessMenu();
    void SetUpStagePassedMenu();
    void SetUpStageFailedMenu();
    void ContinueOnClick();
    void DoubleCoinsOnClick(engine::ui::Button* pressed);
    void NextStageOnClick();
    void LevelUpCharacter();
    void LevelUpPet();

    static MenuLevelSummary& Build(engine::GameObject& area);

private:
    engine::Routine IShow(bool animate);
    // The result panels of the mode being played.
    void RefreshResult();
    // This run's coins have been doubled once; no button pays them again.
    bool coinsDoubled_ = false;
    // Whether a run's summary has been set up on this screen yet.
    bool shownForRun_ = false;
    // Set by ShowRunEnd until the summary shows; a later show (a screen above it
    // popped) is not a new run.
    bool runEndPending_ = false;
    bool pendingForceFail_ = false;
    bool wired_ = false;
    int rewardToken_ = -1;
};
