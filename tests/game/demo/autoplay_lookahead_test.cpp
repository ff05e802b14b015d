// The built-in player's shared look ahead must judge every plan exactly as the
// step-by-step simulation does: a single step's difference changes what it
// presses, and with it the replays of whole runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "game/demo/autoplay.hpp"

namespace {

using Body = AutoPlayer::Body;
using Plan = AutoPlayer::Plan;
using World = AutoPlayer::World;

constexpr float kStep = 1.0f / 60.0f;

struct Outcomes {
    int plans = 0, mismatches = 0, cutShort = 0, lasted = 0;
    std::string first;  // the first plan judged differently
};

// Compares the two for the plans the player tries: the plan-less run, a slide,
// take-offs at the planner's own step times (single, double, after a slide), a
// last-chance second jump, and odd times and horizons between the steps. Both a
// new look ahead and one kept across all the worlds (with the flights it keeps
// from earlier ones, as the player's own does between frames) are asked.
void Compare(const World& world, const Body& start, Outcomes& out, std::mt19937& random) {
    static AutoPlayer::Lookahead kept;
    AutoPlayer::Lookahead ahead;
    ahead.Reset(world, start);
    kept.Reset(world, start);
    std::vector<std::pair<Plan, float>> plans;
    std::uniform_real_distribution<float> horizonIn(0.05f, 2.3f), timeIn(0.0f, 1.5f);
    const float apex = world.jumpSpeed / world.gravity;
    for (float horizon : {1.4f, 1.1f, horizonIn(random), horizonIn(random)}) {
        plans.push_back({Plan{}, horizon});
        plans.push_back({Plan{-1, -1, true}, horizon});
        plans.push_back({Plan{-1, 0, false}, horizon});
    }
    for (float d = 0; d <= 1.4f; d += kStep) {
        for (float second : {-1.0f, apex, apex * 0.6f}) {
            for (bool slide : {false, true}) {
                plans.push_back({Plan{d, second < 0 ? -1 : d + second, slide}, std::max(1.0f, d + 0.8f)});
            }
        }
    }
    for (int i = 0; i < 40; ++i) {
        float at = timeIn(random);
        plans.push_back({Plan{at, i % 2 ? at + timeIn(random) * 0.5f : -1, i % 3 == 0}, horizonIn(random)});
    }
    plans.push_back({Plan{0.3f, 0.6f, false}, 3.0f});  // past the shared tables: step by step
    for (const auto& [plan, horizon] : plans) {
        float expected = AutoPlayer::SurvivedFor(world, start, plan, horizon);
        float got = ahead.SurvivedFor(plan, horizon), gotKept = kept.SurvivedFor(plan, horizon);
        ++out.plans;
        if (expected < horizon) ++out.cutShort;
        if (expected >= horizon) ++out.lasted;
        if (gotKept != expected) got = gotKept;
        if (got != expected) {
            if (out.mismatches++ == 0) {
                char line[256];
                std::snprintf(line, sizeof line, "start x %g feet %g vy %g ground %d; plan jump %g second %g slide %d, horizon %g: %g, not %g",
                              start.x, start.feet, start.vy, start.onGround, plan.jumpAt, plan.secondJumpAt, plan.slide,
                              horizon, got, expected);
                out.first = line;
            }
        }
    }
}

struct Scene {
    const char* name;
    std::vector<engine::Rect> floors, obstacles;
    float feet;  // she starts standing at this height, at x = 0
};

TEST(AutoplayLookahead, JudgesEveryPlanAsTheStepByStepRunDoes) {
    const std::vector<Scene> scenes = {
        {"flat ground", {{-2, -1, 30, 1}}, {}, 0},
        {"a crate ahead", {{-2, -1, 30, 1}}, {{2.5f, 0, 0.8f, 0.8f}}, 0},
        {"a gap", {{-2, -1, 4, 1}, {3.2f, -1, 20, 1}}, {}, 0},
        {"a bar to slide under", {{-2, -1, 30, 1}}, {{2, 0.5f, 1.5f, 2}}, 0},
        {"a step up within reach", {{-2, -1, 3, 1}, {1, -0.9f, 20, 1}}, {}, 0},
        {"a wall", {{-2, -1, 30, 1}, {3, 0, 2, 3}}, {}, 0},
        {"platforms over a pit", {{-2, -1, 3, 1}, {1.8f, 0.6f, 1.2f, 0.3f}, {3.6f, 1.2f, 1.5f, 0.3f}, {6, -1, 20, 1}},
         {{1, -3, 8, 0.5f}}, 0},
        {"two floors at one height, a platform first", {{2, -0.3f, 3, 0.3f}, {-2, -1, 30, 1}, {2, -2, 3, 2}}, {}, 0},
        {"the end of the ground", {{-2, -1, 4, 1}}, {}, 0},
        // Where two floors' tops are crossed in one step, the first in the list is landed on.
        {"a platform over a block, before a pit",
         {{-2, -1, 3, 1}, {1.5f, 0.3f, 2.5f, 0.2f}, {1.5f, -1.55f, 2.5f, 2}, {6.5f, -1, 20, 1}}, {}, 0},
        {"a block under a platform, before a pit",
         {{-2, -1, 3, 1}, {1.5f, -1.55f, 2.5f, 2}, {1.5f, 0.3f, 2.5f, 0.2f}, {6.5f, -1, 20, 1}}, {}, 0},
        // Tops a little above each other: she climbs them one a step, and how high
        // she stands when she jumps decides whether she touches the bar above.
        {"two small steps up under a high bar",
         {{-2, -1, 30, 1}, {0.5f, -0.935f, 30, 1}, {0.5f, -0.87f, 30, 1}}, {{2, 2.41f, 4, 0.5f}}, 0},
        {"spikes in a row", {{-2, -1, 30, 1}}, {{1.5f, 0, 0.4f, 0.4f}, {3.1f, 0, 0.4f, 0.4f}, {4.2f, 0, 0.6f, 0.5f}}, 0},
    };
    std::mt19937 random(16);
    Outcomes out;
    for (const auto& scene : scenes) {
        for (float speed : {3.5f, 6.2f}) {
            World world;
            world.floors = scene.floors;
            world.obstacles = scene.obstacles;
            world.speed = speed;
            Body start;
            start.feet = scene.feet;
            Compare(world, start, out, random);
            start.onGround = false;  // the same place in the air, falling
            start.vy = -2;
            start.canDoubleJump = true;
            Compare(world, start, out, random);
        }
        EXPECT_EQ(out.mismatches, 0) << scene.name << ": " << out.first;
        out.mismatches = 0;
    }

    // Levels made up at random: ground pieces, thin platforms, crates, bars.
    std::uniform_real_distribution<float> unit(0, 1);
    for (int level = 0; level < 300; ++level) {
        World world;
        world.speed = 2.5f + 5 * unit(random);
        world.gravity = 15 + 10 * unit(random);
        world.jumpSpeed = 6 + 3 * unit(random);
        float x = -2 - 3 * unit(random);
        while (x < 14) {
            float w = 0.5f + 5 * unit(random);
            float top = -0.6f * unit(random);
            world.floors.push_back({x, top - 1, w, 1});
            if (unit(random) < 0.4f) world.floors.push_back({x + w * unit(random), top + 0.5f + 1.5f * unit(random), 0.6f + 2 * unit(random), 0.25f});
            if (unit(random) < 0.5f) world.obstacles.push_back({x + w * unit(random), top + (unit(random) < 0.3f ? 0.45f : 0), 0.3f + unit(random), 0.3f + 0.6f * unit(random)});
            x += w + (unit(random) < 0.5f ? 0.4f + 1.6f * unit(random) : 0);
        }
        Body start;
        start.x = unit(random) * 2;
        start.onGround = unit(random) < 0.8f;
        if (start.onGround) {
            start.feet = world.floors[0].y + world.floors[0].h;
            start.sliding = unit(random) < 0.2f;
        } else {
            start.feet = 0.3f + 2 * unit(random);
            start.vy = -4 + 8 * unit(random);
            start.canDoubleJump = unit(random) < 0.5f;
        }
        Compare(world, start, out, random);
    }
    EXPECT_EQ(out.mismatches, 0) << out.first;
    // The levels must put the plans to the test: many fail, many last.
    EXPECT_GT(out.cutShort, out.plans / 10);
    EXPECT_GT(out.lasted, out.plans / 10);
}

}  // namespace
