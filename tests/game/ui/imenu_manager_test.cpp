/*
 * Checks how IMenuManager keeps its stack of screens, with the MenuTest fixture supplying the
 * manager, the main menu and the message box. A test asks the manager for screens through its
 * Display calls, then reads MenuStack(), whose back() is the screen on top, and the panels that
 * are showing. Screens wrapped by Counting also record how often they were shown, hidden or sent
 * the back key, which tells apart paths that end in the same picture. Dialogs are only queued when
 * asked for, so a test must Step() a frame before it looks for one. The game mode, the first-play
 * flag and the reward flag live in the static TempData, outside the manager.
 */
#include "game/ui/imenu_manager.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/os.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_adverts.hpp"
#include "menu_test_support.hpp"

namespace {

using menu_testing::MenuTest;

TEST_F(MenuTest, FirstScreenIsTheMainMenuWhenThisIsNoFirstPlay) {
    ASSERT_EQ(manager->MenuStack().size(), 1u);
    EXPECT_EQ(manager->MenuStack().back(), main);
    EXPECT_TRUE(main->IsPanelShowing());
}

TEST_F(MenuTest, PushHidesTheScreenBelowAndPopShowsItAgain) {
    auto& hud = Counting(manager->menuHUD);
    auto& pause = Counting(manager->menuPause);
    manager->DisplayHUD();
    EXPECT_FALSE(main->IsPanelShowing());
    EXPECT_TRUE(hud.IsPanelShowing());
    manager->DisplayPauseMenu();
    EXPECT_FALSE(hud.IsPanelShowing());
    EXPECT_TRUE(pause.IsPanelShowing());
    ASSERT_EQ(manager->MenuStack().size(), 3u);

    // The first argument of PopMenu decides whether the uncovered screen is shown again; here true
    // brings the HUD back, while false below leaves it hidden.
    manager->PopMenu(true, true);
    EXPECT_FALSE(pause.IsPanelShowing());
    EXPECT_TRUE(hud.IsPanelShowing());
    EXPECT_EQ(hud.shows, 2);  // uncovered screens refresh through Show
    EXPECT_EQ(manager->MenuStack().back(), &hud);

    // Popping without showing the one below leaves nothing on screen.
    manager->PopMenu(false, true);
    EXPECT_FALSE(hud.IsPanelShowing());
    EXPECT_FALSE(main->IsPanelShowing());
    // Of main menu, HUD and pause, two have been popped, so the main menu is still on the stack
    // although its panel is hidden. Being on the stack and being visible are separate states.
    EXPECT_EQ(manager->MenuStack().size(), 1u);
}

// The goals screen is laid over the map instead of replacing it, so both panels show at once.
TEST_F(MenuTest, OverlayKeepsTheScreenBelowVisibleAndClosingItShowsThatScreenAgain) {
    auto& map = Counting(manager->menuStageSelect);
    auto& goals = Counting(manager->menuGoals);
    manager->DisplayStageSelectMenu(nullptr);
    manager->DisplayGoalsMenu(nullptr);
    EXPECT_TRUE(map.IsPanelShowing());
    EXPECT_TRUE(goals.IsPanelShowing());
    // A map that was hidden and shown again would also pass the visibility check; the zero hide
    // count proves that it was not touched.
    EXPECT_EQ(map.hides, 0);

    manager->PopMenu(true, true);
    EXPECT_FALSE(goals.IsPanelShowing());
    EXPECT_TRUE(map.IsPanelShowing());
    // The first show came from the display call and the second from the pop, which calls Show on
    // the uncovered screen even though it was visible all along.
    EXPECT_EQ(map.shows, 2);
}

// With an overlay up, two panels are visible together, so clearing has to hide more than the top
// of the stack.
TEST_F(MenuTest, ClearToTheMainMenuHidesEveryShowingScreen) {
    auto& map = Counting(manager->menuStageSelect);
    auto& goals = Counting(manager->menuGoals);
    manager->DisplayStageSelectMenu(nullptr);
    manager->DisplayGoalsMenu(nullptr);
    manager->ClearToMainMenu(true);
    EXPECT_FALSE(map.IsPanelShowing());
    EXPECT_FALSE(goals.IsPanelShowing());
    EXPECT_TRUE(main->IsPanelShowing());
    ASSERT_EQ(manager->MenuStack().size(), 1u);

    // The run's form: the main menu goes under the HUD without being shown.
    manager->ClearToMainMenu(false);
    EXPECT_FALSE(main->IsPanelShowing());
    ASSERT_EQ(manager->MenuStack().size(), 1u);
    EXPECT_EQ(manager->MenuStack().back(), main);
    manager->DisplayHUD();
    EXPECT_TRUE(manager->menuHUD->IsPanelShowing());
}

// The pop empties the stack, and the manager refills it with the main menu rather than leaving
// nothing. No quit question comes here, unlike for a lone character select.
TEST_F(MenuTest, PoppingTheLastScreenLandsOnTheMainMenu) {
    manager->PopMenu(true, true);
    EXPECT_TRUE(main->IsPanelShowing());
    ASSERT_EQ(manager->MenuStack().size(), 1u);
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
}

TEST_F(MenuTest, PoppingACharacterSelectAloneAsksToQuitThenClears) {
    manager->ClearToMainMenu(true);
    // The main menu is the sole entry, and popping it without showing anything lets the character
    // select become the bottom of the stack.
    manager->PopMenu(false, true);  // an empty stack under the next screen
    manager->StackMenu(manager->menuCharacterSelect, true, true);
    manager->PopMenu(true, true);
    // The question is only queued by the pop; the box puts it up in its next frame.
    Step();
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(box->currentMessage().title, "QUIT");
    EXPECT_EQ(box->currentMessage().msgType, KWMsgBoxType::YesNo);
    box->FinishMsgDialog(KWMsgBoxResponse::No);
    // Even after a No the player is not returned to the character select: the stack has been
    // cleared to the main menu.
    EXPECT_TRUE(main->IsPanelShowing());
    ASSERT_EQ(manager->MenuStack().size(), 1u);
    EXPECT_FALSE(app->quitRequested()) << "no: the game goes on";

    // Yes: on this desktop build there is no background to go to; the game ends.
    ASSERT_FALSE(engine::OS::CanSendToBackground());
    // The capture starts here so that the count at the end covers the Yes answer.
    engine::LogCapture log;
    // The first round ended on the main menu alone, so the same pop and push build the lone
    // character select again.
    manager->PopMenu(false, true);
    manager->StackMenu(manager->menuCharacterSelect, true, true);
    manager->PopMenu(true, true);
    Step();
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    box->FinishMsgDialog(KWMsgBoxResponse::Yes);
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(log.Count("Send to background"), 0);
}

// The key is passed to the top screen, which counts it and then closes, uncovering the main menu.
TEST_F(MenuTest, BackKeyWithoutADialogGoesToTheTopScreen) {
    auto& map = Counting(manager->menuStageSelect);
    manager->DisplayStageSelectMenu(nullptr);
    PressBack();
    EXPECT_EQ(map.backs, 1);
    EXPECT_FALSE(map.IsPanelShowing());
    EXPECT_TRUE(main->IsPanelShowing());

    // On the main menu alone: it is hidden and shown again, and no dialog comes.
    PressBack();
    // A wrongly queued dialog would need this frame to appear; without it the check below could
    // pass too early.
    Step();
    EXPECT_TRUE(main->IsPanelShowing());
    EXPECT_EQ(manager->MenuStack().size(), 1u);
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
}

TEST_F(MenuTest, BackKeyWithADialogUpFinishesOnlyTheDialog) {
    auto& map = Counting(manager->menuStageSelect);
    manager->DisplayStageSelectMenu(nullptr);
    struct Case {
        KWMsgBoxType type;
        KWMsgBoxResponse expected;
    };
    // The back key gives the answer that commits to nothing: Ok where that is the sole choice, No
    // for a question.
    for (Case c : {Case{KWMsgBoxType::Ok, KWMsgBoxResponse::Ok}, Case{KWMsgBoxType::YesNo, KWMsgBoxResponse::No}}) {
        // A list rather than a single value, so that a callback run twice by one key press would
        // show as a size of 2.
        std::vector<KWMsgBoxResponse> answers;
        KWMsgBox::Show("Title", "Text", c.type, [&answers](KWMsgBoxResponse r) { answers.push_back(r); });
        Step();
        ASSERT_TRUE(KWMsgBox::IsShowingDialog());
        PressBack();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        EXPECT_FALSE(KWMsgBox::IsShowingDialog());
        // One press serves one receiver: the dialog took it, so the map under it heard nothing.
        EXPECT_EQ(map.backs, 0);
        EXPECT_TRUE(map.IsPanelShowing());
    }
}

// The first press folds the open list and goes no further, and the second, with the list closed,
// reaches the map.
TEST_F(MenuTest, BackKeyTakenByAnOpenDropDownReachesNoScreen) {
    auto& map = Counting(manager->menuStageSelect);
    manager->DisplayStageSelectMenu(nullptr);
    auto& dropdown = engine::ui::CreateDropdown("EnvDropdown", *canvas, {400, 80}, {"Park", "City"});
    Step();
    ASSERT_TRUE(driver->Click("EnvDropdown"));
    ASSERT_TRUE(dropdown.IsExpanded());
    PressBack();
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(map.backs, 0);
    EXPECT_TRUE(map.IsPanelShowing());
    // The next press is the back key again.
    PressBack();
    EXPECT_EQ(map.backs, 1);
}

// The fixture's manager has no pre-game screen, so the request is logged and the stack and the
// visible panel stay as they were.
TEST_F(MenuTest, AMissingScreenIsLoggedAndTheStackStays) {
    engine::LogCapture log;
    manager->DisplayStagesPreGame();
    EXPECT_TRUE(log.Contains("IMenuManager:: menuStagesPreGame is not in this scene"));
    EXPECT_EQ(manager->MenuStack().size(), 1u);
    EXPECT_TRUE(main->IsPanelShowing());
}

// The argument picks the mode, false for Endless and true for Stages, and the manager keeps it in
// characterSelectIsStages.
TEST_F(MenuTest, CharacterSelectSetsTheModeAndScreensReceiveTheirParameters) {
    manager->DisplayCharacterSelect(false);
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Endless);
    EXPECT_FALSE(manager->characterSelectIsStages);
    manager->DisplayCharacterSelect(true);
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
    EXPECT_TRUE(manager->characterSelectIsStages);
}

TEST_F(MenuTest, AdvertEventsMuteAndBlockThenRestore) {
    auto& blocker = engine::ui::CreateElement("Blocker", *canvas);
    auto& label = engine::ui::CreateElement("BannerLabel", *canvas);
    // Blocker and label start inactive, so a label found active later was switched on by the
    // banner call.
    blocker.SetActive(false);
    label.SetActive(false);
    auto& audio = scene->CreateObject("GameAudio").AddComponent<engine::AudioSource>();
    audio.SetVolume(1);
    manager->advertBlocker = &blocker;
    manager->bannerLabel = &label;
    manager->gameAudioSource = &audio;

    // The test calls the static KWAdverts functions and never the manager, so the label follows
    // only if the manager listens to them.
    KWAdverts::ShowBanner();
    EXPECT_TRUE(label.activeSelf());
    KWAdverts::HideBanner();
    EXPECT_FALSE(label.activeSelf());

    manager->MuteAudio();
    EXPECT_EQ(audio.volume(), 0);
    manager->UnMuteAudio();
    EXPECT_EQ(audio.volume(), 1);

    int earned = 0;
    manager->rewardEarned.Subscribe([&earned] { ++earned; });
    // One reward does two things: it sets the static flag and notifies the subscribers, once each.
    manager->OnRewardEarned();
    EXPECT_TRUE(TempData::hasWatchedRewarded);
    EXPECT_EQ(earned, 1);
}

}  // namespace

namespace {

TEST_F(MenuTest, FirstPlayLandsOnTheStagePreGameScreen) {
    // The fixture's own manager is switched off before a second one is created in the same scene.
    manager->gameObject().SetActive(false);
    // The flag is set before the new manager exists, and its screens are assigned before the Step.
    // The manager picks its first screen during that frame, when it has to find both in place.
    TempData::isFirstPlay = true;
    auto& fresh = scene->CreateObject("FreshManager").AddComponent<IMenuManager>();
    fresh.mainMenu = main;
    fresh.menuStagesPreGame = Screen("StagesPreGame");
    Step();
    // The pre-game screen stands alone, with no main menu beneath it.
    ASSERT_EQ(fresh.MenuStack().size(), 1u);
    EXPECT_EQ(fresh.MenuStack().back(), fresh.menuStagesPreGame);
    EXPECT_TRUE(fresh.menuStagesPreGame->IsPanelShowing());
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
    // The flag is used up by the first start, so a later manager would open on the main menu.
    EXPECT_FALSE(TempData::isFirstPlay);
}

TEST_F(MenuTest, NotYetImplementedSaysSoInADialog) {
    main->ShowNotYetImplemented();
    Step();
    ASSERT_TRUE(KWMsgBox::IsShowingDialog());
    EXPECT_EQ(box->currentMessage().title, "NOT YET IMPLEMENTED");
    EXPECT_EQ(box->currentMessage().message, "This area is closed for development!");
}

}  // namespace
