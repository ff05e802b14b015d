// Runs played with real input (keys and a pad, through the input layer, on frames of
// varying length as a window gives them) are kept as replays, and watching the last
// run again plays the same run frame for frame, counts nothing, and goes back to the
// summary. A stage keeps its best run only, and a replay the game cannot play says so.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../ui/hud_test_scene.hpp"
#include "engine/app/replay.hpp"
#include "engine/core/random.hpp"
#include "engine/input/gamepads.hpp"
#include "engine/input/input.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/background_writes.hpp"
#include "engine/platform/files.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/run_replays.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/progression/save_data.hpp"
#include "game/demo/pointer_presser.hpp"
#include "game/online/kw_consent.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/menu_level_summary.hpp"
#include "engine/ui/button.hpp"

namespace {

struct Frame {
    engine::Vec3 at;
    int score = 0;
    bool operator==(const Frame&) const = default;
};

class RunReplaysTest : public hud_test::HudSceneTest {
protected:
    void TearDown() override {
        pad.reset();
        engine::Gamepads::Stop();
        HudSceneTest::TearDown();
    }
    Player* Heroine() { return PlayerController::Instance()->currentCharacter; }
    Frame Now() { return {Heroine()->transform().position(), TempData::ScoreThisRun()}; }
    bool Alive() { return TempData::CurrentPlayerState == PlayerState::Alive; }
    // The replays are written beside the frames: a test looking at them waits for that.
    std::string Last() {
        engine::BackgroundWrites::Finish();
        return engine::Files::UserDataPath(RunReplays::LastRunFile());
    }
    std::string Best() {
        engine::BackgroundWrites::Finish();
        return engine::Files::UserDataPath(RunReplays::BestRunFile(EnvironmentType::Park, 0));
    }

    // Frames of 1/50 to 1/70 s, as a window's vary; the same for the same frame count.
    void VaryFrameTimes() {
        app->frameTimeHook = [n = 0](float) mutable { return 1.0f / static_cast<float>(50 + (n++ * 7) % 21); };
    }

    // The park's first stage played by keys and pad until the run ends: Space held
    // for a few frames and the pad's A tapped, in turns, B held to slide now and then.
    std::vector<Frame> PlayStageWithInput(bool& leftTheGround, bool start = true) {
        pad = std::make_unique<engine::VirtualGamepad>();
        EXPECT_TRUE(pad->attached());
        VaryFrameTimes();
        if (start) StartStageRun();
        std::vector<Frame> trace;
        leftTheGround = false;
        for (int frame = 0; frame < 60 * 90 && Alive(); ++frame) {
            int phase = frame % 95;
            engine::Input::SetKey(engine::Key::Space, frame % 190 < 95 && phase >= 20 && phase < 26);
            if (frame % 190 >= 95 && phase == 20) pad->Press(engine::PadButton::A);
            if (frame % 190 >= 95 && phase == 23) pad->Release(engine::PadButton::A);
            if (frame % 380 == 60) pad->Press(engine::PadButton::B);
            if (frame % 380 == 75) pad->Release(engine::PadButton::B);
            Step();
            if (Alive() && !Heroine()->IsOnGround) leftTheGround = true;
            trace.push_back(Now());
        }
        engine::Input::SetKey(engine::Key::Space, false);
        pad->Release(engine::PadButton::A);
        pad->Release(engine::PadButton::B);
        return trace;
    }

    void SetUp() override {
        HudSceneTest::SetUp();
        SaveData::HasRated.Set(true);           // no rate request over the summary,
        KWConsent::CompleteConsent(true, false);  // nor the advert question,
        // nor adverts between runs.
        ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"),
                                                   R"({"FirstOpenInterstitialShown": 0, "DeathsBetweenInterstitials": 0})"));
        KWAnalytics::Create(KWRemoteConfigData::Instance());
    }
    void SettleSummary() { Step(240); }

    std::vector<Frame> Watch() {
        std::string why;
        EXPECT_TRUE(GameController::Instance()->WatchLastRun(why)) << why;
        std::vector<Frame> trace;
        for (int frame = 0; frame < 60 * 100 && RunReplays::watching(); ++frame) {
            Step();
            if (RunReplays::watching() || trace.size() < static_cast<size_t>(RunReplays::framesWatched())) {
                trace.push_back(Now());
            }
        }
        return trace;
    }

    std::unique_ptr<engine::VirtualGamepad> pad;
};

TEST_F(RunReplaysTest, ARunPlayedByKeysAndPadIsWatchedAgainFrameForFrameAndCountsNothing) {
    bool leftTheGround = false;
    auto played = PlayStageWithInput(leftTheGround);
    ASSERT_FALSE(Alive()) << "the run ended";
    ASSERT_TRUE(leftTheGround) << "the keys and the pad reached the run";
    auto replay = RunReplays::Read(Last());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->score, played.back().score);
    bool keys = false, padButtons = false;
    for (const auto& f : replay->frames) {
        keys = keys || f.input.find("k1") != std::string::npos;      // Space held
        padButtons = padButtons || f.input.find("p0") != std::string::npos;  // A held
    }
    EXPECT_TRUE(keys && padButtons);
    EXPECT_TRUE(std::filesystem::exists(Best())) << "the stage's first run is its best";
    SettleSummary();

    const int wallet = PlayerInventory::coins.Get();
    const int score = TempData::ScoreThisRun();
    const auto lastBytes = engine::Files::ReadText(Last());
    auto watched = Watch();
    EXPECT_FALSE(RunReplays::watching());
    EXPECT_FALSE(RunReplays::lastMismatch()) << "at frame " << RunReplays::lastMismatch().value_or(0);
    EXPECT_EQ(static_cast<size_t>(RunReplays::framesWatched()), replay->frames.size());
    ASSERT_EQ(watched.size(), played.size());
    // Every frame she ran; on the last one the run ended, and the played run's summary
    // came up where the watched one stops.
    for (size_t i = 0; i + 1 < played.size(); ++i) {
        ASSERT_EQ(watched[i], played[i]) << "frame " << i;
    }
    EXPECT_EQ(watched.back().score, played.back().score);
    // Nothing counted twice, the summary of the run back as it was.
    EXPECT_EQ(PlayerInventory::coins.Get(), wallet);
    EXPECT_EQ(TempData::ScoreThisRun(), score);
    EXPECT_EQ(engine::Files::ReadText(Last()), lastBytes);
    EXPECT_FALSE(Alive());
    Step(5);
    EXPECT_TRUE(menus->menuLevelSummary->IsPanelShowing());
    EXPECT_FALSE(menus->menuHUD->IsPanelShowing());
}

TEST_F(RunReplaysTest, EscapeLeavesAWatchedRunForTheSummaryAndAStageKeepsOnlyItsBestRun) {
    bool leftTheGround = false;
    PlayStageWithInput(leftTheGround);
    ASSERT_FALSE(Alive());
    SettleSummary();
    auto best = engine::Files::ReadText(Best());
    ASSERT_TRUE(best);
    const int score = TempData::ScoreThisRun();

    std::string why;
    ASSERT_TRUE(GameController::Instance()->WatchLastRun(why)) << why;
    Step(120);
    EXPECT_TRUE(RunReplays::watching());
    EXPECT_TRUE(Alive());
    EXPECT_TRUE(menus->menuHUD->IsPanelShowing());
    engine::Input::SetKey(engine::Key::Escape, true);
    Step();
    engine::Input::SetKey(engine::Key::Escape, false);
    Step(5);
    EXPECT_FALSE(RunReplays::watching());
    EXPECT_FALSE(Alive());
    EXPECT_EQ(TempData::ScoreThisRun(), score) << "the summary's run, not the part watched";
    EXPECT_TRUE(menus->menuLevelSummary->IsPanelShowing());
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());

    // A worse run (nobody plays it: she falls early) is the last run, not the best.
    app->frameTimeHook = nullptr;
    StartStageRun();
    ASSERT_TRUE(StepUntil([this] { return !Alive(); }, 60 * 90));
    ASSERT_LT(TempData::ScoreThisRun(), score);
    EXPECT_EQ(engine::Files::ReadText(Best()), best);
    auto last = RunReplays::Read(Last());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->score, TempData::ScoreThisRun());
}

TEST_F(RunReplaysTest, AReplayOfOtherContentOrADamagedOneIsRefusedWithALineForThePlayer) {
    StartStageRun();
    ASSERT_TRUE(StepUntil([this] { return !Alive(); }, 60 * 90));
    SettleSummary();
    auto text = engine::Files::ReadText(Last());
    ASSERT_TRUE(text);

    struct Case {
        const char* name;
        std::string (*change)(std::string);
        const char* says;
    };
    const Case cases[] = {
        {"recorded with other levels",
         [](std::string t) {
             auto at = t.find("content=") + 8;
             t.replace(at, t.find(' ', at) - at, "12345");
             return t;
         },
         "other levels"},
        {"cut in its header", [](std::string t) { return t.substr(0, t.find("score=")); }, "no replay"},
        {"a damaged frame line",
         [](std::string t) {
             t.replace(t.find("\nF ") + 3, 1, "x");
             return t;
         },
         "no replay"},
        {"not a replay", [](std::string) { return std::string("hello\n"); }, "no replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine::Files::WriteTextAtomic(Last(), c.change(*text)));
        std::string why;
        EXPECT_FALSE(GameController::Instance()->WatchLastRun(why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_FALSE(RunReplays::watching());
        EXPECT_FALSE(Alive());
    }
}

// The levels' hash is kept between runs: it must follow every edit of the files,
// one that keeps the file's size included, and come back when the edit is undone.
TEST_F(RunReplaysTest, TheLevelsHashFollowsEveryEditOfTheLevelFiles) {
    namespace fs = std::filesystem;
    const uint64_t shipped = RunReplays::ContentHash();
    const std::string content = UseEditableContentCopy();
    const uint64_t original = RunReplays::ContentHash();
    EXPECT_EQ(original, shipped) << "copies of the same files hash the same";
    const std::string file = content + "/LevelData_Segments.json";
    const auto text = engine::Files::ReadText(file);
    ASSERT_TRUE(text && text->size() > 2);

    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, *text + " "));
    const uint64_t longer = RunReplays::ContentHash();
    EXPECT_NE(longer, original);

    // Same size: the first blank of the file becomes a tab, stamped a second later.
    std::string sameSize = *text;
    const size_t blank = sameSize.find(' ');
    ASSERT_NE(blank, std::string::npos);
    sameSize[blank] = '\t';
    const auto stamp = fs::last_write_time(file);
    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, sameSize));
    fs::last_write_time(file, stamp + std::chrono::seconds(1));
    const uint64_t edited = RunReplays::ContentHash();
    EXPECT_NE(edited, original);
    EXPECT_NE(edited, longer);

    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, *text));
    EXPECT_EQ(RunReplays::ContentHash(), original);
    engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
    EXPECT_EQ(RunReplays::ContentHash(), shipped);
}

// The scene's start hashes the levels beside the frames: the run's start takes that
// hash only while the files are as they were hashed.
TEST_F(RunReplaysTest, TheLevelsHashedAheadGiveTheSameHashAndAnEditMeanwhileIsSeen) {
    const uint64_t shipped = RunReplays::ContentHash();
    const std::string content = UseEditableContentCopy();
    RunReplays::HashContentAhead();
    EXPECT_EQ(RunReplays::ContentHash(), shipped) << "the copy, hashed beside the frames";

    const std::string file = content + "/LevelData_Segments.json";
    const auto text = engine::Files::ReadText(file);
    ASSERT_TRUE(text && text->size() > 2);
    RunReplays::HashContentAhead();
    ASSERT_TRUE(engine::Files::WriteTextAtomic(file, *text + " "));
    const uint64_t edited = RunReplays::ContentHash();
    EXPECT_NE(edited, shipped) << "the edit made while the levels were hashed";
    // The same as hashing the edited files in the frame.
    engine::Files::SetContentDir(CRANKY_CONTENT_DIR);
    EXPECT_EQ(RunReplays::ContentHash(), shipped);
    engine::Files::SetContentDir(content);
    EXPECT_EQ(RunReplays::ContentHash(), edited);
}

TEST_F(RunReplaysTest, ATemporaryFileLeftByACrashGoesAndADamagedBestRunIsReplaced) {
    std::filesystem::create_directories(engine::Files::UserDataPath("replays"));
    // Another stage's: this run's own writes use (and rename away) its best file's temporary name.
    const std::string leftover =
        engine::Files::UserDataPath(RunReplays::BestRunFile(EnvironmentType::City, 4)) + ".tmp";
    ASSERT_TRUE(engine::Files::WriteTextAtomic(leftover, "cranky-run-replay 1\ncontent="));
    ASSERT_TRUE(engine::Files::WriteTextAtomic(Best(), "cranky-run-replay 1\nscore=oops\n"));
    StartStageRun();
    ASSERT_TRUE(StepUntil([this] { return !Alive(); }, 60 * 90));
    EXPECT_FALSE(std::filesystem::exists(leftover));
    auto best = RunReplays::Read(Best());
    ASSERT_TRUE(best) << "the damaged best run was replaced by this one";
    EXPECT_EQ(best->score, TempData::ScoreThisRun());
    EXPECT_FALSE(best->ghost.empty());
}

// The session recorder (--record) with keys and a pad: the same start, the input
// played back from the file, and every check of every transform passes.
TEST_F(RunReplaysTest, ASessionRecordedWithKeysAndPadIsPlayedBackToTheSameEnd) {
    testing_support::TempDir dir;
    const std::string file = dir.File("session.replay");
    auto start = [this] {
        engine::Random::Shared().Seed(7);
        StartStageRun();
    };
    engine::Vec3 end;
    long long frames = 0;
    {
        engine::ReplayRecorder recorder;
        ASSERT_TRUE(recorder.Open(file, "seed=7"));
        recorder.Attach(*app);
        pad = std::make_unique<engine::VirtualGamepad>();
        start();
        for (int frame = 0; frame < 60 * 60 && Alive(); ++frame, ++frames) {
            engine::Input::SetKey(engine::Key::Space, frame % 150 >= 40 && frame % 150 < 46);
            if (frame % 150 == 110) pad->Press(engine::PadButton::A);
            if (frame % 150 == 114) pad->Release(engine::PadButton::A);
            Step();
        }
        end = Heroine()->transform().position();
        recorder.Close();
        app->frameTimeHook = nullptr;
        app->inputHook = nullptr;
        app->updatesDoneHook = nullptr;
    }
    auto text = engine::Files::ReadText(file);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(" k1"), std::string::npos) << "Space is in the file";
    EXPECT_NE(text->find("p0"), std::string::npos) << "the pad's A is in the file";

    pad.reset();
    engine::Gamepads::Stop();
    TearDown();
    SetUp();
    engine::ReplayPlayer player;
    ASSERT_TRUE(player.Open(file)) << player.error();
    player.Attach(*app);
    start();
    for (long long i = 0; i < frames; ++i) Step();
    EXPECT_FALSE(player.mismatchFrame()) << "differs at frame " << player.mismatchFrame().value_or(0);
    EXPECT_GT(player.checksPassed(), 10u);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(Heroine()->transform().position(), end);
}

class RunReplaysOnScreenTest : public RunReplaysTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    void Shot(const char* name) {
        const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
        if (!dir) return;
        app->RenderNow();
        app->backend().SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }
    void Click(engine::ui::Button& button) {
        PointerPresser presser;
        presser.Press(button.gameObject());
        Step();
        presser.Step(FrameTime());
        Step();
    }
};

TEST_F(RunReplaysOnScreenTest, TheSummarysWatchButtonPlaysTheRunAgainAndBringsTheSummaryBack) {
    // A first run nobody plays fails; RETRY starts the run that is played and watched,
    // as a player starts runs: by a button.
    StartStageRun();
    ASSERT_TRUE(StepUntil([this] { return !Alive(); }, 60 * 90));
    SettleSummary();
    auto* summary = dynamic_cast<MenuLevelSummary*>(menus->menuLevelSummary);
    ASSERT_TRUE(summary && summary->IsPanelShowing());
    VaryFrameTimes();
    Click(*summary->stagesFailed.retryButton);
    ASSERT_TRUE(Alive());
    bool leftTheGround = false;
    auto played = PlayStageWithInput(leftTheGround, false);
    app->frameTimeHook = nullptr;  // the watched run brings its own frame times
    SettleSummary();
    ASSERT_FALSE(Alive());
    ASSERT_TRUE(summary->IsPanelShowing());
    ASSERT_TRUE(summary->watchButton->gameObject().activeInHierarchy());
    Shot("summary_watch_button");

    Click(*summary->watchButton);
    ASSERT_TRUE(RunReplays::watching());
    EXPECT_FALSE(summary->IsPanelShowing());
    EXPECT_TRUE(menus->menuHUD->IsPanelShowing());
    auto* hudScreen = dynamic_cast<MenuHUD*>(menus->menuHUD);
    Step(static_cast<int>(played.size() / 2));
    EXPECT_TRUE(hudScreen->replayBanner->activeInHierarchy()) << "the player sees it is a replay";
    ASSERT_TRUE(RunReplays::watching()) << RunReplays::framesWatched() << " of " << played.size() << " "
                                        << RunReplays::lastMismatch().value_or(-1);
    EXPECT_EQ(Now(), played[static_cast<size_t>(RunReplays::framesWatched()) - 1]);
    Shot("watching_last_run");
    ASSERT_TRUE(StepUntil([] { return !RunReplays::watching(); }, static_cast<int>(played.size())));
    EXPECT_FALSE(RunReplays::lastMismatch());
    Step(30);
    EXPECT_TRUE(summary->IsPanelShowing());
    EXPECT_TRUE(summary->watchButton->gameObject().activeInHierarchy()) << "and it can be watched once more";
    EXPECT_FALSE(KWMsgBox::IsShowingDialog());
    EXPECT_FALSE(hudScreen->replayBanner->activeInHierarchy());
    GameController::Instance()->RestartGame();
    Step();
    ASSERT_TRUE(Alive());
    EXPECT_FALSE(hudScreen->replayBanner->activeInHierarchy()) << "a run played is no replay";
}

}  // namespace
