/*
 * Emitters take part in a static list while enabled, and that list is what a scene draw walks.
 * Each Update passes the frame time to Simulate, which moves the live particles, drops the expired
 * ones and then, while playing, turns elapsed time into calls to Emit. Play starts the clock and
 * fires the burst, while Emit also works on its own when nothing is playing. Colour, size and
 * world position are not stored but computed from a particle when asked for.
 */
#include "engine/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
std::vector<ParticleEmitter*>& Emitters() {
    static std::vector<ParticleEmitter*> list;
    return list;
}
uint64_t nextEmitterSerial = 1;

Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

// A clone starts with no particles and does not play until its own Play or Awake.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : Behaviour<ParticleEmitter>(o),
      sprite(o.sprite), startColor(o.startColor), endColor(o.endColor), startSize(o.startSize),
      endSize(o.endSize), minSpeed(o.minSpeed), maxSpeed(o.maxSpeed), direction(o.direction), spread(o.spread),
      gravity(o.gravity), minLifetime(o.minLifetime), maxLifetime(o.maxLifetime), rate(o.rate), burst(o.burst),
      loop(o.loop), duration(o.duration), playOnAwake(o.playOnAwake), maxParticles(o.maxParticles),
      worldSpace(o.worldSpace), emitOffset(o.emitOffset), emitBox(o.emitBox), sortingOrder(o.sortingOrder),
      useUnscaledTime(o.useUnscaledTime), seed(o.seed) {}

ParticleEmitter::~ParticleEmitter() { std::erase(Emitters(), this); }

const std::vector<ParticleEmitter*>& ParticleEmitter::Enabled() { return Emitters(); }

void ParticleEmitter::Awake() {
    if (playOnAwake) Play();
}

void ParticleEmitter::OnEnable() {
    // The serial is given once and kept through later disables, so draw order and the default seed
    // stay stable.
    if (serial_ == 0) serial_ = nextEmitterSerial++;
    if (std::find(Emitters().begin(), Emitters().end(), this) == Emitters().end()) Emitters().push_back(this);
}

void ParticleEmitter::OnDisable() {
    std::erase(Emitters(), this);
    // A pooled effect handed out again starts clean.
    particles_.clear();
}

void ParticleEmitter::Play() {
    playing_ = true;
    playTime_ = 0;
    emitDebt_ = 0;
    if (burst > 0) Emit(burst);
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
    if (!seeded_) {
        if (serial_ == 0) serial_ = nextEmitterSerial++;
        // With seed 0 the serial is mixed in, so emitters get different sequences; a set seed
        // repeats the same one.
        random_.Seed(seed != 0 ? seed : 0x9E3779B97F4A7C15ull ^ serial_);
        seeded_ = true;
    }
    Vec2 origin = emitOffset;
    if (worldSpace) origin = transform().position().XY() + emitOffset;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        p.position = origin + Vec2{random_.Range(-0.5f, 0.5f) * emitBox.x, random_.Range(-0.5f, 0.5f) * emitBox.y};
        float angle = (direction + random_.Range(-spread, spread)) * kDegToRad;
        float speed = random_.Range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // The floor keeps lifetime above zero, because ColorOf and SizeOf divide by it.
        p.lifetime = std::max(1e-3f, random_.Range(std::min(minLifetime, maxLifetime), std::max(minLifetime, maxLifetime)));
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already counts in the move.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before new ones are emitted, which frees room under maxParticles and
    // keeps age / lifetime below 1.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    if (!loop && playTime_ >= duration) {
        playing_ = false;
        return;
    }
    emitDebt_ += rate * dt;
    int n = static_cast<int>(emitDebt_);
    if (n > 0) {
        // The fraction carries over: at rate 10 and dt 0.016 the debt grows by 0.16, reaches 1.12
        // on the seventh step, emits one and keeps 0.12. Particles refused by maxParticles are not
        // owed later.
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleEmitter::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

Color ParticleEmitter::ColorOf(const Particle& p) const { return LerpColor(startColor, endColor, p.age / p.lifetime); }

float ParticleEmitter::SizeOf(const Particle& p) const { return Lerp(startSize, endSize, p.age / p.lifetime); }

Vec2 ParticleEmitter::WorldPositionOf(const Particle& p) const {
    if (worldSpace) return p.position;
    // Only the position is added, so local particles follow the emitter's moves but not its
    // rotation or scale.
    return transform().position().XY() + p.position;
}

}  // namespace engine
