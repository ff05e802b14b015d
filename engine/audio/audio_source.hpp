#pragma once
// A sound emitter on a scene object: a clip, a volume, a loop flag. Play starts
// the clip from the beginning; PlayOneShot layers a clip on top of whatever the
// source plays without changing its clip (repeats of one clip in one frame play
// at halving volumes). Volume changes reach the sounds that are already playing,
// one-shots included.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    // A clone takes the settings, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops the one that plays.
    void SetClip(AudioClipRef clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool loop() const { return loop_; }
    // Read by the next Play; a sound already playing keeps the flag it started with.
    void SetLoop(bool loop) { loop_ = loop; }

    // From the start of the clip; nothing without a clip.
    void Play();
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // Stops the source's own clip; one-shots play out.
    void Stop();
    void StopOneShots();

    bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    float time() const;
    int playingOneShots() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    void PruneOneShots() const;

    AudioClipRef clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    VoiceId voice_ = 0;
    bool voiceLoops_ = false;
    double startedAt_ = 0;
    mutable std::vector<OneShot> oneShots_;
    int64_t sameFrame_ = -1;
    std::vector<std::pair<const AudioClip*, int>> sameFrameClips_;
};

}  // namespace engine
