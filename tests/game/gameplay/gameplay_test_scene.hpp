/*
 * Builds a small flat world and runs the heroine through it without the level or the menus.
 * GameplayTest loads the scene anew for each test, and StartRun then puts a heroine on the ground.
 * From there RunDriver publishes the step in TempData each frame and updates the controllers,
 * which read it from there. Tests steer by changing the driver's speed, the state in TempData or
 * the tracked mission. StartRun has to come before anything that uses the heroine, because she is
 * null until then.
 */
#pragma once
// A small scene for the heroine's tests: the gameplay controllers and templates, a
// long flat ground whose top is at y = 0, and a driver that runs the frame order
// of the run controller (powerups, heroine and camera, sweets) at a chosen speed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/animator.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/gameplay_scene.hpp"
#include "game/gameplay/gummy.hpp"
#include "game/gameplay/gummy_controller.hpp"
#include "game/gameplay/letter.hpp"
#include "game/gameplay/letter_controller.hpp"
#include "game/gameplay/pet.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/gameplay/powerup.hpp"
#include "game/gameplay/powerup_controller.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/mission.hpp"
#include "game/progression/objectives_manager.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/progression/save_data.hpp"
#include "test_support.hpp"

namespace gameplay_test {

// The run controller's per-frame order, without tiles, energy drain or menus.
class RunDriver : public engine::Behaviour<RunDriver> {
public:
    // Units per second: at 120 frames a second, 3.5 moves her about 0.029 a frame. Tests set 0 to
    // keep distances fixed while timers, pets and sweets go on updating.
    float speed = 3.5f;
    // While this is null the heroine is not updated, though power-ups and sweets still are.
    engine::Transform* camera = nullptr;
    void Update() override {
        TempData::deltaTime = engine::Time::deltaTime();
        auto* player = PlayerController::Instance();
        // In any state but Alive the frame ends here, so a pause or a death stops power-ups,
        // heroine and sweets together. SetPlayerPaused is then called again on each such frame.
        if (TempData::CurrentPlayerState != PlayerState::Alive) {
            if (player) player->SetPlayerPaused();
            return;
        }
        TempData::playerStep = TempData::deltaTime * speed;
        // The step as a vector points against the run: she moves toward larger x, this toward
        // smaller.
        TempData::playerStepVec3 = {-TempData::playerStep, 0, 0};
        if (auto* powerups = PowerupController::Instance()) powerups->OnUpdate();
        if (player && camera) player->OnUpdate(*camera);
        if (auto* gummies = GummyController::Instance()) gummies->OnUpdate();
    }
};

// SetUp registers the scene under this number, and a test can load it again by the same number to
// start over.
inline constexpr int kSceneIndex = 40;

inline void BuildScene(engine::Scene& scene) {
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    scene.CreateObject("CharacterData").AddComponent<CharacterData>();
    scene.CreateObject("ObjectivesManager").AddComponent<ObjectivesManager>();
    auto& player = scene.CreateObject("PlayerController").AddComponent<PlayerController>();
    auto& powerups = scene.CreateObject("PowerupController").AddComponent<PowerupController>();
    auto& gummies = scene.CreateObject("GummyController").AddComponent<GummyController>();
    auto& letters = scene.CreateObject("LetterController").AddComponent<LetterController>();
    // The templates come after the four controllers because their addresses are handed over here.
    GameplayScene::BuildTemplates(scene, {&player, &gummies, &powerups, &letters});

    auto& ground = scene.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.SetLayer(8);
    // The box is 1 high and centred at -0.5, which puts its top at 0. With a width of 200 around x
    // = 50 it reaches from -50 to 150, so a long run stays on it.
    ground.transform().SetPosition({50, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>(engine::Vec2{200, 1});

    scene.CreateObject("RunDriver").AddComponent<RunDriver>().camera = &camera.transform();
}

class GameplayTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        FreshSave();
        // Layer collision rules are kept in the physics engine and not in the scene, so a change
        // made by an earlier test would otherwise carry over.
        engine::Physics::ResetLayerCollisions();
        auto& scenes = engine::SceneManager::Instance();
        scenes.Register(kSceneIndex, "GameplayTestScene", BuildScene);
        scenes.LoadScene(kSceneIndex);
        // LoadScene only asks for the scene; the load happens here, and the instances below exist
        // only after it.
        scenes.ApplyPendingLoad();
        Step();
        controller = PlayerController::Instance();
        ASSERT_NE(controller, nullptr);
        driver = engine::SceneManager::Instance().ActiveScene()->FindObjectOfType<RunDriver>();
        ASSERT_NE(driver, nullptr);
    }
    void TearDown() override {
        // The manager holds a bare pointer to a mission this fixture owns. It is cleared before
        // the rest is torn down, so that it does not outlive the mission.
        if (ObjectivesManager::Instance) ObjectivesManager::Instance->currentMission = nullptr;
        HeadlessTest::TearDown();
        FreshSave();
    }
    static void FreshSave() {
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        SaveData::ResetKWSaveClasses();
    }

    // A new heroine for the environment, standing on the ground.
    void StartRun(EnvironmentType environment = EnvironmentType::Park) {
        TempData::currentEnvironment = environment;
        // The environment is set before the reset because it decides who runs. The heroine is read
        // back afterwards, since the reset may have put another one in place.
        TempData::ResetVariables();
        controller->ResetPlayer();
        heroine = controller->currentCharacter;
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(heroine, nullptr);
        ASSERT_TRUE(StepUntil([this] { return heroine->IsOnGround; }, 240)) << "she lands on the ground";
        Step(2);
    }
    // A mission of the type that counts this run (Endless mode only).
    Mission& TrackMission(MissionType type) {
        TempData::CurrentGameMode = GameMode::Endless;
        // The goal of 1000 is far above what the tests collect, so the mission stays open while
        // progress is read. A second call frees the earlier mission, and the reference returned
        // for it is then dead.
        mission = std::make_unique<Mission>("TestMission", "test", type, 1000, RewardType::Coins, 1);
        ObjectivesManager::Instance->currentMission = mission.get();
        return *mission;
    }
    // A trigger box with a tag, its bottom on the ground (like the level's obstacles).
    engine::GameObject& MakeObstacle(const std::string& tag, float x, engine::Vec2 size = {0.8f, 0.8f}, float bottom = 0) {
        auto& object = engine::SceneManager::Instance().ActiveScene()->CreateObject(tag + "Obstacle");
        object.SetTag(tag);
        object.SetLayer(9);
        // The position is the centre of the box, so half the height is added: the default 0.8 box
        // on the ground sits at y = 0.4.
        object.transform().SetPosition({x, bottom + size.y / 2, 0});
        object.AddComponent<engine::BoxCollider>(size).isTrigger = true;
        return object;
    }
    engine::Collider& ColliderOf(engine::GameObject& object) { return *object.GetComponent<engine::Collider>(); }
    float VelocityY() const { return heroine->playerRigidBody->velocity().y; }

    // The scene owns these three. After a reload they have to be fetched again.
    PlayerController* controller = nullptr;
    RunDriver* driver = nullptr;
    Player* heroine = nullptr;
    std::unique_ptr<Mission> mission;
};

}  // namespace gameplay_test
