/*
 * Maps each sound cue to a clip field and passes that clip to the scene's AudioController as a
 * one-shot, a loop or background music. CreateSceneAudio builds the object and calls LoadClips,
 * which fills the fields from the file tables; the static cue calls then read them through
 * Instance. A cue does nothing when either the player or the controller is absent, and the
 * controller ignores an empty clip, so callers need no checks of their own.
 */
#include "game/services/game_audio_player.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "game/services/audio_controller.hpp"

namespace {

// Cues reach the controller only while both live in the scene.
AudioController* Controller() { return GameAudioPlayer::Instance ? AudioController::Instance : nullptr; }

// Takes a pointer to the clip field, not the clip, so Instance is read only after Controller() has
// shown that it is not null.
void OneShot(engine::AudioClipRef GameAudioPlayer::*field) {
    if (auto* c = Controller()) c->PlaySoundOneShot(GameAudioPlayer::Instance->*field);
}

}  // namespace

// LoadClips and AllClipFiles both walk this table, so a new cue needs a row here as well as a
// field; without the row its clip is never loaded. The table is built on the first call and shared
// afterwards.
const std::vector<GameAudioPlayer::ClipFile>& GameAudioPlayer::CueClipFiles() {
    static const std::vector<ClipFile> files = {
        {"audio/slide_loop.ogg", &GameAudioPlayer::slideClip},
        {"audio/hit_obstacle.ogg", &GameAudioPlayer::hitObstacle},
        {"audio/sweet_pickup.ogg", &GameAudioPlayer::sweetPickup},
        {"audio/silver_coin_pickup.ogg", &GameAudioPlayer::silverCoinPickup},
        {"audio/gold_coin_pickup.ogg", &GameAudioPlayer::goldCoinPickup},
        {"audio/large_gold_coin_pickup.ogg", &GameAudioPlayer::largeGoldCoinPickup},
        {"audio/boost_powerup.ogg", &GameAudioPlayer::boostPowerupPickup},
        {"audio/energy_powerup.ogg", &GameAudioPlayer::energyPowerupPickup},
        {"audio/giant_powerup.ogg", &GameAudioPlayer::giantPowerupPickup},
        {"audio/magnet_powerup.ogg", &GameAudioPlayer::magnetPowerupPickup},
        {"audio/coin_powerup.ogg", &GameAudioPlayer::obstacleToCoinPowerupPickup},
        {"audio/giant_kick.ogg", &GameAudioPlayer::giantKick},
        {"audio/nanu_ability_activate.ogg", &GameAudioPlayer::nanuAbilityActivate},
        {"audio/super_nanu_ability_activate.ogg", &GameAudioPlayer::superNanuAbilityActivate},
        {"audio/super_nanu_ability_loop.ogg", &GameAudioPlayer::superNanuAbilityLoop},
        {"audio/ability_destroys_obstacle.ogg", &GameAudioPlayer::abilityDestroysObstacle},
        {"audio/countdown_tick.ogg", &GameAudioPlayer::countdownTick},
        {"audio/countdown_go.ogg", &GameAudioPlayer::countdownGo},
        {"audio/coin_to_counter.ogg", &GameAudioPlayer::coinToCounter},
        {"audio/run_over.ogg", &GameAudioPlayer::runOver},
        {"audio/summary_count_tick.ogg", &GameAudioPlayer::summaryCountTick},
        {"audio/star_pop_1.ogg", &GameAudioPlayer::starPop1},
        {"audio/star_pop_2.ogg", &GameAudioPlayer::starPop2},
        {"audio/star_pop_3.ogg", &GameAudioPlayer::starPop3},
        {"audio/level_up.ogg", &GameAudioPlayer::levelUp},
    };
    return files;
}

// Kept apart from the cue table because these files fill a list to pick from, not one field each.
const std::vector<std::string>& GameAudioPlayer::JumpClipFiles() {
    static const std::vector<std::string> files = {"audio/jump_1.ogg", "audio/jump_2.ogg", "audio/jump_3.ogg"};
    return files;
}

// Builds a new list at each call: 4 music and button files, 25 cues and 3 jumps make 32 names.
std::vector<std::string> GameAudioPlayer::AllClipFiles() {
    std::vector<std::string> all = {kMainSceneMusic, kTutorialSceneMusic, kUiClickClip, kUiBackClip};
    for (const auto& f : CueClipFiles()) all.emplace_back(f.file);
    for (const auto& f : JumpClipFiles()) all.push_back(f);
    return all;
}

void GameAudioPlayer::LoadClips(const std::string& backgroundMusicFile) {
    // A scene without a track passes an empty name; PlayBackgroundMusic then hands over an empty
    // clip, which the controller ignores.
    backgroundMusic = backgroundMusicFile.empty() ? nullptr : engine::AudioClip::Load(backgroundMusicFile);
    for (const auto& f : CueClipFiles()) this->*f.field = engine::AudioClip::Load(f.file);
    // Cleared first so that a second load does not double the list. Files that fail to load are
    // left out, so PlayJump cannot pick an empty clip; with one of the three missing it chooses
    // between two.
    jumpClips.clear();
    for (const auto& f : JumpClipFiles()) {
        if (auto clip = engine::AudioClip::Load(f)) jumpClips.push_back(std::move(clip));
    }
}

void GameAudioPlayer::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameAudioPlayer::PlayBackgroundMusic() {
    if (auto* c = Controller()) c->PlayMusic(Instance->backgroundMusic);
}

void GameAudioPlayer::PlayJump() {
    auto* c = Controller();
    // An empty list has no valid index, so this must return before the pick. With three clips the
    // pick has to be 0, 1 or 2, as it indexes the list directly.
    if (!c || Instance->jumpClips.empty()) return;
    int pick = engine::Random::Shared().Range(0, static_cast<int>(Instance->jumpClips.size()));
    c->PlaySoundOneShot(Instance->jumpClips[pick]);
}

// Loops until StopSlide, so the two calls belong together. Calling it again restarts the same
// source and does not layer a second loop.
void GameAudioPlayer::PlaySlide() {
    if (auto* c = Controller()) c->PlaySoundLooping(Instance->slideClip);
}
// The controller finds the source by its clip, so slideClip must still be the clip that PlaySlide
// started.
void GameAudioPlayer::StopSlide() {
    if (auto* c = Controller()) c->StopSound(Instance->slideClip);
}
// One-shots share the first pool source, so they can overlap each other and follow that source's
// volume.
void GameAudioPlayer::PlayCountdownTick() { OneShot(&GameAudioPlayer::countdownTick); }
void GameAudioPlayer::PlayCountdownGo() { OneShot(&GameAudioPlayer::countdownGo); }
void GameAudioPlayer::PlayCoinToCounter() { OneShot(&GameAudioPlayer::coinToCounter); }
void GameAudioPlayer::PlayRunOver() { OneShot(&GameAudioPlayer::runOver); }
void GameAudioPlayer::PlaySummaryCountTick() { OneShot(&GameAudioPlayer::summaryCountTick); }
void GameAudioPlayer::PlayStarPop(int star) {
    static constexpr engine::AudioClipRef GameAudioPlayer::*kStars[] = {
        &GameAudioPlayer::starPop1, &GameAudioPlayer::starPop2, &GameAudioPlayer::starPop3};
    // Out-of-range stars use the nearest end: -1 plays starPop1 and 5 plays starPop3.
    OneShot(kStars[std::clamp(star, 0, 2)]);
}
void GameAudioPlayer::PlayLevelUp() { OneShot(&GameAudioPlayer::levelUp); }
void GameAudioPlayer::PlayHitObstacle() { OneShot(&GameAudioPlayer::hitObstacle); }
void GameAudioPlayer::PlaySweetPickup() { OneShot(&GameAudioPlayer::sweetPickup); }
void GameAudioPlayer::PlaySilverCoinPickup() { OneShot(&GameAudioPlayer::silverCoinPickup); }
void GameAudioPlayer::PlayGoldCoinPickup() { OneShot(&GameAudioPlayer::goldCoinPickup); }
void GameAudioPlayer::PlayLargeGoldCoinPickup() { OneShot(&GameAudioPlayer::largeGoldCoinPickup); }
void GameAudioPlayer::PlayBoostPowerupPickup() { OneShot(&GameAudioPlayer::boostPowerupPickup); }
void GameAudioPlayer::PlayEnergyPowerupPickup() { OneShot(&GameAudioPlayer::energyPowerupPickup); }
void GameAudioPlayer::PlayGiantPowerupPickup() { OneShot(&GameAudioPlayer::giantPowerupPickup); }
void GameAudioPlayer::PlayMagnetPowerupPickup() { OneShot(&GameAudioPlayer::magnetPowerupPickup); }
void GameAudioPlayer::PlayCoinPowerupPickup() { OneShot(&GameAudioPlayer::obstacleToCoinPowerupPickup); }
void GameAudioPlayer::PlayKickedObstacleAsGiant() { OneShot(&GameAudioPlayer::giantKick); }
void GameAudioPlayer::PlayNanuAbilityActivate() { OneShot(&GameAudioPlayer::nanuAbilityActivate); }
void GameAudioPlayer::PlaySuperNanuAbilityActivate() { OneShot(&GameAudioPlayer::superNanuAbilityActivate); }
// Runs until StopSuperNanuAbilityLooping. Its clip differs from the slide's, so the two loops sit
// on separate pool sources and can be stopped independently.
void GameAudioPlayer::PlaySuperNanuAbilityLooping() {
    if (auto* c = Controller()) c->PlaySoundLooping(Instance->superNanuAbilityLoop);
}
void GameAudioPlayer::StopSuperNanuAbilityLooping() {
    if (auto* c = Controller()) c->StopSound(Instance->superNanuAbilityLoop);
}
void GameAudioPlayer::PlayAbilityDestroysObstacle() { OneShot(&GameAudioPlayer::abilityDestroysObstacle); }

GameAudioPlayer& CreateSceneAudio(engine::Scene& scene, const std::string& backgroundMusicFile) {
    auto& object = scene.CreateObject("AudioController");
    object.AddComponent<engine::AudioSource>();  // the music source comes first
    object.AddComponent<AudioController>();
    auto& player = object.AddComponent<GameAudioPlayer>();
    // Loading does not start the music; that takes a later call to PlayBackgroundMusic.
    player.LoadClips(backgroundMusicFile);
    return player;
}
