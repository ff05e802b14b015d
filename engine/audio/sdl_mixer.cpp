// The device mixer over SDL2_mixer, and the process-wide choice of mixer. Every
// source's sound is a chunk on a mixer channel; music is a looping chunk too, so
// loops are sample-exact and one code path serves music and effects.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int kChannels = 32;  // the low five bits of a device voice id
// Marks device voices apart from the silent stand-in voices of the same mixer.
constexpr VoiceId kDeviceVoice = 1ull << 63;

class SdlMixer final : public AudioMixer {
public:
    SdlMixer() : silentVoices_(CreateSilentMixer()), owner_(kChannels, 0), startSerial_(kChannels, 0) {
        Mix_AllocateChannels(kChannels);
    }
    ~SdlMixer() override { Mix_HaltChannel(-1); }

    bool silent() const override { return false; }

    std::shared_ptr<void> LoadSamples(const std::string& path) override {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return nullptr;
        return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }

    VoiceId Start(const AudioClip& clip, bool loop, float volume) override {
        auto* chunk = static_cast<Mix_Chunk*>(clip.samples());
        // A clip without samples (a stand-in, or loaded before the device opened)
        // keeps its timing like any silent voice.
        if (!chunk) return silentVoices_->Start(clip, loop, volume);
        int channel = FreeChannel();
        if (channel < 0) return 0;
        Mix_Volume(channel, ToMixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warning(std::string("Audio:: Cannot play ") + clip.name() + ": " + Mix_GetError());
            return 0;
        }
        VoiceId id = kDeviceVoice | Audio::NextVoiceSerial() << 5 | static_cast<VoiceId>(channel);
        owner_[channel] = id;
        startSerial_[channel] = ++serial_;
        loops_[channel] = loop;
        return id;
    }

    void Stop(VoiceId voice) override {
        int c = ChannelOf(voice);
        if (c < 0) return silentVoices_->Stop(voice);
        Mix_HaltChannel(c);
        owner_[c] = 0;
    }
    void SetVolume(VoiceId voice, float volume) override {
        int c = ChannelOf(voice);
        if (c >= 0) Mix_Volume(c, ToMixVolume(volume));
    }
    bool IsPlaying(VoiceId voice) const override {
        int c = ChannelOf(voice);
        if (c < 0) return silentVoices_->IsPlaying(voice);
        return Mix_Playing(c) != 0;
    }

private:
    static int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    int ChannelOf(VoiceId voice) const {
        if (!(voice & kDeviceVoice)) return -1;
        int c = static_cast<int>(voice & (kChannels - 1));
        return owner_[c] == voice ? c : -1;
    }

    int FreeChannel() {
        for (int c = 0; c < kChannels; ++c) {
            if (!Mix_Playing(c)) return c;
        }
        // All busy: the oldest sound that ends by itself makes room.
        int oldest = -1;
        for (int c = 0; c < kChannels; ++c) {
            if (!loops_[c] && (oldest < 0 || startSerial_[c] < startSerial_[oldest])) oldest = c;
        }
        if (oldest < 0) return -1;
        Mix_HaltChannel(oldest);
        owner_[oldest] = 0;
        return oldest;
    }

    std::unique_ptr<AudioMixer> silentVoices_;
    std::vector<VoiceId> owner_;
    std::vector<uint64_t> startSerial_;
    bool loops_[kChannels] = {};
    uint64_t serial_ = 0;
};

struct AudioState {
    std::unique_ptr<AudioMixer> mixer = CreateSilentMixer();
    bool deviceOpen = false;
};
AudioState& State() {
    static AudioState state;
    return state;
}

void RunSilent(const std::string& why) {
    Log::Info("Audio:: No audio device, running silent (" + why + ")");
}

}  // namespace

AudioMixer& Audio::Mixer() { return *State().mixer; }

void Audio::SetMixer(std::unique_ptr<AudioMixer> mixer) {
    State().mixer = mixer ? std::move(mixer) : CreateSilentMixer();
}

VoiceId Audio::NextVoiceSerial() {
    // Never 0, and unique for the life of the process.
    static std::atomic<VoiceId> next{1};
    return next++;
}

bool Audio::Init(bool allowDevice) {
    AudioState& s = State();
    if (s.deviceOpen) return true;
    if (!allowDevice) {
        RunSilent("headless");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        RunSilent(SDL_GetError());
        return false;
    }
    // The dummy driver opens but nobody hears it: stay silent there too.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        RunSilent(driver ? "dummy driver" : "no driver");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        RunSilent(Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.mixer = std::make_unique<SdlMixer>();
    s.deviceOpen = true;
    Log::Info(std::string("Audio:: Device open (") + driver + ")");
    return true;
}

void Audio::Shutdown() {
    AudioState& s = State();
    s.mixer = CreateSilentMixer();
    if (!s.deviceOpen) return;
    s.deviceOpen = false;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
