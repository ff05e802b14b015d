#pragma once
// Tweens: one property of an object moved linearly, in game time, from its value
// at the start to an end value. Each runs as a routine on this service's object.
#include <functional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/game_object.hpp"
#include "game/core/singleton.hpp"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

struct KWIEnumVector3 {
    KWIEnumVector3(engine::GameObject* obj, engine::Vec3 endPosition) : endPosition(endPosition), obj(obj) {}
    const engine::Vec3 endPosition;
    engine::Vec3 startPosition{};
    engine::GameObject* const obj;
};

struct KWIEnumVector2 {
    KWIEnumVector2(engine::GameObject* obj, engine::Vec2 endPosition) : endPosition(endPosition), obj(obj) {}
    const engine::Vec2 endPosition;
    engine::Vec2 startPosition{};
    engine::GameObject* const obj;
};

class KWIEnumUtility : public Singleton<KWIEnumUtility> {
public:
    static constexpr const char* kTypeName = "KWIEnumUtility";

    // UI elements.
    void FadeAlpha(engine::ui::Image* img, float time, float endAlpha);
    void TweenSizeDelta(engine::ui::RectTransform* rectTransform, float time, engine::Vec2 endSize);
    void TweenPosition(engine::ui::RectTransform* rectTransform, float time, engine::Vec2 endPosition);
    void TweenPositionAnchored(engine::ui::RectTransform* rectTransform, float time, engine::Vec2 endPosition);

    // Scene objects.
    void TweenPosition(engine::GameObject* obj, float time, engine::Vec3 endPosition);
    void TweenPosition(float time, std::vector<KWIEnumVector3> data);
    void TweenScale(engine::GameObject* obj, float time, engine::Vec3 endScale);
    void TweenRotation(engine::GameObject* obj, float time, engine::Vec3 endEulerDegrees);
    void TweenRotation(engine::GameObject* obj, float time, engine::Quat endRotation);

    // The UI's tweens (alpha, size, rectangle positions) go through this: the
    // property is read once at the start and written every step.
    template <typename V>
    void Tween(engine::GameObject* target, float time, V end, std::function<V()> read,
               std::function<void(const V&)> write, std::function<V(const V&, const V&, float)> lerp) {
        StartRoutine(ITween<V>(engine::ObjectRef(target), time, end, std::move(read), std::move(write),
                               std::move(lerp), false));
    }

private:
    // When the target is gone: the scale tween skips its writes and runs out its
    // time; every other tween stops.
    template <typename V>
    static engine::Routine ITween(engine::ObjectRef target, float time, V end, std::function<V()> read,
                                  std::function<void(const V&)> write,
                                  std::function<V(const V&, const V&, float)> lerp, bool skipWhenGone) {
        if (!target.Get()) co_return;
        float t = 0;
        V start = read();
        if (time <= 0) {
            // A duration of zero or less would divide by zero: write the end value and stop.
            write(end);
            co_return;
        }
        while (t < 1) {
            t += engine::Time::deltaTime() / time;
            if (target.Get()) {
                write(lerp(start, end, engine::Clamp01(t)));
            } else if (!skipWhenGone) {
                co_return;
            }
            co_await engine::WaitForEndOfFrame{};
        }
    }
    static engine::Routine ITweenPositions(float time, std::vector<KWIEnumVector3> data);
};
