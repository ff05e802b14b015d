/*
 * Steps a ParticleEmitter by hand with Simulate and checks how many particles live and how they
 * move and fade. Particles come from Emit directly, or from Play, which releases the burst at once
 * and then emits by rate as time is simulated. The fixture fixes the lifetime at 0.5 s, so the
 * moment each particle dies can be worked out from the steps.
 */
#include "engine/render/particle_emitter.hpp"

#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::Instance().Reset();
        GameObject& o = GameObject::Create("Smoke");
        o.transform().SetPosition({4, 2, 0});
        emitter = &o.AddComponent<ParticleEmitter>();
        // Equal bounds leave nothing to chance in the lifetime. The motion test does the same with
        // the speed.
        emitter->minLifetime = emitter->maxLifetime = 0.5f;
    }
    void TearDown() override { SceneManager::Instance().Reset(); }
    ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleEmitterTest, ParticlesExpireAtTheEndOfTheirLife) {
    emitter->Emit(10);
    EXPECT_EQ(emitter->particleCount(), 10u);
    emitter->Simulate(0.4f);
    EXPECT_EQ(emitter->particleCount(), 10u);
    emitter->Simulate(0.2f);
    EXPECT_EQ(emitter->particleCount(), 0u);
    EXPECT_FALSE(emitter->IsAlive());
}

TEST_F(ParticleEmitterTest, ContinuousEmissionStopsOnStop) {
    emitter->rate = 100;
    emitter->burst = 5;
    emitter->Play();
    EXPECT_EQ(emitter->particleCount(), 5u);
    for (int i = 0; i < 10; ++i) emitter->Simulate(0.01f);
    // Ten steps of 0.01 s at 100 a second add 10 to the burst of 5. One either way is allowed for
    // rounding in the summed steps.
    EXPECT_NEAR(static_cast<int>(emitter->particleCount()), 15, 1);
    emitter->Stop();
    EXPECT_TRUE(emitter->IsAlive());
    // Stop ends emission but lets living particles finish. The burst is 0.4 s old after this step.
    // After the next one even the youngest have passed 0.5 s.
    emitter->Simulate(0.3f);
    EXPECT_LE(emitter->particleCount(), 15u);
    emitter->Simulate(0.3f);
    EXPECT_EQ(emitter->particleCount(), 0u);
}

TEST_F(ParticleEmitterTest, OneShotEndsAfterItsDurationAndRespectsTheCap) {
    emitter->rate = 1000;
    emitter->loop = false;
    emitter->duration = 0.1f;
    emitter->maxParticles = 50;
    emitter->minLifetime = emitter->maxLifetime = 5;
    emitter->Play();
    // This is 0.2 s, twice the duration. In the first 0.1 s the rate would give 100 particles, so
    // the cap of 50 is what holds, and a life of 5 s keeps them there to be counted.
    for (int i = 0; i < 20; ++i) emitter->Simulate(0.01f);
    EXPECT_FALSE(emitter->isPlaying());
    EXPECT_EQ(emitter->particleCount(), 50u);
}

TEST_F(ParticleEmitterTest, MotionColourAndSizeOverLife) {
    emitter->minSpeed = emitter->maxSpeed = 2;
    emitter->direction = 0;
    emitter->spread = 0;
    emitter->gravity = 10;
    emitter->startColor = {1, 0, 0, 1};
    emitter->endColor = {0, 0, 1, 0};
    emitter->startSize = 0.4f;
    emitter->endSize = 0;
    emitter->Emit(1);
    emitter->Simulate(0.25f);
    const Particle& p = emitter->particles().front();
    // Gravity of 10 over 0.25 s gives 2.5 downwards.
    EXPECT_NEAR(p.velocity.y, -2.5f, 1e-4f);
    // Direction 0 is along x: 4 + 2 * 0.25 = 4.5.
    EXPECT_NEAR(emitter->WorldPositionOf(p).x, 4.5f, 1e-4f);  // started at the emitter
    // At 0.25 s of a 0.5 s life, colour and size stand halfway between start and end.
    Color c = emitter->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-4f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
    EXPECT_NEAR(emitter->SizeOf(p), 0.2f, 1e-4f);
}

}  // namespace
}  // namespace engine
