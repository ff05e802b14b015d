#pragma once
// The game's sound cues: one static call per cue, each playing a clip of the
// scene through the audio controller. Every scene with sound has one; it
// publishes itself in Instance. The clips are scene data: LoadClips fills them
// from content/audio, and the scene names its own background track.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class Scene;
}

class GameAudioPlayer : public engine::Behaviour<GameAudioPlayer> {
public:
    static inline GameAudioPlayer* Instance = nullptr;

    engine::AudioClipRef backgroundMusic;
    std::vector<engine::AudioClipRef> jumpClips;
    engine::AudioClipRef slideClip;
    engine::AudioClipRef hitObstacle;
    engine::AudioClipRef sweetPickup;
    engine::AudioClipRef silverCoinPickup;
    engine::AudioClipRef goldCoinPickup;
    engine::AudioClipRef largeGoldCoinPickup;
    engine::AudioClipRef boostPowerupPickup;
    engine::AudioClipRef energyPowerupPickup;
    engine::AudioClipRef giantPowerupPickup;
    engine::AudioClipRef magnetPowerupPickup;
    engine::AudioClipRef obstacleToCoinPowerupPickup;
    engine::AudioClipRef giantKick;
    engine::AudioClipRef nanuAbilityActivate;
    engine::AudioClipRef superNanuAbilityActivate;
    engine::AudioClipRef superNanuAbilityLoop;
    engine::AudioClipRef abilityDestroysObstacle;
    engine::AudioClipRef countdownTick;
    engine::AudioClipRef countdownGo;
    engine::AudioClipRef coinToCounter;
    engine::AudioClipRef runOver;
    engine::AudioClipRef summaryCountTick;
    engine::AudioClipRef starPop1, starPop2, starPop3;
    engine::AudioClipRef levelUp;

    // The background tracks of the scenes that play music.
    static constexpr const char* kMainSceneMusic = "audio/music_main.ogg";
    static constexpr const char* kTutorialSceneMusic = "audio/music_tutorial.ogg";
    // Button sounds for the menus (not cues of this player).
    static constexpr const char* kUiClickClip = "audio/ui_click.ogg";
    static constexpr const char* kUiBackClip = "audio/ui_back.ogg";

    // Which file fills which clip field.
    struct ClipFile {
        const char* file;
        engine::AudioClipRef GameAudioPlayer::*field;
    };
    static const std::vector<ClipFile>& CueClipFiles();
    static const std::vector<std::string>& JumpClipFiles();
    // Every file named above, music and button sounds included.
    static std::vector<std::string> AllClipFiles();

    // Fills every clip field from the content folder; a missing file leaves its
    // cue silent (with one log line).
    void LoadClips(const std::string& backgroundMusicFile);

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    static void PlayBackgroundMusic();
    static void PlayJump();
    static void PlaySlide();
    static void StopSlide();
    static void PlayHitObstacle();
    static void PlaySweetPickup();
    static void PlaySilverCoinPickup();
    static void PlayGoldCoinPickup();
    static void PlayLargeGoldCoinPickup();
    static void PlayBoostPowerupPickup();
    static void PlayEnergyPowerupPickup();
    static void PlayGiantPowerupPickup();
    static void PlayMagnetPowerupPickup();
    static void PlayCoinPowerupPickup();
    static void PlayKickedObstacleAsGiant();
    static void PlayNanuAbilityActivate();
    static void PlaySuperNanuAbilityActivate();
    static void PlaySuperNanuAbilityLooping();
    static void StopSuperNanuAbilityLooping();
    static void PlayAbilityDestroysObstacle();
    // The run's moments on the HUD: each number of a resume's 3-2-1, its "GO!", a
    // coin landing in the counter, and the end of a run that was lost.
    static void PlayCountdownTick();
    static void PlayCountdownGo();
    static void PlayCoinToCounter();
    static void PlayRunOver();
    // The summary's moments: a tick while the score counts up, each star popping in
    // (star 0, 1, 2: each a step higher), and a level bought.
    static void PlaySummaryCountTick();
    static void PlayStarPop(int star);
    static void PlayLevelUp();
};

// The scene's audio object, "AudioController": a music source, the controller
// and the cue player with its clips loaded. Scene builders call this once.
GameAudioPlayer& CreateSceneAudio(engine::Scene& scene, const std::string& backgroundMusicFile);
