/*
 * Turns the window's shape into a camera frame and keeps the run's camera on it. RunFraming::For
 * is pure arithmetic on the screen size. PlaceBy sets the camera by the heroine at a run's start,
 * and Apply then recomputes the frame each LateUpdate, correcting position, zoom and bars.
 */
#include "game/run/run_framing.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/temp_data.hpp"

namespace RunFraming {

Frame For(engine::Vec2 screen) {
    // A screen with no width or height counts as 16:9, which avoids dividing by zero.
    const float aspect = screen.x > 0 && screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    const float bandAspect = std::max(aspect, kNarrowestAspect);
    Frame f;
    // Tall enough that the band's width keeps her and what lies ahead in sight.
    const float bandHeight = std::max(kBandHeight, (kMinAhead + kMinBehind) / bandAspect);
    // At 16:9 the band is 6 high and 10.67 wide. At 4:3 the 8.4 units she needs raise it to 6.3
    // high.
    const float bandWidth = bandHeight * bandAspect;
    // An upright window: the band spans its width and the rest of its height is bars.
    const float viewHeight = bandWidth / aspect;
    f.orthographicSize = viewHeight / 2;
    f.letterboxed = aspect < kNarrowestAspect;
    f.bandBottom = kGroundY - kGroundFromBottom * bandHeight;
    f.bandTop = f.bandBottom + bandHeight;
    f.cameraY = (f.bandBottom + f.bandTop) / 2;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. At 16:9 this gives 3.2 behind her and about 7.47 ahead; at 4:3 it gives 2 and 6.4.
    const float behind =
        std::clamp(kBehindShare * bandWidth, kMinBehind, std::max(kMinBehind, std::min(kMaxBehind, bandWidth - kMinAhead)));
    f.aheadOfHeroine = bandWidth / 2 - behind;
    f.lookAhead = bandWidth - behind;
    return f;
}

// With the band's top at 4.2, a head at 5 lifts the view by 1.4, and a head at 3.6 or lower leaves
// it alone.
float RiseFor(const Frame& frame, float headY) { return std::max(0.0f, headY + kHeadroom - frame.bandTop); }

}  // namespace RunFraming

namespace {
// Over the world, under the fade sheet (10000) and the UI.
constexpr int kBarSortingOrder = 9000;
constexpr engine::Color kBarColor{0.11f, 0.07f, 0.18f, 1};
}  // namespace

void RunCamera::Awake() { BuildBars(); }

void RunCamera::BuildBars() {
    auto bar = [this](const char* name) {
        auto& object = engine::GameObject::Create(name, &gameObject().scene());
        object.transform().SetParent(&transform(), false);
        auto& sprite = object.AddComponent<engine::SpriteRenderer>(engine::Sprite("fade_white"));
        sprite.sortingOrder = kBarSortingOrder;
        sprite.color = kBarColor;
        object.SetActive(false);
        return &sprite;
    };
    topBar_ = bar("LetterboxTop");
    bottomBar_ = bar("LetterboxBottom");
}

void RunCamera::PlaceBy(float heroineX) {
    frame_ = RunFraming::For(engine::Camera::ScreenSize());
    placed_ = true;
    // A lift left from the previous run would otherwise carry over into this one.
    rise_ = 0;
    engine::Vec3 p = transform().localPosition();
    transform().SetLocalPosition({heroineX + frame_.aheadOfHeroine, frame_.cameraY, p.z});
    Apply();
}

void RunCamera::LateUpdate() { Apply(); }

void RunCamera::Apply() {
    const RunFraming::Frame before = frame_;
    frame_ = RunFraming::For(engine::Camera::ScreenSize());
    engine::Vec3 p = transform().localPosition();
    // Only the change of lead is added, so x keeps whatever movement it has had. Going from 16:9
    // to 2:1 shifts it by about 0.27. Before PlaceBy, x has no relation to the heroine and stays
    // put.
    const float dx = placed_ ? frame_.aheadOfHeroine - before.aheadOfHeroine : 0;
    if (placed_) {
        // Her root is 0.55 below the top of her head.
        const float target = RunFraming::RiseFor(frame_, TempData::playerCurrentPosition.y + 0.55f);
        // At 60 frames a second this closes a tenth of the gap each frame. The cap at 1 stops a
        // frame longer than a sixth of a second from overshooting.
        rise_ += (target - rise_) * std::min(1.0f, engine::Time::deltaTime() * RunFraming::kFollowRate);
    }
    transform().SetLocalPosition({p.x + dx, frame_.cameraY + rise_, p.z});
    if (auto* camera = gameObject().GetComponent<engine::Camera>()) camera->orthographicSize = frame_.orthographicSize;

    const bool bars = frame_.letterboxed;
    const float halfHeight = frame_.orthographicSize;
    // Wide enough for any window shape that letterboxes.
    const float width = 4 * halfHeight;
    for (engine::SpriteRenderer* bar : {topBar_, bottomBar_}) {
        if (!bar) continue;
        bar->gameObject().SetActive(bars);
        if (!bars) continue;
        const bool top = bar == topBar_;
        // Measured from cameraY without the lift, because the bars are children of the camera and
        // rise with it.
        const float edge = (top ? frame_.bandTop : frame_.bandBottom) - frame_.cameraY;
        const float outer = top ? halfHeight : -halfHeight;
        // The extra 0.05 lies wholly beyond the screen's edge: the centre moves outward by half of
        // it, so the inner edge stays exactly on the band.
        const float h = std::max(0.0f, std::abs(outer - edge)) + 0.05f;
        bar->size = {width, h};
        bar->transform().SetLocalPosition({0, (edge + outer) / 2 + (top ? 0.025f : -0.025f), 5});
    }
}
