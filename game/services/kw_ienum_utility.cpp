/*
 * Moves one property of a UI element or scene object from its present value to an end value, a
 * step per frame. Each tween packs a reader, a writer and a blend function into a Begin closure
 * and starts ITween, which reads the start value once and then writes blended values. The overload
 * that takes a list runs ITweenPositions instead, which keeps the start values in the list itself.
 * Tweens know nothing of each other, so with two on one property the later write of a frame wins.
 */
#include "game/services/kw_ienum_utility.hpp"

#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {
// std::function needs one exact signature per value type, and the bare name engine::Lerp, used
// here with three types, would not tell it which one to take.
Vec3 LerpVec3(const Vec3& a, const Vec3& b, float t) { return engine::Lerp(a, b, t); }
engine::Vec2 LerpVec2(const engine::Vec2& a, const engine::Vec2& b, float t) { return engine::Lerp(a, b, t); }
float LerpFloat(const float& a, const float& b, float t) { return engine::Lerp(a, b, t); }
}  // namespace

void KWIEnumUtility::FadeAlpha(engine::ui::Image* img, float time, float endAlpha) {
    // Red, green and blue stay as they are; only the alpha moves.
    Tween<float>(&img->gameObject(), time, endAlpha, [img] { return img->color.a; },
                 [img](const float& a) { img->color.a = a; }, LerpFloat);
}

void KWIEnumUtility::TweenSizeDelta(engine::ui::RectTransform* rt, float time, engine::Vec2 endSize) {
    Tween<engine::Vec2>(&rt->gameObject(), time, endSize, [rt] { return rt->sizeDelta; },
                        [rt](const engine::Vec2& v) { rt->sizeDelta = v; }, LerpVec2);
}

void KWIEnumUtility::TweenPosition(engine::ui::RectTransform* rt, float time, engine::Vec2 endPosition) {
    Tween<engine::Vec2>(&rt->gameObject(), time, endPosition, [rt] { return rt->localPosition(); },
                        [rt](const engine::Vec2& v) { rt->SetLocalPosition(v); }, LerpVec2);
}

void KWIEnumUtility::TweenPositionAnchored(engine::ui::RectTransform* rt, float time, engine::Vec2 endPosition) {
    Tween<engine::Vec2>(&rt->gameObject(), time, endPosition, [rt] { return rt->anchoredPosition; },
                        [rt](const engine::Vec2& v) { rt->anchoredPosition = v; }, LerpVec2);
}

void KWIEnumUtility::TweenPosition(GameObject* obj, float time, Vec3 endPosition) {
    StartRoutine(ITween(engine::ObjectRef(obj), time,
                        Begin<Vec3>(
                            endPosition, [obj] { return obj->transform().localPosition(); },
                            [obj](const Vec3& v) { obj->transform().SetLocalPosition(v); }, LerpVec3),
                        false));
}

void KWIEnumUtility::TweenScale(GameObject* obj, float time, Vec3 endScale) {
    // The writer looks the object up through this reference on each write, because the scale tween
    // goes on running after its target is gone.
    engine::ObjectRef ref(obj);
    StartRoutine(ITween(ref, time,
                        Begin<Vec3>(
                            endScale, [obj] { return obj->transform().localScale(); },
                            [ref](const Vec3& v) {
                                if (auto* o = ref.Get()) o->transform().SetLocalScale(v);
                            },
                            LerpVec3),
                        true));
}

// From 350 to 10 degrees the angle runs down through 180, a turn of 340 degrees instead of 20.
void KWIEnumUtility::TweenRotation(GameObject* obj, float time, Vec3 endEulerDegrees) {
    // Each angle on its own, from its value in [0, 360): it may turn the long way.
    StartRoutine(ITween(engine::ObjectRef(obj), time,
                        Begin<Vec3>(
                            endEulerDegrees, [obj] { return obj->transform().localEulerAngles(); },
                            [obj](const Vec3& e) { obj->transform().SetLocalEulerAngles(e); }, LerpVec3),
                        false));
}

// Blends the whole rotation at once instead of three separate angles, so the numeric wrap from 360
// to 0 plays no part.
void KWIEnumUtility::TweenRotation(GameObject* obj, float time, Quat endRotation) {
    StartRoutine(ITween(engine::ObjectRef(obj), time,
                        Begin<Quat>(
                            endRotation, [obj] { return obj->transform().localRotation(); },
                            [obj](const Quat& q) { obj->transform().SetLocalRotation(q); },
                            [](const Quat& a, const Quat& b, float t) { return engine::Nlerp(a, b, t); }),
                        false));
}

void KWIEnumUtility::TweenPosition(float time, std::vector<KWIEnumVector3> data) {
    StartRoutine(ITweenPositions(time, std::move(data)));
}

// Progress t grows by the frame's share of the duration. With time 2 and frames of 0.5 s it goes
// 0.25, 0.5, 0.75, 1, so a value going from 2 to 10 is written as 4, 6, 8, 10.
engine::Routine KWIEnumUtility::ITween(engine::ObjectRef target, float time, std::function<TweenWriter()> begin,
                                       bool skipWhenGone) {
    // Checked before begin(), which reads the start value through the target.
    if (!target.Get()) co_return;
    float t = 0;
    TweenWriter writeAt = begin();
    if (time <= 0) {
        // A duration of zero or less would divide by zero: write the end value and stop.
        writeAt(1, true);
        co_return;
    }
    while (t < 1) {
        t += engine::Time::deltaTime() / time;
        if (target.Get()) {
            // The last step usually overshoots, say 0.8 to 1.2; the clamp turns it into exactly 1,
            // so the tween ends on its end value and not past it.
            writeAt(engine::Clamp01(t), false);
        } else if (!skipWhenGone) {
            co_return;
        }
        co_await engine::WaitForEndOfFrame{};
    }
}

namespace {
// A plain function, not a lambda: a lambda's type held in a routine's frame has no linkage.
void PlaceAll(std::vector<KWIEnumVector3>& data, float t) {
    for (auto& d : data) d.obj->transform().SetLocalPosition(engine::Lerp(d.startPosition, d.endPosition, t));
}
}  // namespace

// The list is taken by value, so the routine's own frame holds the start positions for as long as
// it runs.
engine::Routine KWIEnumUtility::ITweenPositions(float time, std::vector<KWIEnumVector3> data) {
    // All starts are read before anything moves, so an object whose parent is also in the list
    // still starts from its own local position.
    for (auto& d : data) d.startPosition = d.obj->transform().localPosition();
    if (time <= 0) {
        PlaceAll(data, 1);
        co_return;
    }
    float t = 0;
    while (t < 1) {
        t += engine::Time::deltaTime() / time;
        PlaceAll(data, engine::Clamp01(t));
        co_await engine::WaitForEndOfFrame{};
    }
}
