/*
 * Plays named clips on an object and switches between them by its transitions. Each LateUpdate
 * goes through Advance, which starts the default clip if none plays, lets Evaluate take at most
 * one transition, adds the scaled frame time and has Apply write the pose. Clips are addressed by
 * their index in clips_, so current_ and currentIndex_ must change together, and FindEnds turns
 * the clip names in transitions into such indices before they are compared.
 */
#include "engine/render/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {
namespace {

// Interpolates linearly between the two keys around t and holds the first or last key outside
// their range. Keys must be sorted by time and not empty. With keys at 0 s and 2 s, t = 0.5 gives
// u = 0.25.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // Of two keys at the same time the earlier one matches first, at exactly that time;
            // just after it the later one begins the next span, so the value jumps there.
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Value::Mix(get(keys[i - 1]), get(keys[i]), u);
        }
    }
    return get(keys.back());
}

// Sample calls Value::Mix, so colours and plain floats are each wrapped in a type that has one.
struct ColorValue {
    Color c;
    static ColorValue Mix(ColorValue a, ColorValue b, float u) {
        return {{Lerp(a.c.r, b.c.r, u), Lerp(a.c.g, b.c.g, u), Lerp(a.c.b, b.c.b, u), Lerp(a.c.a, b.c.a, u)}};
    }
};
struct FloatValue {
    float v;
    static FloatValue Mix(FloatValue a, FloatValue b, float u) { return {Lerp(a.v, b.v, u)}; }
};

}  // namespace

// An explicit length wins. Otherwise 6 frames at 12 per second with a last alpha key at 0.8 s give
// max(0.5, 0.8) = 0.8. A clip with only a custom function and no length gets 0, which
// normalizedTime() treats as finished.
float AnimationClip::Length() const {
    if (length > 0) return length;
    float len = 0;
    if (!frames.empty() && frameRate > 0) len = static_cast<float>(frames.size()) / frameRate;
    if (!colorKeys.empty()) len = std::max(len, colorKeys.back().time);
    if (!alphaKeys.empty()) len = std::max(len, alphaKeys.back().time);
    return len;
}

// A clip with a known name replaces the old one in its slot, so currentIndex_ and the indices in
// ends_ stay right. A new name may reallocate clips_, which invalidates pointers obtained from
// FindClip.
void Animator::AddClip(AnimationClip clip) {
    if (defaultClip_.empty()) defaultClip_ = clip.name;
    auto sortKeys = [](auto& keys) {
        // Sample needs ascending times; the stable sort keeps keys of equal time in the order they
        // were given.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    };
    sortKeys(clip.colorKeys);
    sortKeys(clip.alphaKeys);
    for (auto& c : clips_) {
        if (c.name == clip.name) {
            c = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
    for (auto& c : clips_) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

bool Animator::HasClip(std::string_view name) const { return FindClip(name) != nullptr; }

void Animator::AddTransition(AnimatorTransition t) { transitions_.push_back(std::move(t)); }

void Animator::WhenBool(std::string from, std::string parameter, bool value, std::string to) {
    AddTransition({std::move(from), std::move(to),
                   {value ? AnimatorCondition::Kind::BoolTrue : AnimatorCondition::Kind::BoolFalse, std::move(parameter)}});
}

void Animator::OnTrigger(std::string from, std::string trigger, std::string to) {
    AddTransition({std::move(from), std::move(to), {AnimatorCondition::Kind::Trigger, std::move(trigger)}});
}

void Animator::AfterClip(std::string from, std::string to) {
    AddTransition({std::move(from), std::move(to), {AnimatorCondition::Kind::Finished, {}}});
}

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

// An unknown name is ignored and the current clip plays on.
void Animator::Play(const std::string& name, float normalizedTime) {
    const AnimationClip* clip = FindClip(name);
    if (!clip) return;
    PlayAt(static_cast<int>(clip - clips_.data()), normalizedTime);
}

// Restarts the clip even if it is already the current one. A start of 0.5 in a 2 s clip sets time_
// to 1, and a negative start counts as 0. The pose is applied at once rather than at the next
// Advance. The index must be valid in clips_.
void Animator::PlayAt(int index, float normalizedTime) {
    const AnimationClip& clip = clips_[static_cast<size_t>(index)];
    current_ = clip.name;
    currentIndex_ = index;
    time_ = std::max(0.0f, normalizedTime) * clip.Length();
    Apply();
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = Current();
    if (!clip) return 0;
    float len = clip->Length();
    // A clip without length reports 1, so a Finished transition can leave it at the next
    // evaluation instead of waiting forever.
    return len > 0 ? time_ / len : 1;
}

// Only tests the condition; using up a trigger is left to Evaluate, so a transition that is passed
// over does not consume it. Finished also holds for a looping clip once its first loop is through.
bool Animator::Holds(const AnimatorCondition& c) const {
    switch (c.kind) {
        case AnimatorCondition::Kind::BoolTrue: return GetBool(c.parameter);
        case AnimatorCondition::Kind::BoolFalse: return !GetBool(c.parameter);
        case AnimatorCondition::Kind::Trigger: return IsTriggerSet(c.parameter);
        case AnimatorCondition::Kind::Finished: return normalizedTime() >= 1;
    }
    return false;
}

// Comparing counts is enough to notice a change: neither list shrinks, and a replaced clip keeps
// its slot and its name.
void Animator::FindEnds() {
    if (ends_.size() == transitions_.size() && endsForClips_ == clips_.size()) return;
    auto indexOf = [this](const std::string& name) {
        const AnimationClip* clip = FindClip(name);
        return clip ? static_cast<int>(clip - clips_.data()) : -1;
    };
    ends_.clear();
    for (const auto& t : transitions_) {
        int from = t.from.empty() ? -1 : indexOf(t.from);
        // A transition from a clip that does not exist never starts.
        if (from < 0 && !t.from.empty()) from = -2;
        ends_.push_back({from, indexOf(t.to)});
    }
    endsForClips_ = clips_.size();
}

void Animator::Evaluate() {
    FindEnds();
    // Without a current clip the value is -3, which equals no index and none of the markers -1 and
    // -2, so only transitions from any clip can apply.
    int current = currentIndex_ < 0 ? -3 : currentIndex_;
    // One transition per step; the first that holds wins.
    for (size_t i = 0; i < transitions_.size(); ++i) {
        const AnimatorTransition& t = transitions_[i];
        const Ends& ends = ends_[i];
        if (ends.from != -1 && ends.from != current) continue;
        // A bool keeps holding, so it must not restart the clip it already plays;
        // a trigger may (a second jump replays the jump).
        if (ends.to == current && t.condition.kind != AnimatorCondition::Kind::Trigger) continue;
        if (ends.to < 0 || !Holds(t.condition)) continue;
        // Cleared before PlayAt, because that runs the clip's custom function, and a trigger set
        // again in there has to survive.
        if (t.condition.kind == AnimatorCondition::Kind::Trigger) ResetTrigger(t.condition.parameter);
        PlayAt(ends.to, 0);
        return;
    }
}

// Evaluate runs even when no clip plays, since a transition from any clip may start one. A clip
// that was just started gets this step's time too, so it shows the pose at dt * speed rather than
// at 0.
void Animator::Advance(float dt) {
    if (current_.empty() && !defaultClip_.empty()) Play(defaultClip_);
    Evaluate();
    const AnimationClip* clip = Current();
    if (!clip) return;
    time_ += dt * speed;
    Apply();
}

SpriteRenderer* Animator::FrameTarget() const {
    if (auto* r = gameObject().GetComponent<SpriteRenderer>()) return r;
    return gameObject().GetComponentInChildren<SpriteRenderer>(true);
}

ColorTarget* Animator::ColourTarget() const {
    for (auto& c : gameObject().components()) {
        if (auto* t = ComponentAs<ColorTarget>(c.get())) return t;
    }
    return nullptr;
}

// Shows the pose for time_ without changing it: time_ runs on past the clip's length, which
// normalizedTime() and the Finished condition rely on. A missing sprite renderer or colour target
// just skips that part.
void Animator::Apply() {
    const AnimationClip* clip = Current();
    if (!clip) return;
    float len = clip->Length();
    // The pose: a looping clip wraps, a finished one holds its last pose.
    float t = time_;
    if (len > 0) t = clip->loop ? std::fmod(time_, len) : std::min(time_, len);
    if (!clip->frames.empty()) {
        int n = static_cast<int>(clip->frames.size());
        // The small addition keeps rounding from showing the previous frame: a product of 2.99999
        // becomes frame 3, not 2.
        int frame = static_cast<int>(std::floor(t * clip->frameRate + 1e-4f));
        // The double remainder keeps the index in range when time runs backwards (negative speed):
        // with 4 frames, -1 becomes 3. When the clip is longer than its frames, a looping one
        // repeats them and another holds the last.
        frame = clip->loop ? ((frame % n) + n) % n : std::clamp(frame, 0, n - 1);
        if (auto* r = FrameTarget()) r->sprite = clip->frames[static_cast<size_t>(frame)];
    }
    if (!clip->colorKeys.empty() || !clip->alphaKeys.empty()) {
        if (auto* target = ColourTarget()) {
            // Starting from the present colour lets a clip with only alpha keys leave red, green
            // and blue alone. Alpha keys are applied after colour keys and so override their
            // alpha.
            Color c = target->targetColor();
            if (!clip->colorKeys.empty()) c = Sample<ColorKey, ColorValue>(clip->colorKeys, t, [](const ColorKey& k) {
                return ColorValue{k.color};
            }).c;
            if (!clip->alphaKeys.empty()) c.a = Sample<AlphaKey, FloatValue>(clip->alphaKeys, t, [](const AlphaKey& k) {
                return FloatValue{k.alpha};
            }).v;
            target->SetTargetColor(c);
        }
    }
    // Runs last, so it can overwrite what the frames and keys have set; t is the wrapped or held
    // time, not time_.
    if (clip->custom) clip->custom(gameObject(), t);
}

void Animator::OnEnable() {
    // Enabled again (a pooled object handed out): start over from the default clip.
    current_.clear();
    currentIndex_ = -1;
    time_ = 0;
    if (!defaultClip_.empty()) Play(defaultClip_);
}

// A trigger left over from before must not fire once the object is enabled again. Bools keep their
// values.
void Animator::OnDisable() {
    for (auto& [name, set] : triggers_) set = false;
}

void Animator::LateUpdate() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
