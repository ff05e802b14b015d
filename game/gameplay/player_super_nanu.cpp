/*
 * Charges a flight over time and, while it lasts, replaces running with floating. OnUpdate fills
 * the ability bar and calls OnActivateAbility, which grants invincibility, lowers gravity and
 * starts IActivateAbility to swap the figures; DeactivateAbility leads back. In flight a jump
 * becomes a lift, and slides and powerups are ignored. MainAbilityAction paces a ray that removes
 * obstacles ahead, one per cast.
 */
#include "game/gameplay/player_super_nanu.hpp"

#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/one_shot_effect.hpp"
#include "game/level/template_catalog.hpp"
#include "game/level/tile.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/services/game_audio_player.hpp"

const CharacterRecord* PlayerSuperNanu::Data() const {
    return CharacterData::Instance ? &CharacterData::Instance->wonderNanu : nullptr;
}

float PlayerSuperNanu::AbilityMaxTime() const { return GameConstants::IronNanuMaxTime; }
float PlayerSuperNanu::AbilityActivateTime() const { return GameConstants::IronNanuActivateTime; }

// Levels 2 to 7 follow the formula: level 2 gives 3300 and level 7 gives 7800. Anything outside
// that range gets 2400, which is also what the formula yields for level 1.
int PlayerSuperNanu::FlightBonusForLevel(int level) {
    if (level < 2 || level > 7) return 2400;
    return 900 * level + 1500;
}

int PlayerSuperNanu::ScoreAdditionFromAbility() const {
    if (!abilityActive()) return 0;
    const CharacterRecord* data = Data();
    // Without a catalogue she counts as level 1.
    return FlightBonusForLevel(data ? data->Level() : 1);
}

void PlayerSuperNanu::Awake() {
    Player::Awake();
    // Both children are looked up by name and may be absent; the code that uses them tests the
    // pointers.
    if (auto* flying = transform().Find("IronNanu")) ironNanuObject = &flying->gameObject();
    if (auto* sparks = transform().Find("TransformParticles")) {
        transformParticles = sparks->gameObject().GetComponent<engine::ParticleEmitter>();
    }
}

void PlayerSuperNanu::OnUpdate() {
    Player::OnUpdate();
    if (abilityActive()) return;
    // Despite its name this counts up, from 0 to the activation time, and it stands still during a
    // flight.
    timeUntilAbility += TempData::deltaTime;
    UpdateAbilityBar(timeUntilAbility, GameConstants::IronNanuActivateTime);
    if (timeUntilAbility < GameConstants::IronNanuActivateTime) return;
    // The charge is spent before the segment is checked, so in the two tutorial segments a full
    // bar empties and starts filling again without a flight.
    timeUntilAbility = 0;
    const Tile* tile = TempData::playerCurrentTile;
    const std::string& segment = tile ? tile->Data.SegmentName : std::string();
    if (segment == "Tutorial Level 1" || segment == "Tutorial Level 2") return;
    OnActivateAbility();
}

void PlayerSuperNanu::OnJump(bool force) {
    if (!abilityActive()) {
        Player::OnJump(force);
        return;
    }
    // The velocity is replaced, not added to, so a tap lifts her at the same speed however fast
    // she was falling. At 0.7 or higher the tap does nothing and gravity brings her down. The
    // force flag plays no part in flight.
    if (playerRigidBody && transform().localPosition().y < FlappyCeiling) playerRigidBody->SetVelocity({0, JumpLift});
}

void PlayerSuperNanu::OnSlide() {
    if (!abilityActive()) Player::OnSlide();
}

void PlayerSuperNanu::CollectPowerup(Powerup* powerup) {
    // Powerups touched in flight stay on the level.
    if (!abilityActive()) Player::CollectPowerup(powerup);
}

void PlayerSuperNanu::OnActivateAbility() {
    // Invincibility is set to two seconds more than the longest flight, which covers her landing;
    // any time left from before is overwritten.
    TempData::invincibilityTimeLeft = AbilityMaxTime() + 2;
    TempData::isInvincible = true;
    isFlappyBird = true;
    // Slides are ignored in flight, so one under way is cleared here.
    slideButtonHeld = false;
    isSliding = false;
    if (playerRigidBody) {
        playerRigidBody->SetGravityScale(0.5f);
        // Below -0.3 she gets an upward push to leave the ground; higher up she keeps her present
        // velocity.
        if (transform().localPosition().y < -0.3f) playerRigidBody->SetVelocity({0, 3});
    }
    StartRoutine(IActivateAbility(true));
    GameAudioPlayer::PlaySuperNanuAbilityActivate();
    Player::OnActivateAbility();
}

void PlayerSuperNanu::DeactivateAbility() {
    // Bonus time floats her too: its floating stays until its own end.
    if (!TempData::bonusTimeActive) {
        if (playerRigidBody) playerRigidBody->SetGravityScale(GameConstants::StandardGravity);
        isFlappyBird = false;
    }
    StartRoutine(IActivateAbility(false));
    Player::DeactivateAbility();
}

void PlayerSuperNanu::OnEndBonusTime() {
    // A flight still going keeps her floating until it ends.
    if (!abilityActive()) Player::OnEndBonusTime();
}

// Serves both directions. The particles start first and the figures change after the wait, so the
// burst is already showing when one replaces the other.
engine::Routine PlayerSuperNanu::IActivateAbility(bool activate) {
    if (transformParticles) transformParticles->Play();
    co_await GameConstants::waitForOneTenthSecond;
    if (charRenderer) charRenderer->gameObject().SetActive(!activate);
    if (ironNanuObject) ironNanuObject->SetActive(activate);
    if (activate) {
        GameAudioPlayer::PlaySuperNanuAbilityLooping();
    } else {
        GameAudioPlayer::StopSuperNanuAbilityLooping();
    }
}

engine::Vec3 PlayerSuperNanu::GetMagnetPosition() {
    if (!abilityActive()) return Player::GetMagnetPosition();
    // With the body on the root, a root at (1, 0.5) gives (1, 0.5); without the check below it
    // would be counted twice, as (2, 1).
    engine::Vec3 root = transform().localPosition();
    engine::Vec3 body = playerRigidBody ? playerRigidBody->transform().localPosition() : engine::Vec3{};
    // The body sits on the root itself, so its local position is the root's.
    if (playerRigidBody && &playerRigidBody->transform() == &transform()) body = {};
    return root + body;
}

void PlayerSuperNanu::OnResetCharacter() {
    Player::OnResetCharacter();
    timeSinceLaserRayCheck = 0;
    // Shows the running figure at once, without the particles or the wait of IActivateAbility.
    if (charRenderer) charRenderer->gameObject().SetActive(true);
    if (ironNanuObject) ironNanuObject->SetActive(false);
}

void PlayerSuperNanu::MainAbilityAction() {
    // Limits casts to at most one per fixed step, dropping the remainder. With a step of 0.02 s
    // and frames of 0.016 s, the ray is cast on every second frame, at 0.032 s.
    timeSinceLaserRayCheck += TempData::deltaTime;
    if (timeSinceLaserRayCheck < engine::Time::fixedDeltaTime()) return;
    timeSinceLaserRayCheck = 0;
    CheckLaserRaycast();
}

// Returns true after removing one obstacle, false if no hit qualified.
bool PlayerSuperNanu::CheckLaserRaycast() {
    engine::Vec3 origin = transform().position();
    if (playerRigidBody) origin = {playerRigidBody->position().x, playerRigidBody->position().y, 0};
    laserRayOrigin = origin;
    // Cleared first so that slots past this cast's hits keep no colliders from an earlier one.
    laserColliders.fill({});
    // Obstacles only: the pickups' triggers in front of one would fill the hit buffer.
    uint32_t obstacles = TemplateCatalog::Shared().LayerMask("Obstacle");
    // An empty mask would find nothing, so all layers are searched instead; the tag test below
    // still picks out the obstacles.
    if (obstacles == 0) obstacles = engine::Physics::kAllLayers;
    static std::vector<engine::RaycastHit> hits;  // kept between frames
    engine::Physics::RaycastAll({origin.x, origin.y}, {1, 0}, LaserLength, obstacles, hits);
    // Hits beyond the size of the array are ignored.
    size_t count = std::min(hits.size(), laserColliders.size());
    for (size_t i = 0; i < count; ++i) laserColliders[i] = hits[i];
    for (size_t i = 0; i < count; ++i) {
        engine::Collider* collider = laserColliders[i].collider;
        if (!collider) continue;
        engine::GameObject& object = collider->gameObject();
        // Obstacles already hidden are passed over, so none is blown up or counted twice.
        if (!object.activeInHierarchy()) continue;
        if (!object.CompareTag("Jump") && !object.CompareTag("Slide")) continue;
        newExplosion = OneShotEffect::SpawnAt(obstacleExplosionParticles.Get(), object.transform().position());
        // The collider sits on the obstacle's first child: hide the whole obstacle, not
        // only its collider, or the picture would stay behind.
        engine::Transform* parent = object.transform().parent();
        // The parent is hidden only if its name contains Slide or Jump. Otherwise only the object
        // itself goes, so a larger parent holding other things stays on the level.
        bool isObstacleChild = parent && (parent->gameObject().name().find("Slide") != std::string::npos ||
                                          parent->gameObject().name().find("Jump") != std::string::npos);
        (isObstacleChild ? parent->gameObject() : object).SetActive(false);
        if (ObjectivesManager::Instance) ObjectivesManager::Instance->AddProgressToMission(MissionType::DestroyObstacles, 1);
        GameAudioPlayer::PlayAbilityDestroysObstacle();
        // Stops at the first qualifying hit; obstacles behind it wait for a later cast.
        return true;
    }
    return false;
}
