/*
 * Decides whether a tile can be run through by simulating the runner over its collision boxes.
 * BuildGeometry sorts the pieces into surfaces and hazards. A Walker then searches breadth first
 * over grounded states: Ground queues a state, Run takes it out and tries running on, falling and
 * jumping, and Fly follows one flight and calls Ground where it lands. Walk stops at the first way
 * through, Explore visits every state to mark pickups and body positions, and CheckTile runs the
 * walk once its simpler checks have passed.
 */
#include "game/level/level_walk.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <unordered_set>

#include "game/core/game_constants.hpp"
#include "game/level/level_file_writer.hpp"

namespace LevelWalk {
namespace {

// Distance run in one physics step. Speed is constant, so x follows from the step count alone and
// a grounded state needs just a step and a surface height.
constexpr float kStepX = RunSpeed * StepSeconds;
constexpr float kDeathY = -3.0f;
// Button timings are tried every this many physics steps (1/20 s): finer than a
// player aims, so a place that needs a frame-perfect press shows up as impossible.
constexpr int kJumpEvery = 6;
constexpr int kDoubleEvery = 6;
constexpr float kSurfaceTolerance = 0.02f;

Box Bounds(engine::Vec2 position, float rotationDegrees, const ColliderDescription& collider) {
    const float hx = collider.size.x * 0.5f, hy = collider.size.y * 0.5f;
    const float radians = rotationDegrees * engine::kDegToRad;
    const float c = std::cos(radians), s = std::sin(radians);
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    const engine::Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (engine::Vec2 corner : corners) {
        engine::Vec2 local = collider.offset + corner;
        engine::Vec2 world(position.x + local.x * c - local.y * s, position.y + local.x * s + local.y * c);
        box.minX = std::min(box.minX, world.x);
        box.maxX = std::max(box.maxX, world.x);
        box.minY = std::min(box.minY, world.y);
        box.maxY = std::max(box.maxY, world.y);
    }
    return box;
}

// Strict comparisons: boxes that merely share an edge do not overlap.
bool Overlaps(const Box& a, const Box& b) {
    return a.minX < b.maxX && a.maxX > b.minX && a.minY < b.maxY && a.maxY > b.minY;
}

// State of one search. Both callers fill it by position, so the order of the leading fields
// matters. The geometry is held by reference and must outlive the walker. When pickups is set,
// touched must be set too and have the same length.
struct Walker {
    const Geometry& geometry;
    float startX, endX;
    float furthestX;
    bool reached = false;
    std::unordered_set<uint64_t> visited;
    std::deque<std::pair<int, float>> open;  // grounded: step index, surface top
    // Reach mode: every state is explored and the pickups touched are marked.
    const std::vector<Pickup>* pickups = nullptr;
    std::vector<bool>* touched = nullptr;
    // Furthest x she survives to, on the ground or flying over the end. furthestX also counts
    // points in flights that end badly.
    float safeX = 0;
    // Body centres she can be at, one cell each (the body is added afterwards).
    ReachGrid* centres = nullptr;

    // Uses floor and not a plain cast, because a cast would turn -0.5 into cell 0; floor gives -1,
    // which the range check rejects.
    void Mark(float x, float y) const {
        if (!centres) return;
        const int col = static_cast<int>(std::floor((x - centres->minX) / ReachGrid::Cell));
        const int row = static_cast<int>(std::floor((y - centres->minY) / ReachGrid::Cell));
        if (col >= 0 && row >= 0 && col < centres->cols && row < centres->rows) {
            centres->cells[static_cast<size_t>(row * centres->cols + col)] = 1;
        }
    }

    bool Done() const { return reached && !pickups; }

    // Measures from each pickup's centre to the nearest point of the body box, with 0 on an axis
    // where the centre lies within it. With the body's right edge at 1.0, a centre at 1.3 on the
    // same height and a radius of 0.4, 0.09 <= 0.16 counts as touched. An index may be added again
    // at later steps, which is harmless because Commit just sets flags.
    void Touch(float x, float y, bool sliding, std::vector<int>& out) const {
        const Box body = Body(x, y, sliding, 0);
        for (size_t i = 0; i < pickups->size(); ++i) {
            const Pickup& p = (*pickups)[i];
            const float dx = std::max({body.minX - p.centre.x, 0.0f, p.centre.x - body.maxX});
            const float dy = std::max({body.minY - p.centre.y, 0.0f, p.centre.y - body.maxY});
            if (dx * dx + dy * dy <= p.radius * p.radius) out.push_back(static_cast<int>(i));
        }
    }
    // Called for a flight once it has landed or crossed the end, so a pickup that can be touched
    // only on a fatal jump stays unmarked.
    void Commit(const std::vector<int>& path) const {
        for (int i : path) (*touched)[static_cast<size_t>(i)] = true;
    }

    // Multiplied from the start and not summed step by step, so every path arriving at the same
    // step has exactly the same x.
    float XAt(int step) const { return startX + static_cast<float>(step) * kStepX; }

    Box Body(float x, float y, bool sliding, float grow) const {
        return {x - HalfWidth - grow, y + StandingBottom + 0.001f, x + HalfWidth + grow,
                y + (sliding ? SlidingTop : StandingTop) + grow};
    }

    bool HitsHazard(float x, float y, bool grounded) const {
        // On the ground she may always be sliding; in the air she stands.
        Box body = Body(x, y, grounded, Margin);
        // Undoes the small lift Body gives the feet, so the hazard test starts at their exact
        // height.
        body.minY = y + StandingBottom;
        for (const Piece& hazard : geometry.hazards) {
            if (Overlaps(body, hazard.box)) return true;
        }
        return false;
    }

    // Running or flying into the side or underside of a ground piece.
    bool Blocked(float x, float y, bool sliding) const {
        // Slightly shrunk, with the bottom raised by the surface tolerance, so the floor she
        // stands on does not block her. With feet and floor top both at 0, the tested box starts
        // at 0.02 and misses the floor.
        Box body = Body(x, y, sliding, -0.01f);
        body.minY = y + StandingBottom + kSurfaceTolerance;
        for (const Piece& surface : geometry.surfaces) {
            if (Overlaps(body, surface.box)) return true;
        }
        return false;
    }

    // Looks for a surface at this height under any part of her width, so she is still supported
    // with her centre past the edge, until her trailing side leaves it. Neighbouring pieces at the
    // same height act as one floor.
    const Piece* Support(float x, float top) const {
        for (const Piece& surface : geometry.surfaces) {
            if (std::fabs(surface.box.maxY - top) < kSurfaceTolerance && surface.box.minX < x + HalfWidth &&
                surface.box.maxX > x - HalfWidth) {
                return &surface;
            }
        }
        return nullptr;
    }

    void Ground(int step, float top) {
        const float x = XAt(step);
        furthestX = std::max(furthestX, x);
        safeX = std::max(safeX, x);
        Mark(x, top - StandingBottom);
        if (pickups) {
            // Standing, or sliding where standing would hit something.
            const float y = top - StandingBottom;
            std::vector<int> here;
            Touch(x, y, HitsHazard(x, y, false), here);
            Commit(here);
        }
        // Ending on a raised surface does not set reached. States at or past the end are not
        // queued.
        if (x >= endX) {
            // On the ground at ground level right at the end: the next tile starts from here.
            if (x < endX + 0.1f && std::fabs(top - GroundLevel) < kSurfaceTolerance) reached = true;
            return;
        }
        // Packs the step into the upper 32 bits and the height in hundredths into the lower: step
        // 6 on a top of 1.25 gives 6 and 125. The cast through 32 bits keeps a negative height
        // from spilling its sign into the step. Without this check, states reached by several
        // jumps would be expanded again each time.
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(step)) << 32) |
                             static_cast<uint32_t>(static_cast<int32_t>(std::lround(top * 100)));
        if (visited.insert(key).second) open.emplace_back(step, top);
    }

    // Flies from an air state until she lands, falls or hits something; with a
    // second jump left, every timing of it is tried as well.
    void Fly(int step, float y, float vy, bool canDouble, int stepsInAir, std::vector<int> path = {}) {
        while (!Done()) {
            // Branches at 6, 12, 18 and so on steps after take-off, while this flight carries on
            // without the second jump. The branch gets canDouble false, so the recursion is one
            // level deep, and its own copy of path, so pickups do not leak between timings.
            if (canDouble && stepsInAir >= kDoubleEvery && stepsInAir % kDoubleEvery == 0) {
                Fly(step, y, JumpSpeed, false, stepsInAir + 1, path);
            }
            // Kept from before the move, so the landing test below can see a surface crossed
            // within this step.
            const float previousBottom = y + StandingBottom;
            vy -= Gravity * StepSeconds;
            y += vy * StepSeconds;
            ++step;
            ++stepsInAir;
            const float x = XAt(step);
            if (y < kDeathY) return;
            // Over the end alive: every tile starts with ground where she lands.
            if (pickups && x >= endX && y + StandingBottom > GroundLevel - kSurfaceTolerance) {
                Commit(path);
                safeX = std::max(safeX, x);
                return;
            }
            if (x > endX + 6) return;
            // She lands when the feet were at or above a top before the step and are at or below
            // it after: from 1.05 to 0.97 lands on a top at 1.0. Comparing both positions keeps a
            // fast fall from passing through a thin piece. The height is then snapped to the
            // surface, and a landing inside a hazard or another piece ends the flight.
            if (vy <= 0) {
                const float bottom = y + StandingBottom;
                for (const Piece& surface : geometry.surfaces) {
                    if (surface.box.minX < x + HalfWidth && surface.box.maxX > x - HalfWidth &&
                        previousBottom >= surface.box.maxY - 0.001f && bottom <= surface.box.maxY) {
                        const float landed = surface.box.maxY - StandingBottom;
                        if (HitsHazard(x, landed, false) || Blocked(x, landed, false)) return;
                        if (pickups) Commit(path);
                        Ground(step, surface.box.maxY);
                        return;
                    }
                }
            }
            // Comes after the landing test, as feet that have just sunk into a surface would
            // otherwise count as blocked.
            if (HitsHazard(x, y, false) || Blocked(x, y, false)) return;
            if (pickups) Touch(x, y, false, path);
            Mark(x, y);
            furthestX = std::max(furthestX, x);
        }
    }

    // Takes grounded states in first-in, first-out order. Jumps start at step numbers divisible by
    // kJumpEvery, while running on is tried from every state.
    void Run() {
        while (!open.empty() && !Done()) {
            auto [step, top] = open.front();
            open.pop_front();
            const float y = top - StandingBottom;
            if (step % kJumpEvery == 0) Fly(step, y, JumpSpeed, true, 0);
            const float next = XAt(step + 1);
            if (Support(next, top)) {
                // Passing true tests the sliding height, so a low opening counts as passable on
                // the ground. If the way is shut, this running branch ends, but a jump from here
                // has already been tried.
                if (!HitsHazard(next, y, true) && !Blocked(next, y, true)) Ground(step + 1, top);
            } else {
                // Off an edge without a jump: counted as a plain fall.
                Fly(step, y, 0, false, 0);
            }
        }
    }
};

std::string Describe(const char* kind, auto type, engine::Vec2 position) {
    return std::string(kind) + " " + EnumName(type) + " at " + LevelJson::Vector2ToJSON(position);
}

}  // namespace

// A piece without a usable collider is listed in problems and left out of the geometry, so callers
// should look at problems before relying on a walk.
Geometry BuildGeometry(const TileData& tile, const TemplateCatalog& catalog, EnvironmentType environment) {
    Geometry geometry;
    for (const GroundData& ground : tile.groundData) {
        const TemplateDescription* d = catalog.GetGroundTemplate(ground.Type, environment);
        std::string what = Describe("ground", ground.Type, ground.Position);
        if (!d || !d->collider) {
            geometry.problems.push_back(what + " has no template with a collider");
            continue;
        }
        geometry.surfaces.push_back({Bounds(ground.Position, ground.Rotation, *d->collider), d->tag, what});
    }
    for (const ObstacleData& obstacle : tile.obstacleData) {
        const TemplateDescription* d = catalog.GetObstacleTemplate(obstacle.Type, environment);
        std::string what = Describe("obstacle", obstacle.Type, obstacle.Position);
        if (!d || !d->collider) {
            geometry.problems.push_back(what + " has no template with a collider");
            continue;
        }
        // An obstacle whose template is tagged "Ground" can be stood on and joins the surfaces;
        // any other tag makes it a hazard that ends a run on contact.
        Piece piece{Bounds(obstacle.Position, obstacle.Rotation, *d->collider), d->tag, what};
        (d->tag == "Ground" ? geometry.surfaces : geometry.hazards).push_back(piece);
    }
    return geometry;
}

std::vector<bool> Reachable(const Geometry& geometry, const std::vector<Pickup>& pickups, float startX, float endX) {
    return Explore(geometry, pickups, startX, endX).touched;
}

// Entries in touched line up with pickups by index. If there is no ground at startX, nothing is
// explored and both distances stay at startX.
Exploration Explore(const Geometry& geometry, const std::vector<Pickup>& pickups, float startX, float endX,
                    ReachGrid* grid) {
    Exploration result;
    result.touched.assign(pickups.size(), false);
    result.furthestX = result.safeX = startX;
    ReachGrid centres;
    if (grid) {
        // From a fall's end below the ground to well above the double jump's top.
        centres.minX = startX - 1;
        centres.minY = kDeathY;
        // The columns run from 1 before the start to about 7 past the end, which covers flights
        // followed for up to 6 beyond it; the rows cover heights from -3 to 10.
        centres.cols = static_cast<int>(std::ceil((endX - startX + 8) / ReachGrid::Cell));
        centres.rows = static_cast<int>(std::ceil((10 - kDeathY) / ReachGrid::Cell));
        centres.cells.assign(static_cast<size_t>(centres.cols * centres.rows), 0);
    }
    Walker walker{geometry, startX, endX, startX, false, {}, {}, &pickups, &result.touched};
    walker.safeX = startX;
    walker.centres = grid ? &centres : nullptr;
    if (walker.Support(startX, GroundLevel)) {
        walker.Ground(0, GroundLevel);
        walker.Run();
    }
    result.reachedEnd = walker.reached;
    result.furthestX = walker.furthestX;
    result.safeX = walker.safeX;
    if (grid) {
        // Each centre covers her standing body.
        *grid = centres;
        // The copy supplies the dimensions and is then cleared. Reading from centres while writing
        // to grid keeps freshly filled cells from being widened again.
        std::fill(grid->cells.begin(), grid->cells.end(), 0);
        const int left = static_cast<int>(std::round(HalfWidth / ReachGrid::Cell));
        const int below = static_cast<int>(std::round(-StandingBottom / ReachGrid::Cell));
        const int above = static_cast<int>(std::round(StandingTop / ReachGrid::Cell));
        for (int row = 0; row < centres.rows; ++row) {
            for (int col = 0; col < centres.cols; ++col) {
                if (!centres.At(col, row)) continue;
                for (int r = std::max(0, row - below); r <= std::min(grid->rows - 1, row + above); ++r) {
                    for (int c = std::max(0, col - left); c <= std::min(grid->cols - 1, col + left); ++c) {
                        grid->cells[static_cast<size_t>(r * grid->cols + c)] = 1;
                    }
                }
            }
        }
    }
    return result;
}

// Falls back to 0.2 without a collider. A box uses half its shorter side, so 0.6 x 0.4 gives 0.2,
// a circle that fits inside it.
float PickupRadius(const TemplateDescription* d) {
    if (!d || !d->collider) return 0.2f;
    return d->collider->shape == ColliderDescription::Shape::Circle ? d->collider->size.x * 0.5f
                                                                     : std::min(d->collider->size.x, d->collider->size.y) * 0.5f;
}

// The edges get 0.01 of slack, so a piece ending at 9.985 still counts as ground at 9.99.
bool HasGroundAt(const Geometry& geometry, float x) {
    for (const Piece& surface : geometry.surfaces) {
        if (std::fabs(surface.box.maxY - GroundLevel) < kSurfaceTolerance && surface.box.minX <= x + 0.01f &&
            surface.box.maxX >= x - 0.01f) {
            return true;
        }
    }
    return false;
}

WalkResult Walk(const Geometry& geometry, float startX, float endX) {
    Walker walker{geometry, startX, endX, startX, false, {}, {}};
    WalkResult result;
    if (!walker.Support(startX, GroundLevel)) {
        result.problem = "no ground to start from at x " + LevelJson::NumberToJSON(startX);
        return result;
    }
    walker.Ground(0, GroundLevel);
    walker.Run();
    result.passable = walker.reached;
    result.furthestX = walker.furthestX;
    if (result.passable) return result;
    // Name what stands just past the furthest point reached.
    const Piece* next = nullptr;
    // Picks the leftmost hazard that is not yet fully behind her and starts less than 5 ahead. For
    // a furthest x of 4, one starting at 8.9 qualifies and one at 9.0 does not.
    for (const Piece& hazard : geometry.hazards) {
        if (hazard.box.maxX + HalfWidth + Margin >= walker.furthestX && hazard.box.minX < walker.furthestX + 5 &&
            (!next || hazard.box.minX < next->box.minX)) {
            next = &hazard;
        }
    }
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", static_cast<double>(walker.furthestX));
    result.problem = std::string("cannot be passed: no timing of jump, double jump and slide gets past x ") + at;
    result.problem += next ? " (in the way: " + next->what + ")" : " (the ground ahead is out of reach)";
    return result;
}

// Collects all layout problems first and simulates a walk only when there are none, so a walk
// failure is reported on its own.
std::vector<std::string> CheckTile(const TileData& tile, const TemplateCatalog& catalog, EnvironmentType environment) {
    Geometry geometry = BuildGeometry(tile, catalog, environment);
    std::vector<std::string> problems = geometry.problems;
    const float width = GameConstants::TileWidth;
    if (!HasGroundAt(geometry, 0)) problems.push_back("has no ground at its start (x 0)");
    if (!HasGroundAt(geometry, width)) problems.push_back("has no ground at its end (x 9.99)");
    for (const Piece& hazard : geometry.hazards) {
        if (hazard.box.minX < EdgeClearance || hazard.box.maxX > width - EdgeClearance) {
            problems.push_back(hazard.what + " is nearer than 0.5 to an end of the tile");
        }
    }
    // Any surface counts as a stepping stone; what remains open must stay within
    // what a new player clears with the double jump.
    std::vector<std::pair<float, float>> spans;
    for (const Piece& surface : geometry.surfaces) spans.emplace_back(surface.box.minX, surface.box.maxX);
    std::sort(spans.begin(), spans.end());
    // Starts at the first piece's right edge, so the space before it is not taken for a gap; the
    // ground check at x 0 deals with that.
    float covered = spans.empty() ? 0 : spans.front().second;
    // Sweeps the pieces from left to right, with covered as the furthest right edge so far. Spans
    // 0 to 3, 2 to 4 and 7 to 10 move it to 3, then 4, and leave an opening of 3 before the last.
    // Openings that lie wholly outside the tile are ignored.
    for (const auto& [from, to] : spans) {
        if (from - covered > MaxGap && covered < width && from > 0) {
            char text[96];
            std::snprintf(text, sizeof text, "the gap from x %.2f to %.2f is wider than %.1f", static_cast<double>(covered),
                          static_cast<double>(from), static_cast<double>(MaxGap));
            problems.push_back(text);
        }
        // Takes the maximum because a short piece inside a longer one would otherwise pull the
        // edge back and invent a gap.
        covered = std::max(covered, to);
    }
    if (problems.empty()) {
        WalkResult walk = Walk(geometry, 0, width);
        if (!walk.passable) problems.push_back(walk.problem);
    }
    return problems;
}

}  // namespace LevelWalk
