/*
 * Runs the environment controller frame by frame without a window and checks where the sprite
 * copies of its two layers end up and which pictures they show. The fixture builds and starts the
 * layers; a test then writes the run's state into TempData and calls OnUpdate, which moves the
 * layers from that state. Because TempData is static, player state, step and position must be set
 * before the frame that uses them. The later tests change environmentsArray and apply it through
 * ResetEnvironment or UpdateArrayNames.
 */
#include "game/level/environment_controller.hpp"

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/temp_data.hpp"
#include "test_support.hpp"

namespace {

class EnvironmentControllerTest : public testing_support::HeadlessTest {
protected:
    // The order matters: BuildLayers makes the sprites, they then get a known width of 20, and
    // only then does OnStart space the copies by that width. The state is set to Alive because the
    // layers stand still otherwise.
    void SetUp() override {
        HeadlessTest::SetUp();
        environment = &engine::GameObject::Create("EnvironmentController").AddComponent<EnvironmentController>();
        environment->BuildLayers(0.5f, 1.0f);
        for (auto* layer : {&environment->backgroundLayer, &environment->foregroundLayer}) {
            for (auto* sprite : {layer->sprite1, layer->sprite2, layer->sprite3}) sprite->size = {20, 5};
            layer->OnStart();
        }
        TempData::CurrentPlayerState = PlayerState::Alive;
    }

    // One frame of the run at this speed, as the run controller sets it.
    void RunFrame(float speed, float dt = 1.0f / 120.0f) {
        // At speed 3.5 one frame is 3.5 / 120, about 0.029 units. The position is advanced from
        // whatever a test stored before, so a speed of 0 runs the update at exactly that position.
        TempData::playerStep = speed * dt;
        TempData::playerStepVec3 = {-TempData::playerStep, 0, 0};
        TempData::playerCurrentPosition.x += TempData::playerStep;
        environment->OnUpdate();
    }

    float WorldX(engine::SpriteRenderer* sprite) const { return sprite->transform().position().x; }

    EnvironmentController* environment = nullptr;
};

TEST_F(EnvironmentControllerTest, LayersLayTheirThreeCopiesOneWidthApart) {
    auto& layer = environment->foregroundLayer;
    EXPECT_EQ(layer.spriteSizeX, 20.0f);
    EXPECT_EQ(WorldX(layer.sprite1), 0.0f);
    EXPECT_EQ(WorldX(layer.sprite2), 20.0f);
    EXPECT_EQ(WorldX(layer.sprite3), 40.0f);
    EXPECT_EQ(layer.sprite1->transform().position().y, 1.0f);
    EXPECT_EQ(environment->backgroundLayer.sprite1->transform().position().y, 0.5f);
}

TEST_F(EnvironmentControllerTest, OverOneSecondTheBackgroundDrifts95PercentOfTheRunAndTheForegroundStays) {
    for (int i = 0; i < 120; ++i) RunFrame(3.5f);
    // 120 frames of 1/120 s cover 3.5 units, and 95% of that is 3.325. The third copy starts at 40
    // and so reaches 43.325. The tolerance absorbs the rounding of 120 float additions.
    EXPECT_NEAR(WorldX(environment->backgroundLayer.sprite1), 3.325f, 1e-3f);
    EXPECT_NEAR(WorldX(environment->backgroundLayer.sprite3), 43.325f, 1e-3f);
    EXPECT_EQ(WorldX(environment->foregroundLayer.sprite1), 0.0f);
    EXPECT_EQ(WorldX(environment->foregroundLayer.sprite2), 20.0f);
}

TEST_F(EnvironmentControllerTest, ACopyLeftAWholeWidthBehindJumpsAheadOfTheOtherTwo) {
    auto& layer = environment->foregroundLayer;
    TempData::playerCurrentPosition = {20.0f, 0, 0};
    RunFrame(0);
    EXPECT_EQ(WorldX(layer.sprite1), 0.0f) << "at exactly one width it stays";
    // The copy at 0 is now 20.01 behind, more than its width of 20, so it moves ahead by three
    // widths to 60. The copy at 20 is only 0.01 behind and stays.
    TempData::playerCurrentPosition = {20.01f, 0, 0};
    RunFrame(0);
    EXPECT_EQ(WorldX(layer.sprite1), 60.0f);
    EXPECT_EQ(WorldX(layer.sprite2), 20.0f);
    EXPECT_EQ(WorldX(layer.sprite3), 40.0f);
}

TEST_F(EnvironmentControllerTest, NothingMovesWhileTheRunIsNotAlive) {
    TempData::CurrentPlayerState = PlayerState::Dead;
    // At x = 100 each copy is more than one width behind and would jump if the run were alive.
    TempData::playerCurrentPosition = {100, 0, 0};
    RunFrame(3.5f);
    EXPECT_EQ(WorldX(environment->backgroundLayer.sprite1), 0.0f);
    EXPECT_EQ(WorldX(environment->foregroundLayer.sprite1), 0.0f);
}

TEST_F(EnvironmentControllerTest, ResetShowsTheEnvironmentsPicturesAndHidesAMissingForeground) {
    ASSERT_EQ(environment->environmentsArray.size(), 7u);
    EXPECT_EQ(environment->environmentsArray[2].name, "CityNight");
    EXPECT_EQ(environment->environmentsArray[2].backgroundSprite.name, "background_city_night");

    // Moved layers are laid out again from local x = 0.
    for (int i = 0; i < 30; ++i) RunFrame(3.5f);
    TempData::currentEnvironment = EnvironmentType::City;
    environment->environmentsArray[1].foregroundSprite = engine::Sprite("foreground_city");
    environment->ResetEnvironment();
    EXPECT_EQ(environment->backgroundLayer.sprite2->sprite.name, "background_city");
    // The 30 frames had moved this layer by about 0.83, so a zero here comes from the reset.
    EXPECT_EQ(environment->backgroundLayer.sprite1->transform().localPosition().x, 0.0f);
    EXPECT_TRUE(environment->foregroundLayer.sprite3->gameObject().activeSelf());

    environment->environmentsArray[4].requiresForeground = false;
    TempData::currentEnvironment = EnvironmentType::Snow;
    environment->ResetEnvironment();
    EXPECT_EQ(environment->backgroundLayer.sprite1->sprite.name, "background_snow");
    for (auto* sprite : {environment->foregroundLayer.sprite1, environment->foregroundLayer.sprite2,
                         environment->foregroundLayer.sprite3}) {
        EXPECT_FALSE(sprite->gameObject().activeSelf());
    }

    // Going back to City proves that copies hidden for Snow are switched on again.
    TempData::currentEnvironment = EnvironmentType::City;
    environment->ResetEnvironment();
    EXPECT_TRUE(environment->foregroundLayer.sprite1->gameObject().activeSelf());
    EXPECT_EQ(environment->foregroundLayer.sprite1->sprite.name, "foreground_city");
}

TEST_F(EnvironmentControllerTest, UpdateArrayNamesFitsTheListToTheEnvironments) {
    environment->environmentsArray.resize(9);
    environment->UpdateArrayNames();
    ASSERT_EQ(environment->environmentsArray.size(), 7u);
    EXPECT_EQ(environment->environmentsArray[6].name, "Volcano");
    environment->environmentsArray.resize(2);
    // An entry with neither picture counts as blank even though it has a name, so its false flag
    // gives way to the default. Entry 0 has a picture and is kept.
    environment->environmentsArray[1] = {"Old", engine::Sprite(), engine::Sprite(), false};  // blank
    environment->UpdateArrayNames();
    EXPECT_TRUE(environment->environmentsArray[1].requiresForeground) << "a blank entry is replaced";
    EXPECT_EQ(environment->environmentsArray[0].backgroundSprite.name, "background_park") << "kept";
    ASSERT_EQ(environment->environmentsArray.size(), 7u);
    EXPECT_TRUE(environment->environmentsArray[5].requiresForeground) << "a new entry has a foreground";
    EXPECT_EQ(environment->environmentsArray[5].name, "Suburb");
}

}  // namespace
