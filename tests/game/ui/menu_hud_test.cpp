/*
 * Checks the in-run HUD by changing a run's state and reading back what the widgets show. Most
 * tests start an endless or stage run, write scores, coins, energy or tiles through TempData, and
 * then compare texts, sprites, colours and sliders. Score and coin setters reach the labels at
 * once, while the energy bar is read after a frame has passed. TempData, the character records and
 * the objectives are shared by the whole game, so a test sets the goal or environment it needs
 * before it starts or restarts the run. The last group draws the main scene at two screen sizes,
 * reads single pixels and saves pictures.
 */
#include "game/ui/menu_hud.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/core/game_constants.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/segment_manager.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/stage.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_pause.hpp"
#include "engine/ui/number_format.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/ui/hud_feedback.hpp"
#include "hud_test_scene.hpp"

namespace {

using engine::ui::UiDriver;

// ---------------------------------------------------------------- stars

TEST(MenuHUDStars, AThresholdCountsOnceTheScoreHasReachedIt) {
    // Three rising thresholds; the cases sit just below, on and just above them. The text names
    // the next threshold still to reach: a score of 1,000 already earns star one, so it is shown
    // against 2,500. From 5,000 on nothing is left to reach and the score stands alone.
    Stage stage("HudStarsStage", 1000, 2500, 5000);
    struct Case {
        const char* label;
        int score;
        int stars;
        const char* text;
    } cases[] = {
        {"nothing yet", 0, 0, "0 <color=#F0E90B><size=60%>/ 1,000</size></color>"},
        {"just below star one", 999, 0, "999 <color=#F0E90B><size=60%>/ 1,000</size></color>"},
        {"exactly star one counts", 1000, 1, "1,000 <color=#F0E90B><size=60%>/ 2,500</size></color>"},
        {"past star one", 1001, 1, "1,001 <color=#F0E90B><size=60%>/ 2,500</size></color>"},
        {"just below star two", 2499, 1, "2,499 <color=#F0E90B><size=60%>/ 2,500</size></color>"},
        {"exactly star two", 2500, 2, "2,500 <color=#F0E90B><size=60%>/ 5,000</size></color>"},
        {"just below star three", 4999, 2, "4,999 <color=#F0E90B><size=60%>/ 5,000</size></color>"},
        {"exactly star three: the score alone", 5000, 3, "5,000"},
        {"past star three: the score alone", 1234567, 3, "1,234,567"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuHUD::StarsShown(c.score, stage), c.stars) << c.label;
        EXPECT_EQ(MenuHUD::StageScoreText(c.score, stage), c.text) << c.label;
        // The HUD and the stage record must agree on what the run has earned.
        stage.topScoreAchieved.Set(c.score);
        EXPECT_EQ(stage.StarsCollected(), c.stars) << c.label;
    }
}

// ---------------------------------------------------------------- the HUD in a run

class MenuHUDTest : public hud_test::HudSceneTest {};

// The HUD exists and shares its ability slider with the player controller before any run, though
// it is hidden. Starting a run is what puts it on top of the menu stack.
TEST_F(MenuHUDTest, TheSceneHandsBothScreensToTheMenuManager) {
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(hud->IsPanelShowing()) << "no run yet";
    EXPECT_EQ(PlayerController::Instance()->abilitySlider, hud->abilitySlider) << "the heroine fills the HUD's bar";
    StartEndlessRun();
    ASSERT_FALSE(menus->MenuStack().empty());
    EXPECT_EQ(menus->MenuStack().back(), hud);
    EXPECT_TRUE(hud->IsPanelShowing());
    EXPECT_FALSE(pause->IsPanelShowing());
}

TEST_F(MenuHUDTest, ScoreAndCoinsFollowTheRunWithThousandsSeparators) {
    StartEndlessRun();
    TempData::SetScoreThisRun(1234567);
    EXPECT_EQ(hud->gummyBearsCollectedText->text, "1,234,567");
    TempData::SetCoinsThisRun(2500);
    EXPECT_EQ(hud->endlessCoinsCollectedText->text, "2,500");
    // A null result from the lookup is read as a part that is not on show, so these two lines
    // together tell which of the two layouts is up.
    EXPECT_TRUE(engine::ui::FindUiObject("EndlessCoinsText")) << "the endless layout shows its coins";
    EXPECT_EQ(engine::ui::FindUiObject("StagesCoinsText"), nullptr);

    // Hidden under the pause screen, the texts still follow the counters.
    UiDriver ui(*app);
    // Escape opens the pause screen, which hides the HUD. The label must be kept up to date even
    // then, or it would show an old score on resuming.
    ui.Press(engine::Key::Escape);
    ASSERT_FALSE(hud->IsPanelShowing());
    TempData::SetScoreThisRun(42);
    EXPECT_EQ(hud->gummyBearsCollectedText->text, "42");
}

TEST_F(MenuHUDTest, AStageRunShowsStarsAgainstTheStageThresholdsAndTheStageLayout) {
    StartStageRun();
    Stage* stage = ObjectivesManager::Instance->currentStage;
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(engine::ui::FindUiObject("MissionPanel"), nullptr) << "the endless parts are put away";
    EXPECT_NE(engine::ui::FindUiObject("StarsPanel"), nullptr);

    EXPECT_TRUE(engine::Sprite(hud->stageSliderCharacterImage->sprite).exists()) << "the heroine's token";

    // One point short of star two leaves star one gold and the centre star empty; the next point
    // turns the centre gold. Sprites are compared by what the HUD itself holds for gold and empty.
    TempData::SetScoreThisRun(stage->starTwoScore - 1);
    EXPECT_EQ(hud->leftStarImage->sprite, hud->goldStarSprite);
    EXPECT_EQ(hud->centerStarImage->sprite, hud->emptyStarSprite);
    TempData::SetScoreThisRun(stage->starTwoScore);
    EXPECT_EQ(hud->centerStarImage->sprite, hud->goldStarSprite) << "star two is earned at its threshold";
    EXPECT_EQ(hud->rightStarImage->sprite, hud->emptyStarSprite);
    EXPECT_EQ(hud->stagesScoreText->text, MenuHUD::StageScoreText(stage->starTwoScore, *stage));

    // Past the last threshold there is no next star to name, so the text is the plain number
    // without the slash part.
    TempData::SetScoreThisRun(stage->starThreeScore + 1);
    EXPECT_EQ(hud->rightStarImage->sprite, hud->goldStarSprite);
    EXPECT_EQ(hud->stagesScoreText->text, engine::ui::FormatN0(stage->starThreeScore + 1));

    TempData::SetCoinsThisRun(1500);
    // The stage layout puts a picture tag in front of the number, unlike the endless label, which
    // holds the number alone.
    EXPECT_EQ(hud->stagesCoinsCollectedText->text, "<sprite index=0> 1,500");
}

// Goals differ from stars here: a star is earned on its threshold, but a goal moves on only above
// its objective. On the objective itself the line reads 0 left to go, and the same goal stays
// current.
TEST_F(MenuHUDTest, TheGoalCheckRunsOnlyOnceTheScorePassesTheObjective) {
    CharacterRecord& nanu = CharacterData::Instance->baseNanu;
    nanu.SetCurrentGoal(0);
    StartEndlessRun();
    Goal* first = ObjectivesManager::Instance->currentGoal;
    ASSERT_NE(first, nullptr);
    // Compares addresses, so the current goal has to be the first entry of the heroine's own
    // ladder and not a copy with equal values.
    ASSERT_EQ(first, &LevelObjectiveData::GoalsFor(nanu.environmentType)[0]);
    const int objective = first->objective;

    TempData::SetScoreThisRun(objective);
    EXPECT_EQ(ObjectivesManager::Instance->currentGoal, first) << "meeting the objective is not enough";
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // beginning of the text. What follows the tag's index is left open.
    EXPECT_EQ(hud->scoreNeededForNextMedal->text.rfind("0 Until <sprite index=", 0), 0u)
        << hud->scoreNeededForNextMedal->text;
    EXPECT_TRUE(hud->scoreNeededForNextMedal->gameObject().activeSelf());
    // The tag's picture is on the label's own list.
    const auto& sprites = hud->scoreNeededForNextMedal->spriteList;
    // The medal's number serves as an index into the label's sprites, so the list must be longer
    // than that number before the entry is read.
    ASSERT_GT(sprites.size(), static_cast<size_t>(first->medal));
    EXPECT_TRUE(engine::Sprite(sprites[static_cast<size_t>(first->medal)]).exists());

    TempData::SetScoreThisRun(objective + 1);
    EXPECT_NE(ObjectivesManager::Instance->currentGoal, first) << "one point more advances the goal";
    EXPECT_EQ(nanu.CurrentGoal(), 1);
}

TEST_F(MenuHUDTest, WithAllGoalsDoneTheNextMedalLineIsHidden) {
    // Set before the run starts, so that the run is set up with no goal left. The score change
    // afterwards gives the HUD a reason to bring the line back, and it must not.
    CharacterData::Instance->baseNanu.SetCompletedGoals(true);
    StartEndlessRun();
    TempData::SetScoreThisRun(10);
    EXPECT_FALSE(hud->scoreNeededForNextMedal->gameObject().activeSelf());
}

TEST_F(MenuHUDTest, TheMissionPanelShowsProgressAndTheTickOnceReached) {
    StartEndlessRun();
    Mission* mission = ObjectivesManager::Instance->currentMission;
    ASSERT_NE(mission, nullptr);
    // Progress is written straight into the mission, which by itself tells the HUD nothing.
    // Changing the coin count then makes it redraw the panel; the counts 1 and 2 differ so that
    // the second call is a change as well.
    mission->progress = mission->goal - 1;
    TempData::SetCoinsThisRun(1);
    EXPECT_EQ(hud->missionExplanationText->text, mission->description);
    EXPECT_EQ(hud->missionProgressText->text, std::to_string(mission->goal - 1) + "/" + std::to_string(mission->goal));
    EXPECT_FALSE(hud->missionsCompletedTick->activeSelf());
    mission->progress = mission->goal;
    TempData::SetCoinsThisRun(2);
    EXPECT_TRUE(hud->missionsCompletedTick->activeSelf());
    EXPECT_EQ(hud->missionProgressText->color, (engine::Color{1, 0.77f, 0, 1}));
}

TEST_F(MenuHUDTest, TheEnergyBarRunsFromTheHeroinesTotalHealth) {
    StartEndlessRun();
    Player* heroine = PlayerController::Instance()->currentCharacter;
    ASSERT_TRUE(heroine && heroine->Data());
    EXPECT_FLOAT_EQ(hud->energySlider->maxValue, static_cast<float>(heroine->Data()->TotalHealth()));
    // A quarter of the full bar should read 0.25. The tolerance leaves room for the energy that
    // drains during the one frame stepped here.
    TempData::currentPlayerEnergy = hud->energySlider->maxValue / 4;
    Step();
    EXPECT_NEAR(hud->energySlider->normalizedValue(), 0.25f, 0.01f);
}

TEST_F(MenuHUDTest, JumpButtonLeftOrRightPicksTheJumpSideAndItsFace) {
    struct Case {
        bool jumpOnLeft;
        const char* jumpName;
        const char* slideName;
    } cases[] = {{false, "RightButton", "LeftButton"}, {true, "LeftButton", "RightButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumpName);
        // The setting comes before the run starts, and each round starts a new run, so that the
        // HUD lays out its sides afresh for both values.
        UseRemoteJumpOnLeft(c.jumpOnLeft);
        StartEndlessRun();
        ASSERT_EQ(&hud->JumpButton()->gameObject(), engine::ui::FindUiObject(c.jumpName));
        ASSERT_EQ(&hud->SlideButton()->gameObject(), engine::ui::FindUiObject(c.slideName));
        // The faces are found by side and the buttons by role, so a swap that moved the action but
        // left the picture behind would fail.
        engine::ui::Image* jumpFace = c.jumpOnLeft ? hud->leftButtonImage : hud->rightButtonImage;
        engine::ui::Image* slideFace = c.jumpOnLeft ? hud->rightButtonImage : hud->leftButtonImage;
        EXPECT_EQ(jumpFace->sprite, hud->jumpButtonSprite);
        EXPECT_EQ(slideFace->sprite, hud->slideButtonSprite);

        // A real press on the jump side lifts the heroine; the slide side does not jump.
        Player* heroine = PlayerController::Instance()->currentCharacter;
        // A jump can be told from leaving the ground only if she stands on it first, so the test
        // waits for that, up to a limit.
        ASSERT_TRUE(StepUntil([heroine] { return heroine->IsOnGround; }, 240));
        UiDriver ui(*app);
        ui.Click(c.slideName);
        EXPECT_TRUE(heroine->IsOnGround) << "a tap on the slide side is not a jump";
        EXPECT_TRUE(ui.Click(c.jumpName));
        EXPECT_FALSE(heroine->IsOnGround);

        // The keyboard presses the same button.
        ASSERT_TRUE(StepUntil([heroine] { return heroine->IsOnGround; }, 480));
        ASSERT_EQ(MenuHUD::Instance(), hud);
        // Pressing the button object directly skips the pointer, and the jump must come from the
        // press itself. The release below keeps the button from staying held into the next round.
        MenuHUD::Instance()->JumpButton()->PressDown();
        EXPECT_FALSE(heroine->IsOnGround);
        MenuHUD::Instance()->JumpButton()->Release();
    }
}

TEST_F(MenuHUDTest, AHeldJumpLiftsOnlyInBonusTime) {
    StartEndlessRun();
    Player* heroine = PlayerController::Instance()->currentCharacter;
    ASSERT_TRUE(StepUntil([heroine] { return heroine->IsOnGround; }, 240));
    // Calls the hold handler directly and steps no frames, so nothing but this call can change
    // whether she is on the ground.
    hud->JumpOnHold();
    EXPECT_TRUE(heroine->IsOnGround) << "holding is no jump for Cranky Nanu on her own";
    // The flag is the one thing that changes between the two calls, which ties the different
    // result to bonus time.
    TempData::bonusTimeActive = true;
    hud->JumpOnHold();
    EXPECT_FALSE(heroine->IsOnGround);
}

TEST_F(MenuHUDTest, TheAbilityBarFrameFollowsTheEnvironment) {
    for (EnvironmentType environment : {EnvironmentType::City, EnvironmentType::Park}) {
        // The environment is set before the HUD is shown, since showing is when the frame is
        // picked. Hiding at the end of the round makes the next Show start from a hidden panel.
        TempData::currentEnvironment = environment;
        hud->Show(false);
        EXPECT_EQ(hud->abilitySliderBaseImage->sprite, environment == EnvironmentType::City
                                                           ? hud->wonderNanuSliderSprite
                                                           : hud->crankyNanuSliderSprite)
            << EnumName(environment);
        hud->Hide();
    }
}

TEST_F(MenuHUDTest, HoldingTheSlideButtonSlidesFromTheFourthFrame) {
    StartEndlessRun();
    Player* heroine = PlayerController::Instance()->currentCharacter;
    ASSERT_TRUE(StepUntil([heroine] { return heroine->IsOnGround; }, 240));
    UiDriver ui(*app);
    // The point is worked out once and used for both the press and the release, so the finger does
    // not wander off the button.
    engine::Vec2 at = engine::ui::PressPointOf(hud->SlideButton()->gameObject());
    ui.PointerDown(at);
    // Two frames stay under the limit of a tap. Six more make eight, well past the fourth frame,
    // so the check does not hang on the exact frame the slide begins.
    ui.Frames(2);
    EXPECT_FALSE(heroine->isSliding) << "a short tap never slides";
    ui.Frames(6);
    EXPECT_TRUE(heroine->isSliding);
    ui.PointerUp(at);
    ui.Frames(3);
    EXPECT_FALSE(heroine->isSliding) << "letting go ends the slide";
}

TEST_F(MenuHUDTest, ATouchIsRegisteredOnceHoweverLongTheFingerStaysDown) {
    StartEndlessRun();
    // Counting starts here, before the first finger goes down. The counts below are running totals
    // over the whole test.
    engine::LogCapture log;
    const engine::Vec2 at{200, 200};
    // The touch is set once and left in its Began phase for all 30 frames. A HUD that counted
    // every frame showing Began would log it 30 times.
    engine::Input::SetTouches({{7, at, engine::Touch::Phase::Began}});
    Step(30);  // held down for a quarter of a second
    engine::Input::SetTouches({{7, at, engine::Touch::Phase::Ended}});
    Step(2);
    EXPECT_EQ(log.Count("Touch Registered"), 1);
    // Two new finger numbers in the same frame must count separately, which takes the total from 1
    // to 3.
    engine::Input::SetTouches({{8, at, engine::Touch::Phase::Began}, {9, at + engine::Vec2{50, 0}, engine::Touch::Phase::Began}});
    Step(5);
    engine::Input::SetTouches({});
    Step();
    EXPECT_EQ(log.Count("Touch Registered"), 3) << "two fingers, two touches";
}

TEST_F(MenuHUDTest, TheBonusWordLightsEachLetterOnceAndCompletesWithTheLastOne) {
    StartEndlessRun();
    ASSERT_GE(hud->bonusTimeLetters.size(), 2u);
    // Every distinct letter but the last one.
    std::vector<LetterType> distinct;
    // Keeps each letter type once, in order of first appearance: entries A, B, A, C give A, B, C.
    // The word can hold a letter twice, and one pickup lights every entry of its type.
    for (auto& entry : hud->bonusTimeLetters) {
        if (std::find(distinct.begin(), distinct.end(), entry._type) == distinct.end()) distinct.push_back(entry._type);
    }
    // Writing the bound as i + 1 leaves the last type out, so the word stays one letter short
    // after the loop.
    for (size_t i = 0; i + 1 < distinct.size(); ++i) {
        EXPECT_FALSE(hud->UpdateBonusTime(distinct[i]));
        EXPECT_FALSE(hud->UpdateBonusTime(distinct[i])) << "the same letter twice marks it once";
    }
    EXPECT_FALSE(hud->ShouldActivateBonusTime());
    for (auto& entry : hud->bonusTimeLetters) {
        // Entries of the missing type stay unlit even where that letter stands in the word more
        // than once; all the others must be lit.
        bool lit = entry._type != distinct.back();
        EXPECT_EQ(entry.IsCollected(), lit);
        EXPECT_FLOAT_EQ(entry.image->color.a, lit ? 1.0f : MenuHUD::kUncollectedLetterAlpha);
    }
    // The call that completes the word returns true and clears the letters in the same step. That
    // is why the entries read as uncollected right after, and why the same letter given again
    // returns false.
    EXPECT_TRUE(hud->UpdateBonusTime(distinct.back()));
    EXPECT_TRUE(hud->bonusTimeTextAnimation->gameObject().activeSelf()) << "the banner plays";
    for (auto& entry : hud->bonusTimeLetters) EXPECT_FALSE(entry.IsCollected()) << "the completed word is cleared";
    EXPECT_FALSE(hud->UpdateBonusTime(distinct.back())) << "the next letter starts the next word";
    // At 120 frames a second this is two and a half seconds, long enough for the banner to finish
    // and switch itself off.
    Step(300);
    EXPECT_FALSE(hud->bonusTimeTextAnimation->gameObject().activeSelf()) << "and goes away";
}

TEST_F(MenuHUDTest, PausingAndResumingKeepsTheLettersAndTheDistanceBarKeepsCounting) {
    StartStageRun();
    ASSERT_GT(hud->totalDistanceOfStage, 0);
    // Copied now because hiding the HUD sets its own value to 0; after the resume the slider is
    // compared with this copy.
    const float length = hud->totalDistanceOfStage;
    hud->UpdateBonusTime(hud->bonusTimeLetters[0]._type);
    // Three whole tiles and half of the next make 3.5 tile widths on the distance bar. The check
    // below allows more than that, since the run moves on during the frame stepped after resuming.
    TempData::tilesPassed = 3;
    TempData::tileTimer = 0.5f;

    UiDriver ui(*app);
    ASSERT_TRUE(ui.Click("PauseButton"));
    EXPECT_FLOAT_EQ(hud->totalDistanceOfStage, 0) << "a hidden HUD holds no stage length";
    ASSERT_TRUE(ui.Click("ResumeButton"));
    EXPECT_TRUE(hud->bonusTimeLetters[0].IsCollected()) << "a pause keeps the word's letters";
    Step();
    EXPECT_FLOAT_EQ(hud->stagesProgressSlider->maxValue, length) << "shown again, the stage keeps its length";
    EXPECT_GE(hud->stagesProgressSlider->value(), 3.5f * GameConstants::TileWidth);
    // Resuming and restarting both show the HUD again but must treat the letters differently: the
    // same letter that survived the pause has to be gone after this.
    GameController::Instance()->RestartGame();
    EXPECT_FALSE(hud->bonusTimeLetters[0].IsCollected()) << "a new run starts the word empty";
}

// A coin picked up flies from where it was to the coin counter; the counter pulses
// as it lands. Sweets send nothing.
TEST_F(MenuHUDTest, APickedUpCoinFliesToTheCoinCounter) {
    StartEndlessRun();
    Step(30);
    HudFeedback* feedback = hud->feedback;
    ASSERT_NE(feedback, nullptr);
    auto* gummies = GummyController::Instance();
    ASSERT_NE(gummies, nullptr);
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vec3 heroine = PlayerController::Instance()->currentCharacter->transform().position();

    // The sweet goes first, while no coin is in the air, so a count of 0 is clear proof that it
    // started no flight.
    Gummy* sweet = gummies->SpawnGummy(GummyType::GummyBear);
    ASSERT_NE(sweet, nullptr);
    sweet->transform().SetPosition(heroine + engine::Vec3{0.5f, 0.2f, 0});
    gummies->CollectGummy(sweet, 1, 1);
    EXPECT_EQ(feedback->FlightsUnderWay(), 0) << "a sweet does not fly to the coins";

    Gummy* coin = gummies->SpawnGummy(GummyType::GoldCoin);
    ASSERT_NE(coin, nullptr);
    const engine::Vec3 at = heroine + engine::Vec3{1.0f, 1.0f, 0};
    // The position must be set before the coin is collected, because the flight starts from where
    // the coin is at that moment.
    coin->transform().SetPosition(at);
    gummies->CollectGummy(coin, 1, 1);
    ASSERT_EQ(feedback->FlightsUnderWay(), 1);
    auto* flying = engine::ui::FindUiObject("CoinFlights/FlyingCoin");
    ASSERT_NE(flying, nullptr);
    const engine::Vec2 start = engine::ui::RectOf(*flying).ScreenRect().Center();
    // The coin lives in the world and its flying picture on the canvas, so the two are compared in
    // screen pixels, with 3 pixels of slack.
    const engine::Vec2 pickedAt = camera->WorldToScreen(at);
    EXPECT_NEAR(start.x, pickedAt.x, 3);
    EXPECT_NEAR(start.y, pickedAt.y, 3) << "it starts where the coin was";

    const engine::Rect counter =
        engine::ui::RectOf(*engine::ui::FindUiObject("CoinsPanel")).ScreenRect();
    // Turns the flight time into frames at the 120 a second these tests step. Stopping 3 frames
    // early and then going 6 further checks both sides of the landing without relying on the exact
    // frame.
    const int frames = static_cast<int>(HudFeedback::kFlightSeconds * 120);
    Step(frames - 3);
    const engine::Vec2 late = engine::ui::RectOf(*flying).ScreenRect().Center();
    // The target is half the panel's height in from its left edge, the middle of a square at that
    // end. Being within one panel height counts as near.
    EXPECT_LT(std::abs(late.x - (counter.x + counter.h / 2)), counter.h) << "near the counter's coin at the end";
    EXPECT_LT(std::abs(late.y - (counter.y + counter.h / 2)), counter.h);
    EXPECT_EQ(feedback->CoinsArrived(), 0);
    Step(6);
    EXPECT_EQ(feedback->FlightsUnderWay(), 0);
    EXPECT_EQ(feedback->CoinsArrived(), 1);
    // The picture is switched off on landing and not destroyed, so the pointer found earlier can
    // still be read.
    EXPECT_FALSE(flying->activeSelf());
    EXPECT_GT(engine::ui::RectOf(*engine::ui::FindUiObject("CoinsPanel")).gameObject().transform().localScale().x, 1.0f)
        << "the counter pulses as the coin lands";
}

// A hit's loss of energy shows on the energy bar: it turns red and shows what was
// lost, then settles. The drain of a point a second shows nothing.
TEST_F(MenuHUDTest, AHitShowsOnTheEnergyBar) {
    StartEndlessRun();
    // Two seconds of play let the steady drain take its points first, so the bar is known to
    // ignore it before the hit comes.
    Step(240);
    HudFeedback* feedback = hud->feedback;
    ASSERT_NE(feedback, nullptr);
    EXPECT_FALSE(feedback->ShowingHit()) << "the drain is no hit";
    ASSERT_NE(feedback->energyFill, nullptr);
    // The fill's usual colour, kept so that the end of the flash can be compared with it.
    const engine::Color normal = feedback->energyFill->color;

    // No obstacle is involved: the energy is lowered directly, and the HUD has to notice the
    // sudden drop on its next frame.
    TempData::currentPlayerEnergy -= GameConstants::ObstacleHitDamage;
    Step();
    EXPECT_TRUE(feedback->ShowingHit());
    EXPECT_GT(feedback->energyFill->color.r, 0.9f) << "the bar flashes red";
    EXPECT_LT(feedback->energyFill->color.g, 0.5f);
    ASSERT_NE(feedback->energyLossText, nullptr);
    EXPECT_TRUE(feedback->energyLossText->gameObject().activeInHierarchy());
    EXPECT_EQ(feedback->energyLossText->text, "-10");

    // The length of the flash in frames at 120 a second, plus two so that rounding down cannot end
    // the wait too early.
    Step(static_cast<int>(HudFeedback::kHitSeconds * 120) + 2);
    EXPECT_FALSE(feedback->ShowingHit());
    EXPECT_FLOAT_EQ(feedback->energyFill->color.g, normal.g) << "and settles back";
    EXPECT_FALSE(feedback->energyLossText->gameObject().activeSelf());
}

// The distance bar is full when the heroine reaches the finish tile, and not a tile
// earlier, on every stage of both heroines (the tiles after the finish are the run-out).
TEST_F(MenuHUDTest, TheDistanceBarIsFullExactlyAtTheFinishTile) {
    struct Case {
        EnvironmentType environment;
        int stages;
    } cases[] = {{EnvironmentType::Park, 10}, {EnvironmentType::City, 5}};
    // Sets up stage play once. The loops then change just the environment and the stage number,
    // and each restart loads the tiles for that pair.
    StartStageRun();
    for (const Case& c : cases) {
        for (int stage = 0; stage < c.stages; ++stage) {
            SCOPED_TRACE(EnumName(c.environment) + " stage " + std::to_string(stage + 1));
            TempData::currentEnvironment = c.environment;
            // Stage numbers count from 0 here, while the trace message adds 1 for the reader.
            TempData::currentStageNumber = stage;
            GameController::Instance()->RestartGame();
            ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
            const auto& tiles = SegmentManager::stageSegment.Tiles;
            ASSERT_EQ(SegmentManager::stageSegment.StageNumber, stage);
            bool finished = false;
            // Stops at the first tile with End in its name. The tiles behind it are the run-out,
            // where the bar is already full, so they are not checked.
            for (size_t k = 0; k < tiles.size() && !finished; ++k) {
                // She stands at the start of the k-th tile, as the tile controller leaves her.
                TempData::tilesPassed = static_cast<int>(k);
                TempData::tileTimer = 0;
                hud->UpdateStageProgressBar();
                // With k tiles passed and the timer at 0 the bar stands at k tile widths. If the
                // finish is tile 12, the share must be 11/12 on tile 11 and exactly 1 on tile 12.
                const float share = hud->stagesProgressSlider->value() / hud->stagesProgressSlider->maxValue;
                finished = tiles[k]->Name.find("End") != std::string::npos;
                if (finished) {
                    EXPECT_FLOAT_EQ(share, 1.0f) << "full on the finish tile " << k;
                } else {
                    EXPECT_LT(share, 1.0f) << "tile " << k << " (" << tiles[k]->Name << ") is before the finish";
                    // Late in a tile the bar is nearly one width further. For a finish at tile 12
                    // the tightest case is 11.99 widths, which must still fall short of 12.
                    TempData::tileTimer = 0.99f;
                    hud->UpdateStageProgressBar();
                    EXPECT_LT(hud->stagesProgressSlider->value(), hud->stagesProgressSlider->maxValue)
                        << "not full late in tile " << k;
                }
            }
            // Without this, a stage with no finish tile, or with no tiles, would pass the loop
            // unnoticed.
            EXPECT_TRUE(finished) << "the stage ends in a finish tile";
        }
    }
}

// Nothing on the HUD or the pause screen spills out of its rect, and every control
// takes a thumb, at both the phone's and the desktop's usual sizes.
TEST_F(MenuHUDTest, TextsFitAndButtonsAreThumbSized) {
    StartEndlessRun();
    TempData::SetScoreThisRun(123456789);
    TempData::SetCoinsThisRun(987654);
    // A long mission text, written straight into the mission. The coin count then goes up by one
    // so that the HUD redraws the panel with it.
    ObjectivesManager::Instance->currentMission->description = "Collect 200 sweets in a single run without slowing";
    TempData::SetCoinsThisRun(987655);
    for (engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{1920, 1080}}) {
        // Each root canvas is given the size under test, so that both layouts can be measured
        // within one run of the scene.
        for (engine::ui::Canvas* canvas : engine::ui::Canvas::Roots()) canvas->screenSizeOverride = screen;
        for (bool paused : {false, true}) {
            if (paused) pause->Show(false);
            // Drawn before measuring, so that the boxes and font sizes read below belong to this
            // screen size and to the panel now showing.
            app->RenderNow();
            for (auto* canvas : engine::ui::Canvas::Roots()) {
                engine::ui::WalkCanvas(*canvas, [&](const engine::ui::UiNode& node) {
                    if (auto* label = node.object->GetComponent<engine::ui::Label>(); label && !label->text.empty()) {
                        engine::Vec2 box = engine::ui::RectOf(*node.object).size();
                        // A wrapping label is laid out within its box's width, so too much text
                        // shows as extra height. For the others a width of 0 means no wrapping,
                        // and too much text shows as extra width. Two units of slack are allowed
                        // either way.
                        engine::Vec2 need =
                            engine::ui::LayoutRichText(engine::ui::ParseRichText(label->text, label->richText),
                                                       label->drawnFontSize(), label->bold, label->wrap ? box.x : 0)
                                .size;
                        EXPECT_LE(need.x, box.x + 2) << node.object->name() << ": " << label->text;
                        EXPECT_LE(need.y, box.y + 2) << node.object->name() << ": " << label->text;
                    }
                    if (node.object->GetComponent<engine::ui::Button>()) {
                        // Measured on the canvas and not in screen pixels, so the same 120 applies
                        // at both screen sizes.
                        EXPECT_GE(engine::ui::RectOf(*node.object).CanvasRect().h, 120) << node.object->name();
                    }
                });
            }
            // Puts the pause screen away again, so the next size starts with the HUD measured on
            // its own.
            if (paused) pause->Hide();
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- a picture of a run

// The main scene at a real screen size, for looking at the HUD. The pictures go to
// $CRANKY_SCREENSHOT_DIR when set (else a temporary folder).
class MenuHUDScreenshotTest : public testing_support::HeadlessTest,
                              public ::testing::WithParamInterface<engine::Vec2> {
protected:
    // These tests run at 60 frames a second, so their frame counts last twice as long as the same
    // counts at 120: 90 frames are a second and a half.
    float FrameTime() const override { return 1.0f / 60.0f; }
    engine::Vec2 ScreenSize() const override { return GetParam(); }
    // The scene is loaded first and the wait follows, because a Park run needs its endless
    // segments. The loader may not exist yet on the first tries, so it is checked before use.
    void SetUp() override {
        HeadlessTest::SetUp();
        LoadGameScene(GameScenes::MainScene);
        StepUntil(
            [] {
                return SegmentLoader::Instance &&
                       !SegmentLoader::Instance->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty();
            },
            60);
    }
    // Adds the screen width to the name, so the runs at the two sizes do not overwrite each other:
    // hud_endless becomes hud_endless_1280.png and hud_endless_1920.png.
    std::string Shot(const std::string& name) {
        const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
        std::string base = dir ? dir : dataDir->path();
        return base + "/" + name + "_" + std::to_string(static_cast<int>(GetParam().x)) + ".png";
    }
};

TEST_P(MenuHUDScreenshotTest, AnEndlessRunWithTheHUDUpAndThenPaused) {
    CharacterRecord& nanu = CharacterData::Instance->baseNanu;
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentEnvironment = EnvironmentType::Park;
    TempData::currentCharacter = &nanu;
    // Mode, environment, heroine and objectives are all in place before the restart, which starts
    // the run from them.
    ObjectivesManager::Instance->SetUpEndlessObjectives(nanu);
    GameController::Instance()->RestartGame();
    for (int i = 0; i < 90; ++i) app->Frame();
    auto* hud = dynamic_cast<MenuHUD*>(IMenuManager::Instance()->menuHUD);
    ASSERT_NE(hud, nullptr);
    TempData::SetScoreThisRun(48250);
    TempData::SetCoinsThisRun(132);
    hud->UpdateBonusTime(hud->bonusTimeLetters[0]._type);
    app->Frame();
    app->RenderNow();
    // The pause button's yellow face is drawn in the top-right corner.
    engine::Vec2 at = engine::ui::PressPointOf(hud->pauseButton->gameObject());
    // Reads a pixel 30 below the press point. High red and green with little blue is yellow, and
    // the wide limits leave room for shading.
    engine::Color face = app->renderer().ReadPixel(static_cast<int>(at.x), static_cast<int>(at.y) + 30);
    EXPECT_GT(face.r, 0.8f);
    EXPECT_GT(face.g, 0.6f);
    EXPECT_LT(face.b, 0.4f);
    EXPECT_TRUE(app->backend().SaveScreenshot(Shot("hud_endless")));

    engine::ui::UiDriver ui(*app);
    ASSERT_TRUE(ui.Click("PauseButton"));
    app->RenderNow();
    EXPECT_TRUE(app->backend().SaveScreenshot(Shot("hud_paused")));

    ASSERT_TRUE(ui.Click("ResumeButton"));
    TempData::CurrentGameMode = GameMode::Stages;
    TempData::currentStageNumber = 0;
    // The stage list, the stage and the stage number are set by hand here and must agree: entry 0
    // of the list goes with number 0.
    ObjectivesManager::Instance->currentStageArray = &LevelObjectiveData::NanuStages();
    ObjectivesManager::Instance->currentStage = &LevelObjectiveData::NanuStages()[0];
    GameController::Instance()->RestartGame();
    for (int i = 0; i < 90; ++i) app->Frame();
    // Ten points over star one, so the picture shows a star already earned.
    TempData::SetScoreThisRun(ObjectivesManager::Instance->currentStage->starOneScore + 10);
    TempData::SetCoinsThisRun(57);
    app->RenderNow();
    EXPECT_TRUE(app->backend().SaveScreenshot(Shot("hud_stage")));
}

// The run's moments as drawn: the resume's "3" in the middle over the held run, a
// coin on its way to the counter, the energy bar red after a hit, and a lost run
// still in view (no summary yet) after the fall.
TEST_P(MenuHUDScreenshotTest, TheRunsMomentsAreDrawn) {
    CharacterRecord& nanu = CharacterData::Instance->baseNanu;
    TempData::CurrentGameMode = GameMode::Endless;
    TempData::currentEnvironment = EnvironmentType::Park;
    TempData::currentCharacter = &nanu;
    ObjectivesManager::Instance->SetUpEndlessObjectives(nanu);
    GameController::Instance()->RestartGame();
    for (int i = 0; i < 90; ++i) app->Frame();
    auto* hud = dynamic_cast<MenuHUD*>(IMenuManager::Instance()->menuHUD);
    ASSERT_NE(hud, nullptr);
    engine::ui::UiDriver ui(*app);
    auto pixelAt = [this](engine::Vec2 p) {
        return app->renderer().ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };

    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("ResumeButton"));
    // A sixth of a second after resuming, early enough that the count is still on its first
    // number.
    for (int i = 0; i < 10; ++i) app->Frame();
    app->RenderNow();
    auto* card = engine::ui::FindUiObject("CountdownCard");
    ASSERT_NE(card, nullptr);
    const engine::Rect cardRect = engine::ui::RectOf(*card).ScreenRect();
    // The card is dark; the big white "3" crosses its middle row somewhere.
    int white = 0;
    // Steps through one row, a little below the card's middle, a pixel at a time. Counting white
    // pixels along the row avoids depending on where exactly the strokes of the number fall.
    for (float x = cardRect.x; x < cardRect.x + cardRect.w; x += 1) {
        engine::Color c = pixelAt({x, cardRect.y + cardRect.h * 0.55f});
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
    EXPECT_GT(white, 3) << "the number is drawn";
    EXPECT_TRUE(app->backend().SaveScreenshot(Shot("run_countdown")));
    while (hud->feedback->CountingDown()) app->Frame();

    auto* gummies = GummyController::Instance();
    const engine::Vec3 heroine = PlayerController::Instance()->currentCharacter->transform().position();
    // The coins are picked up two frames apart and from different places, so the picture catches
    // them at different points of their flights.
    for (int k = 0; k < 3; ++k) {
        Gummy* coin = gummies->SpawnGummy(GummyType::GoldCoin);
        ASSERT_NE(coin, nullptr);
        coin->transform().SetPosition(heroine + engine::Vec3{0.4f * static_cast<float>(k), 0.6f, 0});
        gummies->CollectGummy(coin, 1, 1);
        app->Frame();
        app->Frame();
    }
    TempData::currentPlayerEnergy -= GameConstants::ObstacleHitDamage;
    // About an eighth of a second, chosen to have the hit's flash and at least one coin's flight
    // on screen in the same picture.
    for (int i = 0; i < 8; ++i) app->Frame();
    app->RenderNow();
    auto* flying = engine::ui::FindUiObject("CoinFlights/FlyingCoin");
    ASSERT_NE(flying, nullptr);
    engine::Color gold = pixelAt(engine::ui::RectOf(*flying).ScreenRect().Center());
    EXPECT_GT(gold.r, 0.7f) << "a coin is on its way";
    EXPECT_GT(gold.g, 0.5f);
    EXPECT_LT(gold.b, 0.5f);
    const engine::Rect bar = engine::ui::RectOf(hud->energySlider->gameObject()).ScreenRect();
    // The sample lies 30 percent along the bar, so it hits the fill only while more than that much
    // energy is left. Red is what tells the flash from the usual colour.
    engine::Color fill = pixelAt({bar.x + bar.w * 0.3f, bar.y + bar.h / 2});
    EXPECT_GT(fill.r, 0.8f) << "the energy bar is red";
    EXPECT_LT(fill.g, 0.5f);
    EXPECT_TRUE(app->backend().SaveScreenshot(Shot("run_coins_and_hit")));

    // The drain takes one point a second, about 0.017 in a frame at 60 a second, so 0.01 is used
    // up in the first frame. The rest of the 40 frames show her fall, and the summary must not
    // have replaced the HUD by then.
    TempData::currentPlayerEnergy = 0.01f;
    for (int i = 0; i < 40; ++i) app->Frame();
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Dead);
    app->RenderNow();
    EXPECT_TRUE(hud->IsPanelShowing()) << "her fall is seen before the summary";
    EXPECT_TRUE(app->backend().SaveScreenshot(Shot("run_lost")));
}

INSTANTIATE_TEST_SUITE_P(PhoneAndDesktop, MenuHUDScreenshotTest,
                         ::testing::Values(engine::Vec2{1280, 720}, engine::Vec2{1920, 1080}),
                         testing_support::ScreenSizeName);
