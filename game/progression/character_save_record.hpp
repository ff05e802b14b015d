#pragma once
// CharacterData::CharacterSaveData: what is saved of a heroine, as JSON text under
// her key. A unit of its own so that the reader can be fuzzed alone.
#include <optional>
#include <string>
#include <string_view>

// A heroine's saved progress, stored as JSON under "<name without blanks>SaveData".
// The members, in this order, are the stored text's members.
struct CharacterSaveRecord {
    bool completedGoals = false;
    int level = 1;
    int currentMission = 0;
    int currentGoal = 0;  // 2147483647 once the last goal is reached
    int endlessTopScore = 0;
    int currentStage = 0;

    // One JSON object without whitespace, members in declaration order.
    std::string ToJson() const;
    // None when the text is not a JSON object; members that are missing or of the
    // wrong kind keep their defaults.
    static std::optional<CharacterSaveRecord> FromJson(std::string_view text);
    bool operator==(const CharacterSaveRecord&) const = default;
};
