/*
 * Assembles the heroines, pets, missile, explosion and pickups as children of one inactive holder,
 * then gives references to them to the controllers, the character catalogue and each other.
 * BuildTemplates follows the order of those references: the explosion exists before the missile
 * that refers to it, and the missile before the robot pet that does. Small builders supply the
 * parts that recur, such as child objects, clips and emitters, and their callers adjust the
 * result. ContentSources stands apart from this: its hooks find the controllers when a tile calls
 * them, not when the hooks are made.
 */
#include "game/gameplay/gameplay_scene.hpp"

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/animator.hpp"
#include "engine/render/particle_emitter.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/letter.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/gameplay/one_shot_effect.hpp"
#include "game/gameplay/pet_black_cat.hpp"
#include "game/gameplay/pet_dummy.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/player_nanu.hpp"
#include "game/gameplay/player_super_nanu.hpp"
#include "game/gameplay/powerup.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/level/level_template_objects.hpp"
#include "game/level/template_catalog.hpp"
#include "game/progression/character_data.hpp"

namespace GameplayScene {
namespace {

using engine::AnimationClip;
using engine::GameObject;
using engine::Sprite;
using engine::Transform;

constexpr int kPlayerLayer = 11;
// The things around her are ordered relative to this: the explosion at 22 and the missile at 21
// lie in front of her, particles at 19 and pets at 18 behind.
constexpr int kHeroineOrder = 20;

GameObject& Child(Transform& parent, const std::string& name, engine::Vec3 local = {}) {
    GameObject& child = GameObject::Create(name, &parent.gameObject().scene());
    child.transform().SetParent(&parent, false);
    // Set after the parent, so that it counts from the parent's position.
    child.transform().SetLocalPosition(local);
    return child;
}

// The numbers run from 0 to count - 1: "cranky_nanu_run_" with 4 gives cranky_nanu_run_0 to
// cranky_nanu_run_3.
std::vector<Sprite> Frames(const std::string& prefix, int count) {
    std::vector<Sprite> frames;
    for (int i = 0; i < count; ++i) frames.emplace_back(prefix + std::to_string(i));
    return frames;
}

AnimationClip Clip(std::string name, std::vector<Sprite> frames, float rate, bool loop) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.frames = std::move(frames);
    clip.frameRate = rate;
    clip.loop = loop;
    return clip;
}

engine::ParticleEmitter& Particles(GameObject& object, const std::string& sprite, engine::Color colour, float rate) {
    auto& emitter = object.AddComponent<engine::ParticleEmitter>();
    emitter.sprite = Sprite(sprite);
    emitter.startColor = colour;
    // The same colour at alpha 0, so particles fade out without changing their tint.
    emitter.endColor = {colour.r, colour.g, colour.b, 0};
    emitter.rate = rate;
    // An emitter stays quiet until other code plays it. The settings here are defaults that
    // callers may override through the returned reference.
    emitter.playOnAwake = false;
    emitter.loop = true;
    emitter.sortingOrder = kHeroineOrder - 1;
    return emitter;
}

// The heroine's animations react to the parameters Run, Jump, SlideStart, SlideEnd,
// Stumble and Dead; clip names match them.
void AddHeroineAnimations(engine::Animator& animator, const std::string& prefix) {
    animator.AddClip(Clip("Run", Frames(prefix + "_run_", 4), 11, true));
    animator.AddClip(Clip("Jump", Frames(prefix + "_jump_", 2), 7, false));
    animator.AddClip(Clip("SlideStart", {Sprite(prefix + "_slide_0")}, 12, false));
    animator.AddClip(Clip("Slide", Frames(prefix + "_slide_", 2), 7, true));
    animator.AddClip(Clip("Stumble", Frames(prefix + "_stumble_", 2), 7, false));
    animator.AddClip(Clip("Dead", Frames(prefix + "_dead_", 2), 6, false));
    // No AfterClip or WhenBool rule starts from Dead, so she is not led back to Run when the clip
    // ends.
    animator.OnTrigger("", "Dead", "Dead");
    animator.OnTrigger("", "Jump", "Jump");
    animator.OnTrigger("", "SlideStart", "SlideStart");
    // Slide has no trigger of its own. It follows the single frame of SlideStart, which at 12
    // frames a second lasts about 0.08 seconds, and then loops until a trigger such as SlideEnd.
    animator.AfterClip("SlideStart", "Slide");
    animator.OnTrigger("", "SlideEnd", "Run");
    animator.OnTrigger("", "Stumble", "Stumble");
    animator.AfterClip("Stumble", "Run");
    // Jump neither loops nor has an AfterClip rule, so its end alone does not bring her back to
    // Run, however long she is in the air; the Run parameter does. Stumble has both ways back and
    // takes whichever comes first.
    animator.WhenBool("Jump", "Run", true, "Run");
    animator.WhenBool("Stumble", "Run", true, "Run");
}

GameObject& BuildExplosionTemplate(Transform& holder) {
    GameObject& explosion = Child(holder, "Explosion");
    auto& renderer = explosion.AddComponent<engine::SpriteRenderer>(Sprite("explosion_0"));
    renderer.sortingOrder = kHeroineOrder + 2;
    auto& animator = explosion.AddComponent<engine::Animator>();
    animator.AddClip(Clip("Explode", Frames("explosion_", 4), 12, false));
    // Four frames at 12 a second, about 0.33 seconds: the effect lives exactly as long as its
    // clip. A change to the frame count or the rate above must be made here too.
    explosion.AddComponent<OneShotEffect>().lifetime = 4.0f / 12.0f;
    return explosion;
}

// Both pets share this body; the caller adds the component that sets them apart. The frames
// argument must end just before the frame number, because "0" to "3" are appended to it.
GameObject& BuildPetBody(Transform& holder, const std::string& name, const std::string& frames, engine::Vec2 size) {
    GameObject& pet = Child(holder, name);
    // The same tag and layer as the heroine's, so a test of either one alone does not tell a pet
    // from her.
    pet.SetTag("Player");
    pet.SetLayer(kPlayerLayer);
    auto& body = pet.AddComponent<engine::Rigidbody>();
    // With no gravity and a trigger for a collider, a pet neither falls nor rests on the ground;
    // its place has to come from other code.
    body.SetGravityScale(0);
    body.SetFreezeRotation(true);
    auto& collider = pet.AddComponent<engine::CircleCollider>(0.3f);
    collider.isTrigger = true;
    pet.AddComponent<PetCollision>();
    auto& renderer = pet.AddComponent<engine::SpriteRenderer>(Sprite(frames + "0"));
    renderer.size = size;
    renderer.sortingOrder = kHeroineOrder - 2;
    auto& animator = pet.AddComponent<engine::Animator>();
    animator.AddClip(Clip("Run", Frames(frames, 4), 10, true));
    animator.OnTrigger("", "Run", "Run");
    GameObject& magnet = Child(pet.transform(), "MagnetParticles");
    auto& field = Particles(magnet, "magnet_field", {1, 1, 1, 0.5f}, 3);
    // With the speed at 0 these particles do not travel: they swell from 1.2 to 2 while they fade.
    field.startSize = 1.2f;
    field.endSize = 2.0f;
    field.minSpeed = field.maxSpeed = 0;
    return pet;
}

GameObject& BuildMissileTemplate(Transform& holder, const GameObject& explosion) {
    GameObject& missile = Child(holder, "Missile");
    missile.SetTag("Missile");
    missile.SetLayer(kPlayerLayer);
    auto& body = missile.AddComponent<engine::Rigidbody>();
    body.SetGravityScale(0);
    body.SetFreezeRotation(true);
    // Drawn and shaped at 1/0.3 of the art: the missile flies at a local scale of 0.3.
    auto& collider = missile.AddComponent<engine::BoxCollider>(engine::Vec2{1.6f, 0.64f});
    collider.isTrigger = true;
    auto& renderer = missile.AddComponent<engine::SpriteRenderer>(Sprite("missile"));
    // Must match the collider's size, or hits would not agree with the picture. At a local scale
    // of 0.3 both come to 0.48 by 0.192.
    renderer.size = {1.6f, 0.64f};
    renderer.sortingOrder = kHeroineOrder + 1;
    auto& component = missile.AddComponent<DummyMissile>();
    // Both references lead to the same explosion object, so a change to that template affects both
    // uses.
    component.missileExplosionTemplate = engine::ObjectRef(&explosion);
    component.obstacleExplosionParticles = engine::ObjectRef(&explosion);
    return missile;
}

void AddSparkles(GameObject& pickup) {
    const engine::Color colours[] = {{1, 0.95f, 0.6f, 1}, {1, 1, 1, 1}};
    const engine::Vec3 places[] = {{-0.12f, 0.1f, 0}, {0.12f, -0.08f, 0}};
    // The index picks the place, the colour and the picture together; a third sparkle would need
    // an entry in both arrays and a sprite named sparkle_2.
    for (int i = 0; i < 2; ++i) {
        GameObject& sparkle = Child(pickup.transform(), "Sparkle" + std::to_string(i), places[i]);
        auto& renderer = sparkle.AddComponent<engine::SpriteRenderer>(Sprite("sparkle_" + std::to_string(i)));
        renderer.color = colours[i];
        renderer.sortingOrder = 6;
    }
}

void BuildPickupTemplates(Transform& holder, const Controllers& controllers) {
    const TemplateCatalog& catalog = TemplateCatalog::Shared();
    // A controller that was not passed in is skipped, and its templates are not built at all.
    if (controllers.gummies) {
        // One slot per catalogue entry, with the enum's value as the index. Assigning empty
        // references also clears whatever an earlier build left behind.
        controllers.gummies->gummyTemplates.assign(catalog.gummies.size(), {});
        for (size_t i = 0; i < catalog.gummies.size(); ++i) {
            const auto* description = catalog.GetGummyTemplate(static_cast<GummyType>(i));
            // A type without a description keeps its empty slot, so the types after it stay at
            // their own index. Code that reads the list must expect empty references.
            if (!description) continue;
            GameObject& object =
                LevelTemplateObjects::Build(*description, holder, LevelTemplateObjects::Outline::Collectable, 5);
            object.AddComponent<Gummy>().type = static_cast<GummyType>(i);
            AddSparkles(object);
            controllers.gummies->gummyTemplates[i] = engine::ObjectRef(&object);
        }
    }
    if (controllers.powerups) {
        controllers.powerups->powerupTemplates.assign(catalog.powerups.size(), {});
        for (size_t i = 0; i < catalog.powerups.size(); ++i) {
            const auto* description = catalog.GetPowerupTemplate(static_cast<PowerupType>(i));
            if (!description) continue;
            GameObject& object =
                LevelTemplateObjects::Build(*description, holder, LevelTemplateObjects::Outline::Collectable, 5);
            object.AddComponent<Powerup>().type = static_cast<PowerupType>(i);
            controllers.powerups->powerupTemplates[i] = engine::ObjectRef(&object);
        }
    }
    if (controllers.letters) {
        // One template serves the whole alphabet; the letters differ by the sprites filled in
        // below.
        if (const auto* description = catalog.GetLetterTemplate()) {
            GameObject& object =
                LevelTemplateObjects::Build(*description, holder, LevelTemplateObjects::Outline::Collectable, 5);
            object.AddComponent<Letter>();
            controllers.letters->letterTemplate = engine::ObjectRef(&object);
        }
        // Runs even when there is no letter template. LetterType counts from A as 0 to Z as 25, so
        // letterSprites needs room for 26 entries.
        for (int i = 0; i < 26; ++i) {
            controllers.letters->letterSprites[static_cast<size_t>(i)] = catalog.GetLetterSprite(static_cast<LetterType>(i));
        }
    }
}

}  // namespace

// The root carries the body and the player component, while the collider, the picture and the
// particles are children that move with it. The flag picks the sprite prefix, the player component
// and the extra children at the end; all the rest is common to both heroines.
GameObject& BuildHeroineTemplate(Transform& holder, bool wonder) {
    const std::string prefix = wonder ? "wonder_nanu" : "cranky_nanu";
    GameObject& root = Child(holder, wonder ? "WonderNanu" : "CrankyNanu");
    root.SetTag("Player");
    root.SetLayer(kPlayerLayer);
    auto& body = root.AddComponent<engine::Rigidbody>();
    // Of the bodies built here, only the heroine's is pulled down; the pets and the missile have a
    // gravity scale of 0.
    body.SetGravityScale(2);
    // Otherwise contacts could tip the capsule over, and the picture with it.
    body.SetFreezeRotation(true);

    GameObject& colliderObject = Child(root.transform(), "Collider");
    colliderObject.SetTag("Player");
    colliderObject.SetLayer(kPlayerLayer);
    // Size and offset come from the player's own standing constants, so a template starts upright
    // and cannot drift from the values the player code uses.
    auto& capsule = colliderObject.AddComponent<engine::CapsuleCollider>(Player::colliderSizeStanding);
    capsule.offset = Player::colliderOffsetStanding;
    // Carried along by the run step, not by friction.
    capsule.friction = 0;
    colliderObject.AddComponent<PlayerCollision>();

    // The art has her feet on the picture's bottom edge; the collider's bottom is at -0.449.
    GameObject& sprite = Child(root.transform(), "Sprite", {0, -0.449f, 0});
    auto& renderer = sprite.AddComponent<engine::SpriteRenderer>(Sprite(prefix + "_run_0"));
    renderer.size = {1, 1};
    // The pivot is the middle of the bottom edge, so the picture grows upwards from the feet: it
    // is 1 high and reaches from -0.449 to 0.551 around the root.
    renderer.pivot = {0.5f, 0};
    renderer.sortingOrder = kHeroineOrder;
    AddHeroineAnimations(sprite.AddComponent<engine::Animator>(), prefix);

    // Slightly above the line of her feet at -0.449, so the dust rises from the ground.
    GameObject& smoke = Child(root.transform(), "SlideParticles", {-0.2f, -0.42f, 0});
    auto& dust = Particles(smoke, "dust_puff", {0.9f, 0.85f, 0.75f, 0.9f}, 14);
    dust.direction = 150;
    dust.startSize = 0.25f;
    dust.endSize = 0.45f;
    dust.minLifetime = 0.3f;
    dust.maxLifetime = 0.5f;
    GameObject& trail = Child(root.transform(), "SprintParticles", {-0.5f, 0, 0});
    auto& lines = Particles(trail, "speed_lines", {1, 1, 1, 0.8f}, 10);
    lines.direction = 180;
    lines.spread = 5;
    lines.startSize = 0.6f;
    lines.endSize = 0.4f;

    if (wonder) {
        root.AddComponent<PlayerSuperNanu>();
        GameObject& flying = Child(root.transform(), "IronNanu");
        auto& flyRenderer = flying.AddComponent<engine::SpriteRenderer>(Sprite("wonder_nanu_fly_0"));
        flyRenderer.size = {1.3f, 0.8f};
        flyRenderer.sortingOrder = kHeroineOrder;
        flying.AddComponent<engine::Animator>().AddClip(Clip("Fly", Frames("wonder_nanu_fly_", 2), 8, true));
        // This picture has the same draw order as the running one, and both would show at once if
        // it started active. The player code has to switch it on.
        flying.SetActive(false);
        GameObject& sparks = Child(root.transform(), "TransformParticles");
        // At a rate of 0 there is no steady stream, only the burst of 12. Particles turns looping
        // on, so it is turned off again below to get one burst per play.
        auto& burst = Particles(sparks, "star_burst", {1, 0.9f, 0.4f, 1}, 0);
        burst.burst = 12;
        burst.loop = false;
        burst.duration = 0.2f;
        burst.minSpeed = 1.5f;
        burst.maxSpeed = 3;
        burst.spread = 180;
    } else {
        root.AddComponent<PlayerNanu>();
        GameObject& glow = Child(root.transform(), "FrenzyParticles");
        // Keeps the looping that Particles sets, so once started it goes on until it is stopped.
        auto& frenzy = Particles(glow, "sparkle_0", {1, 0.5f, 0.2f, 1}, 18);
        frenzy.emitBox = {0.5f, 0.8f};
        frenzy.spread = 180;
    }
    return root;
}

void BuildTemplates(engine::Scene& scene, const Controllers& controllers) {
    GameObject& holder = scene.CreateObject("GameplayTemplates");
    // Switched off before anything is built under it, so that the templates themselves do not run
    // or show in the scene.
    holder.SetActive(false);
    Transform& parent = holder.transform();

    GameObject& cranky = BuildHeroineTemplate(parent, false);
    GameObject& wonder = BuildHeroineTemplate(parent, true);
    GameObject& explosion = BuildExplosionTemplate(parent);
    // Done here because the explosion is built after the heroines. A Wonder Nanu made by
    // BuildHeroineTemplate alone gets no explosion from this code.
    if (auto* nanu = wonder.GetComponent<PlayerSuperNanu>()) nanu->obstacleExplosionParticles = engine::ObjectRef(&explosion);

    GameObject& cat = BuildPetBody(parent, "CrankyCat", "cranky_cat_run_", {0.75f, 0.625f});
    cat.AddComponent<PetBlackCat>();
    GameObject& robot = BuildPetBody(parent, "DuzoRaz", "duzo_raz_fly_", {0.625f, 0.625f});
    GameObject& missile = BuildMissileTemplate(parent, explosion);
    robot.AddComponent<PetDummy>().dummyMissileTemplate = engine::ObjectRef(&missile);

    // The pets go both to the player controller and to the catalogue below, as references to the
    // same two objects.
    if (controllers.player) {
        controllers.player->blackCatPet = engine::ObjectRef(&cat);
        controllers.player->dummyPet = engine::ObjectRef(&robot);
    }
    // The catalogue must exist before this call. Without it the build carries on with a warning:
    // the pets still reach the player controller, but the heroines are handed to nobody.
    if (CharacterData* catalogue = CharacterData::Instance) {
        catalogue->baseNanu.gameplayTemplate = engine::ObjectRef(&cranky);
        catalogue->wonderNanu.gameplayTemplate = engine::ObjectRef(&wonder);
        catalogue->blackCat.gameplayTemplate = engine::ObjectRef(&cat);
        catalogue->dummy.gameplayTemplate = engine::ObjectRef(&robot);
    } else {
        engine::Log::Warning("GameplayScene:: No character catalogue in the scene; the heroines have no templates");
    }
    BuildPickupTemplates(parent, controllers);
}

TileContentSources ContentSources() {
    TileContentSources sources;
    sources.spawnGummy = [](GummyType type) -> GameObject* {
        auto* gummies = GummyController::Instance();
        // Null when there is no controller or it returns no gummy, so tiles must cope with an
        // empty result. The powerup and letter hooks behave the same way.
        Gummy* gummy = gummies ? gummies->SpawnGummy(type) : nullptr;
        return gummy ? &gummy->gameObject() : nullptr;
    };
    sources.spawnPowerup = [](PowerupType type) -> GameObject* {
        auto* powerups = PowerupController::Instance();
        Powerup* powerup = powerups ? powerups->SpawnPowerup(type) : nullptr;
        return powerup ? &powerup->gameObject() : nullptr;
    };
    sources.destroyPowerup = [](GameObject* object) {
        auto* powerups = PowerupController::Instance();
        // Tiles know only the plain object, so the component the controller takes is looked up
        // again here.
        if (powerups && object) powerups->DestroyPowerup(object->GetComponent<Powerup>());
    };
    sources.spawnLetter = [](LetterType type) -> GameObject* {
        auto* letters = LetterController::Instance();
        Letter* letter = letters ? letters->SpawnLetter(type) : nullptr;
        return letter ? &letter->gameObject() : nullptr;
    };
    sources.destroyLetter = [](GameObject* object) {
        auto* letters = LetterController::Instance();
        if (letters && object) letters->DestroyLetter(object->GetComponent<Letter>());
    };
    return sources;
}

}  // namespace GameplayScene
