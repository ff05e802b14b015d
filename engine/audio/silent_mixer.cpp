// The mixer of a machine without sound: voices keep their timing, nothing is heard.
#include <unordered_map>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/time.hpp"

namespace engine {
namespace {

class SilentMixer final : public AudioMixer {
public:
    bool silent() const override { return true; }
    std::shared_ptr<void> LoadSamples(const std::string&) override { return nullptr; }

    VoiceId Start(const AudioClip& clip, bool loop, float) override {
        Prune();
        VoiceId id = Audio::NextVoiceSerial();
        voices_[id] = Voice{Time::realtimeSinceStartup() + clip.length(), loop};
        return id;
    }
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && Alive(it->second);
    }

private:
    struct Voice {
        double endsAt;
        bool loop;
    };
    static bool Alive(const Voice& v) { return v.loop || Time::realtimeSinceStartup() < v.endsAt; }
    void Prune() {
        for (auto it = voices_.begin(); it != voices_.end();) it = Alive(it->second) ? std::next(it) : voices_.erase(it);
    }
    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioMixer> CreateSilentMixer() { return std::make_unique<SilentMixer>(); }

}  // namespace engine
