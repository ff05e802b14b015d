// The mixer of a machine without sound: voices keep their timing, nothing is heard.
#include <algorithm>
#include <vector>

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
        voices_.push_back(Voice{id, Time::realtimeSinceStartup() + clip.length(), loop});
        return id;
    }
    void Stop(VoiceId voice) override {
        std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
    }
    void SetVolume(VoiceId, float) override {}
    bool IsPlaying(VoiceId voice) const override {
        auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
        return it != voices_.end() && Alive(*it);
    }

private:
    struct Voice {
        VoiceId id;
        double endsAt;
        bool loop;
    };
    static bool Alive(const Voice& v) { return v.loop || Time::realtimeSinceStartup() < v.endsAt; }
    void Prune() {
        std::erase_if(voices_, [](const Voice& v) { return !Alive(v); });
    }
    // A few voices at a time; a list that keeps its room starts one without allocating.
    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioMixer> CreateSilentMixer() { return std::make_unique<SilentMixer>(); }

}  // namespace engine
