#pragma once
// The game's demo mode: a built-in player that looks at the level ahead (ground,
// gaps, obstacles) and presses jump and slide the way a person would. It plans
// with the heroine's own jump physics, so what it clears a player can clear.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

class AutoPlayer : public engine::Behaviour<AutoPlayer> {
public:
    // Seconds after an endless run ends before the next one starts (a retry press).
    float retryDelay = 2.0f;
    bool retryEndlessRuns = true;
    // Logs what the heroine does four times a second (level design aid).
    bool trace = false;

    void Update() override;

    // What the planner sees and how it moves the heroine in its head.
    struct Body {
        float x = 0;      // left edge
        float feet = 0;   // bottom
        float vy = 0;
        bool onGround = true;
        bool canDoubleJump = false;
        bool sliding = false;
    };
    struct Plan {
        float jumpAt = -1;        // seconds from now; < 0: no jump
        float secondJumpAt = -1;  // seconds from now; < 0: no second jump
        bool slide = false;
    };
    struct World {
        std::vector<engine::Rect> floors;     // ground and platforms (solid)
        std::vector<engine::Rect> obstacles;  // what hurts
        float speed = 3.5f;
        float gravity = 19.62f;
        float jumpSpeed = 7.5f;
    };
    // Runs the plan for the horizon; false if she would hit something or fall.
    static bool Survives(const World& world, Body body, const Plan& plan, float horizon);
    // Seconds until she hits something or falls (the horizon if she does not).
    static float SurvivedFor(const World& world, Body body, const Plan& plan, float horizon);

private:
    void PlanOnGround(const World& world, const Body& body);
    void EndlessRetry();

    float clock_ = 0;              // seconds since the autoplay started
    float plannedJump_ = -1;       // clock time of the next jump
    float plannedSecondJump_ = -1; // clock time of the second jump
    float plannedSecondDelay_ = -1; // seconds from the planned take-off to the second jump
    float deadFor_ = 0;
    float traceTimer_ = 0;
};
