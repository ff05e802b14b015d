#pragma once
// How the run's camera frames the heroine for a window shape. On a landscape window
// the view is about six units tall (the one-unit heroine fills a sixth of the
// screen), the ground line sits three tenths up from the bottom (the touch buttons
// stay below it) and the heroine stands three tenths in from the left, so most of
// the screen shows what comes. A narrow window shows at least the width that keeps
// kMinAhead units in sight ahead of her; a window narrower than 4:3 (a phone held
// upright) shows the 4:3 picture across its width, with bars above and below.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace RunFraming {

// World y of the top of the ground the heroine runs on.
inline constexpr float kGroundY = 0;
inline constexpr float kBandHeight = 6.0f;
inline constexpr float kGroundFromBottom = 0.3f;
// Over 1.8 s at the run speed of 3.5 units a second (1.16 s at a sprint).
inline constexpr float kMinAhead = 6.4f;
inline constexpr float kMinBehind = 2.0f;
inline constexpr float kMaxBehind = 4.0f;
inline constexpr float kBehindShare = 0.3f;
inline constexpr float kNarrowestAspect = 4.0f / 3.0f;

struct Frame {
    float orthographicSize = 3;
    // The camera's x minus the heroine's.
    float aheadOfHeroine = 2.5f;
    float cameraY = 0.5f;
    // World y of the play band's edges; beyond them (an upright window) the bars.
    float bandBottom = 0, bandTop = 0;
    // World units from the heroine to the right edge of the view.
    float lookAhead = 0;
    bool letterboxed = false;
};

Frame For(engine::Vec2 screen);

// Room kept over her head; a higher head (a double jump from a platform) lifts the
// view by what it lacks. Never below the band's own place, so a pit looks as it is.
inline constexpr float kHeadroom = 0.6f;
// How fast the view follows her up and back down (share of the gap a second).
inline constexpr float kFollowRate = 6.0f;
float RiseFor(const Frame& frame, float headY);

}  // namespace RunFraming

// On the run's camera: applies the framing of the window's shape every frame (a
// window can change shape mid-run) and draws the bars of an upright window.
class RunCamera : public engine::Behaviour<RunCamera> {
public:
    RunCamera() = default;
    // A clone draws bars of its own.
    RunCamera(const RunCamera& other) : engine::Behaviour<RunCamera>(other), frame_(other.frame_) {}
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<RunCamera>(*this); }

    void Awake() override;
    void LateUpdate() override;

    // The run's start: the camera by the heroine at x, framed for the window.
    void PlaceBy(float heroineX);
    // Framing for the window now; moves the camera by the change of its lead.
    void Apply();

    const RunFraming::Frame& frame() const { return frame_; }
    // How far the view is lifted above the band's place now.
    float rise() const { return rise_; }

private:
    void BuildBars();
    RunFraming::Frame frame_;
    float rise_ = 0;
    bool placed_ = false;
    engine::SpriteRenderer* topBar_ = nullptr;
    engine::SpriteRenderer* bottomBar_ = nullptr;
};
