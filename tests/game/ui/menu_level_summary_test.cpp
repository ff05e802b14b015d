// The run summary in the main scene: interstitial spacing, stage results, double
// coins and level-ups, pressed through the real buttons.
#include <algorithm>
#include <climits>
#include <vector>

#include "game/ui/menu_level_summary.hpp"

#include "engine/ui/number_format.hpp"
#include "game/ui/menu_rate_me.hpp"

#include "progress_test_scene.hpp"

namespace {

using progress_test::ProgressSceneTest;

// Shared steps for ending a run. Both helpers open the summary through the scene's menus, as the
// game does, so the spacing counter and the menu stack move as in play; menus, driver and data
// come from the base fixture.
class MenuLevelSummaryTest : public ProgressSceneTest {
protected:
    // The cast reaches members that the tests read and set directly, such as interstitialCounter
    // and watchButton.
    MenuLevelSummary& Summary() { return *dynamic_cast<MenuLevelSummary*>(menus->menuLevelSummary); }
    // Ends one run; true when an interstitial came up first (it is closed again).
    bool EndRun() {
        menus->DisplayLevelSummaryMenu(false);
        Step(2);
        // Read before the close button is pressed, because the result must tell whether the advert
        // came up, not whether it is still there.
        const bool shown = KWAdverts::IsInterstitialOpen();
        if (shown) {
            EXPECT_TRUE(driver->Click("AdvertInterstitialCloseButton"));
            Step(2);
        }
        EXPECT_TRUE(Summary().IsPanelShowing());
        return shown;
    }
    // The score goes in before the menu opens, since the summary judges the run by it. Unlike
    // EndRun, this leaves an interstitial open if one came up, so a caller that presses on
    // afterwards may have to close it.
    void EndStageRun(int score, bool forceFail = false) {
        TempData::SetScoreThisRun(score);
        menus->DisplayLevelSummaryMenu(forceFail);
        Step(3);
    }
};

// Each row plays six runs and compares the whole pattern. With a spacing of 2 the counter reads 1
// to 6 and the advert comes where it divides evenly: runs 2, 4 and 6. The values -1 and 0 are
// special cases, not distances.
TEST_F(MenuLevelSummaryTest, InterstitialSpacingFromTheRemoteValues) {
    struct Row {
        const char* label;
        int spacing;
        std::vector<bool> expected;  // runs 1..6
    };
    const Row rows[] = {
        {"every run", -1, {true, true, true, true, true, true}},
        {"never", 0, {false, false, false, false, false, false}},
        {"every second run", 2, {false, true, false, true, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        UseRemoteValues("{\"DeathsBetweenInterstitials\": " + std::to_string(row.spacing) + "}");
        SaveData::HasSeenFirstInterstitial.Set(true);
        ChooseParkEndless();
        // All rows use the same menu. A count left over from the row before would shift the
        // pattern: starting at 1, a spacing of 2 would already show an advert on the first run.
        Summary().interstitialCounter = 0;
        std::vector<bool> seen;
        for (int run = 0; run < 6; ++run) seen.push_back(EndRun());
        EXPECT_EQ(seen, row.expected);
    }
}

// Watching a rewarded advert sets the counter back to 0 and puts the cooldown in place of the
// normal spacing until it has run out.
TEST_F(MenuLevelSummaryTest, RewardedAdvertRestartsTheSpacingUnderItsCooldown) {
    UseRemoteValues("{\"DeathsBetweenInterstitials\": 2, \"RewardedVideoCooldown\": 3}");
    SaveData::HasSeenFirstInterstitial.Set(true);
    // Needed before the press further down: without a ready advert the double coins button is not
    // interactable.
    CreateAdverts();
    ChooseParkEndless();
    EXPECT_FALSE(EndRun());  // run 1
    Press("SummaryEndlessDoubleCoinsButton");
    Step(3);
    ASSERT_TRUE(TempData::hasWatchedRewarded);
    EXPECT_EQ(Summary().interstitialCounter, 0);
    // Three runs under the cooldown, then back to every second run (4 % 2).
    std::vector<bool> seen;
    // The counter runs 1, 2, 3, 4. At 2 the spacing alone would show an advert, but the cooldown
    // of 3 holds it back. At 3 one comes although 3 % 2 is 1, and at 4 the normal spacing decides
    // again.
    for (int run = 0; run < 4; ++run) seen.push_back(EndRun());
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(TempData::hasWatchedRewarded);
}

TEST_F(MenuLevelSummaryTest, ClosingAScreenAboveTheSummaryIsNotAnotherRun) {
    // Every second run: the first run's rate request and the map opened from a failed
    // stage both show the summary again when they close; neither may count a run.
    UseRemoteValues("{\"DeathsBetweenInterstitials\": 2}");
    SaveData::HasSeenFirstInterstitial.Set(true);
    // An unrated game brings the rate request up over the first summary, which gives this test its
    // first screen to close.
    SaveData::HasRated.Set(false);
    ChooseParkEndless();
    Summary().interstitialCounter = 0;
    EXPECT_FALSE(EndRun());
    ASSERT_EQ(menus->MenuStack().back(), static_cast<IMenu*>(menus->menuRateMe));
    ASSERT_TRUE(driver->Click("RateMeNoButton"));
    Step(3);
    EXPECT_FALSE(KWAdverts::IsInterstitialOpen());
    // Counting the return as a run would make this 2, and 2 % 2 is 0, so an interstitial would
    // open over the summary.
    EXPECT_EQ(Summary().interstitialCounter, 1);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuLevelSummary);
    EXPECT_TRUE(Summary().IsPanelShowing());

    ChooseParkStages();
    EndStageRun(0);
    EXPECT_EQ(Summary().interstitialCounter, 2);
    // The advert may lie over the summary here and would be in the way of the map button. The
    // counter is what this step checks, so the advert itself is not required.
    if (KWAdverts::IsInterstitialOpen()) {
        ASSERT_TRUE(driver->Click("AdvertInterstitialCloseButton"));
        Step(2);
    }
    Press("SummaryFailedMapButton");
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    // Takes only the map off the stack, which brings the summary below it back into view without a
    // new run.
    menus->PopMenu(true, false);
    Step(3);
    EXPECT_TRUE(Summary().IsPanelShowing());
    // The count is still 2, a number that is due for an advert. So the return must neither raise
    // the counter nor test the old value a second time.
    EXPECT_FALSE(KWAdverts::IsInterstitialOpen());
    EXPECT_EQ(Summary().interstitialCounter, 2);
    // The next ended run counts again: the third, no interstitial at 3.
    EXPECT_FALSE(EndRun());
    EXPECT_EQ(Summary().interstitialCounter, 3);
}

// The wallet changes while the summary is covered, so the total drawn when the run ended is out of
// date. It has to be read again when the summary becomes the top menu.
TEST_F(MenuLevelSummaryTest, TheCoinTotalShowsTheWalletWhenTheSummaryComesBack) {
    // Coins paid while another screen lies over the summary: the rate request pushed
    // on top, the level card laid over it.
    struct Row {
        const char* label;
        const char* closeButton;
    };
    const Row rows[] = {{"rate request", "RateMeNoButton"}, {"level card", "CharPetLevelCloseButton"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const bool rateRequest = std::string(row.label) == "rate request";
        // Decides which screen covers the summary. In the level card row the game counts as rated,
        // so that no rate request comes up and the card can be opened by hand instead.
        SaveData::HasRated.Set(!rateRequest);
        ChooseParkEndless();
        PlayerInventory::coins.Set(100);
        EndRun();
        if (!rateRequest) menus->DisplayCharacterPetLevelMenu(&data->baseNanu, nullptr);
        Step(30);
        // Without a screen on top the new wallet value would not be set under cover, and the row
        // would prove nothing.
        ASSERT_NE(menus->MenuStack().back(), menus->menuLevelSummary);
        // Written straight to the wallet, past the summary. A total that was not refreshed would
        // still show the 100 from the end of the run.
        PlayerInventory::coins.Set(5100);
        Press(row.closeButton);
        Step(30);
        ASSERT_EQ(menus->MenuStack().back(), menus->menuLevelSummary);
        EXPECT_EQ(TextOf("SummaryTotalCoins"), engine::ui::FormatN0(5100));
    }
}

// The rows run in order on one stage, so storedTop is the best score after all the rows so far,
// not the result of a single run.
TEST_F(MenuLevelSummaryTest, StagePassesFromTheFirstStarsThresholdUnlessForcedToFail) {
    ChooseParkStages();
    // A reference to the stage in play, so the thresholds follow the stage table and the stored
    // best score can be read back after each run.
    Stage& stage = *objectives->currentStage;
    struct Row {
        const char* label;
        int score;
        bool forceFail;
        const char* title;
        int storedTop;
    };
    // With a first threshold of 100, a score of 99 fails and stores nothing, and 100 passes and is
    // stored. The forced fail has a score above the third threshold, yet the best score stays at
    // 100.
    const Row rows[] = {
        {"one point short", stage.starOneScore - 1, false, "FAILED!", 0},
        {"exactly the threshold", stage.starOneScore, false, "SUCCESS!", stage.starOneScore},
        {"energy ran out", stage.starThreeScore + 10, true, "FAILED!", stage.starOneScore},
        {"a lower pass keeps the best", stage.starOneScore, false, "SUCCESS!", stage.starOneScore},
        {"a higher pass is stored", stage.starTwoScore + 1, false, "SUCCESS!", stage.starTwoScore + 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EndStageRun(row.score, row.forceFail);
        EXPECT_EQ(TextOf("SummaryTitle"), row.title);
        EXPECT_EQ(Showing("SummaryStagePassedPanel"), std::string(row.title) == "SUCCESS!");
        EXPECT_EQ(Showing("SummaryStageFailedPanel"), std::string(row.title) == "FAILED!");
        EXPECT_FALSE(Showing("SummaryEndlessPanel"));
        EXPECT_EQ(stage.topScoreAchieved.Get(), row.storedTop);
        if (row.score == stage.starTwoScore + 1) Shot("summary_stage_passed");
        if (row.forceFail) Shot("summary_stage_failed");
        if (std::string(row.title) == "SUCCESS!") {
            // A pass earns a star: the first threshold reached counts.
            EXPECT_EQ(engine::ui::FindUiObject("SummaryCentreStar")->GetComponent<engine::ui::Image>()->sprite,
                      "icon_star_full");
        }
    }
    // The last row's best score is above the second threshold: two stars, centre and left.
    EXPECT_EQ(engine::ui::FindUiObject("SummaryCentreStar")->GetComponent<engine::ui::Image>()->sprite, "icon_star_full");
    EXPECT_EQ(engine::ui::FindUiObject("SummaryLeftStar")->GetComponent<engine::ui::Image>()->sprite, "icon_star_full");
    // The last score is only one point above the second threshold, so the third star has to stay
    // empty. The stars fill in the order centre, left, right.
    EXPECT_EQ(engine::ui::FindUiObject("SummaryRightStar")->GetComponent<engine::ui::Image>()->sprite, "icon_star_empty");
    EXPECT_EQ(TextOf("SummaryStarThree"),
              "<sprite index=0> Complete with " + engine::ui::FormatN0(stage.starThreeScore) + " points");
}

// The wallet starts at 100 and the run's coins are 40. Ending the run does not add them here, so
// 140 after the advert means the button paid them exactly once.
TEST_F(MenuLevelSummaryTest, DoubleCoinsPaysOneRunsCoinsOnce) {
    CreateAdverts();
    for (GameMode mode : {GameMode::Endless, GameMode::Stages}) {
        SCOPED_TRACE(EnumName(mode));
        PlayerInventory::coins.Set(100);
        if (mode == GameMode::Endless) {
            ChooseParkEndless();
        } else {
            ChooseParkStages();
        }
        TempData::SetCoinsThisRun(40);
        // Endless has no current stage, so the score is 0 there. In stage mode the first threshold
        // is just enough to pass, which brings up the passed panel with its own double coins
        // button.
        EndStageRun(objectives->currentStage ? objectives->currentStage->starOneScore : 0);
        if (mode == GameMode::Endless) Shot("summary_endless");
        const char* button =
            mode == GameMode::Endless ? "SummaryEndlessDoubleCoinsButton" : "SummaryPassedDoubleCoinsButton";
        Press(button);
        Step(3);
        EXPECT_EQ(PlayerInventory::coins.Get(), 140);
        // The driver's result is left unchecked on purpose, as the click may find nothing to
        // press. What counts is the wallet: a second payment would make it 180.
        driver->Click(button);  // hidden or dead now
        Step(3);
        EXPECT_EQ(PlayerInventory::coins.Get(), 140);
        EXPECT_EQ(TextOf("SummaryTotalCoins"), "140");
    }
}

// There is room for 10 more coins and the run pays 40. A plain addition would overflow int, so the
// sum has to stop at INT_MAX.
TEST_F(MenuLevelSummaryTest, DoubleCoinsOnAFullWalletLeavesItFull) {
    CreateAdverts();
    PlayerInventory::coins.Set(INT_MAX - 10);
    ChooseParkEndless();
    TempData::SetCoinsThisRun(40);
    EndStageRun(0);
    Press("SummaryEndlessDoubleCoinsButton");
    Step(3);
    EXPECT_EQ(PlayerInventory::coins.Get(), INT_MAX);
    // The stored setting must hold the capped value as well, not just the wallet in memory.
    EXPECT_EQ(engine::Settings::Current().GetInt("PlayerCoins"), INT_MAX);
}

// CreateAdverts is left out here, so no advert is ready. The button must still exist, but take no
// click and pay nothing.
TEST_F(MenuLevelSummaryTest, DoubleCoinsWithoutAReadyAdvertIsGreyAndDead) {
    ChooseParkEndless();
    PlayerInventory::coins.Set(100);
    TempData::SetCoinsThisRun(40);
    EndStageRun(500);
    auto* button = engine::ui::FindButton("SummaryEndlessDoubleCoinsButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->interactable);
    driver->Click("SummaryEndlessDoubleCoinsButton");
    Step(3);
    EXPECT_EQ(PlayerInventory::coins.Get(), 100);
}

TEST_F(MenuLevelSummaryTest, LevelUpChecksCoinsAndTokensAndRefreshesTheStagePanels) {
    ChooseParkStages();
    CharacterRecord& nanu = data->baseNanu;
    // Both prices are taken at level 1, before anything is bought. They belong to the first
    // level-up and no longer apply once the level has risen.
    const int coinPrice = nanu.CoinUpgradeCost(), tokenPrice = nanu.TokenUpgradeCost();
    // A price of 0 would make the token count below -1 and leave no way to be one token short.
    ASSERT_GT(tokenPrice, 0);

    // Tokens short: the level-up is not offered at all.
    PlayerInventory::coins.Set(coinPrice);
    PlayerInventory::crankyNanuTokens.Set(tokenPrice - 1);
    EndStageRun(0);
    EXPECT_FALSE(Showing("SummaryCharacterLevelUpButton"));

    // Coins short: refused, nothing spent.
    PlayerInventory::coins.Set(coinPrice - 1);
    PlayerInventory::crankyNanuTokens.Set(tokenPrice);
    // The run is ended again so that the panels are set up from the new wallet. With enough tokens
    // the button is offered even though one coin is missing; coins are checked only on the press.
    EndStageRun(0);
    Press("SummaryCharacterLevelUpButton");
    EXPECT_EQ(DialogTitle(), "NOT ENOUGH COINS!");
    // The message has to go before the level-up button can be pressed again.
    Press("MsgBoxOk");
    Step(2);
    EXPECT_EQ(nanu.Level(), 1);
    EXPECT_EQ(PlayerInventory::crankyNanuTokens.Get(), tokenPrice);

    // Exactly enough: both spent, the level rises, and the stage result stays up.
    PlayerInventory::coins.Set(coinPrice);
    // Sets up the panels without ending another run, so the failed stage result from the run above
    // is still the one on show.
    Summary().SetUpCharacterPetPanels();
    Press("SummaryCharacterLevelUpButton");
    Step(2);
    EXPECT_EQ(nanu.Level(), 2);
    EXPECT_EQ(PlayerInventory::coins.Get(), 0);
    EXPECT_EQ(PlayerInventory::crankyNanuTokens.Get(), 0);
    EXPECT_EQ(TextOf("SummaryCharacterLevel"), "Level 2");
    // The level-up sets the panels up again. That must not lose the stage result or fall back to
    // the endless panel.
    EXPECT_TRUE(Showing("SummaryStageFailedPanel"));
    EXPECT_FALSE(Showing("SummaryEndlessPanel"));
    // A second tap is not offered: the tokens are gone.
    EXPECT_FALSE(Showing("SummaryCharacterLevelUpButton"));
}

TEST_F(MenuLevelSummaryTest, NextStageNeverMovesPastTheLastStageOfTheTable) {
    ChooseParkStages();
    auto& stages = LevelObjectiveData::NanuStages();
    ASSERT_TRUE(SegmentLoader::Instance);
    // The stage segments may arrive some steps after the scene has started, so the test waits for
    // them before it opens a stage.
    ASSERT_TRUE(StepUntil([] { return !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).empty(); }, 120));
    // The last stage, not every stage passed: the next button stays and the stage stays the last.
    objectives->currentStage = &stages.back();
    // The stage index counts from 0: in a table of ten stages the last one is 9.
    data->baseNanu.SetCurrentStage(static_cast<int>(stages.size()) - 1);
    TempData::currentStageNumber = 0;
    EndStageRun(stages.back().starOneScore);
    Press("SummaryNextButton");
    Step(2);
    EXPECT_EQ(objectives->currentStage, &stages.back());
    EXPECT_TRUE(menus->menuStagesPreGame->IsPanelShowing());

    // Every stage passed: the button is hidden.
    data->baseNanu.SetCurrentStage(static_cast<int>(stages.size()));
    EndStageRun(stages.back().starOneScore);
    EXPECT_FALSE(Showing("SummaryNextButton"));
}

TEST_F(MenuLevelSummaryTest, NextNeverOpensAStagePastTheFurthestReached) {
    ChooseParkStages();
    auto& stages = LevelObjectiveData::NanuStages();
    // Waits for three segments, so that a segment still loading cannot be the reason why stage 3
    // stays closed.
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance &&
                                      SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).size() >= 3; },
                          120));
    // Stage 1 passed: its run moved the furthest stage on to stage 2.
    objectives->currentStage = &stages[0];
    // Index 1 is stage 2, the furthest that Next may open.
    data->baseNanu.SetCurrentStage(1);
    EndStageRun(stages[0].starOneScore + 1);
    Press("SummaryNextButton");
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuStagesPreGame);
    EXPECT_EQ(objectives->currentStage, &stages[1]);
    // Closed again (the back key leads up to the map, not to the summary under it).
    menus->PopMenu(true, false);
    Step(2);
    ASSERT_EQ(menus->MenuStack().back(), menus->menuLevelSummary);
    // The first press already made stage 2 the current one. Going on by one from there would give
    // index 2, past the furthest index of 1, so the same stage has to open again.
    Press("SummaryNextButton");
    Step(2);
    EXPECT_EQ(objectives->currentStage, &stages[1]) << "stage 3 is not reached yet";
    EXPECT_EQ(menus->MenuStack().back(), menus->menuStagesPreGame);
    EXPECT_EQ(TextOf("StageLobbyLevel"), "Level 2");
    EXPECT_FALSE(Showing("StageLobbyNextButton"));
}

// Two failed runs are needed, because the map button leaves the first result. Retry goes straight
// into play, with the player alive and the HUD on top, and does not stop at the stage lobby.
TEST_F(MenuLevelSummaryTest, FailedStageLeadsToTheMapOrARetry) {
    ASSERT_TRUE(StepUntil([] { return SegmentLoader::Instance &&
                                      !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).empty(); },
                          120));
    ChooseParkStages();
    EndStageRun(0);
    Press("SummaryFailedMapButton");
    Step(2);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuStageSelect);
    EndStageRun(0);
    Press("SummaryRetryButton");
    Step(2);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_EQ(menus->MenuStack().back(), menus->menuHUD);
}

// The result can only be left through its own buttons, so Escape must not take it off the screen.
TEST_F(MenuLevelSummaryTest, TheBackKeyIsIgnored) {
    ChooseParkEndless();
    EndStageRun(10);
    driver->Press(engine::Key::Escape);
    Step(2);
    EXPECT_TRUE(Summary().IsPanelShowing());
}

// The replay button, the buttons along the foot of the result and the medals sit on the card's cream,
// clear of its rim and its rounded corners, the replay button also clear of the title and
// score, on a 16:9, a 19.5:9 and a 4:3 screen.
class MenuLevelSummaryLayoutTest : public MenuLevelSummaryTest, public ::testing::WithParamInterface<engine::Vec2> {
protected:
    // The base fixture asks for its screen size through this virtual method, so each parameter
    // gets a scene of its own shape.
    engine::Vec2 ScreenSize() const override { return GetParam(); }
};

TEST_P(MenuLevelSummaryLayoutTest, TheButtonsSitOnTheCardsCream) {
    // A missing object is reported by name and gives an empty rectangle, so the test goes on
    // instead of reading through a null pointer.
    auto rectOf = [](const char* name) {
        auto* object = engine::ui::FindUiObject(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? engine::ui::RectOf(*object).ScreenRect() : engine::Rect{};
    };
    // Two rectangles are apart when a gap or a shared edge divides them on at least one axis. One
    // spanning x 0 to 10 and one starting at x 10 count as apart.
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
    };
    // The panel art's cream starts 22 and its corners round off 36 of 512 in from each edge.
    auto expectOnCream = [](const engine::Rect& card, const engine::Rect& button, const char* name) {
        SCOPED_TRACE(name);
        // The art is stretched with the card, so rim and corner scale on each axis: on a card 1024
        // wide the rim is 44 and the corner 72.
        const float rimX = card.w * 22 / 512, rimY = card.h * 22 / 512;
        const float cornerX = card.w * 36 / 512, cornerY = card.h * 36 / 512;
        // Taken from the height for both axes, so that the clearance is equally wide on every
        // side.
        const float margin = card.h * 0.02f;
        const float left = card.x + rimX + margin, right = card.x + card.w - rimX - margin;
        const float top = card.y + rimY + margin, bottom = card.y + card.h - rimY - margin;
        EXPECT_GE(button.x, left);
        EXPECT_GE(button.y, top);
        EXPECT_LE(button.x + button.w, right);
        EXPECT_LE(button.y + button.h, bottom);
        // Each of the button's corners inside the cream's rounded corner, shrunk by the margin.
        for (const float x : {button.x, button.x + button.w}) {
            for (const float y : {button.y, button.y + button.h}) {
                // Distance from the centre of the nearest corner arc towards the edge, in units of
                // the shrunken radius: 1 at the allowed edge, 0 level with the centre, negative
                // further in.
                const float dx = std::max(left + cornerX - margin - x, x - (right - cornerX + margin)) / (cornerX - margin);
                const float dy = std::max(top + cornerY - margin - y, y - (bottom - cornerY + margin)) / (cornerY - margin);
                // The curve matters only where both distances are positive. A point at 0.5, 0.5
                // gives 0.5 and is inside; 0.9, 0.9 gives 1.62 and lies out on the rounded part,
                // although it passes the straight edge checks.
                EXPECT_TRUE(dx <= 0 || dy <= 0 || dx * dx + dy * dy <= 1.0f) << x << "," << y << ": " << dx << "," << dy;
            }
        }
    };
    struct Mode {
        const char* label;
        bool endless;
        const char* topText;
        std::vector<const char*> onCream;
    };
    for (const Mode& mode :
         {Mode{"stage passed", false, "SummaryPassedScore", {"SummaryPassedDoubleCoinsButton", "SummaryPassedMapButton", "SummaryNextButton"}},
          Mode{"endless", true, "SummaryScoreCaption", {"SummaryEndlessDoubleCoinsButton", "SummaryContinueButton", "SummaryCurrentMedal", "SummaryNextMedal"}}}) {
        SCOPED_TRACE(mode.label);
        if (mode.endless) {
            ChooseParkEndless();
        } else {
            ChooseParkStages();
        }
        // A score above the second threshold passes the stage, so the passed panel is the one
        // measured. Endless has no stage and takes 1000.
        EndStageRun(objectives->currentStage ? objectives->currentStage->starTwoScore + 1 : 1000);
        Step(60);
        // Shown when the last run was kept for watching.
        ASSERT_NE(Summary().watchButton, nullptr);
        // No run is kept for watching here, so the button is switched on by hand to be measured.
        Summary().watchButton->gameObject().SetActive(true);
        const engine::Rect card = rectOf("SummaryCard");
        const engine::Rect button = rectOf("SummaryWatchButton");
        expectOnCream(card, button, "SummaryWatchButton");
        for (const char* name : mode.onCream) expectOnCream(card, rectOf(name), name);
        EXPECT_TRUE(apart(button, rectOf(mode.topText))) << mode.topText;
        if (!mode.endless) {
            EXPECT_TRUE(apart(button, rectOf("SummaryTitle")));
        }
        // Mode and screen size are both part of the name, so the pictures of the different cases
        // do not overwrite each other.
        Shot(std::string("summary_watch_") + (mode.endless ? "endless_" : "passed_") +
             testing_support::ScreenSizeName({GetParam(), 0}));
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, MenuLevelSummaryLayoutTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1560, 720}, engine::Vec2{1024, 768}),
                         testing_support::ScreenSizeName);

}  // namespace
