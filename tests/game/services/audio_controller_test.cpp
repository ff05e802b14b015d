/*
 * Checks how the audio controller drives one music source and a growing set of effect sources, and
 * how the static cue calls of GameAudioPlayer reach them. The tests build an audio object from
 * silent clips over an empty in-memory settings store and read the state of the sources directly.
 * Two mutes meet in the volumes: a saved one kept in SaveData and a temporary one laid over it. A
 * Step after creation usually comes first, so that Start has applied the saved mutes before
 * anything plays.
 */
#include "game/services/audio_controller.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/progression/save_data.hpp"
#include "game/services/game_audio_player.hpp"
#include "test_support.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;

class AudioControllerTest : public testing_support::HeadlessTest {
protected:
    // The store is swapped before the reset, so that SaveData, having dropped what it loaded
    // earlier, next reads from the new empty store.
    void SetUp() override {
        HeadlessTest::SetUp();
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        SaveData::ResetKWSaveClasses();
    }
    // Another new store keeps mutes saved by one test from reaching the tests that run after it.
    void TearDown() override {
        HeadlessTest::TearDown();
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        SaveData::ResetKWSaveClasses();
    }
    // The scene's audio object with clips that stand in for the real ones.
    AudioController& Create() {
        auto& o = engine::GameObject::Create("AudioController");
        // This source must go on before the controller, which takes the source it finds for music
        // and adds its own for effects. The clips are set afterwards; hitObstacle and the jump
        // clips stay unset, and the null clip test relies on that.
        o.AddComponent<AudioSource>();
        auto& c = o.AddComponent<AudioController>();
        auto& p = o.AddComponent<GameAudioPlayer>();
        p.backgroundMusic = AudioClip::CreateSilent("music", 30.0f);
        p.slideClip = AudioClip::CreateSilent("slide", 1.2f);
        p.sweetPickup = AudioClip::CreateSilent("sweet", 0.3f);
        p.superNanuAbilityLoop = AudioClip::CreateSilent("flight", 2.0f);
        return c;
    }
    // Moves the clock without stepping the scene, which is enough for playing sources to advance
    // or end.
    static void AdvanceRealTime(float seconds) { engine::Time::BeginFrame(seconds); }
    // Counts the effect sources that hold the clip, whether or not they are playing. The
    // comparison is made first, then added as 1 or 0.
    static int PoolHolding(const AudioController& c, const engine::AudioClipRef& clip) {
        int n = 0;
        for (auto* s : c.audioPool) n += s->clip() == clip;
        return n;
    }
};

TEST_F(AudioControllerTest, CreationPublishesInstanceAndMakesFiveSilentPoolSources) {
    auto& c = Create();
    EXPECT_EQ(AudioController::Instance, &c);
    // Six is the music source plus five for effects. No Step has run yet, so they are made while
    // the component is being added, not in Start.
    auto sources = c.gameObject().GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 6u);
    EXPECT_EQ(c.musicSource, sources[0]) << "the source that was already there plays music";
    ASSERT_EQ(c.audioPool.size(), 5u);
    for (auto* s : c.audioPool) EXPECT_EQ(s->volume(), 0.0f);
    // Both static pointers have to be cleared along with the object, or a later static cue call
    // would reach a destroyed component.
    engine::GameObject::Destroy(&c.gameObject());
    Step();
    EXPECT_EQ(AudioController::Instance, nullptr);
    EXPECT_EQ(GameAudioPlayer::Instance, nullptr);
}

TEST_F(AudioControllerTest, StartAppliesTheSavedMutesAndTemporaryMuteNeverSavesThem) {
    struct Case {
        bool musicMuted, sfxMuted;
    };
    // With music muted and effects not, the volumes are 0 and 1 after Start, 0 and 0 under the
    // temporary mute, then 0 and 1 again, while the saved flags stay true and false throughout.
    for (Case k : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "music muted " << k.musicMuted << ", effects muted " << k.sfxMuted);
        SaveData::IsMusicMuted.Set(k.musicMuted);
        SaveData::IsSFXMuted.Set(k.sfxMuted);
        auto& c = Create();
        Step();  // Start
        float music = k.musicMuted ? 0.0f : 0.7f, sfx = k.sfxMuted ? 0.0f : 1.0f;
        EXPECT_FLOAT_EQ(c.musicSource->volume(), music);
        for (auto* s : c.audioPool) EXPECT_FLOAT_EQ(s->volume(), sfx);

        c.SetAllMutedTemporary(true);
        EXPECT_EQ(c.musicSource->volume(), 0.0f);
        for (auto* s : c.audioPool) EXPECT_EQ(s->volume(), 0.0f);
        c.SetAllMutedTemporary(false);
        // Restoring leaves a saved mute in force (music muted stays at 0).
        EXPECT_FLOAT_EQ(c.musicSource->volume(), music);
        for (auto* s : c.audioPool) EXPECT_FLOAT_EQ(s->volume(), sfx);
        EXPECT_EQ(SaveData::IsMusicMuted.Get(), k.musicMuted);
        EXPECT_EQ(SaveData::IsSFXMuted.Get(), k.sfxMuted);
        // Saved mutes are applied in Start, so each round needs a new controller; the Step carries
        // out the destroy before the next one is created.
        engine::GameObject::Destroy(&c.gameObject());
        Step();
    }
}

TEST_F(AudioControllerTest, MuteSettingsAreSavedAndSurviveAReload) {
    auto& c = Create();
    Step();
    // The setters store the flag and change the volume in the same call; no Step is needed before
    // either can be read.
    c.SetMusicMuted(true);
    c.SetSFXMuted(true);
    SaveData::ResetKWSaveClasses();  // read back from the store
    EXPECT_TRUE(SaveData::IsMusicMuted.Get());
    EXPECT_TRUE(SaveData::IsSFXMuted.Get());
    EXPECT_EQ(c.musicSource->volume(), 0.0f);
    c.SetMusicMuted(false);
    EXPECT_FLOAT_EQ(c.musicSource->volume(), 0.7f);
}

TEST_F(AudioControllerTest, PlayMusicKeepsASavedMusicMuteWhicheverStartsFirst) {
    // The mute is saved before the controller exists. Starting music at 0.7 without looking at the
    // saved flag would make it audible until Start.
    SaveData::IsMusicMuted.Set(true);
    auto& c = Create();
    // The run controller may start the music before the controller's own Start.
    GameAudioPlayer::PlayBackgroundMusic();
    EXPECT_TRUE(c.musicSource->isPlaying());
    EXPECT_TRUE(c.musicSource->loop());
    EXPECT_EQ(c.musicSource->volume(), 0.0f);
    Step();
    GameAudioPlayer::PlayBackgroundMusic();
    EXPECT_EQ(c.musicSource->volume(), 0.0f) << "and after it";
    // Either mute alone is enough for silence. Here the saved one is lifted while the temporary
    // one holds, so the volume stays 0 and becomes 0.7 only when both are off.
    c.SetAllMutedTemporary(true);
    c.SetMusicMuted(false);  // the settings screen cannot lift an advert's silence
    GameAudioPlayer::PlayBackgroundMusic();
    EXPECT_EQ(c.musicSource->volume(), 0.0f);
    c.SetAllMutedTemporary(false);
    EXPECT_FLOAT_EQ(c.musicSource->volume(), 0.7f);
    GameAudioPlayer::PlayBackgroundMusic();
    EXPECT_FLOAT_EQ(c.musicSource->volume(), 0.7f);
    EXPECT_EQ(c.musicSource->time(), 0.0f) << "from the start";
}

TEST_F(AudioControllerTest, TwoPlaySlideCallsRestartTheSameSourceAndOneStopSlideStopsIt) {
    auto& c = Create();
    Step();
    auto slide = GameAudioPlayer::Instance->slideClip;
    GameAudioPlayer::PlaySlide();
    // Half a second is well inside the 1.2 second clip, so the time cannot have wrapped round and
    // a later reading of 0 means a restart.
    AdvanceRealTime(0.5f);
    AudioSource* first = nullptr;
    for (auto* s : c.audioPool)
        if (s->clip() == slide) first = s;
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->time(), 0.4f);
    GameAudioPlayer::PlaySlide();
    EXPECT_EQ(PoolHolding(c, slide), 1);
    EXPECT_EQ(first->clip(), slide);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(first->loop());
    EXPECT_EQ(first->time(), 0.0f) << "restarted";
    // Both calls shared a source, so one stop is enough. It also clears the loop flag and the
    // clip, leaving the source free for another sound.
    GameAudioPlayer::StopSlide();
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(first->loop());
    EXPECT_EQ(PoolHolding(c, slide), 0);
    EXPECT_EQ(c.audioPool.size(), 5u);
}

TEST_F(AudioControllerTest, SourcesAddedOnDemandFollowTheMuteAndUnmuteReachesThem) {
    auto& c = Create();
    Step();
    c.SetSFXMuted(true);
    std::vector<engine::AudioClipRef> loops;
    // Looping sources never end, so none can be reused: five loops fill the initial set and the
    // last two add a source each, making seven.
    for (int i = 0; i < 7; ++i) {
        loops.push_back(AudioClip::CreateSilent("loop" + std::to_string(i), 3.0f));
        c.PlaySoundLooping(loops.back());
    }
    ASSERT_EQ(c.audioPool.size(), 7u);
    for (auto* s : c.audioPool) EXPECT_EQ(s->volume(), 0.0f);
    c.SetSFXMuted(false);
    for (auto* s : c.audioPool) EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    // Under an advert's silence a new source starts quiet too.
    c.SetAllMutedTemporary(true);
    c.PlaySound(AudioClip::CreateSilent("eighth", 1.0f));
    // The loops still occupy all seven sources, so this sound gets a new one at the back. It
    // really plays, only at volume 0, and is not dropped.
    ASSERT_EQ(c.audioPool.size(), 8u);
    EXPECT_EQ(c.audioPool.back()->volume(), 0.0f);
    EXPECT_TRUE(c.audioPool.back()->isPlaying());
}

TEST_F(AudioControllerTest, AnEndedSourceIsReusedBeforeTheSetGrows) {
    auto& c = Create();
    Step();
    // Five sounds of 0.2 seconds occupy the whole set; after 0.3 seconds all have ended, so the
    // sixth goes to the first source and the size stays five.
    for (int i = 0; i < 5; ++i) c.PlaySound(AudioClip::CreateSilent("short" + std::to_string(i), 0.2f));
    AdvanceRealTime(0.3f);
    auto next = AudioClip::CreateSilent("next", 0.2f);
    c.PlaySound(next);
    EXPECT_EQ(c.audioPool.size(), 5u);
    EXPECT_EQ(c.audioPool[0]->clip(), next) << "the first source that is not playing";
}

TEST_F(AudioControllerTest, TenPickupSoundsInOneFrameAllPlay) {
    auto& c = Create();
    Step();
    for (int i = 0; i < 10; ++i) GameAudioPlayer::PlaySweetPickup();
    // One-shots overlap on a single source, so a burst of pickups neither cuts itself off nor
    // makes the set grow.
    EXPECT_EQ(c.audioPool[0]->playingOneShots(), 10);
    EXPECT_EQ(c.audioPool[0]->clip(), nullptr) << "one-shots leave the source's clip alone";
    EXPECT_EQ(c.audioPool.size(), 5u);
}

TEST_F(AudioControllerTest, StopAllSFXStopsEveryEffectButNotTheMusic) {
    auto& c = Create();
    Step();
    GameAudioPlayer::PlayBackgroundMusic();
    GameAudioPlayer::PlaySlide();
    GameAudioPlayer::PlaySuperNanuAbilityLooping();
    c.PlaySoundLooping(AudioClip::CreateSilent("third", 2.0f));
    GameAudioPlayer::PlaySweetPickup();
    // The three loops account for the count of 3; the pickup is a one-shot and occupies no further
    // source.
    int busy = 0;
    for (auto* s : c.audioPool) busy += s->isPlaying();
    ASSERT_EQ(busy, 3);
    c.StopAllSFX();
    for (auto* s : c.audioPool) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(s->loop());
        EXPECT_EQ(s->clip(), nullptr);
        EXPECT_EQ(s->playingOneShots(), 0);
    }
    EXPECT_TRUE(c.musicSource->isPlaying());
}

TEST_F(AudioControllerTest, NullClipsAndMissingControllersDoNothing) {
    GameAudioPlayer::PlaySweetPickup();  // no audio object in the scene yet
    GameAudioPlayer::PlayJump();
    auto& c = Create();
    Step();
    // The same null rule is checked at both levels: directly on the controller, and through cues
    // whose clip or clip list is empty.
    c.PlayMusic(nullptr);
    c.PlaySound(nullptr);
    c.PlaySoundOneShot(nullptr);
    c.StopSound(nullptr);
    GameAudioPlayer::PlayHitObstacle();  // its clip was never set
    GameAudioPlayer::PlayJump();         // no jump clips
    EXPECT_FALSE(c.musicSource->isPlaying());
    for (auto* s : c.audioPool) {
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->playingOneShots(), 0);
    }
}

}  // namespace
