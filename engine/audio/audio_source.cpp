#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other), clip_(other.clip_), volume_(other.volume_), loop_(other.loop_) {}

AudioSource::~AudioSource() {
    Stop();
    StopOneShots();
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioMixer& mixer = Audio::Mixer();
    if (voice_) mixer.SetVolume(voice_, volume_);
    for (const OneShot& s : oneShots_) mixer.SetVolume(s.voice, volume_ * s.scale);
}

void AudioSource::Play() {
    Stop();
    if (!clip_) return;
    voice_ = Audio::Mixer().Start(*clip_, loop_, volume_);
    voiceLoops_ = loop_;
    startedAt_ = Time::realtimeSinceStartup();
}

namespace {
constexpr size_t kOneShotRoom = 32;
}  // namespace

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) return;
    PruneOneShots();
    // Room for many at once from the first: a source's lists must not grow mid-run.
    if (oneShots_.capacity() < kOneShotRoom) {
        oneShots_.reserve(kOneShotRoom);
        sameFrameClips_.reserve(kOneShotRoom);
    }
    // The same clip started again in the same frame (ten coins at once) adds
    // less and less: identical sounds in phase would otherwise sum to a blast.
    int64_t frame = Time::frameCount();
    if (frame != sameFrame_) {
        sameFrame_ = frame;
        sameFrameClips_.clear();
    }
    int repeats = 0;
    for (auto& [c, n] : sameFrameClips_) {
        if (c == clip.get()) repeats = n++;
    }
    if (repeats == 0) sameFrameClips_.push_back({clip.get(), 1});
    float scale = std::max(0.0f, volumeScale) * std::pow(0.5f, static_cast<float>(repeats));
    VoiceId v = Audio::Mixer().Start(*clip, false, std::min(1.0f, volume_ * scale));
    if (v) oneShots_.push_back({v, scale});
}

void AudioSource::Stop() {
    if (voice_) Audio::Mixer().Stop(voice_);
    voice_ = 0;
}

void AudioSource::StopOneShots() {
    AudioMixer& mixer = Audio::Mixer();
    for (const OneShot& s : oneShots_) mixer.Stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return voice_ && Audio::Mixer().IsPlaying(voice_); }

float AudioSource::time() const {
    if (!isPlaying() || !clip_ || clip_->length() <= 0) return 0;
    double t = Time::realtimeSinceStartup() - startedAt_;
    if (voiceLoops_) t = std::fmod(t, static_cast<double>(clip_->length()));
    return static_cast<float>(std::min(t, static_cast<double>(clip_->length())));
}

int AudioSource::playingOneShots() const {
    PruneOneShots();
    return static_cast<int>(oneShots_.size());
}

void AudioSource::PruneOneShots() const {
    AudioMixer& mixer = Audio::Mixer();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !mixer.IsPlaying(s.voice); });
}

// A disabled or destroyed source falls silent, as a muted speaker would.
void AudioSource::OnDisable() {
    Stop();
    StopOneShots();
}

void AudioSource::OnDestroy() {
    Stop();
    StopOneShots();
}

}  // namespace engine
