/*
 * Plays the tutorial scene headless at 120 steps a second and checks its stops, buttons, energy
 * use and hand-over to the main scene. Tests of a run call OpenTutorial, which fills game and
 * menus, and then PressPlay, which needs both. From there RunToStop lets her run to a stop with no
 * input, while PlayPromptsUntil answers the stops on the way to a later one. State is then read
 * after a counted number of steps, so the waits depend on the frame length.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/save_data.hpp"
#include "game/run/run_summary.hpp"
#include "game/run/tutorial_game_controller.hpp"
#include "game/tutorial/tutorial_menus.hpp"
#include "game/ui/imenu.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/widgets/extended_button.hpp"
#include "test_support.hpp"

namespace {

// Waits are counted in frames of this length: kFramesPerSecond / 20 is 6 frames, or 0.05 s. The
// two constants must be changed together.
constexpr float kFrame = 1.0f / 120.0f;
constexpr int kFramesPerSecond = 120;

class TutorialTest : public testing_support::HeadlessTest {
protected:
    void OpenTutorial() {
        LoadGameScene(GameScenes::TutorialScene);
        Step();
        game = TutorialGameController::Instance();
        menus = TutorialMenus::Instance();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(menus, nullptr);
        // The level segments arrive over later frames, so a run may start only when the park's
        // first tutorial segments are there; 30 steps is the limit.
        ASSERT_TRUE(StepUntil(
            [] {
                return SegmentLoader::Instance &&
                       !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::TutorialOne).empty();
            },
            30));
    }
    // The play button pressed as a finger would.
    void PressPlay() {
        engine::ui::UiDriver ui(*app);
        ASSERT_TRUE(menus->IsPreGameShowing());
        ASSERT_TRUE(ui.Click(menus->preGamePlayButton->gameObject()));
        ASSERT_TRUE(menus->IsHUDShowing());
        ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    }
    // Runs until she is held at the stop whose tile's name has the word.
    bool RunToStop(const char* word, int maxSeconds = 40) {
        // The word alone is not enough, since she is on the stop tile for a while before she is
        // held; stopped has to be true too. The default limit is 40 * 120 = 4800 steps.
        return StepUntil([&] { return game->stopped && TutorialGameController::CurrentTileNameHas(word); },
                         maxSeconds * kFramesPerSecond);
    }
    // Presses what each stop asks for until the one named, as a player following the prompts.
    bool PlayPromptsUntil(const char* word) {
        return PlayPromptsUntil([&] { return game->stopped && TutorialGameController::CurrentTileNameHas(word); });
    }
    // A string literal picks the plain overload above, which wraps the word in a test and comes
    // here; a lambda comes here directly.
    template <typename F>
    bool PlayPromptsUntil(F done) {
        for (int frame = 0; frame < 60 * kFramesPerSecond; ++frame) {
            // Asked before any press, so at the stop that ends the loop nothing has been pressed
            // yet and the caller can do it.
            if (done()) return true;
            // Below half speed she is well into slowing at the stop, so the answer comes some
            // frames after the stop began and not in its first one.
            if (game->stopped && game->tutorialSpeedMultiplier < 0.5f) {
                if (TutorialGameController::CurrentTileNameHas("Jump")) {
                    // The double jump stop blocks the button for a while after the first press, so
                    // the loop waits for it instead of pressing on.
                    if (menus->JumpButton().button->interactable) menus->JumpOnClick();
                } else {
                    menus->SlideOnHold();
                }
            } else if (menus->SlideButton().button->gameObject().activeInHierarchy()) {
                menus->SlideOnHold();  // held on under the slide obstacle
            }
            Step();
        }
        return false;
    }
    Player* Heroine() const {
        auto* player = PlayerController::Instance();
        return player ? player->currentCharacter : nullptr;
    }
    float FrameTime() const override { return kFrame; }

    TutorialGameController* game = nullptr;
    TutorialMenus* menus = nullptr;
};

struct JumpSide {
    const char* config;
    bool leftJumps;
};
// GoogleTest finds this by its name and argument type and uses it to print the parameter in
// messages.
void PrintTo(const JumpSide& side, std::ostream* os) { *os << (side.leftJumps ? "LeftJumps" : "RightJumps"); }

// The fixture already brings the test base class, so the parameter comes from WithParamInterface,
// which adds no second one.
class TutorialJumpSideTest : public TutorialTest, public ::testing::WithParamInterface<JumpSide> {};

TEST_P(TutorialJumpSideTest, TheJumpButtonSideFollowsTheRemoteValue) {
    const JumpSide& c = GetParam();
    // Written before the scene opens, so that the side is already known when the menus set up
    // their buttons.
    ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"), c.config));
    OpenTutorial();
    PressPlay();
    ExtendedButton* jumpButton = c.leftJumps ? menus->leftButton.button : menus->rightButton.button;
    EXPECT_EQ(menus->leftButton.isJump, c.leftJumps);
    EXPECT_EQ(menus->rightButton.isJump, !c.leftJumps);
    EXPECT_EQ(menus->JumpButton().button, jumpButton);
    EXPECT_EQ(menus->JumpButton().buttonImage->sprite, menus->jumpButtonSprite);
    EXPECT_EQ(menus->SlideButton().buttonImage->sprite, menus->slideButtonSprite);

    // The prompt shows the jump side's button, and a press on it lifts her off the ground.
    ASSERT_TRUE(RunToStop("Jump"));
    Step();
    ASSERT_TRUE(jumpButton->gameObject().activeInHierarchy());
    float groundY = Heroine()->transform().position().y;
    engine::ui::UiDriver ui(*app);
    EXPECT_TRUE(ui.Click(jumpButton->gameObject()));
    Step(20);
    EXPECT_GT(Heroine()->transform().position().y, groundY + 0.3f);
    EXPECT_FALSE(game->stopped);
}

INSTANTIATE_TEST_SUITE_P(BothSides, TutorialJumpSideTest,
                         ::testing::Values(JumpSide{R"({"JumpButtonLeftOrRight": true})", true},
                                           JumpSide{R"({"JumpButtonLeftOrRight": false})", false}),
                         [](const ::testing::TestParamInfo<JumpSide>& info) {
                             // GoogleTest builds the test name from this, so it must be unique and
                             // hold just letters, digits or underscores.
                             return info.param.leftJumps ? std::string("LeftJumps") : std::string("RightJumps");
                         });

TEST_F(TutorialTest, AKeyTapPressesOnlyAShownButtonEvenWhenItFallsBetweenTwoFrames) {
    OpenTutorial();
    PressPlay();
    // Running between stops the jump button is hidden, and so the jump key does nothing.
    ASSERT_TRUE(StepUntil([&] { return Heroine()->IsOnGround; }, kFramesPerSecond));
    engine::Input::SetKey(engine::Key::Space, true);
    engine::Input::SetKey(engine::Key::Space, false);
    Step(3);
    EXPECT_TRUE(Heroine()->IsOnGround);

    ASSERT_TRUE(RunToStop("Jump"));
    Step();
    // Down and up before the frame reads the keys, as a quick tap can be.
    engine::Input::SetKey(engine::Key::Space, true);
    engine::Input::SetKey(engine::Key::Space, false);
    Step();
    EXPECT_FALSE(game->stopped) << "the tap pressed the shining jump button";
    Step(20);
    EXPECT_FALSE(Heroine()->IsOnGround);
}

TEST_F(TutorialTest, AStopTileHoldsHerOnlyFromFortyPercentIn) {
    OpenTutorial();
    PressPlay();
    bool sawStopTileBeforeTheStop = false;
    for (int frame = 0; frame < 40 * kFramesPerSecond && !game->stopped; ++frame) {
        bool onStopTile = TutorialGameController::CurrentTileNameHas("Stop");
        float timerBefore = TempData::tileTimer;
        Step();
        if (!game->stopped) {
            EXPECT_FALSE(onStopTile && timerBefore >= 0.4f) << "not held at " << timerBefore;
            // Stays true once set. It proves that the run did pass frames on the stop tile below
            // 0.4, so the check above had something to check.
            sawStopTileBeforeTheStop |= onStopTile;
        } else {
            EXPECT_TRUE(onStopTile);
            EXPECT_GE(timerBefore, 0.4f);
            // The upper limit is 0.4 + 3.5 / 120 / 9.99, about 0.4029: a timer beyond that means
            // that a frame at or over 0.4 went by without a stop.
            EXPECT_LT(timerBefore, 0.4f + 3.5f * kFrame / 9.99f + 1e-6f) << "held in the first frame past 40%";
        }
    }
    EXPECT_TRUE(game->stopped);
    EXPECT_TRUE(sawStopTileBeforeTheStop) << "she ran on the stop tile's first 40% without being held";
    EXPECT_TRUE(game->hitFirstStop);
    EXPECT_FALSE(game->canCollide);
}

TEST_F(TutorialTest, HeldAtAStopSheSlowsToExactlyZeroInTwoSecondsAndUsesNoEnergy) {
    OpenTutorial();
    PressPlay();
    ASSERT_TRUE(RunToStop("Jump"));
    float energy = TempData::currentPlayerEnergy;
    // 6 frames, or 0.05 s into the two seconds, so the speed lies strictly between 1 and 0.
    Step(kFramesPerSecond / 20);
    EXPECT_GT(game->tutorialSpeedMultiplier, 0.0f) << "slowing, not yet still";
    EXPECT_LT(game->tutorialSpeedMultiplier, 1.0f);
    // 240 - 6 + 1 = 235 frames, which with the 6 before makes 241. The extra frame lets the
    // slowing reach its end, where exact zero is expected.
    Step(2 * kFramesPerSecond - kFramesPerSecond / 20 + 1);  // 2 s and a frame
    EXPECT_EQ(game->tutorialSpeedMultiplier, 0.0f);
    EXPECT_EQ(TempData::playerStep, 0.0f);
    float x = Heroine()->transform().position().x;
    Step(kFramesPerSecond);
    EXPECT_FLOAT_EQ(Heroine()->transform().position().x, x) << "held still";
    // The energy was read as the stop began, so the two seconds of slowing must cost nothing
    // either.
    EXPECT_FLOAT_EQ(TempData::currentPlayerEnergy, energy) << "no energy used while held";
    EXPECT_TRUE(game->stopped);
}

TEST_F(TutorialTest, EnergyFallsWhileSheRuns) {
    OpenTutorial();
    PressPlay();
    float energy = TempData::currentPlayerEnergy;
    Step(kFramesPerSecond);
    ASSERT_FALSE(game->stopped);
    // 120 frames are one second, and one second of running costs one unit of energy, give or take
    // 0.05.
    EXPECT_NEAR(TempData::currentPlayerEnergy, energy - 1.0f, 0.05f);
}

TEST_F(TutorialTest, SlidingAtAJumpStopDoesNotEndTheStop) {
    OpenTutorial();
    PressPlay();
    ASSERT_TRUE(RunToStop("Jump"));
    EXPECT_FALSE(menus->SlideButton().button->gameObject().activeInHierarchy()) << "only the jump is offered";
    // A held button calls SlideOnHold frame after frame, so the test does so for 30 frames, or
    // 0.25 s.
    for (int i = 0; i < 30; ++i) {
        menus->SlideOnHold();
        Step();
    }
    EXPECT_TRUE(Heroine()->slideButtonHeld || Heroine()->isSliding);
    EXPECT_TRUE(game->stopped);
    EXPECT_FALSE(menus->waitForCollideRoutine);
}

TEST_F(TutorialTest, HoldingSlideAtTheSlideStopEndsItAndTheButtonStays) {
    OpenTutorial();
    PressPlay();
    ASSERT_TRUE(PlayPromptsUntil("Slide"));
    Step();
    ExtendedButton* slide = menus->SlideButton().button;
    ASSERT_TRUE(slide->gameObject().activeInHierarchy());
    EXPECT_TRUE(menus->slideHand->activeInHierarchy());
    EXPECT_FALSE(menus->jumpHand->activeInHierarchy());
    menus->SlideOnHold();
    EXPECT_FALSE(game->stopped);
    // 30 frames are 0.25 s, just past the 0.2 s wait.
    Step(30);
    EXPECT_TRUE(game->canCollide) << "collisions count again 0.2 s after the press";
    EXPECT_TRUE(slide->gameObject().activeInHierarchy());
    EXPECT_FALSE(menus->darkOverlay->activeInHierarchy());
}

TEST_F(TutorialTest, TheDoubleJumpStopBlocksTheButtonForThreeTenthsAndHoldsHerInTheAir) {
    OpenTutorial();
    PressPlay();
    ASSERT_TRUE(PlayPromptsUntil("Double"));
    Step();
    TutorialMenus::GameButton& jump = menus->JumpButton();
    ASSERT_TRUE(jump.button->interactable);
    float groundY = Heroine()->transform().position().y;

    // The first press ends the stop for 0.3 s only. She is then held again in the air, and the
    // second press lets her go.
    menus->JumpOnClick();
    EXPECT_TRUE(menus->hasStoppedForDoubleJump);
    Step(kFramesPerSecond / 4);  // 0.25 s
    EXPECT_FALSE(jump.button->interactable) << "blocked while she rises";
    EXPECT_FALSE(game->stopped);
    // 6 + 2 more frames make 38 with the 30 before, about 0.317 s.
    Step(kFramesPerSecond / 20 + 2);  // past 0.3 s
    EXPECT_TRUE(jump.button->interactable);
    EXPECT_TRUE(game->stopped);
    float hangY = Heroine()->transform().position().y;
    EXPECT_GT(hangY, groundY + 0.5f);
    Step(kFramesPerSecond / 2);
    EXPECT_NEAR(Heroine()->transform().position().y, hangY, 0.01f) << "held in the air";
    EXPECT_TRUE(jump.backShine->activeInHierarchy());

    menus->JumpOnClick();
    EXPECT_FALSE(game->stopped);
    EXPECT_FALSE(jump.button->gameObject().activeInHierarchy()) << "the second press hides the jump button";
    EXPECT_FALSE(jump.button->interactable);
}

TEST_F(TutorialTest, TheEndTileSavesTheTutorialAndOpensStageOnesPreGame) {
    OpenTutorial();
    PressPlay();
    EXPECT_TRUE(TempData::isFirstPlay) << "the main scene will know it comes from the tutorial";
    auto* scenes = &engine::SceneManager::Instance();
    // Kept to compare addresses: after the hand-over the records it points to are gone, so it is
    // not followed then.
    const CharacterData* tutorialRecords = CharacterData::Instance;
    ASSERT_NE(tutorialRecords, nullptr);
    // The loop asks before it steps, so it returns with the main scene active and no further frame
    // run.
    ASSERT_TRUE(PlayPromptsUntil([&] { return scenes->ActiveScene()->buildIndex() == GameScenes::MainScene; }));
    // The frame of the hand-over: the tutorial's scene is gone, the main scene has not
    // started. Nothing of the run record may point into the scene that is gone.
    const CharacterData* now = CharacterData::Instance;
    // A pointer left from the tutorial would be neither of these addresses. Null is accepted, as
    // the main scene may not have picked a character yet.
    const bool liveCharacter = now && now != tutorialRecords &&
                               (TempData::currentCharacter == &now->baseNanu || TempData::currentCharacter == &now->wonderNanu);
    EXPECT_TRUE(TempData::currentCharacter == nullptr || liveCharacter);
    const bool livePet = now && now != tutorialRecords && (TempData::currentPet == &now->blackCat || TempData::currentPet == &now->dummy);
    EXPECT_TRUE(TempData::currentPet == nullptr || livePet);
    EXPECT_EQ(TempData::playerCurrentTile, nullptr);
    EXPECT_NE(RunSummary::Line(1).find("\"scene\":\"MainScene\""), std::string::npos) << "and a summary can be read";
    EXPECT_TRUE(SaveData::HasCompletedInitialTutorial.Get());
    EXPECT_EQ(TutorialGameController::Instance(), nullptr);
    Step(3);
    auto* menusManager = IMenuManager::Instance();
    ASSERT_NE(menusManager, nullptr);
    ASSERT_NE(menusManager->menuStagesPreGame, nullptr);
    EXPECT_TRUE(menusManager->menuStagesPreGame->IsPanelShowing());
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Stages);
}

TEST_F(TutorialTest, AFailedRunStartsAgainFromThePreGamePanel) {
    OpenTutorial();
    PressPlay();
    Step(kFramesPerSecond);
    engine::LogCapture log;
    Heroine()->transform().SetPosition({Heroine()->transform().position().x, -5, 0});
    Step(2);
    EXPECT_NE(TempData::CurrentPlayerState, PlayerState::Alive);
    EXPECT_EQ(log.Count("starts again from the pre-game panel"), 1);
    ASSERT_TRUE(StepUntil([&] { return menus->IsPreGameShowing(); }, 3 * kFramesPerSecond));
    EXPECT_FALSE(menus->IsHUDShowing());
    EXPECT_FALSE(SaveData::HasCompletedInitialTutorial.Get());

    // PressPlay itself demands the pre-game panel and a living player, so it also proves that the
    // failed state was cleared.
    PressPlay();
    EXPECT_FALSE(game->stopped);
    EXPECT_FALSE(game->hitFirstStop);
    EXPECT_TRUE(RunToStop("Jump")) << "the script runs again from its start";
}

TEST_F(TutorialTest, OpeningTheTutorialWhenItIsDoneGoesStraightToTheMainScene) {
    // Set before loading, as the scene decides on entry whether to go on to the main scene.
    SaveData::HasCompletedInitialTutorial.Set(true);
    LoadGameScene(GameScenes::TutorialScene);
    Step(2);
    EXPECT_EQ(engine::SceneManager::Instance().ActiveScene()->buildIndex(), GameScenes::MainScene);
    EXPECT_EQ(TutorialGameController::Instance(), nullptr);
    EXPECT_FALSE(TempData::isFirstPlay);
}

}  // namespace
