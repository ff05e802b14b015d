#pragma once
// Simple particles: emitted in a cone at a rate while playing and in bursts,
// moved by their speed and gravity, coloured and sized over their life, drawn in
// the sprite order of the scene. They live in world space by default, so a trail
// stays behind a moving emitter.
#include <cstdint>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace engine {

struct Particle {
    Vec2 position;  // world units (or relative to the emitter when not in world space)
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float rotation = 0;  // degrees
};

class ParticleEmitter : public Behaviour<ParticleEmitter> {
public:
    Sprite sprite;  // empty: a soft round dot
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float startSize = 0.2f;  // world units
    float endSize = 0.1f;
    float minSpeed = 1, maxSpeed = 2;  // units per second
    float direction = 90;              // degrees, 0 = +x, counter-clockwise
    float spread = 30;                 // degrees either side of the direction
    float gravity = 0;                 // units per second squared, downwards
    float minLifetime = 0.5f, maxLifetime = 1;
    float rate = 10;                   // particles per second while playing
    int burst = 0;                     // emitted at once by Play()
    bool loop = true;                  // else emission stops after duration
    float duration = 1;
    bool playOnAwake = false;
    int maxParticles = 200;
    bool worldSpace = true;
    Vec2 emitOffset{0, 0};             // from the transform's position
    Vec2 emitBox{0, 0};                // random spawn area (width, height) around it
    int sortingOrder = 0;
    bool useUnscaledTime = false;
    uint64_t seed = 0;                 // 0: a seed of its own per emitter

    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter& other);
    ~ParticleEmitter() override;

    void Play();
    // Stops emitting; live particles fade out unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Emitting, or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the particles (Update calls it with the frame time).
    void Simulate(float dt);

    // Colour and world-size of a particle at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    // Where a particle is drawn, in world units.
    Vec2 WorldPositionOf(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static const std::vector<ParticleEmitter*>& Enabled();
    uint64_t serial() const { return serial_; }

private:
    std::vector<Particle> particles_;
    Random random_;
    bool seeded_ = false;
    bool playing_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace engine
