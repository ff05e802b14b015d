/*
 * Routes music to one dedicated source and effects to a growing pool, with volumes worked out from
 * the saved mutes and the temporary one. Awake must run first, since it finds or creates the
 * sources that the other methods use; Start then applies the saved settings. A pool source is
 * identified by the clip it holds, which is how a repeated sound finds its source and how
 * StopSound finds what to stop.
 */
#include "game/services/audio_controller.hpp"

#include "engine/scene/game_object.hpp"
#include "game/progression/save_data.hpp"

// musicSource and audioPool stay null and empty in the copy, so it never drives the other
// controller's sources.
AudioController::AudioController(const AudioController& other)
    : engine::Behaviour<AudioController>(other), allMutedTemporary(other.allMutedTemporary) {}

void AudioController::Awake() {
    Instance = this;
    musicSource = gameObject().GetComponent<engine::AudioSource>();
    // A scene built without a music source still gets one, so music cues never
    // have to check for it.
    if (!musicSource) musicSource = &gameObject().AddComponent<engine::AudioSource>();
    // The pool is built after the music source is looked up, so that lookup cannot return one of
    // these. They stay at volume 0 until a mute setting is applied, first in Start.
    for (int i = 0; i < kInitialPoolSize; ++i) {
        auto& source = gameObject().AddComponent<engine::AudioSource>();
        source.SetVolume(0.0f);
        audioPool.push_back(&source);
    }
}

void AudioController::Start() {
    SetMusicMuted(SaveData::IsMusicMuted.Get());
    SetSFXMuted(SaveData::IsSFXMuted.Get());
}

void AudioController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

float AudioController::MusicVolumeNow() const {
    return SaveData::IsMusicMuted.Get() || allMutedTemporary ? 0.0f : musicVolume;
}

float AudioController::SfxVolumeNow() const {
    return SaveData::IsSFXMuted.Get() || allMutedTemporary ? 0.0f : sfxVolume;
}

void AudioController::SetMusicMuted(bool muted) {
    // Saved first, because MusicVolumeNow reads the stored value and not the argument.
    SaveData::IsMusicMuted.Set(muted);
    // An advert that is showing keeps everything quiet until it closes.
    musicSource->SetVolume(MusicVolumeNow());
}

void AudioController::SetSFXMuted(bool muted) {
    SaveData::IsSFXMuted.Set(muted);
    float volume = SfxVolumeNow();
    for (auto* source : audioPool) source->SetVolume(volume);
}

// Lifting the temporary mute brings back only what the saved settings allow: with music muted and
// effects on, the volumes become 0 and 1.0.
void AudioController::SetAllMutedTemporary(bool muted) {
    allMutedTemporary = muted;
    musicSource->SetVolume(MusicVolumeNow());
    float volume = SfxVolumeNow();
    for (auto* source : audioPool) source->SetVolume(volume);
}

void AudioController::PlayMusic(const engine::AudioClipRef& clip) {
    if (!clip) return;
    // The saved mute holds for music started before or after this controller's Start.
    musicSource->SetVolume(MusicVolumeNow());
    musicSource->SetLoop(true);
    musicSource->SetClip(clip);
    musicSource->Play();
}

void AudioController::PlaySound(const engine::AudioClipRef& clip) { PlaySound(clip, false); }
void AudioController::PlaySoundLooping(const engine::AudioClipRef& clip) { PlaySound(clip, true); }

// The clip's own source is preferred, then one that is empty or has finished, and only then is a
// new one added: with five different clips playing, a sixth makes the pool six. This keeps a clip
// on one pool source at a time. The latest call also decides the looping, so a plain PlaySound
// ends the loop of the same clip.
void AudioController::PlaySound(const engine::AudioClipRef& clip, bool looping) {
    if (!clip) return;
    // A source keeps its last clip, so a repeated sound restarts on the same source.
    for (auto* source : audioPool) {
        if (source->clip() == clip) {
            source->SetLoop(looping);
            source->Play();
            return;
        }
    }
    for (auto* source : audioPool) {
        if (!source->clip() || !source->isPlaying()) {
            source->SetClip(clip);
            source->SetLoop(looping);
            source->Play();
            return;
        }
    }
    auto& added = gameObject().AddComponent<engine::AudioSource>();
    added.SetClip(clip);
    added.SetVolume(SfxVolumeNow());
    added.SetLoop(looping);
    added.Play();
    audioPool.push_back(&added);
}

void AudioController::PlaySoundOneShot(const engine::AudioClipRef& clip) {
    if (!clip || audioPool.empty()) return;
    audioPool.front()->PlayOneShot(clip);
}

// Stopping the first match is enough, since PlaySound does not put a clip on a second source.
// Clearing the clip marks the source as free.
void AudioController::StopSound(const engine::AudioClipRef& clip) {
    if (!clip) return;
    for (auto* source : audioPool) {
        if (source->clip() == clip) {
            source->Stop();
            source->SetLoop(false);
            source->SetClip(nullptr);
            return;
        }
    }
}

void AudioController::StopAllSFX() {
    // Every effect source, and the one-shots layered on them.
    for (auto* source : audioPool) {
        // Comes before the clip check, because a source may carry one-shots without holding a
        // clip.
        source->StopOneShots();
        if (!source->clip()) continue;
        source->Stop();
        source->SetLoop(false);
        source->SetClip(nullptr);
    }
}
