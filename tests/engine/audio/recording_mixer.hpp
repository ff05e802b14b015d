#pragma once
// A mixer for tests that records every voice the sources start, as a device
// would receive them, and plays each until it is stopped.
#include <map>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace testing_support {

class RecordingMixer final : public engine::AudioMixer {
public:
    struct Voice {
        std::string clip;
        bool loop;
        float volume;
        bool playing = true;
    };
    std::map<engine::VoiceId, Voice> voices;  // in start order (ids grow)
    engine::VoiceId last = 0;

    bool silent() const override { return false; }
    // Stands for decoded samples, so clips load as they would with a device.
    std::shared_ptr<void> LoadSamples(const std::string&) override { return std::make_shared<int>(0); }
    engine::VoiceId Start(const engine::AudioClip& clip, bool loop, float volume) override {
        last = engine::Audio::NextVoiceSerial();
        voices[last] = {clip.name(), loop, volume};
        return last;
    }
    void Stop(engine::VoiceId v) override {
        if (auto it = voices.find(v); it != voices.end()) it->second.playing = false;
    }
    void SetVolume(engine::VoiceId v, float volume) override {
        if (auto it = voices.find(v); it != voices.end()) it->second.volume = volume;
    }
    bool IsPlaying(engine::VoiceId v) const override {
        auto it = voices.find(v);
        return it != voices.end() && it->second.playing;
    }
    int Playing() const {
        int n = 0;
        for (auto& [id, v] : voices) n += v.playing;
        return n;
    }
    const Voice& Last() const { return voices.at(last); }

    // Installs a fresh recording mixer as the process mixer and returns it.
    static RecordingMixer& Install() {
        auto* mixer = new RecordingMixer;
        engine::Audio::SetMixer(std::unique_ptr<engine::AudioMixer>(mixer));
        return *mixer;
    }
};

}  // namespace testing_support
