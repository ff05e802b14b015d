#pragma once
// The designer's values of the character catalogue (content/catalogue.json):
// rarity, highest level, energy per level and upgrade prices of the two heroines
// and the two pets. Checked when loaded; a bad file gives one log line and the
// built-in values, which are the same as the shipped file's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/enums.hpp"

struct CatalogueEntry {
    CharacterRarity rarity = CharacterRarity::Common;
    int maxLevel = 1;
    std::vector<int> healthValues;  // heroines only: energy at the start of a run, per level
    std::vector<int> tokenUpgradeCosts;
    std::vector<int> coinUpgradeCosts;
};

struct CharacterCatalogue {
    CatalogueEntry crankyNanu;
    CatalogueEntry wonderNanu;
    CatalogueEntry crankyCat;
    CatalogueEntry duzoRaz;

    static constexpr const char* kFileName = "catalogue.json";
    // Levels the ability tables cover: Cranky Nanu and the cat 5, Wonder Nanu and the robot 7.
    static constexpr int kMaxLevelCrankyNanu = 5;
    static constexpr int kMaxLevelCrankyCat = 5;
    static constexpr int kMaxLevelWonderNanu = 7;
    static constexpr int kMaxLevelDuzoRaz = 7;

    static CharacterCatalogue Defaults();
    // The checked values of a file's text; none (and the reason) if anything is off.
    static std::optional<CharacterCatalogue> Parse(std::string_view text, std::string& error);
    // Reads and checks a file; on any fault logs one line and returns Defaults().
    static CharacterCatalogue Load(const std::string& path);
};
