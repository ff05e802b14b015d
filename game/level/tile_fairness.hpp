#pragma once
// Whether a tile is fair to the heroine: from its start, every timing of jump,
// double jump and slide the level walk tries, and what none of them gets her
// past (an obstacle, a gap) or to (a sweet, a powerup, a letter). The content
// check fails a tile with any such mark; the editor draws the marks in red over
// the reach of her body.
#include <string>
#include <vector>

#include "game/level/level_file_writer.hpp"
#include "game/level/level_walk.hpp"
#include "game/level/template_catalog.hpp"
#include "game/level/tile_data.hpp"

namespace TileFairness {

enum class MarkKind { Obstacle, Gap, Pickup };

// Something she cannot pass or reach, in tile space.
struct Mark {
    MarkKind kind = MarkKind::Obstacle;
    LevelWalk::Box box{};
    std::string what;  // "obstacle JumpTall at 5.00,2.40", "sweet GummyBear at 4.00,6.00"
    std::string why;   // the content check's line
};

// A pickup of the tile in the order the reach flags use: every sweet of every
// run, then the powerups, then the letters.
struct TilePickup {
    LevelWalk::Pickup circle;
    std::string what;
};
std::vector<TilePickup> PickupsOf(const TileData& tile, const TemplateCatalog& catalog);

// The path of her feet from the tile's start, on level ground and ignoring what
// stands in the way: the highest single jump, the double jump pressed again at
// the top of the first, and the slide's height along the ground.
struct Paths {
    std::vector<engine::Vec2> jump, doubleJump;
    float slideTop = 0;  // the top of her sliding body over the ground
};
Paths PathsFromStart();

struct Report {
    std::vector<Mark> marks;
    // The structural problems of the level walk's check (ends without ground, a
    // piece without template, an obstacle at an end...), then one line per mark.
    std::vector<std::string> problems;
    std::vector<bool> touched;  // per PickupsOf entry
    LevelWalk::Exploration exploration;
    LevelWalk::ReachGrid reach;  // filled only when asked
    bool Fair() const { return problems.empty(); }
};

Report Analyse(const TileData& tile, const TemplateCatalog& catalog, EnvironmentType environment,
               bool withReach = false);

// The game's form of a tile as the editor holds it (sweet runs laid out).
TileData TileFromRecord(const TileFileRecord& record);

}  // namespace TileFairness
