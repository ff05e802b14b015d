/*
 * Builds a heroine and her pet from templates for each run and passes input, powerup and per-frame
 * calls on to her. Awake installs the ability and score hooks in TempData that OnDestroy removes.
 * ResetPlayer fills currentCharacter; while that is null, the forwarding methods do nothing or
 * return a neutral value. The alive or dead state and the energy live in TempData, so
 * SetPlayerDead and ResetPlayer keep them in step with the heroine.
 */
#include "game/gameplay/player_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/particle_emitter.hpp"
#include "game/core/irun_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/pet.hpp"
#include "game/gameplay/player.hpp"
#include "game/progression/character_data.hpp"
#include "game/services/game_audio_player.hpp"

namespace {
constexpr int kPlayerLayer = 11;
}

void PlayerController::Awake() {
    Publish();
    // The heroine, her pet and its missiles share a layer and never touch each other.
    engine::Physics::IgnoreLayerCollision(kPlayerLayer, kPlayerLayer);
    // The hooks look the controller up at each call instead of capturing this, so they follow a
    // replaced heroine and answer false or 0 when there is none.
    TempData::isHeroineAbilityActive = [] {
        auto* controller = PlayerController::Instance();
        return controller && controller->IsAbilityActive();
    };
    TempData::heroineScoreAddition = [] {
        auto* controller = PlayerController::Instance();
        return controller && controller->currentCharacter ? controller->currentCharacter->ScoreAdditionFromAbility() : 0;
    };
    TempData::petScoreAddition = [] {
        auto* controller = PlayerController::Instance();
        Pet* pet = controller ? controller->CurrentPet() : nullptr;
        return pet ? pet->ScoreAdditionFromAbility() : 0;
    };
}

void PlayerController::OnDestroy() {
    // When Withdraw returns false the hooks stay installed: they ask Instance(), not this object,
    // so they do not depend on it.
    if (!Withdraw()) return;
    TempData::isHeroineAbilityActive = nullptr;
    TempData::heroineScoreAddition = nullptr;
    TempData::petScoreAddition = nullptr;
}

// Asks the heroine rather than petObject_, so the answer is null whenever there is no heroine.
Pet* PlayerController::CurrentPet() const { return currentCharacter ? currentCharacter->petControl : nullptr; }

void PlayerController::OnUpdate(engine::Transform& cameraTransform) {
    if (!currentCharacter) return;
    // There is no separate resume call here: the first update after the body's simulation was
    // switched off turns it on again, before she is moved.
    if (currentCharacter->playerRigidBody && !currentCharacter->playerRigidBody->simulated()) {
        currentCharacter->SetSimulated(true);
    }
    currentCharacter->OnUpdate();
    // The step is negated: a step of -0.1 in x moves the camera 0.1 to the right. It is applied
    // after her own update.
    cameraTransform.Translate(-TempData::playerStepVec3);
    if (TempData::magnetActive) TempData::currentPetPosition = currentCharacter->GetMagnetPosition();
    // A fall below -3 is death. The run controller is told first if there is one, so that the run
    // ends with her; otherwise she dies here directly.
    if (TempData::playerCurrentPosition.y < -3) {
        if (auto* game = IRunController::Current()) {
            game->SetPlayerDead();
        } else {
            SetPlayerDead();
        }
    }
}

void PlayerController::SetPlayerPaused() {
    if (currentCharacter) currentCharacter->OnSetPaused();
}

// The old pair is removed before anything is checked, so a missing catalogue, template or Player
// component leaves no heroine and the forwarding calls idle.
void PlayerController::ResetPlayer() {
    StopAllRoutines();
    if (currentCharacter) {
        // The pet is reached through the heroine, so it is reset and destroyed before she is.
        if (Pet* pet = currentCharacter->petControl) {
            pet->ResetPet();
            engine::GameObject::Destroy(&pet->gameObject());
        }
        currentCharacter->StopAllRoutines();
        engine::GameObject::Destroy(&currentCharacter->gameObject());
        currentCharacter = nullptr;
    }
    petObject_ = nullptr;

    CharacterData* catalogue = CharacterData::Instance;
    if (!catalogue) {
        engine::Log::Error("PlayerController:: ResetPlayer without a character catalogue");
        return;
    }
    // The city pairs wonderNanu with the dummy pet; every other environment pairs baseNanu with
    // the black cat.
    bool city = TempData::currentEnvironment == EnvironmentType::City;
    CharacterRecord& character = city ? catalogue->wonderNanu : catalogue->baseNanu;
    PetRecord& petRecord = city ? catalogue->dummy : catalogue->blackCat;
    engine::GameObject* heroineTemplate = character.gameplayTemplate.Get();
    engine::GameObject* petTemplate = (city ? dummyPet : blackCatPet).Get();
    if (!heroineTemplate) {
        engine::Log::Error("PlayerController:: No gameplay template for " + character.name);
        return;
    }
    TempData::currentCharacter = &character;
    TempData::currentPet = &petRecord;

    engine::GameObject& heroine = engine::GameObject::Instantiate(*heroineTemplate, &transform());
    heroine.SetActive(true);
    currentCharacter = heroine.GetComponent<Player>();
    if (!currentCharacter) {
        engine::Log::Error("PlayerController:: The template of " + character.name + " has no Player");
        engine::GameObject::Destroy(&heroine);
        return;
    }
    Pet* pet = nullptr;
    // A missing pet template is no error: the run goes on with a null pet, which is also what
    // SetPet then receives.
    if (petTemplate) {
        petObject_ = &engine::GameObject::Instantiate(*petTemplate, &transform());
        petObject_->SetActive(true);
        pet = petObject_->GetComponent<Pet>();
    }
    currentCharacter->SetPet(pet, true);
    currentCharacter->OnCreate();

    // Her own record decides the energy; the chosen catalogue record stands in when Data() is
    // null, as it is in the base Player.
    TempData::currentPlayerEnergy = static_cast<float>(currentCharacter->Data() ? currentCharacter->Data()->TotalHealth()
                                                                               : character.TotalHealth());
    TempData::CurrentPlayerState = PlayerState::Alive;
    currentCharacter->OnResetCharacter();
    // The pet is placed only after the reset, so that its offset is taken from her settled
    // position.
    if (pet) pet->transform().SetPosition(heroine.transform().position() + Pet::followMainOffset);
    // Starting abilities come last, because OnResetCharacter stops ability particles and shows the
    // running figure, which would undo an earlier activation.
    if (currentCharacter->ActivateAbilityOnStart()) currentCharacter->OnActivateAbility();
    if (currentCharacter->ActivatePetOnStart() && pet) pet->ActivatePetAbility();
}

void PlayerController::SetPlayerDead() {
    // Repeated calls in one run end here, so the death sequence plays once; ResetPlayer sets Alive
    // again. State, energy and looping sounds are handled even without a heroine.
    if (TempData::CurrentPlayerState == PlayerState::Dead) return;
    TempData::CurrentPlayerState = PlayerState::Dead;
    TempData::currentPlayerEnergy = 0;
    GameAudioPlayer::StopSlide();
    GameAudioPlayer::StopSuperNanuAbilityLooping();
    if (!currentCharacter) return;
    currentCharacter->isSliding = false;
    currentCharacter->slideButtonHeld = false;
    currentCharacter->SetPlayerDead();
}

// The keyboard passes false for a fresh press and true for the repeats of a held key in bonus time
// or flight.
void PlayerController::JumpPlayer(bool force) {
    if (currentCharacter) currentCharacter->OnJump(force);
}

void PlayerController::SlidePlayer() {
    if (currentCharacter) currentCharacter->OnSlide();
}

void PlayerController::ActivateBonusTime() {
    if (currentCharacter) currentCharacter->OnActivateBonusTime();
}

void PlayerController::EndBonusTime() {
    if (currentCharacter) currentCharacter->OnEndBonusTime();
}

void PlayerController::ActivateMagnet() {
    if (Pet* pet = CurrentPet()) pet->ActivateMagnet();
}

void PlayerController::SetActiveSprint(bool on) {
    engine::ParticleEmitter* trail = currentCharacter ? currentCharacter->sprintParticles : nullptr;
    if (!trail) return;
    if (on) {
        // Switching on again while the trail plays leaves it running instead of restarting it.
        if (!trail->isPlaying()) trail->Play();
    } else {
        trail->Stop();
    }
}

void PlayerController::ActivateGiant() {
    if (currentCharacter) currentCharacter->ActivateGiant();
}

void PlayerController::DeactivateAbility() {
    if (currentCharacter) currentCharacter->DeactivateAbility();
}

bool PlayerController::IsAbilityActive() const { return currentCharacter && currentCharacter->abilityActive(); }

// Without a heroine this gives the origin, which a caller cannot tell from a real position there.
engine::Vec3 PlayerController::GetMagnetPosition() const {
    return currentCharacter ? currentCharacter->GetMagnetPosition() : engine::Vec3{0, 0, 0};
}

void PlayerController::ResetPetParentToCharacter(Pet* pet, bool andZero) {
    if (currentCharacter) currentCharacter->SetPet(pet, andZero);
}
