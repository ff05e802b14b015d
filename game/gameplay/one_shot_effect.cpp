/*
 * Ages an effect in game time and destroys its object once lifetime is reached; SpawnAt makes and
 * starts one from a template.
 */
#include "game/gameplay/one_shot_effect.hpp"

#include "engine/core/time.hpp"
#include "engine/render/particle_emitter.hpp"

void OneShotEffect::Update() {
    age_ += engine::Time::deltaTime();
    if (age_ >= lifetime) engine::GameObject::Destroy(&gameObject());
}

engine::ObjectRef OneShotEffect::SpawnAt(const engine::GameObject* effectTemplate, engine::Vec3 position) {
    if (!effectTemplate) return {};
    engine::GameObject& effect = engine::GameObject::Instantiate(*effectTemplate);
    effect.transform().SetPosition(position);
    // Shown only after it is placed, so it does not appear at the template's position first.
    effect.SetActive(true);
    if (auto* particles = effect.GetComponent<engine::ParticleEmitter>()) particles->Play();
    return engine::ObjectRef(&effect);
}
