#pragma once
// The main scene booted headless with the progress screens built into its menus,
// the consent answered and the rate request already seen, and a driver that
// presses buttons by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/files.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/ui.hpp"
#include "game/run/game_scenes.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/segment_loader.hpp"
#include "game/online/kw_adverts.hpp"
#include "game/online/kw_analytics.hpp"
#include "game/online/kw_consent.hpp"
#include "game/progression/character_data.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/progression/level_objective_data.hpp"
#include "game/progression/objectives_manager.hpp"
#include "game/progression/player_inventory.hpp"
#include "game/progression/save_data.hpp"
#include "game/ui/imenu_manager.hpp"
#include "game/ui/kw_advert_screens.hpp"
#include "game/ui/kw_msg_box.hpp"
#include "game/ui/progress_screens.hpp"
#include "test_support.hpp"

namespace progress_test {

class ProgressSceneTest : public testing_support::HeadlessTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }
    void SetUp() override {
        HeadlessTest::SetUp();
        LevelObjectiveData::ResetTablesForTests();
        SaveData::HasRated.Set(true);
        LoadGameScene(GameScenes::MainScene);
        Step(2);
        // Answered once, as a returning player has.
        KWConsent::CompleteConsent(true, true);
        menus = IMenuManager::Instance();
        ASSERT_NE(menus, nullptr);
        BuildProgressScreens(*engine::SceneManager::Instance().ActiveScene(), *menus);
        Step(2);
        data = CharacterData::Instance;
        objectives = ObjectivesManager::Instance;
        ASSERT_NE(data, nullptr);
        ASSERT_NE(objectives, nullptr);
        if (auto* adverts = engine::SceneManager::Instance().ActiveScene()->FindObjectOfType<KWAdvertScreens>()) {
            adverts->rewardedLength = 0;  // pays at once
        }
        driver = std::make_unique<engine::ui::UiDriver>(*app);
        // No interstitials unless a test asks for them.
        UseRemoteValues(R"({"FirstOpenInterstitialShown": 0, "DeathsBetweenInterstitials": 0,
                            "RewardedVideoCooldown": 0})");
    }
    void TearDown() override {
        driver.reset();
        HeadlessTest::TearDown();
        LevelObjectiveData::ResetTablesForTests();
    }

    // Remote values as the remote configuration would hand them over.
    void UseRemoteValues(const std::string& json) {
        ASSERT_TRUE(engine::Files::WriteTextAtomic(engine::Files::UserDataPath("remote_config.json"), json));
        KWAnalytics::Create(KWRemoteConfigData::Instance());
    }
    // Adverts created (rewarded ones become ready) once a frame has passed.
    void CreateAdverts() {
        KWAdverts::Create({});
        Step(2);
        KWAdverts::CreationStatus();  // completes the creation a frame later
        ASSERT_TRUE(KWAdverts::IsRewardedReady());
    }
    // Waits for the dialog to grow in; its title (upper case) or "" when none came up.
    std::string DialogTitle() {
        Step(40);
        return KWMsgBox::IsShowingDialog() ? KWMsgBox::Instance()->currentMessage().title : std::string();
    }
    void Press(const char* name) { ASSERT_TRUE(driver->Click(name)) << name; }
    std::string TextOf(const char* name) {
        auto* label = engine::ui::FindLabel(name);
        return label ? label->text : std::string("<missing " + std::string(name) + ">");
    }
    bool Showing(const char* name) {
        auto* object = engine::ui::FindUiObject(name);
        return object && object->activeInHierarchy();
    }
    // With CRANKY_SCREENSHOT_DIR set, the screen as it stands goes to DIR/name.png (to look at).
    void Shot(const std::string& name) {
        const char* dir = std::getenv("CRANKY_SCREENSHOT_DIR");
        if (!dir) return;
        app->RenderNow();
        EXPECT_TRUE(app->backend().SaveScreenshot(std::string(dir) + "/" + name + ".png")) << name;
    }
    // Cranky Nanu in the park, as the character select leaves a stage run.
    void ChooseParkStages() {
        TempData::CurrentGameMode = GameMode::Stages;
        TempData::currentEnvironment = EnvironmentType::Park;
        TempData::currentCharacter = &data->baseNanu;
        TempData::currentPet = &data->blackCat;
        objectives->currentStageArray = &LevelObjectiveData::NanuStages();
        objectives->currentStage = &LevelObjectiveData::NanuStages()[0];
    }
    void ChooseParkEndless() {
        TempData::CurrentGameMode = GameMode::Endless;
        TempData::currentEnvironment = EnvironmentType::Park;
        TempData::currentCharacter = &data->baseNanu;
        TempData::currentPet = &data->blackCat;
        objectives->SetUpEndlessObjectives(data->baseNanu);
    }

    IMenuManager* menus = nullptr;
    CharacterData* data = nullptr;
    ObjectivesManager* objectives = nullptr;
    std::unique_ptr<engine::ui::UiDriver> driver;
};

}  // namespace progress_test
