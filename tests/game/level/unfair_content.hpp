#pragma once
// A copy of the shipped content with the fixture tile "Unfair_Tower" (a sweet
// above any double jump, a tower no jump clears) added and played by the Park's
// endless segment.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/files.hpp"

namespace unfair_content {

inline constexpr const char* kTileName = "Unfair_Tower";

inline bool MakeIn(const std::string& dir) {
    namespace fs = std::filesystem;
    const std::string content = CRANKY_CONTENT_DIR;
    // The editor's tests link the rest of the content in already.
    if (!fs::exists(dir + "/templates.json")) fs::copy_file(content + "/templates.json", dir + "/templates.json");
    auto tiles = nlohmann::json::parse(engine::Files::ReadText(content + "/LevelData_Tiles.json").value_or("{}"));
    auto segments = nlohmann::json::parse(engine::Files::ReadText(content + "/LevelData_Segments.json").value_or("{}"));
    auto tile = nlohmann::json::parse(
        engine::Files::ReadText(std::string(CRANKY_FIXTURES_DIR) + "/level/unfair_tile/tile.json").value_or("{}"));
    if (!tile.contains("Name")) return false;
    tiles["Tiles"].push_back(tile);
    bool placed = false;
    for (auto& segment : segments["Segments"]) {
        if (segment["Name"] == "Park_Endless") {
            segment["Tiles"].push_back(kTileName);
            placed = true;
        }
    }
    return placed && engine::Files::WriteTextAtomic(dir + "/LevelData_Tiles.json", tiles.dump(4)) &&
           engine::Files::WriteTextAtomic(dir + "/LevelData_Segments.json", segments.dump(4));
}

}  // namespace unfair_content
