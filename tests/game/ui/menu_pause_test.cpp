/*
 * Drives the pause screen through real key, mouse and touch input and checks the menu stack, the
 * panels and the player state after each step. Pausing puts the pause menu on top of the stack and
 * holds the run; resuming brings back the HUD, which counts down before the player state returns
 * to Alive. Exit ends the run and writes an analytics line, while restart begins a new run at
 * once. The cases share the fixture's expectations for the running, paused and counting states,
 * and they measure time in frames, with 120 frames to a second.
 */
#include "game/ui/menu_pause.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/platform/files.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/run/game_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/ui/hud_feedback.hpp"
#include "game/ui/menu_hud.hpp"
#include "game/ui/menu_main.hpp"
#include "hud_test_scene.hpp"

namespace {

using engine::Key;
using engine::ui::UiDriver;

// Holds the three states the tests move between. Each helper compares the top of the menu stack,
// the visible panels and the player state together, so a change to one without the others fails.
class MenuPauseTest : public hud_test::HudSceneTest {
protected:
    // The last entry of the stack is the menu in front. An empty stack gives null, so comparisons
    // stay valid even when nothing is open.
    IMenu* Top() const { return menus->MenuStack().empty() ? nullptr : menus->MenuStack().back(); }
    void ExpectRunning() {
        EXPECT_EQ(Top(), hud);
        EXPECT_TRUE(hud->IsPanelShowing());
        EXPECT_FALSE(pause->IsPanelShowing());
        EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);
    }
    void ExpectPaused() {
        EXPECT_EQ(Top(), pause);
        EXPECT_TRUE(pause->IsPanelShowing());
        EXPECT_FALSE(hud->IsPanelShowing()) << "pushed over the HUD, not laid on it";
        EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Paused);
    }
    // Back from the pause screen: the HUD is up and counts down while the run holds;
    // then it runs.
    void ExpectCountdownThenRunning() {
        EXPECT_EQ(Top(), hud);
        EXPECT_TRUE(hud->IsPanelShowing());
        // An ASSERT in a void helper leaves only the helper, not the test that called it. Here it
        // keeps the lines below from using a null pointer.
        ASSERT_NE(hud->feedback, nullptr);
        EXPECT_TRUE(hud->feedback->CountingDown());
        EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Paused);
        // Three seconds at 120 frames each are 360 frames, and 5 more are allowed for the change
        // of state at the end.
        ASSERT_TRUE(StepUntil([this] { return !hud->feedback->CountingDown(); }, 3 * 120 + 5));
        ExpectRunning();
    }
    // A log that cannot be read becomes an empty string, so a search in it fails as an ordinary
    // expectation.
    std::string AnalyticsLog() const { return engine::Files::ReadText(KWAnalytics::LogPath()).value_or(""); }
};

TEST_F(MenuPauseTest, ARunPausedWithTheBackKeyStandsStillResumesAndExits) {
    StartEndlessRun();
    Step(30);
    ExpectRunning();
    UiDriver ui(*app);

    ui.Press(Key::Escape);
    ExpectPaused();
    // These two values change as a run goes on, so they serve as the sign of whether it moves.
    // They are compared for exact equality later because no paused frame may touch them.
    const float tileTimer = TempData::tileTimer;
    const float energy = TempData::currentPlayerEnergy;
    Step(60);
    EXPECT_EQ(TempData::tileTimer, tileTimer) << "the run does not move while paused";
    EXPECT_EQ(TempData::currentPlayerEnergy, energy);

    // The same key that paused the run resumes it, but through the countdown and not at once.
    ui.Press(Key::Escape);
    ExpectCountdownThenRunning();
    Step(10);
    EXPECT_GT(TempData::tileTimer, tileTimer) << "and runs on after resuming";

    ui.Press(Key::Escape);
    ExpectPaused();
    ASSERT_TRUE(ui.Click("ExitButton"));
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead) << "the run is over";
    EXPECT_FALSE(hud->IsPanelShowing());
    // The endless pre-game menu may be absent from the scene, and the checks on where Exit leads
    // apply only when it exists.
    if (menus->menuEndlessPreGame) {
        EXPECT_EQ(Top(), menus->menuEndlessPreGame) << "back to the pre-game screen of the mode";
        EXPECT_FALSE(pause->IsPanelShowing());
    }
    // The two raw strings join into one line of JSON. An endless run is logged with level 0, and
    // its stage name carries the mode.
    EXPECT_NE(AnalyticsLog().find(R"({"event":"LevelAborted","params":[{"name":"Level","value":0},)"
                                  R"({"name":"Stage","value":"ParkEndless"}]})"),
              std::string::npos)
        << AnalyticsLog();
}

TEST_F(MenuPauseTest, ThePauseButtonAndTheResumeButtonWorkByMouseAndTouch) {
    StartEndlessRun();
    UiDriver ui(*app);
    ASSERT_TRUE(ui.Click("PauseButton"));
    ExpectPaused();
    // Click reports whether the object could be pressed, so false is the wanted result while the
    // pause screen is up.
    EXPECT_FALSE(ui.Click("PauseButton")) << "the HUD's button is gone under the pause screen";
    ASSERT_TRUE(ui.Click("ResumeButton"));
    ExpectCountdownThenRunning();

    // A touch, not the mouse.
    engine::Vec2 at = engine::ui::PressPointOf(hud->pauseButton->gameObject());
    // The press and the release each get a frame of their own, as a tap needs both phases to be
    // seen. The empty list afterwards stands for no finger on the screen.
    engine::Input::SetTouches({{.id = 0, .position = at, .phase = engine::Touch::Phase::Began}});
    Step();
    engine::Input::SetTouches({{.id = 0, .position = at, .phase = engine::Touch::Phase::Ended}});
    Step();
    engine::Input::SetTouches({});
    Step();
    ExpectPaused();
}

// Resuming counts 3, 2, 1 a second each on the HUD with the run held still (the
// buttons do nothing meanwhile); then the run moves and "GO!" shows. A pause in the
// middle of the count stops it, and the next resume counts from 3 again.
TEST_F(MenuPauseTest, ResumingCountsDownThreeTwoOneWhileTheRunHolds) {
    StartEndlessRun();
    Step(60);
    UiDriver ui(*app);
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("ResumeButton"));
    HudFeedback* feedback = hud->feedback;
    ASSERT_NE(feedback, nullptr);
    // Timer, energy and position are taken after the resume click, so they describe the run as it
    // stands during the count.
    const float tileTimer = TempData::tileTimer;
    const float energy = TempData::currentPlayerEnergy;
    Player* heroine = PlayerController::Instance()->currentCharacter;
    const engine::Vec3 where = heroine->transform().position();

    std::vector<std::string> seen;
    auto* number = engine::ui::FindLabel("CountdownText");
    ASSERT_NE(number, nullptr);
    // The press below takes frames of its own: stop a little before the count ends.
    for (int frame = 0; frame < 3 * 120 - 12; ++frame) {
        EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Paused) << "frame " << frame;
        // Only a changed text is added, so hundreds of frames shrink to the sequence of numbers
        // shown. A number that came back later would appear twice.
        if (seen.empty() || seen.back() != number->text) seen.push_back(number->text);
        if (frame == 100) {
            // Frame 100 lies within the first second. The ASSERT proves that the jump button did
            // take the press, so a missing jump is not just a missed click.
            ASSERT_TRUE(ui.Click(hud->JumpButton()->gameObject())) << "a press while counting";
        }
        Step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(TempData::tileTimer, tileTimer) << "the run holds while counting";
    EXPECT_EQ(TempData::currentPlayerEnergy, energy);
    EXPECT_NEAR(heroine->transform().position().y, where.y, 1e-4f) << "the press did not jump her";
    // The loop stopped 12 frames short of the full count, less those the press used up, so 20
    // frames are enough to reach the end.
    ASSERT_TRUE(StepUntil([] { return TempData::CurrentPlayerState == PlayerState::Alive; }, 20));
    EXPECT_EQ(number->text, "GO!");
    Step(10);
    EXPECT_GT(TempData::tileTimer, tileTimer);
    // The allowance is wider than during the count because the run is moving again, yet still far
    // too small for a jump.
    EXPECT_NEAR(heroine->transform().position().y, where.y, 0.05f) << "no jump was kept for the end of the count";

    // Paused again while counting: the count stops under the pause screen.
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("ResumeButton"));
    // 150 frames are 1.25 seconds, which is inside the second number of the count.
    Step(150);
    EXPECT_EQ(feedback->CountdownNumber(), 2);
    ASSERT_TRUE(ui.Click("PauseButton"));
    EXPECT_FALSE(feedback->CountingDown());
    // 400 frames are more than a full count of 360, so a count still going behind the pause screen
    // would have restarted the run by now.
    Step(400);
    ExpectPaused();
    ASSERT_TRUE(ui.Click("ResumeButton"));
    EXPECT_EQ(feedback->CountdownNumber(), 3) << "a new count from the top";
}

TEST_F(MenuPauseTest, RestartStartsAFreshRunOfTheSameMode) {
    StartEndlessRun();
    TempData::SetScoreThisRun(5000);
    // The number of runs is read from the class and not from this scene, so the test compares it
    // with its value just before the restart.
    const int runs = GameController::RunsStarted();
    UiDriver ui(*app);
    ui.Press(Key::Escape);
    ASSERT_TRUE(ui.Click("RestartButton"));
    EXPECT_EQ(GameController::RunsStarted(), runs + 1);
    EXPECT_EQ(TempData::ScoreThisRun(), 0);
    EXPECT_EQ(hud->gummyBearsCollectedText->text, "0");
    EXPECT_EQ(TempData::CurrentGameMode, GameMode::Endless);
    // A restart has no countdown: the run must already be going right after the click, unlike
    // after a resume.
    ExpectRunning();
    EXPECT_EQ(std::count(menus->MenuStack().begin(), menus->MenuStack().end(), pause), 0)
        << "the pause screen is gone from the stack";
}

TEST_F(MenuPauseTest, LeavingAStageLogsItsNumberFromOne) {
    StartStageRun();
    // The stage number counts from zero and the log from one, so 2 is written as level 3. A stage
    // run logs the plain name "Park", without the endless ending.
    TempData::currentStageNumber = 2;
    UiDriver ui(*app);
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("ExitButton"));
    EXPECT_NE(AnalyticsLog().find(R"({"event":"LevelAborted","params":[{"name":"Level","value":3},)"
                                  R"({"name":"Stage","value":"Park"}]})"),
              std::string::npos)
        << AnalyticsLog();
}

TEST_F(MenuPauseTest, BackFromTheLobbyAfterExitNeverBringsTheLeftRunBack) {
    StartStageRun();
    UiDriver ui(*app);
    ASSERT_TRUE(ui.Click("PauseButton"));
    ASSERT_TRUE(ui.Click("ExitButton"));
    ASSERT_EQ(Top(), menus->menuStagesPreGame);

    ui.Press(Key::Escape);
    EXPECT_NE(Top(), pause);
    EXPECT_NE(Top(), hud);
    EXPECT_FALSE(pause->IsPanelShowing()) << "the pause screen of the left run is not uncovered";
    EXPECT_FALSE(hud->IsPanelShowing());
    // The whole stack is searched, not just its top, because a buried pause screen or HUD would
    // come up on a later back press.
    EXPECT_EQ(std::count(menus->MenuStack().begin(), menus->MenuStack().end(), pause), 0);
    EXPECT_EQ(std::count(menus->MenuStack().begin(), menus->MenuStack().end(), hud), 0);
    ASSERT_NE(Top(), nullptr);
    EXPECT_TRUE(Top()->IsPanelShowing()) << "a screen is shown, not a blank one";
    EXPECT_EQ(Top(), menus->menuStageSelect) << "back from the stage lobby is its map";
    ui.Press(Key::Escape);
    EXPECT_EQ(Top(), menus->menuCharacterSelect) << "back from the map is the heroine select, as its arrow";
    // The same heroine select serves more than one way of playing; this flag shows that it came
    // back for the stages.
    EXPECT_TRUE(menus->characterSelectIsStages);
    ui.Press(Key::Escape);
    // The cast gives both sides the same pointer type, which the comparison needs.
    EXPECT_EQ(Top(), static_cast<IMenu*>(menus->mainMenu)) << "and on to the main menu, no loop";
    EXPECT_TRUE(Top()->IsPanelShowing());
    Step(30);
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Dead) << "the run stays over";
}

TEST_F(MenuPauseTest, TheButtonsSitInsideTheCardWithRoomBelowTheLast) {
    StartEndlessRun();
    UiDriver ui(*app);
    ui.Press(Key::Escape);
    ExpectPaused();
    auto rectOf = [](const char* name) {
        auto* object = engine::ui::FindUiObject(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? engine::ui::RectOf(*object).CanvasRect() : engine::Rect{};
    };
    const engine::Rect card = rectOf("PauseCard");
    const engine::Rect title = rectOf("Title");
    // Here y grows upwards, so y plus h is the upper edge. With a card from 100 to 500 and a title
    // ending at 470, the gap is 30, and each button must then start at 130 or higher.
    const float topGap = (card.y + card.h) - (title.y + title.h);
    for (const char* name : {"ResumeButton", "RestartButton", "ExitButton"}) {
        SCOPED_TRACE(name);
        const engine::Rect b = rectOf(name);
        EXPECT_GE(b.x, card.x);
        EXPECT_LE(b.x + b.w, card.x + card.w);
        EXPECT_GE(b.y - card.y, topGap) << "no tighter to the rim below than the title above";
    }
}

}  // namespace
