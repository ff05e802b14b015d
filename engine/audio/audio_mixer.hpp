#pragma once
// Where audio sources play: a mixer of voices. The device mixer (SDL2_mixer) plays
// them; the silent mixer only keeps their timing, so sources behave the same on a
// machine without sound (a server, CI, headless runs, tests).
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// One playing sound; 0 is no voice.
using VoiceId = uint64_t;

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual bool silent() const = 0;
    // Decoded samples for a file, owned by the returned handle; null when silent.
    virtual std::shared_ptr<void> LoadSamples(const std::string& path) = 0;
    // Starts the clip from its beginning; a looping voice repeats until stopped.
    // Returns 0 when nothing could start.
    virtual VoiceId Start(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
};

// Keeps voices by their clip's length on the real-time clock; mixes nothing.
std::unique_ptr<AudioMixer> CreateSilentMixer();

// The process-wide mixer. Until Init opens a device it is the silent mixer.
class Audio {
public:
    // Opens the audio device when allowed; any failure (no sound card, the dummy
    // driver) leaves the engine silent, with one log line. Returns true when a
    // device is open.
    static bool Init(bool allowDevice);
    static void Shutdown();
    static AudioMixer& Mixer();
    static bool silent() { return Mixer().silent(); }
    // Replaces the mixer (tests); nullptr restores the silent one.
    static void SetMixer(std::unique_ptr<AudioMixer> mixer);
    // Fresh voice ids, unique across mixers so a stale id never hits a new voice.
    static VoiceId NextVoiceSerial();
};

}  // namespace engine
