#include "game/ui/menu_level_summary.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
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

using namespace engine::ui;
using namespace ProgressScreens;

namespace {
using ScreenParts::SetShown;
using ScreenParts::SetText;
CharacterRecord* CurrentCharacter() {
    return CharacterData::Instance ? CharacterData::Instance->FindCharacter(TempData::currentCharacter) : nullptr;
}
PetRecord* CurrentPet() { return CharacterData::Instance ? CharacterData::Instance->FindPet(TempData::currentPet) : nullptr; }
}  // namespace

void MenuLevelSummary::Start() {
    if (wired_) return;
    wired_ = true;
    auto on = [](Button* button, std::function<void()> action) {
        if (button) button->onClick.Subscribe(std::move(action));
    };
    on(continueButton, [this] { ContinueOnClick(); });
    for (Button* b : {endlessDoubleCoinsButton, stagesPassedDoubleCoinsButton, stagesFailedDoubleCoinsButton}) {
        on(b, [this, b] { DoubleCoinsOnClick(b); });
    }
    on(stagesPassedNextButton, [this] { NextStageOnClick(); });
    auto toMap = [] {
        if (auto* menus = Menus()) menus->DisplayStageSelectMenu(ObjectivesManager::Instance->currentStageArray);
    };
    on(stagesPassedMapButton, toMap);
    on(stagesFailedMapButton, toMap);
    on(stagesFailedRetryButton, [] {
        if (auto* game = IRunController::Current()) game->RestartGame();
    });
    on(CharacterLevelUpButton, [this] { LevelUpCharacter(); });
    on(PetLevelUpButton, [this] { LevelUpPet(); });
    if (auto* menus = IMenuManager::Instance()) {
        // A rewarded advert's reward restarts the spacing of interstitials.
        rewardToken_ = menus->rewardEarned.Subscribe([this] { interstitialCounter = 0; });
    }
}

void MenuLevelSummary::OnDestroy() {
    if (rewardToken_ >= 0) {
        if (auto* menus = IMenuManager::Instance()) menus->rewardEarned.Unsubscribe(rewardToken_);
    }
}

void MenuLevelSummary::Show(bool animate) {
    auto* menus = IMenuManager::Instance();
    if (menus && !runEndPending_ && shownForRun_) {
        // Shown again because a screen above it closed (the rate request, the map): the
        // run was counted and its advert offered already, and the show routine may still
        // be waiting for that screen. Only bring the panel back, with the wallet as it
        // is now (the screen above may have paid or charged coins).
        SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
        if (!IsPanelShowing()) {
            IMenu::Show(animate);
            SetUpCharacterPetPanels();
        }
        return;
    }
    if (menus) {
        forceFail = pendingForceFail_;
        runEndPending_ = false;
    }
    shownForRun_ = true;
    StopAllRoutines();
    StartRoutine(IShow(animate));
}

void MenuLevelSummary::Hide() {
    IMenu::Hide();
    if (auto* c = CurrentCharacter()) {
        if (auto* figure = c->menuRenderObject.Get()) figure->SetActive(false);
    }
}

bool MenuLevelSummary::IsInterstitialDue(int counter, int spacing) {
    if (spacing == 0) return false;
    if (spacing == -1) return true;
    return counter % spacing == 0;
}

bool MenuLevelSummary::IsStagePassed(int score, int starOneScore, bool fail) { return !fail && score >= starOneScore; }

bool MenuLevelSummary::CanShowInterstitial() {
    const auto& config = KWRemoteConfigData::Instance();
    const int spacing = TempData::hasWatchedRewarded               ? config.RewardedVideoCooldown()
                        : SaveData::HasSeenFirstInterstitial.Get() ? config.DeathsBetweenInterstitials()
                                                                   : config.FirstOpenInterstitialShown();
    if (!IsInterstitialDue(interstitialCounter, spacing)) return false;
    TempData::hasWatchedRewarded = false;
    return true;
}

engine::Routine MenuLevelSummary::IShow(bool animate) {
    interstitialCounter += 1;
    coinsDoubled_ = false;
    if (CanShowInterstitial()) {
        KWAdverts::ShowInterstitial();
        SaveData::HasSeenFirstInterstitial.Set(true);
        while (KWAdverts::IsInterstitialOpen()) co_await engine::WaitForNextFrame{};
    }
    IMenu::Show(animate);
    SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
    SetShown(endlessPanel, false);
    SetShown(stagesPassPanel, false);
    SetShown(stagesFailPanel, false);
    SetShown(stagesTitleText, false);
    SetUpCharacterPetPanels();
    if (TempData::CurrentGameMode == GameMode::Endless) {
        SetUpEndlessMenu();
    } else if (TempData::CurrentGameMode == GameMode::Stages) {
        Stage* stage = ObjectivesManager::Instance ? ObjectivesManager::Instance->currentStage : nullptr;
        if (!stage || !IsStagePassed(TempData::ScoreThisRun(), stage->starOneScore, forceFail)) {
            SetUpStageFailedMenu();
        } else {
            SetUpStagePassedMenu();
        }
    } else {
        engine::Log::Error("MenuLevelSummary:: Game Mode not set correctly");
    }
    auto* menus = IMenuManager::Instance();
    if (!SaveData::HasRated.Get() && menus) {
        menus->DisplayRateMe();
        IMenu* rate = menus->menuRateMe;
        while (rate && rate->IsPanelShowing()) co_await engine::WaitForNextFrame{};
    }
    if (KWConsent::ShouldShowConsentForm()) {
        KWConsent::ShowConsentForm();
        KWAdverts::HideBanner();
    }
    while (KWConsent::IsConsentFormActive()) co_await engine::WaitForNextFrame{};
}

void MenuLevelSummary::SetUpCharacterPetPanels() {
    if (CharacterRecord* c = CurrentCharacter()) {
        if (auto* figure = c->menuRenderObject.Get()) figure->SetActive(true);
        if (characterImage) characterImage->sprite = PortraitOf(*c);
        if (charTokenImage) charTokenImage->sprite = TokenOf(*c);
        const int tokens = PlayerInventory::GetTokensFromEnvironment(c->environmentType, false).Get();
        SetBar(characterTokenSlider, tokens, c->TokenUpgradeCost());
        SetText(characterSliderText, TokenProgress(tokens, *c));
        SetText(characterLevelText, LevelText(c->Level()));
        const bool canLevel = c->Level() < c->maxLevel && tokens >= c->TokenUpgradeCost();
        SetShown(characterLevelUpArrow, canLevel);
        SetShown(CharacterLevelUpButton, canLevel);
        SetText(characterUpgradeCoinPriceText, FormatN0(c->CoinUpgradeCost()));
        if (characterCardImage) characterCardImage->sprite = CardOf(*c);
        if (petCardImage) petCardImage->sprite = CardOf(*c);
    }
    if (PetRecord* p = CurrentPet()) {
        if (petImage) petImage->sprite = PortraitOf(*p);
        if (petTokenImage) petTokenImage->sprite = TokenOf(*p);
        const int tokens = PlayerInventory::GetTokensFromEnvironment(p->environmentType, true).Get();
        SetBar(petTokenSlider, tokens, p->TokenUpgradeCost());
        SetText(petSliderText, TokenProgress(tokens, *p));
        SetText(petLevelText, LevelText(p->Level()));
        const bool canLevel = p->Level() < p->maxLevel && tokens >= p->TokenUpgradeCost();
        SetShown(petLevelUpArrow, canLevel);
        SetShown(PetLevelUpButton, canLevel);
        SetText(petUpgradeCoinPriceText, FormatN0(p->CoinUpgradeCost()));
    }
}

namespace {
// Grey and dead once this run's coins were doubled or while no rewarded advert is ready.
void SetDoubleCoinsButton(Button* button, bool available) {
    if (!button) return;
    button->interactable = available;
    MenuTheme::SetButtonColour(*button, available ? MenuTheme::ButtonColour::Orange : MenuTheme::ButtonColour::Grey);
}
}  // namespace

void MenuLevelSummary::SetUpEndlessMenu() {
    SetShown(stagesTitleText, false);
    SetShown(endlessPanel, true);
    SetShown(endlessDoubleCoinsButton, !coinsDoubled_);
    SetDoubleCoinsButton(endlessDoubleCoinsButton, !coinsDoubled_ && KWAdverts::IsRewardedReady());
    SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
    SetText(coinsCollectedText, "+" + FormatN0(TempData::CoinsThisRun()));
    SetText(mainFinalScoreText, FormatN0(TempData::ScoreThisRun()));
    auto* objectives = ObjectivesManager::Instance;
    CharacterRecord* c = CurrentCharacter();
    const bool goalsDone = !c || c->CompletedGoals() || !objectives || !objectives->currentGoal;
    SetShown(currentMedalImage, !goalsDone);
    SetShown(nextMedalImage, !goalsDone);
    SetShown(medalSlider, !goalsDone);
    SetShown(nextMedalAmountText, !goalsDone);
    if (!goalsDone) {
        const Goal& goal = *objectives->currentGoal;
        if (currentMedalImage) currentMedalImage->sprite = MedalSprite(objectives->GetCurrentMedalSprite(), Medals::Iron4);
        if (nextMedalImage) nextMedalImage->sprite = MedalSprite(objectives->GetNextMedalSprite(), goal.medal);
        SetBar(medalSlider, TempData::ScoreThisRun(), goal.objective);
        SetText(nextMedalAmountText, FormatN0(goal.objective));
    }
    if (objectives && objectives->currentMission) {
        const Mission& mission = *objectives->currentMission;
        const bool done = mission.isComplete.Get();
        SetText(missionCompletedText, done ? "<color=#F0E90B>PASSED</color>" : "<color=#D91F1A>FAILED</color>");
        SetText(missionDescriptionText, mission.description);
        SetShown(missionDescriptionText, !done);
    }
}

void MenuLevelSummary::SetUpStagePassedMenu() {
    auto* objectives = ObjectivesManager::Instance;
    Stage& stage = *objectives->currentStage;
    SetShown(stagesTitleText, true);
    SetText(stagesTitleText, "SUCCESS!");
    const auto* stages = objectives->currentStageArray;
    const CharacterRecord* c = CurrentCharacter();
    const bool everyStagePassed = stages && !stages->empty() && &stages->back() == &stage && c &&
                                  c->CurrentStage() >= static_cast<int>(stages->size());
    SetShown(stagesPassedNextButton, !everyStagePassed);
    if (stage.topScoreAchieved.Get() < TempData::ScoreThisRun()) stage.topScoreAchieved.Set(TempData::ScoreThisRun());
    SetShown(stagesPassPanel, true);
    SetDoubleCoinsButton(stagesPassedDoubleCoinsButton, !coinsDoubled_ && KWAdverts::IsRewardedReady());
    SetText(stagesPassedTotalScore, FormatN0(TempData::ScoreThisRun()));
    SetText(stagePassedCoinsGainedText, FormatN0(TempData::CoinsThisRun()));
    FillStarPanel(stage, leftStarImage, centerStarImage, rightStarImage, starGoalOneText, starGoalTwoText,
                  starGoalThreeText);
}

void MenuLevelSummary::SetUpStageFailedMenu() {
    SetShown(stagesTitleText, true);
    SetText(stagesTitleText, "FAILED!");
    SetShown(stagesFailPanel, true);
    SetDoubleCoinsButton(stagesFailedDoubleCoinsButton, !coinsDoubled_ && KWAdverts::IsRewardedReady());
    SetText(stagesFailedTotalScore, FormatN0(TempData::ScoreThisRun()));
    const Stage* stage = ObjectivesManager::Instance ? ObjectivesManager::Instance->currentStage : nullptr;
    SetText(scoreToBeatText, "Complete with " + FormatN0(stage ? stage->starOneScore : 0));
    SetText(stageFailedCoinsGainedText, FormatN0(TempData::CoinsThisRun()));
}

void MenuLevelSummary::ContinueOnClick() {
    if (KWAdverts::CreationStatus() == KWAdvertCreationStatus::NotCreated && KWConsent::CanCreateAdverts()) {
        KWAdverts::Create({});
    }
    if (CharacterData::Instance) {
        auto& c = CharacterData::Instance->GetCharacterFromEnvironment(TempData::currentEnvironment);
        if (auto* figure = c.menuRenderObject.Get()) figure->SetActive(false);
    }
    if (auto* game = IRunController::Current()) game->ExitGame();
}

void MenuLevelSummary::DoubleCoinsOnClick(Button* pressed) {
    if (coinsDoubled_) return;
    KWAdverts::ShowRewarded(
        [this] {
            if (coinsDoubled_) return;
            coinsDoubled_ = true;
            PlayerInventory::Add(PlayerInventory::coins, TempData::CoinsThisRun());
            SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
            SetShown(endlessDoubleCoinsButton, false);
            // The stage panels keep their buttons, dead: the run's coins are paid once.
            SetDoubleCoinsButton(stagesPassedDoubleCoinsButton, false);
            SetDoubleCoinsButton(stagesFailedDoubleCoinsButton, false);
            SetText(coinsCollectedText, "+" + FormatN0(TempData::CoinsThisRun()));
        },
        [this] {
            KWAdvertScreens::TellRewardedNotPaid();
            SetText(coinsCollectedText, "+" + FormatN0(TempData::CoinsThisRun()));
        });
    (void)pressed;
}

void MenuLevelSummary::NextStageOnClick() {
    auto* objectives = ObjectivesManager::Instance;
    auto* menus = Menus();
    if (!objectives || !objectives->currentStageArray || !menus) return;
    const auto& stages = *objectives->currentStageArray;
    const CharacterRecord* c = CurrentCharacter();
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
    while (shown < static_cast<int>(stages.size()) && &stages[static_cast<size_t>(shown)] != objectives->currentStage) {
        ++shown;
    }
    const bool reached = c && shown + 1 <= c->CurrentStage();
    if (!onLast && reached && TempData::currentStageNumber < segments) objectives->SetToNextStage();
    menus->DisplayStagesPreGame();
}

namespace {
// Coins, then tokens, then the level: checked before either is spent.
template <typename Record>
bool TryLevelUp(Record& record, bool isPet) {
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
    if (tokens.Get() < record.TokenUpgradeCost()) {
        KWMsgBox::Show(PlayerInventory::kCantAffordTitle,
                       MenuCharPetLevel::ShortfallText(0, record.TokenUpgradeCost() - tokens.Get()));
        return false;
    }
    PlayerInventory::Add(PlayerInventory::coins, -static_cast<long long>(record.CoinUpgradeCost()));
    PlayerInventory::Add(tokens, -static_cast<long long>(record.TokenUpgradeCost()));
    record.SetLevel(record.Level() + 1);
    return true;
}
}  // namespace

void MenuLevelSummary::RefreshResult() {
    SetUpCharacterPetPanels();
    SetText(totalCoinsText, FormatN0(PlayerInventory::coins.Get()));
    if (TempData::CurrentGameMode == GameMode::Endless) SetUpEndlessMenu();
}

void MenuLevelSummary::LevelUpCharacter() {
    if (CharacterRecord* c = CurrentCharacter(); c && TryLevelUp(*c, false)) RefreshResult();
}

void MenuLevelSummary::LevelUpPet() {
    if (PetRecord* p = CurrentPet(); p && TryLevelUp(*p, true)) RefreshResult();
}

MenuLevelSummary& MenuLevelSummary::Build(engine::GameObject& area) {
    using namespace MenuTheme;
    auto& menu = CreateScreen<MenuLevelSummary>("MenuLevelSummary", "LevelSummaryPanel", area, PanelKind::FullScreen);
    auto& panel = *menu.Panel;

    auto& card = CreatePanel("SummaryCard", panel, {1700, 940}).gameObject();
    menu.stagesTitleText = &CreateTitle("SummaryTitle", card, "", 900);
    Place(menu.stagesTitleText->gameObject(), {0.5f, 1}, {0, -30});
    auto& coinIcon = CreateIcon("SummaryCoinIcon", card, "icon_coin", {70, 70});
    Place(coinIcon.gameObject(), {1, 1}, {-330, -40});
    menu.totalCoinsText = &CreatePlacedText("SummaryTotalCoins", card, {240, 70}, kHeadingSize, {1, 1}, {-60, -40});

    // Left: the result of the mode.
    auto& result = CreateElement("SummaryResult", card, {900, 640});
    Place(result, {0, 0.5f}, {40, 10});
    menu.endlessPanel = &CreateElement("SummaryEndlessPanel", result, {900, 640});
    auto& endless = *menu.endlessPanel;
    CreatePlacedText("SummaryScoreCaption", endless, {800, 60}, kBodySize, {0.5f, 1}, {0, 0}).SetText("SCORE");
    menu.mainFinalScoreText = &CreatePlacedText("SummaryEndlessScore", endless, {800, 110}, 96, {0.5f, 1}, {0, -60});
    menu.coinsCollectedText = &CreateCoinAmount("SummaryEndlessCoins", endless, 70, kHeadingSize, {0.5f, 1}, {0, -165});
    menu.currentMedalImage = &CreateIcon("SummaryCurrentMedal", endless, "medal_iron", {110, 110});
    Place(menu.currentMedalImage->gameObject(), {0, 1}, {20, -235});
    menu.medalSlider = &CreateProgressBar("SummaryMedalSlider", endless, 560);
    Place(menu.medalSlider->gameObject(), {0.5f, 1}, {0, -270});
    menu.nextMedalImage = &CreateIcon("SummaryNextMedal", endless, "medal_bronze", {110, 110});
    Place(menu.nextMedalImage->gameObject(), {1, 1}, {-20, -235});
    menu.nextMedalAmountText = &CreatePlacedText("SummaryNextMedalAmount", endless, {560, 50}, kSmallSize, {0.5f, 1}, {0, -325});
    menu.missionCompletedText = &CreatePlacedText("SummaryMissionResult", endless, {800, 60}, kHeadingSize, {0.5f, 1}, {0, -375});
    menu.missionDescriptionText = &CreatePlacedText("SummaryMissionText", endless, {800, 60}, kSmallSize, {0.5f, 1}, {0, -435});
    menu.endlessDoubleCoinsButton =
        &CreateBigButton("SummaryEndlessDoubleCoinsButton", endless, "x2 COINS", ButtonColour::Orange, "icon_video",
                         {420, 130});
    Place(menu.endlessDoubleCoinsButton->gameObject(), {0, 0}, {20, 0});
    menu.continueButton = &CreateBigButton("SummaryContinueButton", endless, "CONTINUE", ButtonColour::Green,
                                           "icon_play", {420, 130});
    Place(menu.continueButton->gameObject(), {1, 0}, {-20, 0});

    menu.stagesPassPanel = &CreateElement("SummaryStagePassedPanel", result, {900, 640});
    auto& passed = *menu.stagesPassPanel;
    menu.stagesPassedTotalScore = &CreatePlacedText("SummaryPassedScore", passed, {800, 110}, 96, {0.5f, 1}, {0, -10});
    menu.stagePassedCoinsGainedText = &CreateCoinAmount("SummaryPassedCoins", passed, 60, kHeadingSize, {0.5f, 1}, {0, -120});
    menu.leftStarImage = &CreateIcon("SummaryLeftStar", passed, "icon_star_empty", {110, 110});
    Place(menu.leftStarImage->gameObject(), {0.5f, 1}, {-130, -200});
    menu.centerStarImage = &CreateIcon("SummaryCentreStar", passed, "icon_star_empty", {140, 140});
    Place(menu.centerStarImage->gameObject(), {0.5f, 1}, {0, -185});
    menu.rightStarImage = &CreateIcon("SummaryRightStar", passed, "icon_star_empty", {110, 110});
    Place(menu.rightStarImage->gameObject(), {0.5f, 1}, {130, -200});
    menu.starGoalOneText = &CreatePlacedText("SummaryStarOne", passed, {800, 46}, kSmallSize, {0.5f, 1}, {0, -340});
    menu.starGoalTwoText = &CreatePlacedText("SummaryStarTwo", passed, {800, 46}, kSmallSize, {0.5f, 1}, {0, -390});
    menu.starGoalThreeText = &CreatePlacedText("SummaryStarThree", passed, {800, 46}, kSmallSize, {0.5f, 1}, {0, -440});
    menu.stagesPassedDoubleCoinsButton = &CreateBigButton("SummaryPassedDoubleCoinsButton", passed, "x2",
                                                          ButtonColour::Orange, "icon_video", {270, 130});
    Place(menu.stagesPassedDoubleCoinsButton->gameObject(), {0, 0}, {10, 0});
    menu.stagesPassedMapButton =
        &CreateBigButton("SummaryPassedMapButton", passed, "MAP", ButtonColour::Blue, "", {270, 130});
    Place(menu.stagesPassedMapButton->gameObject(), {0.5f, 0}, {0, 0});
    menu.stagesPassedNextButton =
        &CreateBigButton("SummaryNextButton", passed, "NEXT", ButtonColour::Green, "icon_play", {270, 130});
    Place(menu.stagesPassedNextButton->gameObject(), {1, 0}, {-10, 0});

    menu.stagesFailPanel = &CreateElement("SummaryStageFailedPanel", result, {900, 640});
    auto& failed = *menu.stagesFailPanel;
    menu.stagesFailedTotalScore = &CreatePlacedText("SummaryFailedScore", failed, {800, 110}, 96, {0.5f, 1}, {0, -30});
    menu.scoreToBeatText = &CreatePlacedText("SummaryScoreToBeat", failed, {800, 60}, kBodySize, {0.5f, 1}, {0, -170});
    menu.stageFailedCoinsGainedText = &CreateCoinAmount("SummaryFailedCoins", failed, 60, kHeadingSize, {0.5f, 1}, {0, -250});
    menu.stagesFailedDoubleCoinsButton = &CreateBigButton("SummaryFailedDoubleCoinsButton", failed, "x2",
                                                          ButtonColour::Orange, "icon_video", {270, 130});
    Place(menu.stagesFailedDoubleCoinsButton->gameObject(), {0, 0}, {10, 0});
    menu.stagesFailedMapButton =
        &CreateBigButton("SummaryFailedMapButton", failed, "MAP", ButtonColour::Blue, "", {270, 130});
    Place(menu.stagesFailedMapButton->gameObject(), {0.5f, 0}, {0, 0});
    menu.stagesFailedRetryButton =
        &CreateBigButton("SummaryRetryButton", failed, "RETRY", ButtonColour::Green, "icon_retry", {270, 130});
    Place(menu.stagesFailedRetryButton->gameObject(), {1, 0}, {-10, 0});

    // Right: the heroine's and the pet's token progress.
    auto progress = [&](const std::string& prefix, float y, Image*& cardImage, Image*& portrait, Image*& token,
                        Slider*& slider, Label*& sliderText, Label*& level, Label*& price,
                        engine::GameObject*& arrow, Button*& button) {
        auto& row = CreatePanel(prefix + "Row", card, {700, 360}, true).gameObject();
        Place(row, {1, 0.5f}, {-40, y});
        cardImage = &CreateIcon(prefix + "Card", row, "card_common", {170, 238});
        Place(cardImage->gameObject(), {0, 0.5f}, {20, 20});
        portrait = &CreateCardWindow(cardImage->gameObject(), {170, 238}, "portrait_cranky_nanu");
        level = &CreatePlacedText(prefix + "Level", row, {300, 56}, kBodySize, {0, 1}, {210, -20}, kWhite);
        token = &CreateIcon(prefix + "Token", row, "token_cranky_nanu", {60, 60});
        Place(token->gameObject(), {0, 0.5f}, {210, 30});
        slider = &CreateProgressBar(prefix + "TokenSlider", row, 380);
        Place(slider->gameObject(), {0, 0.5f}, {290, 40});
        sliderText = &CreatePlacedText(prefix + "TokenText", row, {380, 44}, kSmallSize, {0, 0.5f}, {290, -10}, kWhite);
        // Between the card and the level-up button; a long price shrinks rather than reach the button.
        price = &CreateCoinAmount(prefix + "Price", row, 56, kBodySize, {0, 0}, {205, 30}, kGold, 150);
        button = &CreateBigButton(prefix + "LevelUpButton", row, "LEVEL UP", ButtonColour::Green, "", {260, 120});
        Place(button->gameObject(), {1, 0}, {-20, 20});
        arrow = &CreateIcon(prefix + "LevelUpArrow", row, "decal_arrow", {60, 60}).gameObject();
        Place(*arrow, {1, 1}, {-20, -20});
    };
    progress("SummaryCharacter", 170, menu.characterCardImage, menu.characterImage, menu.charTokenImage,
             menu.characterTokenSlider, menu.characterSliderText, menu.characterLevelText,
             menu.characterUpgradeCoinPriceText, menu.characterLevelUpArrow, menu.CharacterLevelUpButton);
    progress("SummaryPet", -220, menu.petCardImage, menu.petImage, menu.petTokenImage, menu.petTokenSlider,
             menu.petSliderText, menu.petLevelText, menu.petUpgradeCoinPriceText, menu.petLevelUpArrow,
             menu.PetLevelUpButton);
    panel.SetActive(false);
    return menu;
}
