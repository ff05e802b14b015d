#pragma once
// The game's demo mode: a built-in player that looks at the level ahead (ground,
// gaps, obstacles) and presses jump and slide the way a person would. It plans
// with the heroine's own jump physics, so what it clears a player can clear.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class Collider;
}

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
        static constexpr float kDefaultSpeed = 3.5f;
        std::vector<engine::Rect> floors;     // ground and platforms (solid)
        std::vector<engine::Rect> obstacles;  // what hurts
        float speed = kDefaultSpeed;
        float gravity = 19.62f;
        float jumpSpeed = 7.5f;
    };
    // Runs the plan for the horizon; false if she would hit something or fall.
    static bool Survives(const World& world, Body body, const Plan& plan, float horizon);
    // Seconds until she hits something or falls (the horizon if she does not).
    static float SurvivedFor(const World& world, Body body, const Plan& plan, float horizon);

    // SurvivedFor for the many plans a frame tries from one start, with the same
    // results. Her run forward is the same for every plan, so where she is at each
    // step and which pieces lie beside her there are found once, and a stretch she
    // runs on one floor with nothing coming or going is passed in one go.
    class Lookahead {
    public:
        static constexpr int kSteps = 256;
        // Keeps a reference to the world, which must stay unchanged until the next Reset.
        void Reset(const World& world, const Body& start);
        float SurvivedFor(const Plan& plan, float horizon) const;
        bool Survives(const Plan& plan, float horizon) const { return SurvivedFor(plan, horizon) >= horizon; }

    private:
        // The pieces beside her at a step, one bit per piece, for each of the tests.
        enum Test { kUnder, kSide, kAhead, kObstacle, kTests };
        using Beside = std::array<uint64_t, kTests>;
        struct Floor {
            float top, low, high;  // its top; its side's bottom and top as Hits sees them
            bool thin;             // a platform
        };
        struct Obstacle {
            float low, high;
        };
        struct Change {  // at this step she comes beside the piece, or leaves it
            int step;
            Test test;
            int piece;
        };
        // A flight's heights and speeds after each step from a start, as the step
        // loop sums them; kept between frames, since take-offs repeat their heights.
        struct Arc {
            uint32_t feet0 = 0, vy0 = 0, fall = 0;  // the start's bits
            int peak = 0;                            // the last step still rising (0: none)
            std::array<float, kSteps + 1> feet, vy;
        };
        // A plan's run up to its take-off: the run of the plan that does not jump
        // (or only slides), while she stands on the ground.
        struct Trunk {
            uint64_t reset = 0;  // the Reset it was made for
            int end = 0;         // the steps she stands on the ground at from the start
            int hitAt = -1;      // the step at which that run hits something right after, if it does
            std::array<float, kSteps> feet;
            std::array<uint32_t, kSteps> change;  // the changes reached by each step
        };
        const Trunk& TrunkOf(bool slide) const;
        bool Hits(const Beside& beside, const Body& body) const;
        void AddSpan(int from, int to, Test test, int piece);
        const Arc* ArcFrom(float feet, float vy, float fall) const;
        // The first of the arc's steps in [from, to) at which she could land, hit
        // something or fall too far with these pieces beside her (to if none).
        int FirstEvent(const Arc& arc, int from, int to, const Beside& beside) const;

        const World* world_ = nullptr;
        Body start_;
        bool stepByStep_ = true;  // a start the tables cannot follow: SurvivedFor as it is
        std::vector<Floor> floors_;
        std::vector<Obstacle> obstacles_;
        std::vector<Change> changes_;  // by step
        mutable std::vector<Arc> arcs_;
        mutable size_t nextArc_ = 0;  // the one replaced next
        mutable size_t lastArc_ = 0;  // the one found last
        mutable std::array<Trunk, 2> trunks_{};
        struct HorizonSteps {
            uint32_t horizon = 0xffffffff;  // its bits (a NaN: none yet)
            int horizonStep = 0, limitStep = 0;
        };
        mutable HorizonSteps horizonSteps_;
        uint64_t resets_ = 0;
    };

private:
    void PlanOnGround(const Lookahead& ahead);
    engine::Rect BoundsOf(const engine::Collider& collider);
    void EndlessRetry();

    float clock_ = 0;              // seconds since the autoplay started
    float plannedJump_ = -1;       // clock time of the next jump
    float plannedSecondJump_ = -1; // clock time of the second jump
    float plannedSecondDelay_ = -1; // seconds from the planned take-off to the second jump
    float deadFor_ = 0;
    float traceTimer_ = 0;
    // Kept, so that a frame does not allocate.
    std::vector<engine::Collider*> nearby_;
    World world_;
    Lookahead lookahead_;
    struct KnownBounds {
        const engine::Collider* collider = nullptr;
        uint64_t object = 0, placement = 0, settings = 0;  // what they were worked out for
        engine::Rect bounds;
    };
    std::array<KnownBounds, 64> knownBounds_{};
};
