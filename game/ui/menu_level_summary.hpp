#pragma once
// The screen pushed when a run ends: maybe an interstitial first, then the endless
// result, the stage passed or the stage failed, with the heroine's and pet's token
// progress, double coins for a rewarded advert and level-ups for coins.
#include <string>
#include <vector>

#include "engine/routines/routine.hpp"
#include "engine/ui/graphic.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/progress_screens.hpp"

class LevelUpFlourish;
class SummaryPresentation;

namespace engine::ui {
class Button;
class Image;
class Label;
class Slider;
}  // namespace engine::ui

// The cards of the run summary, each built by its own Build on the card it sits on.
namespace SummaryCards {

// The endless result: score, coins, the medal bar of the current goal, the mission's
// result, and the double-coins and continue buttons.
struct Endless {
    engine::GameObject* panel = nullptr;
    engine::ui::Label *mainFinalScoreText = nullptr, *coinsCollectedText = nullptr, *nextMedalAmountText = nullptr,
                      *missionCompletedText = nullptr, *missionDescriptionText = nullptr;
    engine::ui::Image *currentMedalImage = nullptr, *nextMedalImage = nullptr;
    engine::ui::Slider* medalSlider = nullptr;
    engine::ui::Button *doubleCoinsButton = nullptr, *continueButton = nullptr;
    static Endless Build(engine::GameObject& result);
};

// A passed stage: score, coins, the stars won; double coins, the map, the next stage.
struct StagePassed {
    engine::GameObject* panel = nullptr;
    engine::ui::Label *totalScore = nullptr, *coinsGainedText = nullptr;
    ProgressScreens::StarPanel stars;
    engine::ui::Button *doubleCoinsButton = nullptr, *mapButton = nullptr, *nextButton = nullptr;
    // The stars won, in the order they light (centre, left, right), for their pop-in.
    std::vector<engine::ui::Image*> WonStars(int count) const;
    static StagePassed Build(engine::GameObject& result);
};

// A failed stage: score, the score to beat, coins; double coins, the map, retry.
struct StageFailed {
    engine::GameObject* panel = nullptr;
    engine::ui::Label *totalScore = nullptr, *scoreToBeatText = nullptr, *coinsGainedText = nullptr;
    engine::ui::Button *doubleCoinsButton = nullptr, *mapButton = nullptr, *retryButton = nullptr;
    static StageFailed Build(engine::GameObject& result);
};

// The heroine's or the pet's token progress: the card picture with the portrait, the
// token and its bar, the level, the coin price, and the level-up button and arrow.
struct Progress {
    engine::ui::Image *cardImage = nullptr, *portraitImage = nullptr, *tokenImage = nullptr;
    engine::ui::Slider* tokenSlider = nullptr;
    engine::ui::Label *sliderText = nullptr, *levelText = nullptr, *upgradeCoinPriceText = nullptr;
    engine::GameObject* levelUpArrow = nullptr;
    engine::ui::Button* levelUpButton = nullptr;
    // The moment of a level bought on this row.
    LevelUpFlourish* flourish = nullptr;
    // Objects are named prefix + "Row", "Card", "Level", "Token", "TokenSlider", ...; the
    // row's centre sits y units above the middle of its parent's right side.
    static Progress Build(engine::GameObject& card, const std::string& prefix, float y);
    // Everything but the card picture; the arrow and button only while a level can be bought.
    template <typename Record>
    void Fill(const Record& record, int tokens);
};

}  // namespace SummaryCards

class MenuLevelSummary : public engine::ui::UiBehaviour<MenuLevelSummary, IMenu> {
public:
    engine::ui::Label *totalCoinsText = nullptr, *stagesTitleText = nullptr;
    // Plays the run just ended again; shown while its replay is kept.
    engine::ui::Button* watchButton = nullptr;
    SummaryCards::Endless endless;
    SummaryCards::StagePassed stagesPassed;
    SummaryCards::StageFailed stagesFailed;
    SummaryCards::Progress character, pet;
    // The score's count-up and the stars' pop-in of the run just ended.
    SummaryPresentation* presentation = nullptr;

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
    void WatchOnClick();

    static MenuLevelSummary& Build(engine::GameObject& area);

private:
    engine::Routine IShow(bool animate);
    // The count-up (and the stars' pop-in) of the result panel now showing.
    void StartPresentation();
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
