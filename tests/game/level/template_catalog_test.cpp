// The template descriptions and the catalogs' fallbacks, on the data side.
#include "game/level/template_catalog.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/level/coin_grid.hpp"

namespace {

// Builds the JSON of one template as text, with a fixed size and box collider. The sprite name is
// what the tests read back to tell which entry a lookup returned, so it differs between entries.
// The layer has to be a key of the Layers table in the same description, or Parse reports it as a
// problem.
std::string Entry(const char* sprite, const char* tag = "Ground", const char* layer = "Ground") {
    return std::string("{\"Sprite\": \"") + sprite + "\", \"Size\": \"1.00,1.00\", \"Tag\": \"" + tag +
           "\", \"Layer\": \"" + layer +
           "\", \"Collider\": {\"Shape\": \"Box\", \"Size\": \"1.00,0.50\", \"Offset\": \"0.00,0.25\"}}";
}

// A park set with every ground type, a snow set with one, no arrow decal, no city obstacles.
TemplateCatalog Sparse() {
    // The sets are uneven so that each lookup has something to miss: Park has GroundChunk,
    // GroundLong and PlatformLong but no PlatformShort, Snow has just GroundChunk, and neither
    // Snow nor City has obstacles. Filling one of these holes would turn a fallback test into a
    // plain lookup.
    std::string text = R"({"Layers": {"Default": 0, "Ground": 8, "Obstacle": 9},
        "Ground": {"Park": {"GroundChunk": )" + Entry("park_chunk") + R"(, "GroundLong": )" + Entry("park_long") +
                       R"(, "PlatformLong": )" + Entry("park_platform_long") + R"(},
                   "Snow": {"GroundChunk": )" + Entry("snow_chunk") + R"(}},
        "Obstacles": {"Park": {"Jump": )" + Entry("park_jump", "Jump", "Obstacle") + R"(, "Slide": )" +
                       Entry("park_slide", "Slide", "Obstacle") + R"(}},
        "Decals": {"FinishFlag": )" + Entry("flag", "Untagged", "Default") + R"(},
        "Gummies": {"GummyBear": )" + Entry("bear", "GummyBear", "Default") + R"(},
        "Powerups": {"Energy": )" + Entry("energy", "Powerup", "Default") + R"(},
        "Letters": {"Template": )" + Entry("letter", "Letter", "Default") + R"(, "Sprites": {"A": "letter_a"}}})";
    std::vector<LevelDataProblem> problems;
    auto catalog = TemplateCatalog::Parse(text, problems);
    // The message after << is evaluated just when the check fails, so problems[0] is not touched
    // while the list is empty. EXPECT is needed here, since the ASSERT macros return void and do
    // not compile in a function that returns a value.
    EXPECT_TRUE(problems.empty()) << problems[0].ToString();
    return catalog.value_or(TemplateCatalog{});
}

TEST(TemplateCatalogFallbacks, GroundTakesTheParkPieceWhenTheEnvironmentLacksIt) {
    TemplateCatalog catalog = Sparse();
    // Snow has its own chunk, so Park's is not used; the next line asks for a piece Snow lacks and
    // gets Park's.
    EXPECT_EQ(catalog.GetGroundTemplate(GroundType::GroundChunk, EnvironmentType::Snow)->sprite, "snow_chunk");
    EXPECT_EQ(catalog.GetGroundTemplate(GroundType::GroundLong, EnvironmentType::Snow)->sprite, "park_long");
    // An environment value outside the table behaves like one without the piece and ends at Park
    // too.
    EXPECT_EQ(catalog.GetGroundTemplate(GroundType::GroundChunk, static_cast<EnvironmentType>(42))->sprite, "park_chunk");
    // A type past the table takes the long platform's slot.
    EXPECT_EQ(catalog.GetGroundTemplate(static_cast<GroundType>(9), EnvironmentType::City)->sprite, "park_platform_long");
}

TEST(TemplateCatalogFallbacks, AMissingTemplateEndsTheLookupWithOneLine) {
    TemplateCatalog catalog = Sparse();
    engine::LogCapture log;
    // PlatformShort is in neither Snow nor Park, so the fallback has nowhere left to go and the
    // result is null. Callers have to check for it.
    EXPECT_EQ(catalog.GetGroundTemplate(GroundType::PlatformShort, EnvironmentType::Snow), nullptr);
    EXPECT_EQ(log.Count("GroundTemplates:: GetGroundTemplate: no template for PlatformShort in Snow or Park"), 1);
    EXPECT_EQ(catalog.GetObstacleTemplate(ObstacleType::Jump, EnvironmentType::City), nullptr);  // no fallback
    EXPECT_EQ(log.Count("ObstacleTemplates:: GetObstacleTemplate"), 1);
    // One line for each of the two failed lookups. The step from Snow to Park adds no line of its
    // own.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(TemplateCatalogFallbacks, ObstaclesDecalsSweetsPowerupsAndLetters) {
    TemplateCatalog catalog = Sparse();
    // Snow has no obstacles in this catalog and takes Park's, while City in the test above gets
    // null for the same gap.
    EXPECT_EQ(catalog.GetObstacleTemplate(ObstacleType::Slide, EnvironmentType::Snow)->sprite, "park_slide");
    // An obstacle type past the table becomes Jump, as the gummy and powerup types below become
    // GummyBear and Energy.
    EXPECT_EQ(catalog.GetObstacleTemplate(static_cast<ObstacleType>(12), EnvironmentType::Park)->sprite, "park_jump");
    // Arrow is a valid type with no entry here, so the finish flag stands in for it.
    EXPECT_EQ(catalog.GetDecalTemplate(DecalType::Arrow)->sprite, "flag");
    EXPECT_EQ(catalog.GetGummyTemplate(static_cast<GummyType>(30))->sprite, "bear");
    EXPECT_EQ(catalog.GetPowerupTemplate(static_cast<PowerupType>(8))->sprite, "energy");
    EXPECT_EQ(catalog.GetPowerupTemplate(PowerupType::Energy)->sprite, "energy");
    // The sprite table holds just A, so Q is drawn with the sprite of A.
    EXPECT_EQ(catalog.GetLetterSprite(LetterType::Q), "letter_a");
    // The mask is one bit at the layer's number: Ground is 8, which gives 256.
    EXPECT_EQ(catalog.LayerMask("Ground"), 1u << 8);
    // An unknown layer gives -1, which must not be used as a shift count.
    EXPECT_EQ(catalog.LayerNumber("Nowhere"), -1);
}

TEST(TemplateCatalogFile, BrokenEntriesAreNamed) {
    std::vector<LevelDataProblem> problems;
    // Each fault sits at a different depth: an unknown environment, an unknown layer inside an
    // entry, an unknown piece name, and an environment that takes no obstacle set. Parse still
    // returns a catalog and puts the faults in the list, so one pass reports them together.
    auto catalog = TemplateCatalog::Parse(R"({"Layers": {"Ground": 8},
        "Ground": {"Moon": {}, "Park": {"GroundChunk": {"Sprite": "x", "Size": "1,1", "Tag": "Ground", "Layer": "Lava"},
                                        "Hill": {}}},
        "Obstacles": {"Snow": {}}, "Decals": {}, "Gummies": {}, "Powerups": {}, "Letters": {}})",
                                          problems);
    ASSERT_TRUE(catalog.has_value());
    // The place has to match exactly but the text just has to contain the words, so a longer
    // message still passes.
    auto has = [&](const std::string& where, const std::string& what) {
        for (auto& p : problems) {
            if (p.where == where && p.what.find(what) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(has("Ground", "\"Moon\" is not an environment"));
    EXPECT_TRUE(has("Ground/Park/GroundChunk", "layer \"Lava\" is not in Layers"));
    EXPECT_TRUE(has("Ground/Park", "\"Hill\" is not a GroundType name"));
    EXPECT_TRUE(has("Obstacles", "\"Snow\" has no obstacle set"));
    // Moon and Hill are unknown names and Park's chunk was rejected for its layer, so nothing in
    // the description could fill a ground slot.
    EXPECT_FALSE(catalog->ground[0][0].has_value());
}

TEST(TemplateCatalogFile, TheShippedTemplatesCarryTheCollisionTagsAndLayers) {
    std::vector<LevelDataProblem> problems;
    auto text = engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/templates.json");
    ASSERT_TRUE(text.has_value());
    auto catalog = TemplateCatalog::Parse(*text, problems);
    ASSERT_TRUE(catalog && problems.empty());
    // Going from 0 to EnumCount relies on the environments being numbered without gaps. Each one
    // has to end at a template, whether its own or one reached by fallback.
    for (int e = 0; e < EnumCount<EnvironmentType>(); ++e) {
        auto environment = static_cast<EnvironmentType>(e);
        const auto* ground = catalog->GetGroundTemplate(GroundType::PlatformShort, environment);
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->tag, "Ground");
        // The template keeps its layer as a number, so the name is looked up before comparing.
        EXPECT_EQ(ground->layer, catalog->LayerNumber("Ground"));
        EXPECT_FALSE(ground->collider->isTrigger);
        const auto* slide = catalog->GetObstacleTemplate(ObstacleType::SlideLong, environment);
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(slide->tag, "Slide");
        EXPECT_TRUE(slide->collider->onFirstChild);
        EXPECT_EQ(catalog->GetObstacleTemplate(ObstacleType::JumpTall, environment)->tag, "Jump");
    }
    EXPECT_EQ(catalog->GetObstacleTemplate(ObstacleType::Jump, EnvironmentType::City)->sprite, "obstacle_city_jump");
    // City has its own jump obstacle in the shipped file, while Snow ends at Park's.
    EXPECT_EQ(catalog->GetObstacleTemplate(ObstacleType::Jump, EnvironmentType::Snow)->sprite, "obstacle_park_jump");
    EXPECT_EQ(catalog->GetGroundTemplate(GroundType::GroundChunk, EnvironmentType::CityNight)->sprite,
              "ground_city_night_chunk");
    EXPECT_EQ(catalog->GetGummyTemplate(GummyType::LargeGoldCoin)->tag, "GummyBear");
    EXPECT_EQ(catalog->GetPowerupTemplate(PowerupType::Giant)->sprite, "powerup_giant");
    EXPECT_EQ(catalog->GetLetterTemplate()->tag, "Letter");
    EXPECT_EQ(catalog->GetLetterSprite(LetterType::Z), "letter_z");
}

TEST(CoinGrid, FollowsTheWorkedExamples) {
    // Offsets are measured from the obstacle's point and neighbours are 0.4 apart, as in -0.05 and
    // 0.35. They need not be centred: that pair has its middle at 0.15. The comparison goes by
    // index, so the order counts as well: y runs from -0.2 to 0.2 before x moves on.
    struct Case {
        const char* label;
        engine::Vec2 box;
        std::vector<engine::Vec2> offsets;
    } cases[] = {
        {"1.0 x 0.3: two columns, one row", {1.0f, 0.3f}, {{-0.05f, 0.05f}, {0.35f, 0.05f}}},
        {"0.3 x 0.3: one coin", {0.3f, 0.3f}, {{0.05f, 0.05f}}},
        {"0.8 x 0.8: two by two, column first", {0.8f, 0.8f}, {{-0.2f, -0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}}},
        {"no collider size: the obstacle's point", {0, 0}, {{0, 0}}},
    };
    for (const Case& c : cases) {
        auto offsets = CoinReplacementLocations(c.box, 0.4f);
        // ASSERT stops here on a wrong count, as the loop below would otherwise read past the
        // expected offsets.
        ASSERT_EQ(offsets.size(), c.offsets.size()) << c.label;
        for (size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NEAR(offsets[i].x, c.offsets[i].x, 1e-5) << c.label << " coin " << i;
            EXPECT_NEAR(offsets[i].y, c.offsets[i].y, 1e-5) << c.label << " coin " << i;
        }
    }
    // At a spacing of 0.4 this width would mean 2.5 billion columns, more than an int can count.
    // The function answers with a single coin instead.
    EXPECT_EQ(CoinReplacementLocations({1e9f, 1}, 0.4f).size(), 1u);
}

}  // namespace
