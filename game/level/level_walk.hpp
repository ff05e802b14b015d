#pragma once
// A geometric walk of a tile as the heroine runs it: carried right at the run
// speed, jumping and jumping again in the air, sliding on the ground. It finds
// whether some timing of the two buttons gets her from the tile's start to its
// end on the ground, without touching an obstacle or falling. Content checks use
// it to flag impossible places before anyone plays them.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/core/enums.hpp"
#include "game/level/template_catalog.hpp"
#include "game/level/tile_data.hpp"

namespace LevelWalk {

// The heroine's numbers (the player's collider and the run's physics).
inline constexpr float RunSpeed = 3.5f;
inline constexpr float JumpSpeed = 7.5f;
inline constexpr float Gravity = 9.81f * 2.0f;
inline constexpr float HalfWidth = 0.2f;
inline constexpr float StandingBottom = -0.449f, StandingTop = 0.351f;  // from the body's centre
inline constexpr float SlidingTop = -0.049f;
inline constexpr float StepSeconds = 1.0f / 120.0f;
// Extra room asked of every pass: a place cleared by a hair is not a fair place.
inline constexpr float Margin = 0.03f;
// The ground's top, where every tile starts and ends.
inline constexpr float GroundLevel = 0.0f;
// Obstacles keep this far from a tile's ends, so tiles can follow each other in any order.
inline constexpr float EdgeClearance = 0.5f;
// The widest opening between surfaces: what a new player clears with a double jump.
inline constexpr float MaxGap = 3.5f;

struct Box {
    float minX, minY, maxX, maxY;
};

struct Piece {
    Box box;
    std::string tag;   // "Ground" for surfaces; "Jump", "Slide"... for hazards
    std::string what;  // for messages: "obstacle JumpTall at 6.50,0.40"
};

struct Geometry {
    std::vector<Piece> surfaces;
    std::vector<Piece> hazards;
    std::vector<std::string> problems;  // pieces without a template or collider
};

// The tile's colliders in tile space, from the templates of its environment.
Geometry BuildGeometry(const TileData& tile, const TemplateCatalog& catalog, EnvironmentType environment);

struct WalkResult {
    bool passable = false;
    float furthestX = 0;         // the furthest any attempt got
    std::string problem;         // why not, and where
};

// Walks from (startX, on the ground) to endX, arriving on the ground at ground level.
WalkResult Walk(const Geometry& geometry, float startX, float endX);

// Every problem of one tile in one environment: an impossible place, an
// obstacle too near an end, no ground at an end, a piece without template.
std::vector<std::string> CheckTile(const TileData& tile, const TemplateCatalog& catalog, EnvironmentType environment);

// A pickup as the heroine meets it: a circle in tile space.
struct Pickup {
    engine::Vec2 centre;
    float radius = 0;
};

// Which pickups some safe timing of jump, double jump and slide lets her touch
// between startX and endX: a touch in the air counts once she has landed alive.
std::vector<bool> Reachable(const Geometry& geometry, const std::vector<Pickup>& pickups, float startX, float endX);

// Where her body can be, alive, on some timing: cells over tile space.
struct ReachGrid {
    static constexpr float Cell = 0.1f;
    float minX = 0, minY = 0;
    int cols = 0, rows = 0;
    std::vector<unsigned char> cells;  // row-major, from (minX, minY)
    bool At(int col, int row) const {
        return col >= 0 && row >= 0 && col < cols && row < rows && cells[static_cast<size_t>(row * cols + col)];
    }
};

struct Exploration {
    std::vector<bool> touched;  // as Reachable
    bool reachedEnd = false;    // some timing gets her to the end on the ground
    float furthestX = 0;        // the furthest any attempt got
    float safeX = 0;            // the furthest she gets and lives: on the ground, or in a flight that lands
};

// Every timing of jump, double jump and slide from (startX, on the ground); with
// grid set it also fills where her body can be.
Exploration Explore(const Geometry& geometry, const std::vector<Pickup>& pickups, float startX, float endX,
                    ReachGrid* grid = nullptr);

// The radius of a pickup's collider as she meets it.
float PickupRadius(const TemplateDescription* description);

// Whether solid ground at ground level lies under the heroine's x range at x.
bool HasGroundAt(const Geometry& geometry, float x);

}  // namespace LevelWalk
