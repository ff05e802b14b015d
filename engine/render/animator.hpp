#pragma once
// A small animation state machine. Clips are named; a clip shows a list of sprite
// frames and/or drives a colour (or only the alpha) of the object's ColorTarget
// (its sprite renderer, a UI image) over time. Transitions switch clips when a bool
// parameter has a value, when a trigger fires (the trigger is then used up), or
// when the current clip has played to its end.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class GameObject;
class SpriteRenderer;
class ColorTarget;

struct ColorKey {
    float time;  // seconds from the clip's start
    Color color;
};
struct AlphaKey {
    float time;
    float alpha;
};

struct AnimationClip {
    std::string name{};
    std::vector<Sprite> frames{};
    float frameRate = 12;
    bool loop = true;
    std::vector<ColorKey> colorKeys{};  // replaces the whole colour
    std::vector<AlphaKey> alphaKeys{};  // replaces only the alpha
    // Anything else a clip moves (scale, position); called with the clip's time.
    std::function<void(GameObject&, float time)> custom{};
    // Seconds; 0 takes the longest of the frames and the keys.
    float length = 0;

    float Length() const;
};

struct AnimatorCondition {
    enum class Kind { BoolTrue, BoolFalse, Trigger, Finished };
    Kind kind = Kind::Finished;
    std::string parameter;
};

struct AnimatorTransition {
    std::string from;  // empty: from any clip
    std::string to;
    AnimatorCondition condition;
};

class Animator : public Behaviour<Animator> {
public:
    float speed = 1;
    bool useUnscaledTime = false;

    // The first clip added is the default, played when the object is enabled.
    void AddClip(AnimationClip clip);
    void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    bool HasClip(std::string_view name) const;
    const AnimationClip* FindClip(std::string_view name) const;

    void AddTransition(AnimatorTransition transition);
    // Shorthands; from = "" means from any clip.
    void WhenBool(std::string from, std::string parameter, bool value, std::string to);
    void OnTrigger(std::string from, std::string trigger, std::string to);
    void AfterClip(std::string from, std::string to);

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) {
        if (auto it = triggers_.find(name); it != triggers_.end()) it->second = false;
    }
    bool IsTriggerSet(const std::string& name) const;

    // Starts the clip now (from normalizedTime x its length) and shows its first pose.
    void Play(const std::string& name, float normalizedTime = 0);
    bool IsPlaying(std::string_view name) const { return !current_.empty() && current_ == name; }
    const std::string& currentClip() const { return current_; }
    // Time in the current clip over its length; grows past 1 as it plays on (a
    // looping clip's whole part counts the loops), 0 without a clip.
    float normalizedTime() const;
    float clipTime() const { return time_; }

    // Moves the state machine by dt seconds (LateUpdate calls it with the frame time).
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool Holds(const AnimatorCondition& c) const;
    void Evaluate();
    void Apply();
    void PlayAt(int index, float normalizedTime);
    const AnimationClip* Current() const {
        return currentIndex_ < 0 ? nullptr : &clips_[static_cast<size_t>(currentIndex_)];
    }
    // The clips the transitions name, by index, found again once clips or transitions
    // were added: the per-frame walk compares numbers, not names.
    struct Ends {
        int from = -1;  // -1: from any clip, -2: from a clip that does not exist
        int to = -1;    // -1: no such clip
    };
    void FindEnds();
    SpriteRenderer* FrameTarget() const;
    ColorTarget* ColourTarget() const;

    std::vector<AnimationClip> clips_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, bool, std::less<>> bools_;
    // A trigger once set keeps its entry, cleared when used: setting it again (every
    // jump) must not allocate.
    std::map<std::string, bool, std::less<>> triggers_;
    std::string defaultClip_;
    std::string current_;
    int currentIndex_ = -1;  // in clips_: the clip current_ names, -1 for none
    std::vector<Ends> ends_;
    size_t endsForClips_ = 0;
    float time_ = 0;
};

}  // namespace engine
