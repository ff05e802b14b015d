/*
 * Shows the result of a finished run, offers extra coins and level-ups, and leads on to the next
 * screen. Show either starts the IShow routine for a newly ended run or just uncovers a result
 * already presented. IShow goes in order through interstitial, card setup, presentation, rating
 * request and consent form. The setup methods read TempData, ObjectivesManager and PlayerInventory
 * and fill one of three cards that share one place, while coinsDoubled_ keeps the buttons, advert
 * callbacks and later refills in agreement. The Build functions create the widgets that Start then
 * wires to their actions.
 */
#include "game/ui/menu_level_summary.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/run_replays.hpp"
#include "game/level/segment_loader.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_consent.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/progression/save_data.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_advert_screens.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_char_pet_level.hpp"
#include "game/ui/menu_rate_me.hpp"
#include "game/ui/menu_sprites.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/progress_screens.hpp"
#include "game/ui/screen_parts.hpp"
#include "game/ui/summary_presentation.hpp"
#include "game/ui/widgets/level_up_flourish.hpp"
#include "game/ui/widgets/coin_balance_text.hpp"

using namespace engine::ui;
using namespace ProgressScreens;

namespace {
using ScreenParts::OnClick;
using ScreenParts::SetShown;
using ScreenParts::SetSprite;
using ScreenParts::SetText;
}  // namespace

// Wires the buttons once. Without the wired_ guard a second call would subscribe to rewardEarned
// again and overwrite rewardToken_, leaving the first subscription with no token to remove it by.
void MenuLevelSummary::Start() {
    if (wired_) return;
    wired_ = true;
    OnClick(endless.continueButton, [this] { ContinueOnClick(); });
    // Each lambda copies b, so it keeps its own button after the loop variable has moved on.
    for (Button* b : {endless.doubleCoinsButton, stagesPassed.doubleCoinsButton, stagesFailed.doubleCoinsButton}) {
        OnClick(b, [this, b] { DoubleCoinsOnClick(b); });
    }
    OnClick(stagesPassed.nextButton, [this] { NextStageOnClick(); });
    // The passed and the failed card share this action; it captures nothing and looks up the
    // current stage table at the moment of the press.
    auto toMap = [] {
        if (auto* menus = Menus()) menus->DisplayStageSelectMenu(ObjectivesManager::Instance->currentStageArray);
    };
    OnClick(stagesPassed.mapButton, toMap);
    OnClick(stagesFailed.mapButton, toMap);
    OnClick(stagesFailed.retryButton, [] {
        if (auto* game = IRunController::Current()) game->RestartGame();
    });
    OnClick(character.levelUpButton, [this] { LevelUpCharacter(); });
    OnClick(pet.levelUpButton, [this] { LevelUpPet(); });
    OnClick(watchButton, [this] { WatchOnClick(); });
    if (auto* menus = IMenuManager::Instance()) {
        // A rewarded advert's reward restarts the spacing of interstitials.
        rewardToken_ = menus->rewardEarned.Subscribe([this] { interstitialCounter = 0; });
    }
}

void MenuLevelSummary::OnDestroy() {
    // Zero counts as a valid token, so the test is for zero or more. The subscribed lambda holds
    // this menu's pointer and must not outlive it.
    if (rewardToken_ >= 0) {
        if (auto* menus = IMenuManager::Instance()) menus->rewardEarned.Unsubscribe(rewardToken_);
    }
}

// Handles two cases: the first show after a run starts the whole sequence, and a repeat show only
// restores the panel. Without a menu manager the repeat case is never taken, so each call starts
// the sequence.
void MenuLevelSummary::Show(bool animate) {
    auto* menus = IMenuManager::Instance();
    if (menus && !runEndPending_ && shownForRun_) {
        // Shown again because a screen above it closed (the rate request, the map): the
        // run was counted and its advert offered already, and the show routine may still
        // be waiting for that screen. Only bring the panel back, with the wallet as it
        // is now (the screen above may have paid or charged coins).
        SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
        // The panel may still be up under the screen that closed; then only the wallet text above
        // and the watch button below are refreshed.
        if (!IsPanelShowing()) {
            IMenu::Show(animate);
            SetUpCharacterPetPanels();
        }
        SetShown(watchButton, RunReplays::lastRunKept());
        return;
    }
    // The pending verdict is taken over once. Clearing runEndPending_ here is what sends the next
    // Show, with no new run ended in between, into the early return above.
    if (menus) {
        forceFail = pendingForceFail_;
        runEndPending_ = false;
    }
    shownForRun_ = true;
    // A routine from the previous result may still be waiting on an advert or another screen. Left
    // alive, it would carry on beside the new one and work on the same panel.
    StopAllRoutines();
    StartRoutine(IShow(animate));
}

// WatchLastRun fills why when it refuses; a refusal with an empty reason is passed over without a
// message.
void MenuLevelSummary::WatchOnClick() {
    std::string why;
    auto* game = IRunController::Current();
    if (game && !game->WatchLastRun(why) && !why.empty()) KWMsgBox::Show("Replay", why);
}

// The heroine's menu figure is switched off separately from the panel. SetUpCharacterPetPanels
// switches it on again, which is why the repeat path in Show calls that too.
void MenuLevelSummary::Hide() {
    IMenu::Hide();
    if (auto* c = CurrentHeroine()) {
        if (auto* figure = c->menuRenderObject.Get()) figure->SetActive(false);
    }
}

// Spacing 0 means never and must be tested first, since it would otherwise divide by zero; -1
// means at every result. Otherwise each multiple is due: with spacing 3, counters 3 and 6 are due,
// 4 and 5 are not. A counter of 0 would also be due, but IShow raises it before asking.
bool MenuLevelSummary::IsInterstitialDue(int counter, int spacing) {
    if (spacing == 0) return false;
    if (spacing == -1) return true;
    return counter % spacing == 0;
}

// Reaching the threshold exactly is enough: 500 against 500 passes, 499 does not. A forced fail
// loses whatever the score.
bool MenuLevelSummary::IsStagePassed(int score, int starOneScore, bool fail) { return !fail && score >= starOneScore; }

// Not a plain query: a true answer also uses up the rewarded-advert flag, so ask once per result
// and act on it.
bool MenuLevelSummary::CanShowInterstitial() {
    const auto& config = KWRemoteConfigData::Instance();
    // The first matching case sets the spacing: a rewarded advert watched, then an interstitial
    // already seen, and last the value for players who have seen none.
    const int spacing = TempData::hasWatchedRewarded               ? config.RewardedVideoCooldown()
                        : SaveData::HasSeenFirstInterstitial.Get() ? config.DeathsBetweenInterstitials()
                                                                   : config.FirstOpenInterstitialShown();
    if (!IsInterstitialDue(interstitialCounter, spacing)) return false;
    // Cleared only when an advert is due. Until then the rewarded spacing stays in force over
    // several runs; afterwards the choice falls back to the two other values.
    TempData::hasWatchedRewarded = false;
    return true;
}

engine::Routine MenuLevelSummary::IShow(bool animate) {
    // Counted before the check, so the first result after a reward's reset to 0 is number 1. With
    // a spacing of 3, two results pass without an interstitial and the third has one.
    interstitialCounter += 1;
    // Each new result may be doubled again. The repeat path in Show does not come through here, so
    // uncovering the same result does not reopen the offer.
    coinsDoubled_ = false;
    if (CanShowInterstitial()) {
        KWAdverts::ShowInterstitial();
        // From the next check on, the spacing comes from DeathsBetweenInterstitials instead of the
        // first-open value. The loop below then keeps the panel back until the advert has closed.
        SaveData::HasSeenFirstInterstitial.Set(true);
        while (KWAdverts::IsInterstitialOpen()) co_await engine::WaitForNextFrame{};
    }
    IMenu::Show(animate);
    SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
    SetShown(watchButton, RunReplays::lastRunKept());
    // All three cards and the stage title are hidden first, because the widgets are reused from
    // run to run and the last mode's card could still be on. The setup method chosen below turns
    // on its own.
    SetShown(endless.panel, false);
    SetShown(stagesPassed.panel, false);
    SetShown(stagesFailed.panel, false);
    SetShown(stagesTitleText, false);
    SetUpCharacterPetPanels();
    if (TempData::CurrentGameMode == GameMode::Endless) {
        SetUpEndlessMenu();
    } else if (TempData::CurrentGameMode == GameMode::Stages) {
        Stage* stage = ObjectivesManager::Instance ? ObjectivesManager::Instance->currentStage : nullptr;
        // A missing stage counts as failed. This also protects SetUpStagePassedMenu, which uses
        // the current stage without testing it, while the failed card copes with null.
        if (!stage || !IsStagePassed(TempData::ScoreThisRun(), stage->starOneScore, forceFail)) {
            SetUpStageFailedMenu();
        } else {
            SetUpStagePassedMenu();
        }
    } else {
        engine::Log::Error("MenuLevelSummary:: Game Mode not set correctly");
    }
    // Must follow the card setup: it picks what to animate by looking at which card is showing.
    StartPresentation();
    // The player sees the result come in before anything is asked of them.
    while (presentation && presentation->Running() && IsPanelShowing()) co_await engine::WaitForNextFrame{};
    auto* menus = IMenuManager::Instance();
    // The request comes back with each new result until HasRated is set. The routine waits for
    // that screen to close, so the consent form does not open on top of it.
    if (!SaveData::HasRated.Get() && menus) {
        menus->DisplayRateMe();
        IMenu* rate = menus->menuRateMe;
        while (rate && rate->IsPanelShowing()) co_await engine::WaitForNextFrame{};
    }
    // The wait below stands outside this condition, so a form that is already open for another
    // reason also holds the routine.
    if (KWConsent::ShouldShowConsentForm()) {
        KWConsent::ShowConsentForm();
        KWAdverts::HideBanner();
    }
    while (KWConsent::IsConsentFormActive()) co_await engine::WaitForNextFrame{};
}

// Fills a heroine's or a pet's card alike, as both record types offer the same calls. The arrow
// and the button appear only below the maximum level and with enough tokens: at a cost of 50, 49
// tokens hide them and 50 show them. Coins are not considered here, so a visible button can still
// be refused in TryLevelUp, which explains the shortage to the player.
template <typename Record>
void SummaryCards::Progress::Fill(const Record& record, int tokens) {
    SetSprite(portraitImage, PortraitOf(record));
    SetSprite(tokenImage, TokenOf(record));
    SetBar(tokenSlider, tokens, record.TokenUpgradeCost());
    SetText(sliderText, TokenProgress(tokens, record));
    SetText(levelText, LevelText(record.Level()));
    const bool canLevel = record.Level() < record.maxLevel && tokens >= record.TokenUpgradeCost();
    SetShown(levelUpArrow, canLevel);
    SetShown(levelUpButton, canLevel);
    SetText(upgradeCoinPriceText, FormatN0(record.CoinUpgradeCost()));
}

// Safe to repeat, as it only rewrites widgets from the records; it runs at a new result, when the
// panel is uncovered and after each level-up. The last argument of GetTokensFromEnvironment picks
// the balance: false for the heroine's tokens, true for the pet's.
void MenuLevelSummary::SetUpCharacterPetPanels() {
    if (CharacterRecord* c = CurrentHeroine()) {
        if (auto* figure = c->menuRenderObject.Get()) figure->SetActive(true);
        character.Fill(*c, PlayerInventory::GetTokensFromEnvironment(c->environmentType, false).Get());
        // Both cards wear the heroine's card picture.
        SetSprite(character.cardImage, CardOf(*c));
        SetSprite(pet.cardImage, CardOf(*c));
    }
    if (PetRecord* p = CurrentPet()) pet.Fill(*p, PlayerInventory::GetTokensFromEnvironment(p->environmentType, true).Get());
}

namespace {
// Grey and dead once this run's coins were doubled or while no rewarded advert is ready.
void SetDoubleCoinsButton(Button* button, bool available) {
    if (!button) return;
    button->interactable = available;
    MenuTheme::SetButtonColour(*button, available ? MenuTheme::ButtonColour::Orange : MenuTheme::ButtonColour::Grey);
}
}  // namespace

// Runs at the first show and again from RefreshResult after a level-up, so it must only redraw and
// never pay or count anything. The doubled state comes from coinsDoubled_, so a refill does not
// bring the button back.
void MenuLevelSummary::SetUpEndlessMenu() {
    SetShown(stagesTitleText, false);
    SetShown(endless.panel, true);
    SetShown(endless.doubleCoinsButton, !coinsDoubled_);
    // Advert readiness is read when the card is filled, not followed afterwards; a refill reads it
    // anew.
    SetDoubleCoinsButton(endless.doubleCoinsButton, !coinsDoubled_ && KWAdverts::IsRewardedReady());
    SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
    SetText(endless.coinsCollectedText, "+" + FormatN0(TempData::CoinsThisRun()));
    SetText(endless.mainFinalScoreText, FormatN0(TempData::ScoreThisRun()));
    auto* objectives = ObjectivesManager::Instance;
    CharacterRecord* c = CurrentHeroine();
    // A missing heroine, manager or goal is treated like finished goals. The whole medal row is
    // then hidden, and the block below can use currentGoal without a further test.
    const bool goalsDone = !c || c->CompletedGoals() || !objectives || !objectives->currentGoal;
    SetShown(endless.currentMedalImage, !goalsDone);
    SetShown(endless.nextMedalImage, !goalsDone);
    SetShown(endless.medalSlider, !goalsDone);
    SetShown(endless.nextMedalAmountText, !goalsDone);
    if (!goalsDone) {
        const Goal& goal = *objectives->currentGoal;
        SetSprite(endless.currentMedalImage, MedalSprite(objectives->GetCurrentMedalSprite(), Medals::Iron4));
        SetSprite(endless.nextMedalImage, MedalSprite(objectives->GetNextMedalSprite(), goal.medal));
        // The bar sets this run's score against the goal's objective: 300 of 1200 is a quarter of
        // the way.
        SetBar(endless.medalSlider, TempData::ScoreThisRun(), goal.objective);
        SetText(endless.nextMedalAmountText, FormatN0(goal.objective));
    }
    if (objectives && objectives->currentMission) {
        const Mission& mission = *objectives->currentMission;
        const bool done = mission.isComplete.Get();
        SetText(endless.missionCompletedText, done ? "<color=#F0E90B>PASSED</color>" : "<color=#D91F1A>FAILED</color>");
        SetText(endless.missionDescriptionText, mission.description);
        // The description tells what was asked, so it is shown only for a mission that was not
        // completed.
        SetShown(endless.missionDescriptionText, !done);
    }
}

// Needs a current stage; IShow comes here only after checking that there is one.
void MenuLevelSummary::SetUpStagePassedMenu() {
    auto* objectives = ObjectivesManager::Instance;
    Stage& stage = *objectives->currentStage;
    SetShown(stagesTitleText, true);
    SetText(stagesTitleText, "SUCCESS!");
    const auto* stages = objectives->currentStageArray;
    const CharacterRecord* c = CurrentHeroine();
    // True only on the table's last stage and once progress has reached the table's size: with 10
    // stages, CurrentStage() must be at least 10. The last stage is recognised by address, so
    // currentStage has to point into this same table. NextStageOnClick makes the same test.
    const bool everyStagePassed = stages && !stages->empty() && &stages->back() == &stage && c &&
                                  c->CurrentStage() >= static_cast<int>(stages->size());
    SetShown(stagesPassed.nextButton, !everyStagePassed);
    // The record only rises: with 1200 stored, a run of 1000 leaves it and 1500 replaces it. It is
    // written before FillStarPanel is given the stage.
    if (stage.topScoreAchieved.Get() < TempData::ScoreThisRun()) stage.topScoreAchieved.Set(TempData::ScoreThisRun());
    SetShown(stagesPassed.panel, true);
    SetDoubleCoinsButton(stagesPassed.doubleCoinsButton, !coinsDoubled_ && KWAdverts::IsRewardedReady());
    SetText(stagesPassed.totalScore, FormatN0(TempData::ScoreThisRun()));
    SetText(stagesPassed.coinsGainedText, FormatN0(TempData::CoinsThisRun()));
    FillStarPanel(stage, stagesPassed.stars);
}

// Also the landing place when no stage is set at all, hence the null test below, which then shows
// a score of 0 to beat.
void MenuLevelSummary::SetUpStageFailedMenu() {
    SetShown(stagesTitleText, true);
    SetText(stagesTitleText, "FAILED!");
    SetShown(stagesFailed.panel, true);
    SetDoubleCoinsButton(stagesFailed.doubleCoinsButton, !coinsDoubled_ && KWAdverts::IsRewardedReady());
    SetText(stagesFailed.totalScore, FormatN0(TempData::ScoreThisRun()));
    const Stage* stage = ObjectivesManager::Instance ? ObjectivesManager::Instance->currentStage : nullptr;
    SetText(stagesFailed.scoreToBeatText, "Complete with " + FormatN0(stage ? stage->starOneScore : 0));
    SetText(stagesFailed.coinsGainedText, FormatN0(TempData::CoinsThisRun()));
}

void MenuLevelSummary::ContinueOnClick() {
    // Consent may have been given after start-up, so adverts are created here if that has not
    // happened and is now allowed.
    if (KWAdverts::CreationStatus() == KWAdvertCreationStatus::NotCreated && KWConsent::CanCreateAdverts()) {
        KWAdverts::Create({});
    }
    if (CharacterData::Instance) {
        auto& c = CharacterData::Instance->GetCharacterFromEnvironment(TempData::currentEnvironment);
        if (auto* figure = c.menuRenderObject.Get()) figure->SetActive(false);
    }
    if (auto* game = IRunController::Current()) game->ExitGame();
}

// The button only asks for the advert; coins are added in the first callback, which runs when the
// reward is earned. The second handles an advert that paid nothing.
void MenuLevelSummary::DoubleCoinsOnClick(Button* pressed) {
    if (coinsDoubled_) return;
    KWAdverts::ShowRewarded(
        [this] {
            // Tested again because time passes between press and reward: two requests could both
            // have got past the first test, and only the first to be rewarded may pay.
            if (coinsDoubled_) return;
            coinsDoubled_ = true;
            // With 150 coins from the run, 150 are added to the wallet. The run's own count in
            // TempData stays as it was.
            PlayerInventory::Add(PlayerInventory::coins, TempData::CoinsThisRun());
            SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
            SetShown(endless.doubleCoinsButton, false);
            // The stage panels keep their buttons, dead: the run's coins are paid once.
            SetDoubleCoinsButton(stagesPassed.doubleCoinsButton, false);
            SetDoubleCoinsButton(stagesFailed.doubleCoinsButton, false);
            SetText(endless.coinsCollectedText, "+" + FormatN0(TempData::CoinsThisRun()));
        },
        [this] {
            // coinsDoubled_ stays false on this path, so the player may press the button and try
            // again.
            KWAdvertScreens::TellRewardedNotPaid();
            SetText(endless.coinsCollectedText, "+" + FormatN0(TempData::CoinsThisRun()));
        });
    (void)pressed;
}

// Leads to the character select once the whole table is passed, otherwise to the stage's pre-game
// screen. That screen opens even when no step forward was possible, and then it offers the same
// stage.
void MenuLevelSummary::NextStageOnClick() {
    auto* objectives = ObjectivesManager::Instance;
    auto* menus = Menus();
    if (!objectives || !objectives->currentStageArray || !menus) return;
    const auto& stages = *objectives->currentStageArray;
    const CharacterRecord* c = CurrentHeroine();
    const bool onLast = !stages.empty() && objectives->currentStage == &stages.back();
    if (onLast && c && c->CurrentStage() >= static_cast<int>(stages.size())) {
        menus->DisplayCharacterSelect(true);
        return;
    }
    const int segments = SegmentLoader::Instance
                             ? static_cast<int>(SegmentLoader::Instance
                                                    ->SegmentsOf(TempData::currentEnvironment, SegmentType::Stages)
                                                    .size())
                             : 0;
    // Past the last stage of the table there is nothing to move to (the segments may hold more),
    // and never past the furthest stage reached (this summary may be uncovered again later).
    int shown = 0;
    // Finds the stage's index by address. If it is not in this table, shown ends at the table's
    // size rather than running past the end.
    while (shown < static_cast<int>(stages.size()) && &stages[static_cast<size_t>(shown)] != objectives->currentStage) {
        ++shown;
    }
    // The index after this stage must not exceed CurrentStage(). At index 3, progress of 4 allows
    // the step and progress of 3 does not. Without a heroine there is no step.
    const bool reached = c && shown + 1 <= c->CurrentStage();
    // With no segment loader the count is 0, so a stage number of 0 or more stays where it is.
    if (!onLast && reached && TempData::currentStageNumber < segments) objectives->SetToNextStage();
    menus->DisplayStagesPreGame();
}

namespace {
// Coins, then tokens, then the level: checked before either is spent.
template <typename Record>
bool TryLevelUp(Record& record, bool isPet) {
    // Held by reference, so the balance checked below is the very one that is charged.
    SaveData::KWSaveInt& tokens = PlayerInventory::GetTokensFromEnvironment(record.environmentType, isPet);
    if (!PlayerInventory::CanAffordCoins(record.CoinUpgradeCost())) {
        KWMsgBox::Show("Not Enough Coins!",
                       "You can't afford this upgrade, play more, complete missions and get medals to get more coins!");
        return false;
    }
    if (record.Level() >= record.maxLevel) {
        KWMsgBox::Show("Already Max Level", "You have fully upgraded " + record.name + " already!");
        return false;
    }
    // The message gets only the missing part: a cost of 50 with 30 held gives 20.
    if (tokens.Get() < record.TokenUpgradeCost()) {
        KWMsgBox::Show(PlayerInventory::kCantAffordTitle,
                       MenuCharPetLevel::ShortfallText(0, record.TokenUpgradeCost() - tokens.Get()));
        return false;
    }
    // Every refusal has returned by now, so coins and tokens are taken together or not at all.
    // Both costs are read before SetLevel, so the price charged is the one checked, even where it
    // depends on the level. Widening to long long comes before the minus sign.
    PlayerInventory::Add(PlayerInventory::coins, -static_cast<long long>(record.CoinUpgradeCost()));
    PlayerInventory::Add(tokens, -static_cast<long long>(record.TokenUpgradeCost()));
    record.SetLevel(record.Level() + 1);
    return true;
}
}  // namespace

// Redraws what a level-up changes without starting the presentation again. The stage cards stay as
// they are; only the endless card is filled anew.
void MenuLevelSummary::RefreshResult() {
    SetUpCharacterPetPanels();
    SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
    if (TempData::CurrentGameMode == GameMode::Endless) SetUpEndlessMenu();
}

void MenuLevelSummary::LevelUpCharacter() {
    // The panels are refilled before the flourish plays, so it runs over the new level. A refused
    // level-up has shown its own message and changes nothing here.
    if (CharacterRecord* c = CurrentHeroine(); c && TryLevelUp(*c, false)) {
        RefreshResult();
        if (character.flourish) character.flourish->Play();
    }
}

void MenuLevelSummary::LevelUpPet() {
    if (PetRecord* p = CurrentPet(); p && TryLevelUp(*p, true)) {
        RefreshResult();
        if (pet.flourish) pet.flourish->Play();
    }
}

namespace {
// Looks at the object's own active flag, not at its parents, and treats null as not showing. The
// template below does the same for widgets through their object.
bool IsShowing(const engine::GameObject* object) { return object && object->activeSelf(); }
template <typename Widget>
bool IsShowing(const Widget* widget) {
    return widget && widget->gameObject().activeSelf();
}
}  // namespace

// Gathers the pieces to animate from the one card that is showing; with none showing, nothing
// begins. IShow's wait tests Running(), so it does not hang in that case.
void MenuLevelSummary::StartPresentation() {
    if (!presentation) return;
    SummaryPresentation::Parts parts;
    if (IsShowing(endless.panel)) {
        parts.score = endless.mainFinalScoreText;
        // A hidden medal row, when the goals are done, leaves the bar out of the animation.
        if (IsShowing(endless.medalSlider)) parts.bar = endless.medalSlider;
    } else if (IsShowing(stagesPassed.panel)) {
        parts.score = stagesPassed.totalScore;
        const Stage* stage = ObjectivesManager::Instance ? ObjectivesManager::Instance->currentStage : nullptr;
        parts.stars = stagesPassed.WonStars(stage ? stage->StarsCollected() : 0);
    } else if (IsShowing(stagesFailed.panel)) {
        parts.score = stagesFailed.totalScore;
    } else {
        return;
    }
    presentation->Begin(parts, TempData::ScoreThisRun());
}

// Lists the won stars in the order centre, left, right: a count of 2 gives centre and left. The
// cap of 3 keeps the index inside the array, and a count of 0 or less gives an empty list.
std::vector<Image*> SummaryCards::StagePassed::WonStars(int count) const {
    std::vector<Image*> won;
    Image* order[] = {stars.centerStarImage, stars.leftStarImage, stars.rightStarImage};
    for (int k = 0; k < std::min(count, 3); ++k) {
        if (order[k]) won.push_back(order[k]);
    }
    return won;
}

namespace SummaryCards {
using namespace MenuTheme;
using ScreenParts::BuildFootRow;

// The result's left edge lies near the card's rim, and its foot row low in the card's
// corner, where the cream rounds off: what sits at the result's sides keeps this far in.
constexpr float kSideMargin = 60;

// The three result cards have the same size and overlap, so only one may be active at a time.
// Positions hang from the top edge, with negative y going down.
Endless Endless::Build(engine::GameObject& result) {
    Endless card;
    card.panel = &CreateElement("SummaryEndlessPanel", result, {900, 640});
    auto& panel = *card.panel;
    CreatePlacedText("SummaryScoreCaption", panel, {800, 60}, kBodySize, {0.5f, 1}, {0, 0}).SetText("SCORE");
    card.mainFinalScoreText = &CreatePlacedText("SummaryEndlessScore", panel, {800, 110}, 96, {0.5f, 1}, {0, -60});
    card.coinsCollectedText = &CreateCoinAmount("SummaryEndlessCoins", panel, 70, kHeadingSize, {0.5f, 1}, {0, -165});
    // The medal bar: this goal's medal, the score toward the next one, that medal.
    card.currentMedalImage = &CreateIcon("SummaryCurrentMedal", panel, "medal_iron", {110, 110});
    Place(card.currentMedalImage->gameObject(), {0, 1}, {kSideMargin, -235});
    // The bar is centred, so in the 900-wide card it runs from 180 to 720. The medals take 60 to
    // 170 and 730 to 840, which leaves 10 units on either side; a longer bar would touch them.
    card.medalSlider = &CreateProgressBar("SummaryMedalSlider", panel, 540);
    Place(card.medalSlider->gameObject(), {0.5f, 1}, {0, -270});
    card.nextMedalImage = &CreateIcon("SummaryNextMedal", panel, "medal_bronze", {110, 110});
    Place(card.nextMedalImage->gameObject(), {1, 1}, {-kSideMargin, -235});
    card.nextMedalAmountText = &CreatePlacedText("SummaryNextMedalAmount", panel, {560, 50}, kSmallSize, {0.5f, 1}, {0, -325});
    card.missionCompletedText = &CreatePlacedText("SummaryMissionResult", panel, {800, 60}, kHeadingSize, {0.5f, 1}, {0, -375});
    card.missionDescriptionText = &CreatePlacedText("SummaryMissionText", panel, {800, 60}, kSmallSize, {0.5f, 1}, {0, -435});
    const auto foot = BuildFootRow(panel,
                                   {{"SummaryEndlessDoubleCoinsButton", "x2 COINS", ButtonColour::Orange, "icon_video"},
                                    {"SummaryContinueButton", "CONTINUE", ButtonColour::Green, "icon_play"}},
                                   {380, 130}, kSideMargin);
    // The row returns its buttons in the order of the list above, so a change to that list must be
    // matched here.
    card.doubleCoinsButton = foot[0];
    card.continueButton = foot[1];
    return card;
}

StagePassed StagePassed::Build(engine::GameObject& result) {
    StagePassed card;
    card.panel = &CreateElement("SummaryStagePassedPanel", result, {900, 640});
    auto& panel = *card.panel;
    card.totalScore = &CreatePlacedText("SummaryPassedScore", panel, {800, 110}, 96, {0.5f, 1}, {0, -10});
    card.coinsGainedText = &CreateCoinAmount("SummaryPassedCoins", panel, 60, kHeadingSize, {0.5f, 1}, {0, -120});
    card.stars = BuildStarPanel(panel, "Summary", {-200, 130, -340});
    // An empty star under each, so a star still to pop in shows its empty place; the
    // stars grow from their middle.
    for (Image* star : {card.stars.leftStarImage, card.stars.centerStarImage, card.stars.rightStarImage}) {
        auto& rect = RectOf(star->gameObject());
        // Moves the pivot to the middle without moving the star: with a height of 130 and the
        // pivot at the top, the anchored position drops by 65. It has to use the old pivot, so it
        // precedes the next line. Only y is corrected, so the pivot must already be in the middle
        // sideways.
        rect.anchoredPosition.y -= rect.sizeDelta.y * (rect.pivot.y - 0.5f);
        rect.pivot = {0.5f, 0.5f};
        // Made after the star's pivot and position are final, since the slot copies them to lie
        // exactly beneath.
        auto& slot = CreateIcon(star->gameObject().name() + "Slot", panel, "icon_star_empty", rect.sizeDelta);
        auto& slotRect = RectOf(slot.gameObject());
        slotRect.anchorMin = rect.anchorMin;
        slotRect.anchorMax = rect.anchorMax;
        slotRect.pivot = rect.pivot;
        slotRect.anchoredPosition = rect.anchoredPosition;
        slot.raycastTarget = false;
        // Taking the star's own index pushes the star one place later, so it is drawn over its
        // slot.
        slot.gameObject().transform().SetSiblingIndex(star->gameObject().transform().GetSiblingIndex());
    }
    // Three buttons of 250 use 750 of the 780 units left between the two 60 margins of the
    // 900-wide card, so there is little room to widen them.
    const auto foot = BuildFootRow(panel,
                                   {{"SummaryPassedDoubleCoinsButton", "x2", ButtonColour::Orange, "icon_video"},
                                    {"SummaryPassedMapButton", "MAP", ButtonColour::Blue, ""},
                                    {"SummaryNextButton", "NEXT", ButtonColour::Green, "icon_play"}},
                                   {250, 130}, kSideMargin);
    card.doubleCoinsButton = foot[0];
    card.mapButton = foot[1];
    card.nextButton = foot[2];
    return card;
}

StageFailed StageFailed::Build(engine::GameObject& result) {
    StageFailed card;
    card.panel = &CreateElement("SummaryStageFailedPanel", result, {900, 640});
    auto& panel = *card.panel;
    card.totalScore = &CreatePlacedText("SummaryFailedScore", panel, {800, 110}, 96, {0.5f, 1}, {0, -30});
    card.scoreToBeatText = &CreatePlacedText("SummaryScoreToBeat", panel, {800, 60}, kBodySize, {0.5f, 1}, {0, -170});
    card.coinsGainedText = &CreateCoinAmount("SummaryFailedCoins", panel, 60, kHeadingSize, {0.5f, 1}, {0, -250});
    const auto foot = BuildFootRow(panel,
                                   {{"SummaryFailedDoubleCoinsButton", "x2", ButtonColour::Orange, "icon_video"},
                                    {"SummaryFailedMapButton", "MAP", ButtonColour::Blue, ""},
                                    {"SummaryRetryButton", "RETRY", ButtonColour::Green, "icon_retry"}},
                                   {250, 130}, kSideMargin);
    card.doubleCoinsButton = foot[0];
    card.mapButton = foot[1];
    card.retryButton = foot[2];
    return card;
}

// Called once for the heroine and once for the pet under the same parent; the prefix keeps their
// object names apart.
Progress Progress::Build(engine::GameObject& card, const std::string& prefix, float y) {
    Progress p;
    auto& row = CreatePanel(prefix + "Row", card, {700, 360}, true).gameObject();
    Place(row, {1, 0.5f}, {-40, y});
    p.cardImage = &CreateIcon(prefix + "Card", row, "card_common", {170, 238});
    Place(p.cardImage->gameObject(), {0, 0.5f}, {20, 20});
    // The portrait and the token picture named here are only starting sprites; Fill replaces them
    // from the record.
    p.portraitImage = &CreateCardWindow(p.cardImage->gameObject(), {170, 238}, "portrait_cranky_nanu");
    p.levelText = &CreatePlacedText(prefix + "Level", row, {300, 56}, kBodySize, {0, 1}, {210, -20}, kWhite);
    p.tokenImage = &CreateIcon(prefix + "Token", row, "token_cranky_nanu", {60, 60});
    Place(p.tokenImage->gameObject(), {0, 0.5f}, {210, 30});
    p.tokenSlider = &CreateProgressBar(prefix + "TokenSlider", row, 380);
    Place(p.tokenSlider->gameObject(), {0, 0.5f}, {290, 40});
    p.sliderText = &CreatePlacedText(prefix + "TokenText", row, {380, 44}, kSmallSize, {0, 0.5f}, {290, -10}, kWhite);
    // Between the card and the level-up button; a long price shrinks rather than reach the button.
    p.upgradeCoinPriceText = &CreateCoinAmount(prefix + "Price", row, 56, kBodySize, {0, 0}, {205, 30}, kGold, 150);
    // In the 700-wide row this button spans 420 to 680, so the price, which starts at 205, has to
    // end before 420.
    p.levelUpButton = &CreateBigButton(prefix + "LevelUpButton", row, "LEVEL UP", ButtonColour::Green, "", {260, 120});
    Place(p.levelUpButton->gameObject(), {1, 0}, {-20, 20});
    p.levelUpArrow = &CreateIcon(prefix + "LevelUpArrow", row, "decal_arrow", {60, 60}).gameObject();
    Place(*p.levelUpArrow, {1, 1}, {-20, -20});
    // Around the card picture (20 in from the row's left, 170 wide, 20 above the middle).
    p.flourish = &LevelUpFlourish::Build(row, *p.levelText, {105, 20}, 480, {445, -70});
    return p;
}

}  // namespace SummaryCards

MenuLevelSummary& MenuLevelSummary::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuLevelSummary>("MenuLevelSummary", "LevelSummaryPanel", area, PanelKind::FullScreen);
    auto& panel = *menu.Panel;

    auto& card = CreatePanel("SummaryCard", panel, {1700, 940}).gameObject();
    menu.stagesTitleText = &CreateTitle("SummaryTitle", card, "", 760);
    Place(menu.stagesTitleText->gameObject(), {0.5f, 1}, {0, -30});
    auto& coinIcon = CreateIcon("SummaryCoinIcon", card, "icon_coin", {70, 70});
    // The icon covers 1300 to 1370 of the 1700-wide card and the balance text 1400 to 1640, both
    // clear of the centred title, which ends at 1230.
    Place(coinIcon.gameObject(), {1, 1}, {-330, -40});
    menu.totalCoinsText = &CreatePlacedText("SummaryTotalCoins", card, {240, 70}, kHeadingSize, {1, 1}, {-60, -40});
    // Shows the stored balance whenever it is in view, whatever changed it.
    menu.totalCoinsText->gameObject().AddComponent<CoinBalanceText>();
    // Beside the title, on the cream: the art's rim is 22/512 of the card and its inner
    // corners round off 36/512, so the button keeps well in from the corner.
    menu.watchButton = &CreateBigButton("SummaryWatchButton", card, "WATCH", ButtonColour::Blue, "icon_play", {280, 100});
    // Spans 150 to 430, short of the title's left edge at 470.
    Place(menu.watchButton->gameObject(), {0, 1}, {150, -70});

    // Left: the result of the mode, one of three cards in the same place.
    auto& result = CreateElement("SummaryResult", card, {900, 640});
    // Low enough that its score clears the replay button above it.
    Place(result, {0, 0.5f}, {40, -50});
    menu.endless = SummaryCards::Endless::Build(result);
    menu.stagesPassed = SummaryCards::StagePassed::Build(result);
    menu.stagesFailed = SummaryCards::StageFailed::Build(result);

    // Right: the heroine's and the pet's token progress.
    menu.character = SummaryCards::Progress::Build(card, "SummaryCharacter", 170);
    // The two rows are 360 high with centres 390 apart, leaving a gap of 30. Sideways they start
    // at 960, just clear of the result area, which ends at 940.
    menu.pet = SummaryCards::Progress::Build(card, "SummaryPet", -220);
    menu.presentation = &card.AddComponent<SummaryPresentation>();
    // Built hidden; the panel comes up through Show.
    panel.SetActive(false);
    return menu;
}
