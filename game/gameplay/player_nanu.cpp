/*
 * Charges the Frenzy from collected sweets and runs its glow, sound and score modifier.
 * CollectGummy raises the count kept in TempData and triggers OnActivateAbility when it is full;
 * DeactivateAbility empties it again. While the Frenzy is active, pickups bypass the count.
 */
#include "game/gameplay/player_nanu.hpp"

#include "engine/core/log.hpp"
#include "engine/render/particle_emitter.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/progression/character_data.hpp"
#include "game/services/game_audio_player.hpp"

const CharacterRecord* PlayerNanu::Data() const {
    return CharacterData::Instance ? &CharacterData::Instance->baseNanu : nullptr;
}

float PlayerNanu::AbilityMaxTime() const { return GameConstants::FrenzyMaxTime; }

void PlayerNanu::Awake() {
    Player::Awake();
    if (auto* glow = transform().Find("FrenzyParticles")) {
        frenzyParticles = glow->gameObject().GetComponent<engine::ParticleEmitter>();
    }
}

void PlayerNanu::OnCreate() {
    Player::OnCreate();
    // The bar starts from the count TempData already holds, so a part-filled charge is shown.
    UpdateAbilityBar(static_cast<float>(TempData::GummiesForFrenzy()), GameConstants::GummiesToFrenzy);
}

void PlayerNanu::OnUpdate() {
    Player::OnUpdate();
    // Restarts the glow if it has stopped while the Frenzy still runs.
    if (abilityActive() && frenzyParticles && !frenzyParticles->isPlaying()) frenzyParticles->Play();
}

void PlayerNanu::CollectGummy(Gummy* gummy) {
    auto* gummies = GummyController::Instance();
    // During the Frenzy the base pickup is skipped and the modifier, or 1 without a catalogue,
    // goes straight to the gummy controller.
    if (abilityActive()) {
        float modifier = CharacterData::Instance ? CharacterData::Instance->FrenzyScoreModifier() : 1.0f;
        if (gummies) gummies->CollectGummy(gummy, modifier, 1);
        return;
    }
    Player::CollectGummy(gummy);
    // Counted on every touch, also of a sweet the pet has already taken.
    if (gummy && !gummy->IsCoin()) {
        TempData::SetGummiesForFrenzy(TempData::GummiesForFrenzy() + 1);
        UpdateAbilityBar(static_cast<float>(TempData::GummiesForFrenzy()), GameConstants::GummiesToFrenzy);
    }
    // With 175 sweets needed, 174 > 174 fails and the 175th starts the Frenzy.
    if (TempData::GummiesForFrenzy() > GameConstants::GummiesToFrenzy - 1) OnActivateAbility();
}

void PlayerNanu::OnActivateAbility() {
    SetAbilityActive(true);
    if (frenzyParticles) frenzyParticles->Play();
    GameAudioPlayer::PlayNanuAbilityActivate();
    Player::OnActivateAbility();
}

void PlayerNanu::DeactivateAbility() {
    // The count must be emptied here: left full, the next pickup would start another Frenzy at
    // once.
    TempData::SetGummiesForFrenzy(0);
    SetAbilityActive(false);
    if (frenzyParticles) frenzyParticles->Stop();
    Player::DeactivateAbility();
}

void PlayerNanu::OnResetCharacter() {
    Player::OnResetCharacter();
    if (frenzyParticles) frenzyParticles->Stop();
}
