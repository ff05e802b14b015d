/*
 * Turns a heroine's record into JSON text and back. The writer puts the members in a fixed order,
 * while the reader looks them up by name and so accepts any order and ignores unknown members.
 */
#include "game/progression/character_save_record.hpp"

#include <nlohmann/json.hpp>

std::string CharacterSaveRecord::ToJson() const {
    return std::string("{\"completedGoals\":") + (completedGoals ? "true" : "false") +
           ",\"level\":" + std::to_string(level) + ",\"currentMission\":" + std::to_string(currentMission) +
           ",\"currentGoal\":" + std::to_string(currentGoal) + ",\"endlessTopScore\":" +
           std::to_string(endlessTopScore) + ",\"currentStage\":" + std::to_string(currentStage) + "}";
}

std::optional<CharacterSaveRecord> CharacterSaveRecord::FromJson(std::string_view text) {
    // The final false makes a syntax error return a discarded value instead of throwing.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    CharacterSaveRecord record;
    if (auto it = root.find("completedGoals"); it != root.end() && it->is_boolean()) {
        record.completedGoals = it->get<bool>();
    }
    auto readInt = [&root](const char* name, int& field) {
        auto it = root.find(name);
        if (it == root.end() || !it->is_number_integer()) return;
        auto v = it->get<long long>();
        // Tested before narrowing to int: a level of 3000000000 is passed over and the field stays
        // 1.
        if (v >= -2147483648LL && v <= 2147483647LL) field = static_cast<int>(v);
    };
    readInt("level", record.level);
    readInt("currentMission", record.currentMission);
    readInt("currentGoal", record.currentGoal);
    readInt("endlessTopScore", record.endlessTopScore);
    readInt("currentStage", record.currentStage);
    return record;
}
