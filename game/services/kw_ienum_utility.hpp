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
        StartRoutine(ITween(engine::ObjectRef(target), time,
                            Begin<V>(end, std::move(read), std::move(write), std::move(lerp)), false));
    }

private:
    // Writes the property at a fraction of the way; atEnd writes the end value itself.
    using TweenWriter = std::function<void(float t, bool atEnd)>;

    // Reads the start value when the tween starts and gives its writer. The routine
    // itself is not a template: clang 14 cannot build a coroutine template under
    // -fsanitize=function ("Cannot represent a difference across sections").
    template <typename V>
    static std::function<TweenWriter()> Begin(V end, std::function<V()> read, std::function<void(const V&)> write,
                                              std::function<V(const V&, const V&, float)> lerp) {
        return [end, read = std::move(read), write = std::move(write), lerp = std::move(lerp)]() -> TweenWriter {
            V start = read();
            return [start, end, write, lerp](float t, bool atEnd) { write(atEnd ? end : lerp(start, end, t)); };
        };
    }

    // When the target is gone: the scale tween skips its writes and runs out its
    // time; every other tween stops.
    static engine::Routine ITween(engine::ObjectRef target, float time, std::function<TweenWriter()> begin,
                                  bool skipWhenGone);
    static engine::Routine ITweenPositions(float time, std::vector<KWIEnumVector3> data);
};
