/*
 * Fires a stream of pooled missiles from the pet and turns each one's end into a burst of gummy
 * bears. Activation raises abilityActive and starts the timed routine; MainAbilityAction starts
 * the volley, which lifts the pet and then flies one missile at a time. A missile moves between
 * the inactive and active lists through GrabMissile and ReturnMissile, while spawnedMissiles holds
 * those the volley must still clean up if a pause stops it. The missile's isDestroyed flag is
 * shared by its contacts, the volley and the pause, so that it bursts once per flight.
 */
#include "game/gameplay/pet_dummy.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/random.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/one_shot_effect.hpp"
#include "game/level/tile.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/services/game_audio_player.hpp"

namespace {

// Spherical interpolation of two points about the origin (the robot).
engine::Vec3 Slerp(engine::Vec3 a, engine::Vec3 b, float t) {
    // Turns the direction and blends the length separately. Halfway from (1, 0, 0) to (0, 3, 0)
    // the angle is 45 degrees and the length 2, giving about (1.41, 1.41, 0).
    t = std::clamp(t, 0.0f, 1.0f);
    float la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    float lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    // A point at the origin has no direction, so the blend is a straight line. The missiles start
    // at the origin and therefore take this branch.
    if (la < 1e-6f || lb < 1e-6f) return engine::Lerp(a, b, t);
    engine::Vec3 ua = a * (1 / la), ub = b * (1 / lb);
    float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
    float angle = std::acos(dot) * t;
    engine::Vec3 rel = ub - ua * dot;
    float lr = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    // With a and b on one line there is no single plane to turn in, and dividing by lr would blow
    // up, so a's direction is kept.
    engine::Vec3 dir = lr < 1e-6f ? ua : ua * std::cos(angle) + rel * (std::sin(angle) / lr);
    return dir * (la + (lb - la) * t);
}

bool NameHas(const engine::GameObject& object, const char* word) { return object.name().find(word) != std::string::npos; }

}  // namespace

int PetDummy::SweetBonusForLevel(int level) {
    // Level 9 becomes 1 and reads entry 0; level 7 reads entry 6.
    if (level < 2 || level > 7) level = 1;
    return static_cast<int>(CharacterData::DuzoRazMissilePoints[static_cast<size_t>(level - 1)]);
}

float PetDummy::MissileIntervalForLevel(int level) {
    if (level < 1 || level > static_cast<int>(CharacterData::DuzoRazMissileSeconds.size())) level = 1;
    return CharacterData::DuzoRazMissileSeconds[static_cast<size_t>(level - 1)];
}

float PetDummy::AbilityActivateTime() const {
    // Without character data the pet counts as level 1, here and for the sweet bonus.
    return MissileIntervalForLevel(CharacterData::Instance ? CharacterData::Instance->dummy.Level() : 1);
}

int PetDummy::ScoreAdditionFromAbility() const {
    return SweetBonusForLevel(CharacterData::Instance ? CharacterData::Instance->dummy.Level() : 1);
}

void PetDummy::OnCreate() {
    // Beside her from the start, not on her until the first volley ends.
    Pet::OnCreate();
    engine::GameObject* source = dummyMissileTemplate.Get();
    if (!source) return;
    for (int i = 0; i < StartingMissiles; ++i) {
        engine::GameObject& clone = engine::GameObject::Instantiate(*source, &transform());
        clone.SetActive(true);
        if (auto* missile = clone.GetComponent<DummyMissile>()) {
            // The missile's own OnCreate switches the clone off again, so the pool starts out
            // inactive.
            missile->OnCreate();
            inactiveMissiles.push_back(missile);
        }
    }
}

void PetDummy::OnUpdate() {
    Pet::OnUpdate();
    // Runs after the base update so that the volley's height replaces whatever y and z the base
    // left; x is kept.
    if (abilityActive) {
        engine::Vec3 p = transform().position();
        transform().SetPosition({p.x, abilityYPos, 0});
    }
}

void PetDummy::PlayAnimation(const std::string& name) {
    if (abilityActive) {
        std::string lower = name;
        // std::tolower is undefined for negative values, hence the unsigned char parameter.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // During the ability only the run animation gets through, in any letter case.
        if (lower != "run") return;
    }
    Pet::PlayAnimation(name);
}

void PetDummy::ActivatePetAbility() {
    abilityYPos = 0;
    // Set before IDoAbility starts, because the volley loop ends as soon as it finds this flag
    // false.
    abilityActive = true;
    PlayAnimation("Run");
    canUpdateAbility = true;
    StartRoutine(IDoAbility());
}

void PetDummy::MainAbilityAction() {
    if (!missileRoutine) missileRoutine = StartRoutine(IFireMissiles());
}

void PetDummy::DeactivatePetAbility() {
    abilityActive = false;
    missileRoutine = {};
}

void PetDummy::OnPause() {
    if (!missileRoutine) return;
    StopRoutine(missileRoutine);
    // The list is taken over whole and emptied first, so no stopped flight stays recorded for the
    // next volley.
    std::vector<DummyMissile*> flying = std::move(spawnedMissiles);
    spawnedMissiles.clear();
    for (DummyMissile* missile : flying) {
        // A missile that already hit something has burst, so it only goes back to the pool.
        if (!missile->isDestroyed) missile->DestroyMissile();
        ReturnMissile(missile);
    }
    // abilityActive is left alone: the next MainAbilityAction call finds an empty handle and
    // starts a new volley from height 0.
    missileRoutine = {};
}

DummyMissile* PetDummy::GrabMissile() {
    if (inactiveMissiles.empty()) {
        engine::GameObject* source = dummyMissileTemplate.Get();
        if (!source) return nullptr;
        engine::GameObject& clone = engine::GameObject::Instantiate(*source, &transform());
        clone.SetActive(true);
        auto* missile = clone.GetComponent<DummyMissile>();
        if (!missile) return nullptr;
        missile->OnCreate();
        inactiveMissiles.push_back(missile);
    }
    // The missile that has rested longest goes first. The flag and position are reset before it is
    // switched on, since Touch ignores contacts while isDestroyed is set.
    DummyMissile* missile = inactiveMissiles.front();
    inactiveMissiles.erase(inactiveMissiles.begin());
    activeMissiles.push_back(missile);
    missile->isDestroyed = false;
    missile->transform().SetLocalPosition({0, 0, 0});
    missile->gameObject().SetActive(true);
    return missile;
}

void PetDummy::ReturnMissile(DummyMissile* missile) {
    missile->gameObject().SetActive(false);
    auto it = std::find(activeMissiles.begin(), activeMissiles.end(), missile);
    if (it != activeMissiles.end()) activeMissiles.erase(it);
    // The search keeps a missile from being pooled twice, which would let two grabs hand out the
    // same one.
    if (std::find(inactiveMissiles.begin(), inactiveMissiles.end(), missile) == inactiveMissiles.end()) {
        inactiveMissiles.push_back(missile);
    }
}

engine::Routine PetDummy::IFireMissiles() {
    float t = 0;
    while (t < 1) {
        t += TempData::deltaTime / RiseSeconds;
        abilityYPos = engine::Lerp(0.0f, RiseHeight, t);
        co_await engine::WaitForNextFrame{};
    }
    while (abilityActive) {
        DummyMissile* missile = GrabMissile();
        if (!missile) break;
        spawnedMissiles.push_back(missile);
        static const engine::Vec3 ends[] = {{3, 0, 0}, {3, -0.75f, 0}, {3, -1.5f, 0}};
        engine::Vec3 end = ends[engine::Random::Shared().Range(0, 3)];
        t = 0;
        // A missile that hits early is hidden, but its flight time still runs to the end, so hits
        // do not speed up the firing.
        while (t < 1) {
            t += TempData::deltaTime / MissileSeconds;
            missile->transform().SetLocalPosition(Slerp({0, 0, 0}, end, t));
            co_await engine::WaitForNextFrame{};
        }
        if (!missile->isDestroyed) missile->DestroyMissile();
        ReturnMissile(missile);
        std::erase(spawnedMissiles, missile);
    }
    followPlayer = true;
    followFinalOffset = followMainOffset;
    // Without this MainAbilityAction would take the volley for a running one and never start
    // another.
    missileRoutine = {};
}

void DummyMissile::OnCreate() {
    transform().SetLocalScale({0.3f, 0.3f, 0.3f});
    transform().SetLocalPosition({0, 0, 0});
    gameObject().SetActive(false);
}

void DummyMissile::Touch(engine::Collider& other) {
    if (isDestroyed) return;
    engine::GameObject& object = other.gameObject();
    // Missiles pass through sweets and the heroine; any other contact bursts them, and only Jump
    // and Slide obstacles are removed.
    if (object.CompareTag("GummyBear") || object.CompareTag("Player")) return;
    DestroyMissile();
    if (!object.CompareTag("Jump") && !object.CompareTag("Slide")) return;
    lastObstacleExplosion = OneShotEffect::SpawnAt(obstacleExplosionParticles.Get(), object.transform().position());
    engine::Transform* parent = object.transform().parent();
    // When the collider sits under a parent named for the obstacle, the parent is hidden so that
    // its other children go too.
    if (parent && (NameHas(parent->gameObject(), "Slide") || NameHas(parent->gameObject(), "Jump"))) {
        parent->gameObject().SetActive(false);
    } else {
        object.SetActive(false);
    }
    if (TempData::CurrentGameMode == GameMode::Endless && ObjectivesManager::Instance) {
        ObjectivesManager::Instance->AddProgressToMission(MissionType::DestroyObstacles, 1);
    }
    GameAudioPlayer::PlayAbilityDestroysObstacle();
}

void DummyMissile::DestroyMissile() {
    isDestroyed = true;
    engine::Vec3 here = transform().position();
    lastMissileExplosion = OneShotEffect::SpawnAt(missileExplosionTemplate.Get(), here);
    // Only hides the missile; putting it back in the pool is left to the volley or the pause.
    gameObject().SetActive(false);
    GameAudioPlayer::PlayAbilityDestroysObstacle();
    auto* gummies = GummyController::Instance();
    if (!gummies) return;
    // The bears join the tile after the heroine's; without one (the level's last
    // tile) they stay with the sweets controller alone rather than crash.
    Tile* current = TempData::playerCurrentTile;
    Tile* next = current ? current->NextTile : nullptr;
    auto& random = engine::Random::Shared();
    for (int count = 0; count < random.Range(2, 5); ++count) {
        spawnGummy = gummies->SpawnGummy(GummyType::GummyBear);
        if (!spawnGummy) break;
        engine::Vec3 p = here + engine::Vec3{random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f), 0};
        // Keeps bears from appearing too low: a burst at y -1 with an offset of -0.25 gives -1.25,
        // raised to -1.1.
        if (p.y < -1.1f) p.y = -1.1f;
        spawnGummy->transform().SetPosition(p);
        if (next) next->TileGummies.push_back(&spawnGummy->gameObject());
    }
}
