/*
 * Gives a test a level it can fill and read by hand. SetUp empties the save store, builds the
 * three catalogs from one SmallCatalog, hangs recording callbacks on the controller and sets
 * TempData to a living player in an endless Park run. A test then adds segments through
 * Segments(), drives the controller, and reads the outcome from TempData's queue, the spawn lists
 * and the return counters. TempData and the settings store are static state, so they are set anew
 * for each test.
 */
#pragma once
// A small streamed level for the tile tests: a pool, the three piece catalogs built
// from descriptions made here, a segments loader with segments made here, the tile
// controller, and content sources that count what the tiles ask for.
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/memory_settings_store.hpp"
#include "engine/storage/settings.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/decal_templates.hpp"
#include "game/level/ground_templates.hpp"
#include "game/level/obstacle_templates.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_controller.hpp"
#include "game/progression/save_data.hpp"
#include "game/services/kw_pooling_manager.hpp"
#include "test_support.hpp"

namespace level_test {

// The collider gets the sprite's full size; colliderOnChild only moves it to the first child.
// Layer 8 has to stay the number SmallCatalog lists for "Ground".
inline TemplateDescription Piece(std::string key, std::string tag, engine::Vec2 size, bool colliderOnChild = false) {
    TemplateDescription d;
    d.key = std::move(key);
    d.sprite = CRANKY_FIXTURES_DIR "/white_square.svg";
    d.size = size;
    d.tag = std::move(tag);
    d.layerName = "Ground";
    d.layer = 8;
    ColliderDescription c;
    c.size = size;
    c.onFirstChild = colliderOnChild;
    d.collider = c;
    return d;
}

// Park: all ground but PlatformLong; City: only GroundFull. Decals: finish flag only.
// Obstacles: park Jump and Slide (collider 1.0 x 0.3 on the first child), city Jump.
inline TemplateCatalog SmallCatalog() {
    TemplateCatalog catalog;
    catalog.layers = {{"Default", 0}, {"Ground", 8}};
    for (int t = 0; t < 5; ++t) {
        catalog.ground[0][t] = Piece("Ground/Park/" + EnumName(static_cast<GroundType>(t)), "Ground", {2, 1.2f});
    }
    catalog.ground[1][static_cast<int>(GroundType::GroundFull)] = Piece("Ground/City/GroundFull", "Ground", {9.99f, 1.2f});
    catalog.decals[static_cast<int>(DecalType::FinishFlag)] = Piece("Decals/FinishFlag", "Untagged", {1, 2});
    catalog.obstacles[0][static_cast<int>(ObstacleType::Jump)] = Piece("Obstacles/Park/Jump", "Jump", {1, 0.3f}, true);
    catalog.obstacles[0][static_cast<int>(ObstacleType::Slide)] = Piece("Obstacles/Park/Slide", "Slide", {1, 0.3f}, true);
    catalog.obstacles[1][static_cast<int>(ObstacleType::Jump)] = Piece("Obstacles/City/Jump", "Jump", {1, 0.3f}, true);
    return catalog;
}

// A piece 1.2 tall centred at y -0.6 has its top at 0. With more than one ground the pieces all
// lie on the same spot; with 0 the tile has no ground.
inline TileDataPtr MakeTile(std::string name, int grounds = 1) {
    auto tile = std::make_shared<TileData>();
    tile->Name = std::move(name);
    for (int i = 0; i < grounds; ++i) tile->groundData.push_back({GroundType::GroundFull, {4.99f, -0.6f}, 0});
    return tile;
}

// The name is copied, not moved, because the loop still needs it: "E" with 2 tiles gives E_0 and
// E_1. Leave the stage number at -1 for segments that are not looked up by stage.
inline SegmentData MakeSegment(std::string name, int tiles, int stageNumber = -1) {
    SegmentData segment;
    segment.Name = name;
    segment.StageNumber = stageNumber;
    for (int i = 0; i < tiles; ++i) segment.Tiles.push_back(MakeTile(name + "_" + std::to_string(i)));
    return segment;
}

class LevelStreamTest : public testing_support::HeadlessTest {
public:
    void SetUp() override {
        HeadlessTest::SetUp();
        FreshSave();
        pool = &engine::GameObject::Create("KWPoolingManager").AddComponent<KWPoolingManager>();
        catalog = SmallCatalog();
        ground = &engine::GameObject::Create("GroundTemplates").AddComponent<GroundTemplates>();
        decals = &engine::GameObject::Create("DecalTemplates").AddComponent<DecalTemplates>();
        obstacles = &engine::GameObject::Create("ObstacleTemplates").AddComponent<ObstacleTemplates>();
        ground->Build(catalog);
        decals->Build(catalog);
        obstacles->Build(catalog);
        loader = &engine::GameObject::Create("SegmentLoader").AddComponent<SegmentLoader>();
        // Segments() indexes this table without a check, so its empty lists must be in place
        // before a test adds to them.
        loader->Segments = SegmentLoader::EmptySegments();
        controller = &engine::GameObject::Create("TileController").AddComponent<TileController>();
        // The sources capture this fixture, so the controller must not call them once it is gone.
        // Objects are listed in the order they were asked for.
        controller->contentSources.spawnGummy = [this](GummyType type) -> engine::GameObject* {
            auto& sweet = engine::GameObject::Create("Sweet " + EnumName(type));
            sweets.push_back(&sweet);
            return &sweet;
        };
        controller->contentSources.spawnPowerup = [this](PowerupType type) -> engine::GameObject* {
            auto& powerup = engine::GameObject::Create("Powerup " + EnumName(type));
            powerups.push_back(&powerup);
            return &powerup;
        };
        // Counts the return and leaves the object alone, so this call does not end the pointer
        // kept in powerups.
        controller->contentSources.destroyPowerup = [this](engine::GameObject*) { ++powerupsReturned; };
        controller->contentSources.spawnLetter = [this](LetterType type) -> engine::GameObject* {
            auto& letter = engine::GameObject::Create("Letter " + EnumName(type));
            letters.push_back(&letter);
            return &letter;
        };
        controller->contentSources.destroyLetter = [this](engine::GameObject*) { ++lettersReturned; };
        // Has to follow FreshSave, which would drop the flag again.
        SaveData::HasCompletedInitialTutorial.Set(true);
        TempData::CurrentGameMode = GameMode::Endless;
        TempData::CurrentPlayerState = PlayerState::Alive;
        TempData::currentEnvironment = EnvironmentType::Park;
    }

    void TearDown() override {
        HeadlessTest::TearDown();
        FreshSave();
    }

    // The tutorial flag is saved: every test starts and leaves with an empty store.
    static void FreshSave() {
        // The new store goes in first, so the reset works against it and not against the last
        // test's.
        engine::Settings::Use(std::make_unique<engine::MemorySettingsStore>());
        SaveData::ResetKWSaveClasses();
    }

    // A live reference into the loader, so a push_back changes what the next refill can find; it
    // ends when loader->Segments is replaced.
    std::vector<SegmentData>& Segments(SegmentType type, EnvironmentType environment = EnvironmentType::Park) {
        return loader->Segments[static_cast<size_t>(environment)].types[static_cast<size_t>(type)].segmentData;
    }

    std::vector<std::string> QueuedNames() const {
        std::vector<std::string> names;
        for (auto& tile : TempData::tileSpawnList) names.push_back(tile.Name);
        return names;
    }

    // Null until SetUp, then pointers to components that their game objects hold: do not delete
    // them, nor use them after a test has loaded another scene.
    KWPoolingManager* pool = nullptr;
    TemplateCatalog catalog;
    GroundTemplates* ground = nullptr;
    DecalTemplates* decals = nullptr;
    ObstacleTemplates* obstacles = nullptr;
    SegmentLoader* loader = nullptr;
    TileController* controller = nullptr;
    std::vector<engine::GameObject*> sweets, powerups, letters;
    int powerupsReturned = 0, lettersReturned = 0;
};

}  // namespace level_test
