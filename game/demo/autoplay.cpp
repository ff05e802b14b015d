#include "game/demo/autoplay.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/game_constants.hpp"
#include "game/run/game_controller.hpp"
#include "game/core/temp_data.hpp"
#include "game/gameplay/player.hpp"
#include "game/gameplay/player_controller.hpp"
#include "game/level/template_catalog.hpp"
#include "game/level/tile.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;   // the planner's time step
constexpr float kHorizon = 1.4f;        // seconds looked ahead
constexpr float kLatestJump = 1.4f;     // seconds ahead a jump is planned at most
constexpr float kLandingWait = 1.5f;    // seconds a plan may stay in the air past the horizon
constexpr float kPastThreat = 0.8f;     // seconds a plan is followed past the first threat
constexpr float kWidth = 0.4f;
constexpr float kStandingHeight = 0.8f;
constexpr float kSlidingHeight = 0.4f;
constexpr float kMargin = 0.08f;  // the step and a frame's delay between a press and its effect
constexpr float kFloorTolerance = 0.12f;
constexpr float kPlatformThickness = 0.5f;

bool Overlaps(float x0, float x1, float y0, float y1, const engine::Rect& r, float margin) {
    return x1 > r.x - margin && x0 < r.x + r.w + margin && y1 > r.y - margin && y0 < r.y + r.h + margin;
}

// The top of the floor under the body's feet, if any is within reach.
bool FloorUnder(const AutoPlayer::World& world, float x0, float x1, float feet, float& top) {
    bool found = false;
    for (const auto& f : world.floors) {
        if (x1 <= f.x || x0 >= f.x + f.w) continue;
        float t = f.y + f.h;
        if (std::fabs(t - feet) <= kFloorTolerance && (!found || t > top)) {
            top = t;
            found = true;
        }
    }
    return found;
}

// Whether a floor lies within a step down, a little ahead of the body.
bool FloorBelow(const AutoPlayer::World& world, const AutoPlayer::Body& body) {
    for (const auto& f : world.floors) {
        float top = f.y + f.h;
        if (body.x + kWidth + 0.3f > f.x && body.x < f.x + f.w && top < body.feet && top > body.feet - 1.6f) {
            return true;
        }
    }
    return false;
}

// Whether the body overlaps something that hurts, or runs into a floor piece's side.
bool Hits(const AutoPlayer::World& world, const AutoPlayer::Body& body) {
    float height = body.sliding ? kSlidingHeight : kStandingHeight;
    float x0 = body.x, x1 = body.x + kWidth, y0 = body.feet + 0.02f, y1 = body.feet + height;
    for (const auto& o : world.obstacles) {
        if (Overlaps(x0, x1, y0, y1, o, kMargin)) return true;
    }
    for (const auto& f : world.floors) {
        if (Overlaps(x0, x1, y0 + kFloorTolerance, y1, f, 0)) return true;
    }
    return false;
}

using Lookahead = AutoPlayer::Lookahead;

// The planner's clock at each step, summed as SurvivedFor sums it.
const std::array<float, Lookahead::kSteps>& StepTimes() {
    static const auto times = [] {
        std::array<float, Lookahead::kSteps> t{};
        for (size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] + kStep;
        return t;
    }();
    return times;
}

// The first step at which a test holds that, once it holds, holds at every later
// step (kSteps if it never does).
template <typename Test>
int FirstStep(Test holds) {
    int low = 0, high = Lookahead::kSteps;
    while (low < high) {
        int mid = (low + high) / 2;
        if (holds(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

// The same, looked for from about the step `guess` (her x sums stray from
// start + k * step by far less than a step).
template <typename Test>
int FirstStepNear(float guess, Test holds) {
    constexpr int kLast = Lookahead::kSteps;
    if (!(guess > -1e6f && guess < 1e6f)) return FirstStep(holds);
    int k = guess <= 0 ? 0 : guess >= kLast ? kLast : static_cast<int>(guess);
    while (k > 0 && holds(k - 1)) --k;
    while (k < kLast && !holds(k)) ++k;
    return k;
}

// The same, looked for from about where the clock reads `seconds` (its float
// sums stray from k * kStep by far less than a step).
template <typename Test>
int FirstStepFrom(float seconds, Test holds) {
    constexpr int kLast = Lookahead::kSteps;
    int k = !(seconds > 0) ? 0 : seconds >= kLast * kStep ? kLast : static_cast<int>(seconds / kStep);
    while (k > 0 && holds(k - 1)) --k;
    while (k < kLast && !holds(k)) ++k;
    return k;
}

}  // namespace

bool AutoPlayer::Survives(const World& world, Body body, const Plan& plan, float horizon) {
    return SurvivedFor(world, body, plan, horizon) >= horizon;
}

float AutoPlayer::SurvivedFor(const World& world, Body body, const Plan& plan, float horizon) {
    // A plan is only safe if she is back on a floor: the look goes on past the
    // horizon while she is in the air.
    const float limit = horizon + kLandingWait;
    // After the plan's jump has landed on a platform, she hops off its edge where
    // no floor waits below, as a player crossing platforms would.
    bool jumped = false, landedOnPlatform = false;
    for (float t = 0; t < limit; t += kStep) {
        if (t >= horizon && body.onGround) break;
        bool jumpNow = (plan.jumpAt >= 0 && t <= plan.jumpAt && plan.jumpAt < t + kStep);
        bool secondNow = (plan.secondJumpAt >= 0 && t <= plan.secondJumpAt && plan.secondJumpAt < t + kStep);
        if (jumpNow && body.onGround) {
            jumped = true;
            body.vy = world.jumpSpeed;
            body.onGround = false;
            body.canDoubleJump = true;
            body.sliding = false;
        } else if (secondNow && !body.onGround && body.canDoubleJump) {
            body.vy = world.jumpSpeed;
            body.canDoubleJump = false;
        }
        // A slide lasts until the take-off, if there is one.
        body.sliding = plan.slide && body.onGround && (plan.jumpAt < 0 || t < plan.jumpAt);
        // Where she stands now counts too: a slide ends, or a jump begins, in place.
        if (t == 0 && Hits(world, body)) return 0;

        float prevFeet = body.feet;
        body.x += world.speed * kStep;
        if (!body.onGround) {
            body.vy -= world.gravity * kStep;
            body.feet += body.vy * kStep;
            if (body.vy <= 0) {
                // Landing: a floor top crossed from above.
                for (const auto& f : world.floors) {
                    float top = f.y + f.h;
                    if (body.x + kWidth <= f.x || body.x >= f.x + f.w) continue;
                    if (prevFeet >= top - 0.02f && body.feet <= top) {
                        body.feet = top;
                        body.vy = 0;
                        body.onGround = true;
                        // Platforms are thin; hopping on from one is what crossing them means.
                        landedOnPlatform = jumped && f.h < kPlatformThickness;
                        break;
                    }
                }
            }
        } else {
            float top = 0;
            if (FloorUnder(world, body.x, body.x + kWidth, body.feet, top)) {
                body.feet = top;
            } else if (landedOnPlatform && !FloorBelow(world, body)) {
                body.onGround = false;  // hops off the edge
                body.vy = world.jumpSpeed;
                body.canDoubleJump = true;
            } else {
                body.onGround = false;  // runs off an edge
                body.vy = 0;
            }
        }
        if (body.feet < -3 || Hits(world, body)) return t;
    }
    return body.onGround ? horizon : horizon - kStep;
}

void Lookahead::AddSpan(int from, int to, Test test, int piece) {
    if (from >= to) return;
    changes_.push_back({from, test, piece});
    if (to < kSteps) changes_.push_back({to, test, piece});
}

void Lookahead::Reset(const World& world, const Body& start) {
    world_ = &world;
    start_ = start;
    ++resets_;
    floors_.clear();
    obstacles_.clear();
    changes_.clear();
    const float step = world.speed * kStep;
    // The spans below need her to move forward (or stand) with every step.
    stepByStep_ = !(std::isfinite(start.x) && std::isfinite(step) && step >= 0) ||
                  world.floors.size() > 64 || world.obstacles.size() > 64;
    if (stepByStep_) return;
    std::array<float, kSteps> x;  // her left edge at each step, summed as SurvivedFor sums it
    x[0] = start.x;
#pragma GCC unroll 8
    for (int k = 1; k < kSteps; ++k) x[k] = x[k - 1] + step;
    // Each side of a test in x holds from some step on, or fails from some step on,
    // since x only grows: she is beside the piece where both hold. Each is looked
    // for from the step at which her left edge would pass `edge`.
    const float perStep = 1 / step;
    auto near = [&](float edge) { return (edge - start.x) * perStep; };
    for (const auto& f : world.floors) {
        const int piece = static_cast<int>(floors_.size());
        const float margin = 0;  // what Hits allows at a floor's side
        floors_.push_back({f.y + f.h, f.y - margin, f.y + f.h + margin, f.h < kPlatformThickness});
        const float left = near(f.x - kWidth), right = near(f.x + f.w);
        AddSpan(FirstStepNear(left, [&](int k) { return !(x[k] + kWidth <= f.x); }),
                FirstStepNear(right, [&](int k) { return x[k] >= f.x + f.w; }), kUnder, piece);
        AddSpan(FirstStepNear(left, [&](int k) { return x[k] + kWidth > f.x - margin; }),
                FirstStepNear(right, [&](int k) { return !(x[k] < f.x + f.w + margin); }), kSide, piece);
        AddSpan(FirstStepNear(left - 0.3f * perStep, [&](int k) { return x[k] + kWidth + 0.3f > f.x; }),
                FirstStepNear(right, [&](int k) { return !(x[k] < f.x + f.w); }), kAhead, piece);
    }
    for (const auto& o : world.obstacles) {
        const int piece = static_cast<int>(obstacles_.size());
        obstacles_.push_back({o.y - kMargin, o.y + o.h + kMargin});
        AddSpan(FirstStepNear(near(o.x - kMargin - kWidth), [&](int k) { return x[k] + kWidth > o.x - kMargin; }),
                FirstStepNear(near(o.x + o.w + kMargin), [&](int k) { return !(x[k] < o.x + o.w + kMargin); }),
                kObstacle, piece);
    }
    std::sort(changes_.begin(), changes_.end(), [](const Change& a, const Change& b) { return a.step < b.step; });
}

const Lookahead::Arc* Lookahead::ArcFrom(float feet, float vy, float fall) const {
    constexpr size_t kArcs = 32;
    if (!(std::isfinite(feet) && std::isfinite(vy) && std::isfinite(fall) && fall > 0)) return nullptr;
    const uint32_t f0 = std::bit_cast<uint32_t>(feet), v0 = std::bit_cast<uint32_t>(vy), g = std::bit_cast<uint32_t>(fall);
    auto same = [&](const Arc& a) { return a.feet0 == f0 && a.vy0 == v0 && a.fall == g; };
    if (lastArc_ < arcs_.size() && same(arcs_[lastArc_])) return &arcs_[lastArc_];
    for (size_t i = 0; i < arcs_.size(); ++i) {
        if (same(arcs_[i])) {
            lastArc_ = i;
            return &arcs_[i];
        }
    }
    if (arcs_.empty()) arcs_.reserve(kArcs);  // once: the arcs stay where they are
    size_t slot = arcs_.size();
    if (slot < kArcs) {
        arcs_.emplace_back();
    } else {
        slot = nextArc_;
        nextArc_ = (nextArc_ + 1) % kArcs;
    }
    Arc& a = arcs_[slot];
    a.feet[0] = feet;
    a.vy[0] = vy;
    a.peak = 0;
    bool finite = true;
    for (int i = 1; i <= kSteps; ++i) {
        vy -= fall;
        feet += vy * kStep;
        a.vy[i] = vy;
        a.feet[i] = feet;
        if (vy > 0) a.peak = i;
        finite = finite && std::isfinite(feet);
    }
    // A start that is never looked up (fall 0 is refused above) when the sums overflow.
    a.feet0 = f0, a.vy0 = v0, a.fall = finite ? g : 0;
    lastArc_ = slot;
    return finite ? &a : nullptr;
}

namespace {

// The first index in [low, high) at which a test holds that, once it holds, holds
// at every later index (high if it never does).
template <typename Test>
int FirstIndex(int low, int high, Test holds) {
    while (low < high) {
        int mid = low + (high - low) / 2;
        if (holds(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

}  // namespace

int Lookahead::FirstEvent(const Arc& arc, int from, int to, const Beside& beside) const {
    const auto& feet = arc.feet;
    int first = to;
    // Where her feet only rise, "her top is above the piece's bottom" turns true once
    // and "her bottom is below its top" false once; where they only fall, the other
    // way round. So the first step she overlaps the piece is found by halving.
    auto overlap = [&](int low, int high, bool rising, auto above, auto below) {
        high = std::min(high, first);
        if (low >= high) return;
        if (rising) {
            if (!above(high - 1) || !below(low)) return;
            int j = FirstIndex(low, high, above);
            if (below(j)) first = j;
        } else {
            if (!below(high - 1) || !above(low)) return;
            int j = FirstIndex(low, high, below);
            if (above(j)) first = j;
        }
    };
    for (bool rising : {true, false}) {
        const int low = rising ? from : std::max(from, arc.peak + 1);
        const int high = rising ? std::min(to, arc.peak + 1) : to;
        if (low >= high) continue;
        // Hits, standing (she does not slide in the air).
        for (uint64_t m = beside[kObstacle]; m; m &= m - 1) {
            const Obstacle& o = obstacles_[std::countr_zero(m)];
            overlap(
                low, high, rising,
                [&](int j) {
                    float y1 = feet[j] + kStandingHeight;
                    return y1 > o.low;
                },
                [&](int j) {
                    float y0 = feet[j] + 0.02f;
                    return y0 < o.high;
                });
        }
        for (uint64_t m = beside[kSide]; m; m &= m - 1) {
            const Floor& f = floors_[std::countr_zero(m)];
            overlap(
                low, high, rising,
                [&](int j) {
                    float y1 = feet[j] + kStandingHeight;
                    return y1 > f.low;
                },
                [&](int j) {
                    float y0 = feet[j] + 0.02f;
                    float y0Floor = y0 + kFloorTolerance;
                    return y0Floor < f.high;
                });
        }
        if (rising) continue;
        // Coming down: a top crossed from above (the step before still above it,
        // which turns false once), or too deep.
        for (uint64_t m = beside[kUnder]; m; m &= m - 1) {
            const Floor& f = floors_[std::countr_zero(m)];
            const int end = std::min(high, first);
            if (low >= end || !(feet[end - 1] <= f.top)) continue;
            int j = FirstIndex(low, end, [&](int i) { return feet[i] <= f.top; });
            if (feet[j - 1] >= f.top - 0.02f) first = j;
        }
        const int end = std::min(high, first);
        if (low < end && feet[end - 1] < -3) first = FirstIndex(low, end, [&](int i) { return feet[i] < -3; });
    }
    return first;
}

bool Lookahead::Hits(const Beside& beside, const Body& body) const {
    float height = body.sliding ? kSlidingHeight : kStandingHeight;
    float y0 = body.feet + 0.02f, y1 = body.feet + height;
    for (uint64_t m = beside[kObstacle]; m; m &= m - 1) {
        const Obstacle& o = obstacles_[std::countr_zero(m)];
        if (y1 > o.low && y0 < o.high) return true;
    }
    float y0Floor = y0 + kFloorTolerance;
    for (uint64_t m = beside[kSide]; m; m &= m - 1) {
        const Floor& f = floors_[std::countr_zero(m)];
        if (y1 > f.low && y0Floor < f.high) return true;
    }
    return false;
}

float Lookahead::SurvivedFor(const Plan& plan, float horizon) const {
    const auto& time = StepTimes();
    const float limit = horizon + kLandingWait;
    // The tables must reach past the last step the look can take.
    if (stepByStep_ || !(time[kSteps - 2] >= limit)) return AutoPlayer::SurvivedFor(*world_, start_, plan, horizon);
    // SurvivedFor's tests of its clock, as the steps from which (or at which) they hold.
    if (std::bit_cast<uint32_t>(horizon) != horizonSteps_.horizon) {  // plans mostly share a few horizons
        horizonSteps_ = {std::bit_cast<uint32_t>(horizon), FirstStepFrom(horizon, [&](int i) { return time[i] >= horizon; }),
                         FirstStepFrom(limit, [&](int i) { return !(time[i] < limit); })};
    }
    const int horizonStep = horizonSteps_.horizonStep, limitStep = horizonSteps_.limitStep;
    auto stepOf = [&](float at) {  // the one step with t <= at < t + kStep
        if (!(at >= 0)) return -1;
        int k = FirstStepFrom(at, [&](int i) { return at < time[i] + kStep; });
        return k < kSteps && time[k] <= at ? k : -1;
    };
    const int jumpStep = stepOf(plan.jumpAt), secondStep = stepOf(plan.secondJumpAt);
    const int slideEnd = plan.jumpAt < 0 ? kSteps : FirstStepFrom(plan.jumpAt, [&](int i) { return !(time[i] < plan.jumpAt); });

    Beside beside{};
    size_t change = 0;
    int nextChange = changes_.empty() ? kSteps : changes_[0].step;
    auto reach = [&](int step) {
        while (nextChange <= step) {
            beside[changes_[change].test] ^= uint64_t{1} << changes_[change].piece;
            nextChange = ++change < changes_.size() ? changes_[change].step : kSteps;
        }
    };
    bool jumped = false, landedOnPlatform = false;
    Body body = start_;
    const float fall = world_->gravity * kStep;
    // Until a plan takes off she runs as the plan-less run (or the slide) does:
    // from the take-off on if that run stood there, or its end if it ended first.
    int first = 0;
    if (jumpStep > 0 && start_.onGround && jumpStep < horizonStep && jumpStep < limitStep &&
        (secondStep < 0 || secondStep >= jumpStep)) {
        const Trunk& trunk = TrunkOf(plan.slide);
        if (jumpStep < trunk.end) {
            first = jumpStep;
            body.feet = trunk.feet[first];
            while (change < trunk.change[first]) reach(changes_[change].step);
        } else if (trunk.hitAt >= 0) {
            return time[trunk.hitAt];
        }
    }
    reach(first);
    // Lands her on the first floor under her whose top she came down through.
    auto land = [&](float prevFeet) {
        for (uint64_t m = beside[kUnder]; m; m &= m - 1) {
            const Floor& f = floors_[std::countr_zero(m)];
            if (prevFeet >= f.top - 0.02f && body.feet <= f.top) {
                body.feet = f.top;
                body.vy = 0;
                body.onGround = true;
                landedOnPlatform = jumped && f.thin;
                return;
            }
        }
    };
    for (int k = first; k < limitStep; ++k) {
        if (k >= horizonStep && body.onGround) break;
        if (k == jumpStep && body.onGround) {
            jumped = true;
            body.vy = world_->jumpSpeed;
            body.onGround = false;
            body.canDoubleJump = true;
            body.sliding = false;
        } else if (k == secondStep && !body.onGround && body.canDoubleJump) {
            body.vy = world_->jumpSpeed;
            body.canDoubleJump = false;
        }
        body.sliding = plan.slide && body.onGround && k < slideEnd;
        if (k == 0 && Hits(beside, body)) return 0;

        reach(k + 1);
        float prevFeet = body.feet;
        bool steady = false;  // on the floor she stood on, at its height
        if (!body.onGround) {
            body.vy -= fall;
            body.feet += body.vy * kStep;
            if (body.vy <= 0) land(prevFeet);
        } else {
            bool found = false;
            float top = 0;
            for (uint64_t m = beside[kUnder]; m; m &= m - 1) {
                const Floor& f = floors_[std::countr_zero(m)];
                if (std::fabs(f.top - body.feet) <= kFloorTolerance && (!found || f.top > top)) {
                    top = f.top;
                    found = true;
                }
            }
            bool floorBelow = false;
            if (!found && landedOnPlatform) {
                for (uint64_t m = beside[kAhead]; m && !floorBelow; m &= m - 1) {
                    const Floor& f = floors_[std::countr_zero(m)];
                    floorBelow = f.top < body.feet && f.top > body.feet - 1.6f;
                }
            }
            if (found) {
                body.feet = top;
                steady = top == prevFeet;
            } else if (landedOnPlatform && !floorBelow) {
                body.onGround = false;
                body.vy = world_->jumpSpeed;
                body.canDoubleJump = true;
            } else {
                body.onGround = false;
                body.vy = 0;
            }
        }
        if (body.feet < -3 || Hits(beside, body)) return time[k];
        if (!body.onGround) {
            // In the air the steps only differ by the second jump and the pieces beside her.
            body.sliding = false;
            const Arc* arc = nullptr;
            int base = 0;  // the step at which she is at the arc's start
            while (++k < limitStep) {
                if (k == secondStep && body.canDoubleJump) {
                    body.vy = world_->jumpSpeed;
                    body.canDoubleJump = false;
                    arc = nullptr;
                } else {
                    if (!arc && (arc = ArcFrom(body.feet, body.vy, fall))) base = k;
                    if (arc) {
                        // The steps until something can happen are the arc's: passed in one go.
                        reach(k + 1);
                        int until = limitStep;
                        if (body.canDoubleJump && secondStep > k) until = std::min(until, secondStep);
                        for (size_t c = change; c < changes_.size(); ++c) {
                            if (changes_[c].test != kAhead) {  // what lies ahead matters only on the ground
                                until = std::min(until, changes_[c].step - 1);
                                break;
                            }
                        }
                        const int to = FirstEvent(*arc, k - base + 1, until - base + 1, beside) + base - 1;
                        if (to > k) {
                            body.feet = arc->feet[to - base];
                            body.vy = arc->vy[to - base];
                            reach(to);
                            k = to;
                            if (k >= limitStep) break;
                            if (k == secondStep && body.canDoubleJump) {
                                body.vy = world_->jumpSpeed;
                                body.canDoubleJump = false;
                                arc = nullptr;
                            }
                        }
                    }
                }
                reach(k + 1);
                float feet = body.feet;
                body.vy -= fall;
                body.feet += body.vy * kStep;
                if (body.vy <= 0) land(feet);
                if (body.feet < -3 || Hits(beside, body)) return time[k];
                if (body.onGround) break;
            }
            continue;
        }
        if (!steady) continue;
        // The steps after this one do the same until a piece comes or goes, the
        // plan jumps or ends a slide, or the look reaches its horizon or limit.
        int until = std::min(horizonStep, limitStep);
        // What lies ahead is looked at only after a landing on a platform.
        for (size_t c = change; c < changes_.size(); ++c) {
            if (landedOnPlatform || changes_[c].test != kAhead) {
                until = std::min(until, changes_[c].step - 1);
                break;
            }
        }
        if (jumpStep > k) until = std::min(until, jumpStep);
        if (plan.slide && slideEnd > k) until = std::min(until, slideEnd);
        k = until - 1;
    }
    return body.onGround ? horizon : horizon - kStep;
}

const Lookahead::Trunk& Lookahead::TrunkOf(bool slide) const {
    Trunk& trunk = trunks_[slide ? 1 : 0];
    if (trunk.reset == resets_) return trunk;
    trunk.reset = resets_;
    trunk.end = 0;
    trunk.hitAt = -1;
    // SurvivedFor's ground steps for a plan that does not jump, with no horizon.
    Beside beside{};
    size_t change = 0;
    int nextChange = changes_.empty() ? kSteps : changes_[0].step;
    auto reach = [&](int step) {
        while (nextChange <= step) {
            beside[changes_[change].test] ^= uint64_t{1} << changes_[change].piece;
            nextChange = ++change < changes_.size() ? changes_[change].step : kSteps;
        }
    };
    reach(0);
    Body body = start_;
    if (!body.onGround) return trunk;
    body.sliding = slide;
    // (No plan takes off at the last step: that one's changes are never reached.)
    constexpr int kLast = kSteps - 1;
    for (int k = 0; k < kLast; ++k) {
        reach(k);  // what lies ahead, past a stretch
        trunk.feet[k] = body.feet;
        trunk.change[k] = change;
        trunk.end = k + 1;
        if (k == 0 && Hits(beside, body)) {
            trunk.hitAt = 0;
            return trunk;
        }
        reach(k + 1);
        const float prevFeet = body.feet;
        bool found = false;
        float top = 0;
        for (uint64_t m = beside[kUnder]; m; m &= m - 1) {
            const Floor& f = floors_[std::countr_zero(m)];
            if (std::fabs(f.top - body.feet) <= kFloorTolerance && (!found || f.top > top)) {
                top = f.top;
                found = true;
            }
        }
        if (!found) return trunk;  // she leaves the ground: plans taking off later fly from here their own way
        body.feet = top;
        if (body.feet < -3 || Hits(beside, body)) {
            trunk.hitAt = k;
            return trunk;
        }
        if (top != prevFeet) continue;
        // Nothing changes until a piece comes or goes (what lies ahead does not
        // matter here, as she has not landed on a platform).
        int until = kLast;
        for (size_t c = change; c < changes_.size(); ++c) {
            if (changes_[c].test != kAhead) {
                until = std::min(until, changes_[c].step - 1);
                break;
            }
        }
        for (int i = k + 1, c = static_cast<int>(change); i < until; ++i) {
            while (c < static_cast<int>(changes_.size()) && changes_[c].step <= i) ++c;
            trunk.feet[i] = body.feet;
            trunk.change[i] = static_cast<uint32_t>(c);
        }
        if (until > k + 1) {
            trunk.end = until;
            k = until - 1;
        }
    }
    return trunk;
}

void AutoPlayer::PlanOnGround(const Lookahead& ahead) {
    const World& world = world_;
    float threat = ahead.SurvivedFor({}, kHorizon);
    if (threat >= kHorizon) {
        plannedJump_ = -1;
        return;
    }
    // Plans are judged until she is past the first thing in her way; what comes
    // after is planned when she gets there.
    const float horizon = std::min(kHorizon, threat + kPastThreat);
    auto* controller = PlayerController::Instance();
    Plan slide;
    slide.slide = true;
    if (ahead.Survives(slide, horizon)) {
        controller->SlidePlayer();
        plannedJump_ = -1;
        return;
    }
    // The middle of the earliest window of safe take-off times, a single jump
    // before a double one, a second jump at the top of the first, sliding until
    // the take-off where that helps.
    const float apex = world.jumpSpeed / world.gravity;
    for (float second : {-1.0f, apex, apex * 0.6f, apex * 1.3f}) {
        for (bool slideFirst : {false, true}) {
            float windowStart = -1, windowEnd = -1;
            const float latest = std::min(kLatestJump, threat);
            for (float d = 0; d <= latest; d += kStep) {
                Plan p;
                p.jumpAt = d;
                p.secondJumpAt = second < 0 ? -1 : d + second;
                p.slide = slideFirst;
                bool ok = ahead.Survives(p, std::max(horizon, d + kPastThreat));
                if (ok && windowStart < 0) windowStart = d;
                if (ok) windowEnd = d;
                if (!ok && windowStart >= 0) break;
            }
            if (windowStart < 0) continue;
            float chosen = (windowStart + windowEnd) / 2;
            if (chosen <= kStep / 2) {
                controller->JumpPlayer(false);
                plannedJump_ = -1;
                plannedSecondJump_ = second < 0 ? -1 : clock_ + second;
            } else {
                if (slideFirst) controller->SlidePlayer();
                plannedJump_ = clock_ + chosen;
                plannedSecondDelay_ = second;
            }
            return;
        }
    }
    // Nothing is safe: jump now, twice if need be, as a person would try.
    controller->JumpPlayer(false);
    plannedSecondJump_ = clock_ + apex;
}

engine::Rect AutoPlayer::BoundsOf(const engine::Collider& collider) {
    // The level's pieces stand still while she passes them: their bounds are
    // worked out again only when their placement or a collider setting changed.
    const uint64_t object = collider.gameObject().id(), placement = collider.transform().WorldVersion(),
                   settings = engine::ColliderSettings::changes();
    KnownBounds& known = knownBounds_[(reinterpret_cast<uintptr_t>(&collider) >> 4) % knownBounds_.size()];
    if (known.collider != &collider || known.object != object || known.placement != placement || known.settings != settings) {
        known = {&collider, object, placement, settings, collider.bounds()};
    }
    return known.bounds;
}

void AutoPlayer::EndlessRetry() {
    if (!retryEndlessRuns || TempData::CurrentGameMode != GameMode::Endless) return;
    deadFor_ += engine::Time::deltaTime();
    if (deadFor_ < retryDelay) return;
    deadFor_ = 0;
    if (auto* game = GameController::Instance()) game->RestartGame();
}

void AutoPlayer::Update() {
    clock_ += engine::Time::deltaTime();
    if (TempData::CurrentPlayerState == PlayerState::Dead) {
        EndlessRetry();
        return;
    }
    deadFor_ = 0;
    if (TempData::CurrentPlayerState != PlayerState::Alive) return;
    auto* controller = PlayerController::Instance();
    Player* heroine = controller ? controller->currentCharacter : nullptr;
    if (!heroine || !heroine->playerRigidBody) return;
    auto* collider = heroine->mainCollider;
    if (!collider) return;

    engine::Rect bounds = collider->bounds();
    engine::Vec2 velocity = heroine->playerRigidBody->velocity();
    if (trace && (traceTimer_ += engine::Time::deltaTime()) >= 0.25f) {
        traceTimer_ = 0;
        char line[256];
        std::snprintf(line, sizeof line, "AutoPlayer:: x %.2f feet %.2f vy %.2f ground %d slide %d fly %d energy %.1f tile %s",
                      bounds.x, bounds.y, velocity.y, heroine->IsOnGround ? 1 : 0, heroine->isSliding ? 1 : 0,
                      heroine->isFlappyBird ? 1 : 0, TempData::currentPlayerEnergy,
                      TempData::playerCurrentTile ? TempData::playerCurrentTile->Data.Name.c_str() : "-");
        engine::Log::Info(line);
    }

    World& world = world_;
    world.floors.clear();
    world.obstacles.clear();
    world.speed = World::kDefaultSpeed;
    if (TempData::deltaTime > 0 && TempData::playerStep > 0) world.speed = TempData::playerStep / TempData::deltaTime;
    world.gravity = -engine::Physics::defaultGravity.y * GameConstants::StandardGravity;
    world.jumpSpeed = GameConstants::PlayerJumpForce;
    const auto& catalog = TemplateCatalog::Shared();
    engine::Vec2 centre{bounds.x + 3.0f, bounds.y + 1.0f};
    engine::Vec2 size{8.0f, 10.0f};
    // One query for both layers: a second one would find the world as the first left it.
    const uint32_t groundMask = catalog.LayerMask("Ground"), obstacleMask = catalog.LayerMask("Obstacle");
    engine::Physics::OverlapBoxAll(centre, size, 0, groundMask | obstacleMask, nearby_);
    auto onLayers = [](const engine::Collider& c, uint32_t mask) {
        return (mask & (1u << std::clamp(c.gameObject().layer(), 0, 31))) != 0;
    };
    for (auto* c : nearby_) {
        if (onLayers(*c, groundMask) && !c->isTrigger) world.floors.push_back(BoundsOf(*c));
    }
    for (auto* c : nearby_) {
        if (onLayers(*c, obstacleMask)) world.obstacles.push_back(BoundsOf(*c));
    }

    if (heroine->isFlappyBird) {
        // Flight and bonus time: flap to stay up; over ground keep low, so that
        // she is standing when the flight ends.
        float floorTop = -10;
        for (const auto& f : world.floors) {
            if (bounds.x + kWidth > f.x && bounds.x < f.x + f.w) floorTop = std::max(floorTop, f.y + f.h);
        }
        float keepAbove = floorTop > -10 && !TempData::bonusTimeActive ? floorTop + 0.25f : 1.0f;
        if (velocity.y < 0 && bounds.y < keepAbove) controller->JumpPlayer(false);
        return;
    }

    Body body;
    body.x = bounds.x;
    body.feet = bounds.y;
    body.vy = velocity.y;
    body.onGround = heroine->IsOnGround;
    body.canDoubleJump = heroine->canDoubleJump;
    body.sliding = heroine->isSliding;
    lookahead_.Reset(world, body);

    if (!body.onGround) {
        plannedJump_ = -1;  // a take-off time belongs to the ground it was planned on
        if (plannedSecondJump_ >= 0 && clock_ >= plannedSecondJump_) {
            controller->JumpPlayer(false);
            plannedSecondJump_ = -1;
            return;
        }
        // Falling where no floor will catch her: the second jump is the last chance.
        if (plannedSecondJump_ < 0 && body.canDoubleJump && body.vy < 0 && !lookahead_.Survives({}, kHorizon)) {
            Plan again;
            again.secondJumpAt = 0;
            if (lookahead_.Survives(again, kHorizon)) controller->JumpPlayer(false);
        }
        return;
    }
    plannedSecondJump_ = -1;
    if (plannedJump_ >= 0 && clock_ >= plannedJump_) {
        Plan now;
        now.jumpAt = 0;
        now.secondJumpAt = plannedSecondDelay_;
        plannedJump_ = -1;
        if (lookahead_.Survives(now, kPastThreat + 0.3f)) {
            controller->JumpPlayer(false);
            plannedSecondJump_ = plannedSecondDelay_ < 0 ? -1 : clock_ + plannedSecondDelay_;
            return;
        }
    }
    PlanOnGround(lookahead_);
}
