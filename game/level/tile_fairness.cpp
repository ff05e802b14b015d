/*
 * Works out whether a tile can be run through alive and its pickups collected, and reports what
 * stands in the way. Analyse builds the tile's geometry, gathers the pickups as circles, lets
 * LevelWalk explore from x 0 to the tile's end, and turns each hazard, gap or pickup that the
 * exploration did not get past or touch into a mark with a box and a sentence. TileFromRecord
 * makes a TileData from a file record, so a record can be analysed too. PathsFromStart is
 * separate: it samples jump curves from the movement constants alone.
 */
#include "game/level/tile_fairness.hpp"

#include <algorithm>
#include <cstdio>

#include "game/core/game_constants.hpp"

namespace TileFairness {
namespace {

std::string At(engine::Vec2 position) { return " at " + LevelJson::Vector2ToJSON(position); }

std::string Span(float from, float to) {
    char text[64];
    std::snprintf(text, sizeof text, "the gap from x %.2f to %.2f", static_cast<double>(from), static_cast<double>(to));
    return text;
}

// Openings between the surfaces' x spans over the tile.
std::vector<std::pair<float, float>> Gaps(const LevelWalk::Geometry& geometry, float width) {
    std::vector<std::pair<float, float>> spans, gaps;
    for (const LevelWalk::Piece& surface : geometry.surfaces) spans.emplace_back(surface.box.minX, surface.box.maxX);
    std::sort(spans.begin(), spans.end());
    // Sweeps left to right, with covered as the furthest x reached so far. Over a width of 9.99,
    // spans 0–3, 2–5 and 6.5–9.99 give one gap, 5 to 6.5. Openings of 0.01 or less count as
    // closed, and a tile without surfaces is one gap of full width.
    float covered = 0;
    for (const auto& [from, to] : spans) {
        if (from > covered + 0.01f && covered < width) gaps.emplace_back(covered, std::min(from, width));
        covered = std::max(covered, to);
    }
    if (covered < width - 0.01f) gaps.emplace_back(covered, width);
    return gaps;
}

}  // namespace

// Analyse matches these by index with the exploration's touched flags, so the order must stay the
// same between the two.
std::vector<TilePickup> PickupsOf(const TileData& tile, const TemplateCatalog& catalog) {
    std::vector<TilePickup> pickups;
    for (size_t run = 0; run < tile.gummyData.size(); ++run) {
        const GummyData& gummies = tile.gummyData[run];
        const float radius = LevelWalk::PickupRadius(catalog.GetGummyTemplate(gummies.Type));
        for (engine::Vec2 at : gummies.Locations) {
            pickups.push_back({{at, radius}, "sweet " + EnumName(gummies.Type) + " of run " + std::to_string(run + 1) + At(at)});
        }
    }
    for (const PowerupData& powerup : tile.powerupData) {
        pickups.push_back({{powerup.Position, LevelWalk::PickupRadius(catalog.GetPowerupTemplate(powerup.Type))},
                           "powerup " + EnumName(powerup.Type) + At(powerup.Position)});
    }
    for (const LetterData& letter : tile.letterData) {
        pickups.push_back({{letter.Position, LevelWalk::PickupRadius(catalog.GetLetterTemplate())},
                           "letter " + EnumName(letter.Type) + At(letter.Position)});
    }
    return pickups;
}

Paths PathsFromStart() {
    using namespace LevelWalk;
    Paths paths;
    const float dt = StepSeconds;
    // The single jump: up and back to the ground.
    for (float t = 0;; t += dt) {
        const float y = JumpSpeed * t - 0.5f * Gravity * t * t;
        paths.jump.push_back({RunSpeed * t, std::max(y, GroundLevel)});
        // The first sample has y 0, so without t > 0 a ground level of 0 would end the curve at
        // take-off.
        if (t > 0 && y <= GroundLevel) break;
    }
    // The double jump: pressed again at the top of the first.
    const float top = JumpSpeed / Gravity;
    // Stops short of top, because the second loop adds the apex itself at t = 0. With a jump speed
    // of 10 and gravity 20, top is 0.5 and apex is 5 - 2.5 = 2.5.
    for (float t = 0; t < top; t += dt) paths.doubleJump.push_back({RunSpeed * t, JumpSpeed * t - 0.5f * Gravity * t * t});
    const float apex = JumpSpeed * top - 0.5f * Gravity * top * top;
    for (float t = 0;; t += dt) {
        const float y = apex + JumpSpeed * t - 0.5f * Gravity * t * t;
        paths.doubleJump.push_back({RunSpeed * (top + t), std::max(y, GroundLevel)});
        if (y <= GroundLevel) break;
    }
    paths.slideTop = GroundLevel + (SlidingTop - StandingBottom);
    return paths;
}

Report Analyse(const TileData& tile, const TemplateCatalog& catalog, EnvironmentType environment, bool withReach) {
    using namespace LevelWalk;
    Report report;
    const float width = GameConstants::TileWidth;
    const Geometry geometry = BuildGeometry(tile, catalog, environment);
    report.problems = CheckTile(tile, catalog, environment);

    const std::vector<TilePickup> pickups = PickupsOf(tile, catalog);
    std::vector<Pickup> circles;
    circles.reserve(pickups.size());
    for (const TilePickup& p : pickups) circles.push_back(p.circle);
    report.exploration = Explore(geometry, circles, 0, width, withReach ? &report.reach : nullptr);
    report.touched = report.exploration.touched;
    const Exploration& e = report.exploration;
    // Past x alive: the end reached passes everything on the tile.
    auto passed = [&](float x) { return e.reachedEnd || e.safeX >= x; };

    for (const Piece& hazard : geometry.hazards) {
        // The runner's centre must be half a body beyond the hazard: with a half width of 0.4, one
        // ending at x 5 is passed from 5.4.
        if (passed(hazard.box.maxX + HalfWidth)) continue;
        // Reached when some attempt, fatal or not, gets to it.
        const bool reached = e.furthestX + HalfWidth + Margin + 0.05f >= hazard.box.minX;
        report.marks.push_back({MarkKind::Obstacle, hazard.box, hazard.what,
                                hazard.what + (reached ? " cannot be passed" : " cannot be reached")});
    }
    for (const auto& [from, to] : Gaps(geometry, width)) {
        const Box box{from, GroundLevel - 0.6f, to, GroundLevel};
        // Width is tested first, so a gap over MaxGap is marked even if the exploration got
        // across.
        if (to - from > MaxGap) {
            report.marks.push_back({MarkKind::Gap, box, Span(from, to), Span(from, to) + " is wider than a double jump clears"});
        } else if (!passed(to)) {
            report.marks.push_back({MarkKind::Gap, box, Span(from, to), Span(from, to) + " is never crossed"});
        }
    }
    for (size_t i = 0; i < pickups.size(); ++i) {
        if (report.touched[i]) continue;
        const Pickup& c = pickups[i].circle;
        const std::string why =
            pickups[i].what + " cannot be reached: no timing of jump, double jump and slide touches it and lives";
        report.marks.push_back({MarkKind::Pickup,
                                {c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius},
                                pickups[i].what, why});
        // Pickups also go into problems, after CheckTile's entries; the obstacle and gap marks
        // above add nothing there.
        report.problems.push_back(why);
    }
    return report;
}

// SegmentName stays empty, as no segment has queued this tile.
TileData TileFromRecord(const TileFileRecord& record) {
    TileData tile;
    tile.Name = record.Name;
    tile.groundData = record.Ground;
    tile.decalData = record.Decals;
    tile.obstacleData = record.Obstacles;
    tile.powerupData = record.Powerups;
    tile.letterData = record.Letters;
    for (const GummyRunRecord& run : record.Gummies) {
        // As the file holds them: two decimals.
        std::vector<engine::Vec2> points = GenerateGummyPositions(run);
        for (engine::Vec2& p : points) p = {LevelJson::RoundPositionCoordinate(p.x), LevelJson::RoundPositionCoordinate(p.y)};
        // A run without points is still added, so the run numbers in PickupsOf's texts match the
        // record's order.
        tile.gummyData.push_back({run.Type, std::move(points)});
    }
    return tile;
}

}  // namespace TileFairness
