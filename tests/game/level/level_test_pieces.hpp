#pragma once
// Pieces the level tests build tiles from: the shipped templates and obstacles
// standing on the ground.
#include <string>
#include <vector>

#include "engine/platform/files.hpp"
#include "game/level/template_catalog.hpp"
#include "game/level/level_item_data.hpp"

namespace level_test_pieces {

inline const TemplateCatalog& ShippedTemplates() {
    static TemplateCatalog catalog = [] {
        std::vector<LevelDataProblem> problems;
        auto text = engine::Files::ReadText(std::string(CRANKY_CONTENT_DIR) + "/templates.json");
        return TemplateCatalog::Parse(text.value_or(""), problems).value_or(TemplateCatalog{});
    }();
    return catalog;
}

// An obstacle of that height with its foot on the ground (top at y 0).
inline ObstacleData Standing(ObstacleType type, float x, float height) { return {type, {x, height / 2}, 0}; }

}  // namespace level_test_pieces
