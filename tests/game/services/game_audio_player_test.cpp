/*
 * Checks the sound cues against the real content files: that they load, have suitable lengths, and
 * that each static Play call starts the right clip. CreateAudio builds the scene's audio object
 * through CreateSceneAudio and takes one Step, after which the static calls find it through the
 * Instance pointers. Tests about loading read the clip fields and the captured log, while tests
 * about playback install a recording mixer and look at the voices it was asked to start.
 */
#include "game/services/game_audio_player.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/progression/save_data.hpp"
#include "game/services/audio_controller.hpp"
#include "test_support.hpp"
#include "tests/engine/audio/recording_mixer.hpp"

namespace {

class GameAudioPlayerTest : public testing_support::HeadlessTest {
protected:
    // An empty store and a reset SaveData keep mutes saved by an earlier test out of this one.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        SaveData::ResetKWSaveClasses();
    }
    void TearDown() override {
        HeadlessTest::TearDown();
        SaveData::ResetKWSaveClasses();
    }
    // The Step lets the new components run Start before the caller plays anything. The music track
    // is a parameter so that a test can ask for another one, even one that does not exist.
    GameAudioPlayer& CreateAudio(const std::string& music = GameAudioPlayer::kMainSceneMusic) {
        auto& p = CreateSceneAudio(*engine::SceneManager::Instance().ActiveScene(), music);
        Step();
        return p;
    }
};

TEST_F(GameAudioPlayerTest, EveryNamedClipFileExistsAndLoads) {
    auto files = GameAudioPlayer::AllClipFiles();
    // A set drops duplicates, so equal sizes mean no name occurs twice.
    EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size()) << "no file named twice";
    for (const auto& f : files) {
        SCOPED_TRACE(f);
        // The disk check needs the content folder in front, while Load takes the bare relative
        // name. Checking both tells a missing file from one that exists but cannot be decoded.
        EXPECT_TRUE(std::filesystem::exists(std::string(CRANKY_CONTENT_DIR) + "/" + f));
        auto clip = engine::AudioClip::Load(f);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.04f);
    }
}

TEST_F(GameAudioPlayerTest, LoadClipsFillsEveryCueAndKeepsPickupsAndJumpsShort) {
    // The capture has to exist before the audio is created, because missing clips are logged
    // during loading.
    engine::LogCapture log;
    auto& p = CreateAudio();
    EXPECT_EQ(log.Count("AudioClip::"), 0) << "no clip missing";
    ASSERT_NE(p.backgroundMusic, nullptr);
    EXPECT_GE(p.backgroundMusic->length(), 20.0f);
    // Each entry pairs a file with a pointer to the member it fills, so a cue added to the table
    // is covered here without a new line.
    for (const auto& f : GameAudioPlayer::CueClipFiles()) EXPECT_NE(p.*f.field, nullptr) << f.file;
    ASSERT_EQ(p.jumpClips.size(), 3u);
    for (const auto& j : p.jumpClips) EXPECT_LT(j->length(), 0.5f) << j->name();
    // These four fields share one type, so a plain list of member pointers can be looped over. The
    // parentheses below are needed because the arrow binds tighter than the member pointer
    // operator.
    for (auto field : {&GameAudioPlayer::sweetPickup, &GameAudioPlayer::silverCoinPickup,
                       &GameAudioPlayer::goldCoinPickup, &GameAudioPlayer::largeGoldCoinPickup})
        EXPECT_LT((p.*field)->length(), 0.5f) << (p.*field)->name();
    EXPECT_EQ(GameAudioPlayer::Instance, &p);
    EXPECT_NE(AudioController::Instance, nullptr);
}

// The tracks run a few minutes, so their seam comes round rarely; the run's HUD
// cues stay short enough for what they mark (a countdown tick inside its second).
TEST_F(GameAudioPlayerTest, TheTracksLastMinutesAndTheHudCuesStayShort) {
    for (const char* track : {GameAudioPlayer::kMainSceneMusic, GameAudioPlayer::kTutorialSceneMusic}) {
        auto clip = engine::AudioClip::Load(track);
        ASSERT_NE(clip, nullptr) << track;
        EXPECT_GE(clip->length(), 120.0f) << track;
    }
    auto& p = CreateAudio();
    // Each row gives a clip field and the length it must stay under, in seconds. A tick of 0.5
    // seconds or more would fail, which leaves at least half of its second quiet.
    struct Case {
        engine::AudioClipRef GameAudioPlayer::*field;
        float maxSeconds;
    } cases[] = {{&GameAudioPlayer::countdownTick, 0.5f},
                 {&GameAudioPlayer::countdownGo, 0.6f},
                 {&GameAudioPlayer::coinToCounter, 0.2f},
                 {&GameAudioPlayer::runOver, 1.5f}};
    for (const Case& c : cases) {
        ASSERT_NE(p.*c.field, nullptr);
        EXPECT_LT((p.*c.field)->length(), c.maxSeconds) << (p.*c.field)->name();
    }
}

TEST_F(GameAudioPlayerTest, AMissingTrackLeavesTheMusicSilentWithOneLine) {
    engine::LogCapture log;
    // A track that cannot be loaded leaves the field null and logs exactly one line. Playing the
    // music afterwards is then a harmless call that starts nothing.
    auto& p = CreateAudio("audio/no_such_track.ogg");
    EXPECT_EQ(p.backgroundMusic, nullptr);
    EXPECT_EQ(log.Count("AudioClip:: Missing clip audio/no_such_track.ogg"), 1);
    GameAudioPlayer::PlayBackgroundMusic();
    EXPECT_FALSE(AudioController::Instance->musicSource->isPlaying());
}

TEST_F(GameAudioPlayerTest, EachCuePlaysItsOwnClipTheWayItsRowSays) {
    // The recorder goes in before the audio object is made, so that voices started by the cues are
    // noted there.
    auto& mixer = testing_support::RecordingMixer::Install();
    auto& p = CreateAudio();
    // One row per cue: the name for failure messages, the call, the field whose clip must be
    // heard, and whether the voice must loop. The slide, the ability loop and the music are the
    // looping ones.
    struct Row {
        const char* cue;
        std::function<void()> play;
        engine::AudioClipRef GameAudioPlayer::*clip;
        bool looping;
    };
    const Row rows[] = {
        {"PlayHitObstacle", GameAudioPlayer::PlayHitObstacle, &GameAudioPlayer::hitObstacle, false},
        {"PlaySweetPickup", GameAudioPlayer::PlaySweetPickup, &GameAudioPlayer::sweetPickup, false},
        {"PlaySilverCoinPickup", GameAudioPlayer::PlaySilverCoinPickup, &GameAudioPlayer::silverCoinPickup, false},
        {"PlayGoldCoinPickup", GameAudioPlayer::PlayGoldCoinPickup, &GameAudioPlayer::goldCoinPickup, false},
        {"PlayLargeGoldCoinPickup", GameAudioPlayer::PlayLargeGoldCoinPickup, &GameAudioPlayer::largeGoldCoinPickup, false},
        {"PlayBoostPowerupPickup", GameAudioPlayer::PlayBoostPowerupPickup, &GameAudioPlayer::boostPowerupPickup, false},
        {"PlayEnergyPowerupPickup", GameAudioPlayer::PlayEnergyPowerupPickup, &GameAudioPlayer::energyPowerupPickup, false},
        {"PlayGiantPowerupPickup", GameAudioPlayer::PlayGiantPowerupPickup, &GameAudioPlayer::giantPowerupPickup, false},
        {"PlayMagnetPowerupPickup", GameAudioPlayer::PlayMagnetPowerupPickup, &GameAudioPlayer::magnetPowerupPickup, false},
        {"PlayCoinPowerupPickup", GameAudioPlayer::PlayCoinPowerupPickup, &GameAudioPlayer::obstacleToCoinPowerupPickup, false},
        {"PlayKickedObstacleAsGiant", GameAudioPlayer::PlayKickedObstacleAsGiant, &GameAudioPlayer::giantKick, false},
        {"PlayNanuAbilityActivate", GameAudioPlayer::PlayNanuAbilityActivate, &GameAudioPlayer::nanuAbilityActivate, false},
        {"PlaySuperNanuAbilityActivate", GameAudioPlayer::PlaySuperNanuAbilityActivate, &GameAudioPlayer::superNanuAbilityActivate, false},
        {"PlayAbilityDestroysObstacle", GameAudioPlayer::PlayAbilityDestroysObstacle, &GameAudioPlayer::abilityDestroysObstacle, false},
        {"PlaySlide", GameAudioPlayer::PlaySlide, &GameAudioPlayer::slideClip, true},
        {"PlaySuperNanuAbilityLooping", GameAudioPlayer::PlaySuperNanuAbilityLooping, &GameAudioPlayer::superNanuAbilityLoop, true},
        {"PlayBackgroundMusic", GameAudioPlayer::PlayBackgroundMusic, &GameAudioPlayer::backgroundMusic, true},
    };
    for (const Row& r : rows) {
        // The last voice id is kept because a cue that starts nothing would leave the previous
        // row's voice in place, and the checks below would then look at the wrong sound.
        engine::VoiceId before = mixer.last;
        r.play();
        ASSERT_NE(mixer.last, before) << r.cue << " started nothing";
        EXPECT_EQ(mixer.Last().clip, (p.*r.clip)->name()) << r.cue;
        EXPECT_EQ(mixer.Last().loop, r.looping) << r.cue;
    }
    GameAudioPlayer::StopSlide();
    GameAudioPlayer::StopSuperNanuAbilityLooping();
    // Voices that do not loop are skipped, as they may still be running. Among the looping ones
    // the two stops must have ended the slide and the ability loop, so only the voice whose clip
    // is the main track still plays.
    for (auto& [id, v] : mixer.voices) {
        if (!v.loop) continue;
        EXPECT_EQ(v.playing, v.clip == GameAudioPlayer::kMainSceneMusic) << v.clip;
    }
}

TEST_F(GameAudioPlayerTest, PlayJumpPicksAmongAllJumpClips) {
    auto& mixer = testing_support::RecordingMixer::Install();
    CreateAudio();
    // A fixed seed makes the sixty picks the same on every run, so the result cannot vary by
    // chance.
    engine::Random::Shared().Seed(7);
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        GameAudioPlayer::PlayJump();
        heard.insert(mixer.Last().clip);
    }
    // The two iterators come from separate calls, so JumpClipFiles has to return the same
    // container each time. Comparing whole sets catches both a clip that is never picked and a
    // sound that is not a jump.
    std::set<std::string> all(GameAudioPlayer::JumpClipFiles().begin(), GameAudioPlayer::JumpClipFiles().end());
    EXPECT_EQ(heard, all);
}

}  // namespace
