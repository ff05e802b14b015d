// A steady stretch of an endless run allocates nothing in the game's own code: the
// built-in player plays the Park, and what it allocates while it plans (a demo aid,
// not the game) is counted apart. Tiles stream in, sweets are spawned, collected and
// passed, the HUD's coins fly, the pet and the recorder work; all of it in the room
// that the run's start and its first stretch made.
#include <gtest/gtest.h>

#include "alloc/counting_new.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/temp_data.hpp"
#include "game/demo/autoplay.hpp"
#include "game/demo/run_starter.hpp"
#include "game/progression/character_data.hpp"
#include "game/run/game_scenes.hpp"
#include "test_support.hpp"

namespace {

using alloc_counting::Allocations;
using alloc_counting::kCounting;

// The built-in player, whose own allocations are told apart.
class CountedPlayer : public AutoPlayer {
public:
    size_t allocations = 0;
    bool tracing = false;
    void Update() override {
        size_t before = Allocations();
        alloc_counting::SetTracing(false);
        AutoPlayer::Update();
        alloc_counting::SetTracing(tracing);
        allocations += Allocations() - before;
    }
};

class EndlessRunAllocationTest : public testing_support::HeadlessTest {
protected:
    // The game's own frame time, so the run is the one players see.
    float FrameTime() const override { return 1.0f / 60.0f; }
};

TEST_F(EndlessRunAllocationTest, ASteadyStretchOfAnEndlessParkRunAllocatesNothing) {
    if (!kCounting) GTEST_SKIP() << "allocations are not counted under the sanitizer";
    LoadGameScene(GameScenes::MainScene);
    auto& scene = *engine::SceneManager::Instance().ActiveScene();
    auto& starter = scene.CreateObject("RunStarter").AddComponent<RunStarter>();
    starter.mode = GameMode::Endless;
    starter.environment = EnvironmentType::Park;
    auto& player = scene.CreateObject("AutoPlayer").AddComponent<CountedPlayer>();
    ASSERT_TRUE(StepUntil([] { return TempData::CurrentPlayerState == PlayerState::Alive; }, 600));
    // A player who has won every medal: winning one is a moment of its own (it is
    // logged and the save is written), not a steady frame.
    ASSERT_NE(CharacterData::Instance, nullptr);
    CharacterRecord* character = CharacterData::Instance->FindCharacter(TempData::currentCharacter);
    ASSERT_NE(character, nullptr);
    character->SetCompletedGoals(true);
    // The run's first stretch: pools, lists and strings reach the size the run needs.
    Step(1200);
    ASSERT_EQ(TempData::CurrentPlayerState, PlayerState::Alive);

    int tilesBefore = TempData::tilesPassed;
    size_t before = Allocations(), playerBefore = player.allocations;
    size_t framesThatAllocated = 0;
    player.tracing = true;
    alloc_counting::SetTracing(true);
    for (int frame = 0; frame < 1200; ++frame) {
        size_t own = Allocations() - player.allocations;
        Step();
        if (Allocations() - player.allocations != own) ++framesThatAllocated;
    }
    alloc_counting::SetTracing(false);
    player.tracing = false;
    size_t own = (Allocations() - before) - (player.allocations - playerBefore);
    EXPECT_EQ(own, 0u) << framesThatAllocated << " of 1200 frames allocated (CRANKY_ALLOC_TRACE=1 tells where)";
    if (own != 0) alloc_counting::PrintTrace();
    EXPECT_EQ(TempData::CurrentPlayerState, PlayerState::Alive) << "the stretch is one of an ongoing run";
    EXPECT_GE(TempData::tilesPassed - tilesBefore, 5) << "the level streamed in meanwhile";
}

}  // namespace
