// The same seed and the same input give the same run, frame for frame: every
// transform of every loaded scene is hashed at every frame of a long autoplayed run.
// The city's run has the robot pet, whose shots pick their targets from the seeded
// random source, so another seed must give another run (else the check proves nothing).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/temp_data.hpp"
#include "game/demo/autoplay.hpp"
#include "game/demo/run_starter.hpp"
#include "game/run/game_scenes.hpp"
#include "test_support.hpp"

namespace {

// FNV-1a over the bytes of each value.
class RunHash {
public:
    template <typename T>
    void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

struct RunTrace {
    uint64_t hash = 0;
    int framesAlive = 0;
    int tilesPassed = 0;
};

class RunDeterminismTest : public testing_support::HeadlessTest {
protected:
    static constexpr int kFrames = 60 * 120;  // a minute of the run

    // A fresh start (globals, store, app), then an autoplayed endless run in the city.
    RunTrace TraceRun(uint64_t seed) {
        TearDown();
        SetUp();
        engine::Random::Shared().Seed(seed);
        LoadGameScene(GameScenes::MainScene);
        auto& scene = *engine::SceneManager::Instance().ActiveScene();
        auto& starter = scene.CreateObject("RunStarter").AddComponent<RunStarter>();
        starter.mode = GameMode::Endless;
        starter.environment = EnvironmentType::City;
        scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();

        RunTrace trace;
        RunHash hash;
        for (int frame = 0; frame < kFrames; ++frame) {
            Step();
            if (TempData::CurrentPlayerState == PlayerState::Alive) ++trace.framesAlive;
            for (engine::Scene* loaded : engine::SceneManager::Instance().LoadedScenes()) {
                for (const auto& object : loaded->objects()) {
                    if (object->IsDestroyed()) continue;
                    const engine::Transform& t = object->transform();
                    hash.Add(t.localPosition());
                    hash.Add(t.localRotation());
                    hash.Add(t.localScale());
                    hash.Add(object->activeSelf());
                }
            }
        }
        trace.hash = hash.value();
        trace.tilesPassed = TempData::tilesPassed;
        return trace;
    }
};

TEST_F(RunDeterminismTest, TheSameSeedRepeatsEveryTransformOfTheRunAndAnotherSeedDoesNot) {
    RunTrace first = TraceRun(7);
    RunTrace again = TraceRun(7);
    RunTrace other = TraceRun(8);
    ASSERT_GT(first.framesAlive, kFrames / 2) << "the autoplayed run lasted";
    EXPECT_GE(first.tilesPassed, 10);
    EXPECT_EQ(first.hash, again.hash) << "the same seed gives the same run, frame for frame";
    EXPECT_EQ(first.framesAlive, again.framesAlive);
    EXPECT_NE(first.hash, other.hash) << "the seed reaches the run (the robot's shots), so the hash can tell";
}

}  // namespace
