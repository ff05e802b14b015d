/*
 * Drives AudioSource through playing, stopping, volume changes, one-shots, cloning and
 * destruction. Two kinds of mixer stand behind it: the silent one the headless app starts with,
 * where sounds run out by the engine's real time, and RecordingMixer, which shows the voice
 * volumes a device would get. Tests that look at voices install the recorder before the source
 * starts a sound, since voices begun earlier would not be in it.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/app.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "test_support.hpp"
#include "tests/engine/audio/recording_mixer.hpp"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Time;

using testing_support::RecordingMixer;

class AudioSourceTest : public testing_support::HeadlessTest {
protected:
    // Goes in steps of 0.05 s, so it can pass the time asked for by up to about one step.
    void AdvanceRealTime(float seconds) {
        // Real time only: the sources' clock, not a whole frame of the loop.
        for (float t = 0; t < seconds; t += 0.05f) Time::BeginFrame(0.05f);
    }
    AudioSource& NewSource() { return GameObject::Create("speaker").AddComponent<AudioSource>(); }
};

TEST_F(AudioSourceTest, SilentMixerKeepsTheStateOfPlayingSources) {
    ASSERT_TRUE(Audio::silent());
    auto clip = AudioClip::Load("audio/jump_1.ogg");
    ASSERT_TRUE(clip);
    // Above 0.1 s, half the clip rounded up to 0.05 s steps still ends before the clip does: 0.11
    // s gives two steps, 0.1 s. A shorter clip could be over by the half-way check.
    ASSERT_GT(clip->length(), 0.1f);
    auto& once = NewSource();
    once.SetClip(clip);
    once.SetVolume(0.4f);
    once.Play();
    auto& looping = NewSource();
    looping.SetClip(clip);
    looping.SetLoop(true);
    looping.Play();
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FLOAT_EQ(once.volume(), 0.4f);

    AdvanceRealTime(clip->length() * 0.5f);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_GT(once.time(), 0.0f);
    // Together with the first half this is more than one and a half lengths, so the single play
    // has run out and the loop has gone round at least once.
    AdvanceRealTime(clip->length() + 0.1f);
    EXPECT_FALSE(once.isPlaying()) << "a one-time sound ends after its clip's length";
    EXPECT_EQ(once.clip(), clip) << "an ended source keeps its clip";
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_LT(looping.time(), clip->length()) << "a looping source's time wraps";

    looping.Stop();
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_EQ(looping.time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsLayerWithoutTouchingTheSourceClip) {
    auto own = AudioClip::CreateSilent("own", 5.0f);
    auto chime = AudioClip::CreateSilent("chime", 0.3f);
    auto& s = NewSource();
    s.SetClip(own);
    s.Play();
    for (int i = 0; i < 10; ++i) s.PlayOneShot(chime);
    EXPECT_EQ(s.playingOneShots(), 10);
    EXPECT_EQ(s.clip(), own);
    s.Stop();
    EXPECT_EQ(s.playingOneShots(), 10) << "stopping the source's clip lets one-shots ring out";
    AdvanceRealTime(0.4f);
    EXPECT_EQ(s.playingOneShots(), 0);
    s.PlayOneShot(chime);
    s.StopOneShots();
    EXPECT_EQ(s.playingOneShots(), 0);
}

TEST_F(AudioSourceTest, VolumeReachesSoundsAlreadyPlayingAndClipChangesStopThePlayback) {
    auto* mixer = &RecordingMixer::Install();
    auto& s = NewSource();
    s.SetClip(AudioClip::CreateSilent("music", 30.0f));
    s.SetLoop(true);
    s.Play();
    s.PlayOneShot(AudioClip::CreateSilent("coin", 0.3f), 0.5f);
    s.SetVolume(0.0f);  // muting while sounds play
    for (auto& [id, v] : mixer->voices) EXPECT_EQ(v.volume, 0.0f) << v.clip;
    s.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f) << "volume is clamped";
    // A voice's volume is the source's clamped volume times the one-shot's own scale: 2.0 becomes
    // 1.0, and 1.0 x 0.5 gives 0.5 for the coin. The scale has to outlive the mute, as it cannot
    // be worked back from a voice at 0.
    for (auto& [id, v] : mixer->voices) EXPECT_FLOAT_EQ(v.volume, v.clip == "coin" ? 0.5f : 1.0f) << v.clip;
    EXPECT_TRUE(mixer->voices.begin()->second.loop);

    s.SetClip(AudioClip::CreateSilent("other", 1.0f));
    EXPECT_FALSE(s.isPlaying());
    // The recorder never ends a voice by itself, so a lower count means that Stop() was called on
    // the voice.
    EXPECT_EQ(mixer->Playing(), 1) << "only the one-shot still plays";
    GameObject::Destroy(&s.gameObject());
    Step();
    EXPECT_EQ(mixer->Playing(), 0) << "a destroyed source falls silent";
}

TEST_F(AudioSourceTest, RepeatsOfOneClipInOneFrameAddLessAndLess) {
    auto& mixer = RecordingMixer::Install();
    auto& s = NewSource();
    auto coin = AudioClip::CreateSilent("coin", 0.3f);
    auto sweet = AudioClip::CreateSilent("sweet", 0.3f);
    std::vector<float> volumes;
    for (int i = 0; i < 3; ++i) {
        s.PlayOneShot(coin);
        volumes.push_back(mixer.Last().volume);
    }
    s.PlayOneShot(sweet);
    volumes.push_back(mixer.Last().volume);
    // A new frame starts the count again, so the next coin is back at full volume. Within the
    // first frame the coins halve, 1, 0.5, 0.25, while the sweet, a different clip, begins at 1.
    Time::BeginFrame(0.01f);
    s.PlayOneShot(coin);
    volumes.push_back(mixer.Last().volume);
    EXPECT_EQ(volumes, (std::vector<float>{1.0f, 0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(s.playingOneShots(), 5) << "every one of them plays";
    s.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(mixer.voices.begin()->second.volume, 0.5f);
    // Two past the first voice is the third coin: its share of 0.25 times the new source volume of
    // 0.5.
    EXPECT_FLOAT_EQ(std::next(mixer.voices.begin(), 2)->second.volume, 0.125f) << "the repeat keeps its share";
}

TEST_F(AudioSourceTest, ACloneTakesTheSettingsButNotThePlayback) {
    auto& s = NewSource();
    s.SetClip(AudioClip::CreateSilent("hum", 2.0f));
    s.SetVolume(0.3f);
    s.SetLoop(true);
    s.Play();
    auto& copy = GameObject::Instantiate(s.gameObject());
    auto* c = copy.GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), s.clip());
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_TRUE(c->loop());
    EXPECT_FALSE(c->isPlaying());
    c->Stop();
    EXPECT_TRUE(s.isPlaying()) << "the clone does not share the original's voice";
}

TEST_F(AudioSourceTest, AMissingClipIsNullLogsOnceAndPlaysNothing) {
    engine::LogCapture log;
    auto clip = AudioClip::Load("audio/no_such_clip.ogg");
    EXPECT_EQ(clip, nullptr);
    EXPECT_EQ(log.Count("AudioClip:: Missing clip audio/no_such_clip.ogg"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // A null clip is accepted by SetClip(), Play() and PlayOneShot(), so a caller may pass on what
    // Load() gave it unchecked.
    auto& s = NewSource();
    s.SetClip(clip);
    s.Play();
    s.PlayOneShot(clip);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.playingOneShots(), 0);
}

TEST_F(AudioSourceTest, HeadlessAndDummyDriverRunSilentWithOneLogLine) {
    // The fixture's headless app has already chosen silence.
    EXPECT_TRUE(Audio::silent());
    // Capturing starts after the fixture's app is up, so the two lines counted below come from the
    // two Init() calls here, one each.
    engine::LogCapture log;
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_TRUE(Audio::silent());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(Audio::Init(true));
    EXPECT_TRUE(Audio::silent());
    EXPECT_EQ(log.Count("Audio:: No audio device, running silent"), 2);
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
