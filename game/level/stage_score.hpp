#pragma once
// What a flawless run can score on a stage: every pickup the reach analysis
// finds some timing of jump, double jump and slide touches, the heroine's
// ability and her pet used at their best, at given levels. The content check
// measures each stage against its star thresholds with it.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/enums.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/template_catalog.hpp"
#include "game/progression/character_catalogue.hpp"

namespace StageScore {

// A pickup along the stage, in run space (tile k starts at x = k x 9.99).
struct PlacedPickup {
    engine::Vec2 position;
    float radius = 0;
    enum class Kind { Gummy, Powerup, Letter } kind = Kind::Gummy;
    GummyType gummy = GummyType::GummyBear;
    PowerupType powerup = PowerupType::Energy;
    bool reachable = false;
};

struct Layout {
    EnvironmentType environment = EnvironmentType::Park;
    std::vector<PlacedPickup> pickups;  // by x
    float endX = 0;                     // where the level-end fade leaves her
};

// Reach of each tile once per environment: tile name and environment -> flags.
using ReachCache = std::map<std::pair<std::string, int>, std::vector<bool>>;

Layout LayOut(const SegmentFileEntry& stage, const TemplateCatalog& catalog, ReachCache& cache);

struct Result {
    int best = 0;        // points
    float seconds = 0;   // from the start to the level end
    float energy = 0;    // her energy at the start plus what she can pick up
    bool EnergyLasts() const { return energy > seconds; }
};

// The heroine of the layout's environment and her pet at the given levels.
Result Score(const Layout& layout, const CharacterCatalogue& catalogue, int heroineLevel, int petLevel);

}  // namespace StageScore
