#pragma once
// Plays music and sound effects on a few audio sources of one scene object and
// applies the player's two saved mute settings (and the temporary mute while an
// advert shows). Every scene with sound has one; it publishes itself in Instance.
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/component.hpp"

class AudioController : public engine::Behaviour<AudioController> {
public:
    static inline AudioController* Instance = nullptr;

    // The object's first audio source.
    engine::AudioSource* musicSource = nullptr;
    // Effect sources: five at creation, more on demand, none removed.
    std::vector<engine::AudioSource*> audioPool;
    static constexpr float musicVolume = 0.7f;
    static constexpr float sfxVolume = 1.0f;
    static constexpr int kInitialPoolSize = 5;
    bool allMutedTemporary = false;

    AudioController() = default;
    // A clone finds its own sources when it wakes.
    AudioController(const AudioController& other);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Apply and save a mute setting.
    void SetMusicMuted(bool muted);
    void SetSFXMuted(bool muted);
    // Mute or restore everything without touching the saved settings.
    void SetAllMutedTemporary(bool muted);

    void PlayMusic(const engine::AudioClipRef& clip);
    void PlaySound(const engine::AudioClipRef& clip);
    void PlaySoundLooping(const engine::AudioClipRef& clip);
    // Layered on the first pool source; overlaps freely.
    void PlaySoundOneShot(const engine::AudioClipRef& clip);
    void StopSound(const engine::AudioClipRef& clip);
    void StopAllSFX();

private:
    void PlaySound(const engine::AudioClipRef& clip, bool looping);
    // The volumes the current settings allow.
    float MusicVolumeNow() const;
    float SfxVolumeNow() const;
};
