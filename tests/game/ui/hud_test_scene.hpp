/*
 * Gives HUD tests a fixture whose SetUp leaves the main scene running with its menus found and its
 * level segments in. The two start methods then fill TempData and the objectives for one kind of
 * run and end with RestartGame, which has to come last because the run is begun from those values.
 * UseRemoteJumpOnLeft swaps the remote configuration by way of a file.
 */
#pragma once
// The main scene booted headless with its level files loaded, and runs started the
// way the pre-game screens start them.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/run/game_controller.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/segment_loader.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/menu_hud.hpp"
#include "game/ui/menu_pause.hpp"
#include "test_support.hpp"

namespace hud_test {

class HudSceneTest : public testing_support::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        LoadGameScene(GameScenes::MainScene);
        Step();
        menus = IMenuManager::Instance();
        ASSERT_NE(menus, nullptr);
        hud = dynamic_cast<MenuHUD*>(menus->menuHUD);
        pause = dynamic_cast<MenuPause*>(menus->menuPause);
        // Both kinds of segments are awaited because a test may start either run; the limit is 60
        // steps.
        ASSERT_TRUE(StepUntil(
            [] {
                auto* loader = SegmentLoader::Instance;
                return loader && !loader->SegmentsOf(EnvironmentType::Park, SegmentType::Endless).empty() &&
                       !loader->SegmentsOf(EnvironmentType::Park, SegmentType::Stages).empty();
            },
            60));
    }

    // As the endless pre-game screen leaves things: Cranky Nanu in the park.
    void StartEndlessRun() {
        // TempData is given a pointer to this record, so it is a reference to the one in
        // CharacterData and not a copy.
        CharacterRecord& nanu = CharacterData::Instance->baseNanu;
        TempData::CurrentGameMode = GameMode::Endless;
        TempData::currentEnvironment = EnvironmentType::Park;
        TempData::currentCharacter = &nanu;
        ObjectivesManager::Instance->SetUpEndlessObjectives(nanu);
        GameController::Instance()->RestartGame();
    }

    // The park's first stage.
    void StartStageRun() {
        CharacterRecord& nanu = CharacterData::Instance->baseNanu;
        TempData::CurrentGameMode = GameMode::Stages;
        TempData::currentEnvironment = EnvironmentType::Park;
        TempData::currentCharacter = &nanu;
        // The number counts from 0 and must name the same stage as currentStage below.
        TempData::currentStageNumber = 0;
        auto& stages = LevelObjectiveData::NanuStages();
        // The manager is given addresses within the list that NanuStages returns by reference.
        ObjectivesManager::Instance->currentStageArray = &stages;
        ObjectivesManager::Instance->currentStage = &stages[0];
        GameController::Instance()->RestartGame();
    }

    // The remote value as the remote configuration would hand it over.
    void UseRemoteJumpOnLeft(bool onLeft) {
        ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"),
                                                   std::string("{\"JumpButtonLeftOrRight\": ") +
                                                       (onLeft ? "true" : "false") + "}"));
        // Comes after the write, so that the new value is read from the file; the check below
        // makes sure of it.
        KWAnalytics::Create(KWRemoteConfigData::Instance());
        ASSERT_EQ(KWRemoteConfigData::Instance().JumpButtonLeftOrRight(), onLeft);
    }

    IMenuManager* menus = nullptr;
    MenuHUD* hud = nullptr;
    MenuPause* pause = nullptr;
};

}  // namespace hud_test
