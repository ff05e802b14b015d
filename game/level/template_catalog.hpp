#pragma once
// The level objects' templates described as data (content/templates.json): the
// sprite, size, collider, tag and layer of every ground piece, decal, obstacle,
// sweet, powerup and letter, per environment where the art differs. The game's
// catalogs and the editor build their template objects from these descriptions,
// and the lookups below carry the catalogs' fallbacks, so both pick the same.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/core/enums.hpp"
#include "game/level/level_data_problem.hpp"

struct ColliderDescription {
    enum class Shape { Box, Circle };
    Shape shape = Shape::Box;
    engine::Vec2 size;    // box size; a circle's diameter in x
    engine::Vec2 offset;  // from the object's point
    bool isTrigger = false;
    // Obstacles keep the collider that defines their coin grid on their first child.
    bool onFirstChild = false;
};

struct TemplateDescription {
    std::string key;  // "Ground/Park/GroundChunk": for logs and for caching built objects
    std::string sprite;
    engine::Vec2 size;
    std::optional<ColliderDescription> collider;
    std::string tag;
    std::string layerName;
    int layer = 0;
};

class TemplateCatalog {
public:
    static constexpr std::string_view FileName = "templates.json";

    using GroundSet = std::array<std::optional<TemplateDescription>, 6>;    // by GroundType
    using ObstacleSet = std::array<std::optional<TemplateDescription>, 6>;  // by ObstacleType

    // Reads the description file; problems name the entry and what is wrong. A
    // catalog comes back whenever the text is JSON, with the good entries.
    static std::optional<TemplateCatalog> Parse(std::string_view text, std::vector<LevelDataProblem>& problems);
    // The catalog of the content folder (read once), or an empty one with an error line.
    static const TemplateCatalog& Shared();
    static void SetShared(TemplateCatalog catalog);

    // Lookups. A missing template gives null with one log line; the caller skips the piece.
    // Ground: the environment's set (unknown environments: park), then the park set.
    const TemplateDescription* GetGroundTemplate(GroundType type, EnvironmentType environment) const;
    // Decal: the type's template, else the finish flag.
    const TemplateDescription* GetDecalTemplate(DecalType type) const;
    // Obstacle: the city set in the city, the park set everywhere else; no fallback.
    const TemplateDescription* GetObstacleTemplate(ObstacleType type, EnvironmentType environment) const;
    // Sweets: unknown types take the gummy bear; powerups: unknown take energy.
    const TemplateDescription* GetGummyTemplate(GummyType type) const;
    const TemplateDescription* GetPowerupTemplate(PowerupType type) const;
    // The one object every letter is cloned from, and the image of a letter (unknown: A).
    const TemplateDescription* GetLetterTemplate() const;
    std::string GetLetterSprite(LetterType type) const;

    // The set an environment uses before any fallback.
    const GroundSet& GetCorrectGroundTemplatesForEnvironment(EnvironmentType environment) const;
    const ObstacleSet& GetCorrectObstacleTemplatesForEnvironment(EnvironmentType environment) const;

    // Layer numbers by name ("Ground" is the heroine's ground mask); -1 if unknown.
    int LayerNumber(std::string_view name) const;
    uint32_t LayerMask(std::string_view name) const;

    // Direct access for the content check and the editor's palette.
    std::array<GroundSet, 7> ground{};
    std::array<ObstacleSet, 2> obstacles{};  // park, city
    std::array<std::optional<TemplateDescription>, 3> decals{};
    std::array<std::optional<TemplateDescription>, 9> gummies{};
    std::array<std::optional<TemplateDescription>, 6> powerups{};
    std::optional<TemplateDescription> letterTemplate;
    std::array<std::string, 26> letterSprites{};
    std::vector<std::pair<std::string, int>> layers;
};
