#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class GameObject;

class Transform {
public:
    // Told when the world placement of a watched transform may have changed (the
    // physics world keeps its bodies in step this way instead of checking them all).
    class Watcher {
    public:
        virtual void PlacementChanged() = 0;

    protected:
        ~Watcher() = default;
    };

    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Changed();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        Changed();
    }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Changed();
    }
    Vec3 localEulerAngles() const { return localRotation_.ToEulerDegrees(); }
    void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::FromEulerDegrees(e)); }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    // rotation().ZDegrees(), worked out again only when the world rotation changes
    // (physics asks for it at every sync and step).
    float rotationZDegrees() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    void Translate(Vec3 delta) { SetPosition(position() + delta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world position when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Room for this many children, for a holder whose pieces come and go.
    void ReserveChildren(size_t count) { children_.reserve(count); }
    Transform* GetChild(int i) const { return children_.at(i); }
    Transform* Find(std::string_view childName) const;  // direct children only; "a/b" walks down
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;

    // Changes whenever this transform or one of its parents changes: the world
    // placement is the same as long as this number is (cheap change detection).
    uint64_t WorldVersion() const {
        uint64_t v = 0;
        for (const Transform* t = this; t; t = t->parent_) v += t->version_ * 0x9E3779B97F4A7C15ull + 1;
        return v;
    }

    // Equal while the world placement (position, rotation, scale) is the same, bit
    // for bit; changes when it may have changed.
    uint64_t placementStamp() const { return WorldPlacement().at; }
    // A point in time: changes with every change of any transform.
    static uint64_t changeTick() { return tick_; }
    // No transform from this one up to `above` (not included) changed after `tick`,
    // and `above` is this one or one of its parents: this one sits where it sat
    // then relative to `above`.
    bool UnchangedBelow(const Transform& above, uint64_t tick) const;

    // A watcher hears of every change of this transform or of one above it, when
    // DeliverPlacementChanges() runs. Unwatch before the watcher goes.
    void Watch(Watcher& w);
    void Unwatch(Watcher& w);
    // Tells the watchers of every transform changed since the last call (the
    // changed ones and everything under them).
    static void DeliverPlacementChanges();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t version_ = 1;
    // In the order they came; the first in place, since a transform mostly has one
    // (its body's) and a pooled object's first showing must not allocate.
    Watcher* firstWatcher_ = nullptr;
    std::vector<Watcher*> moreWatchers_;
    // Watchers here and under this transform: a change of a transform with none
    // below costs nothing more than the version.
    uint32_t watchedBelow_ = 0;
    bool changeQueued_ = false;

    // The world placement, worked out when asked and kept until this transform
    // or one above it changes (each change takes a new tick).
    struct World {
        uint64_t at = 0;  // the tick it was worked out at; 0: never
        uint64_t checkedAt = 0;  // the tick it was last found fresh at (nothing changed since)
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        // rotation.ZDegrees() of the rotation it was worked out for.
        Quat zOf;
        float zDegrees = 0;
        bool zKnown = false;
    };
    mutable World world_;
    uint64_t changedAt_ = 1;
    static inline uint64_t tick_ = 1;
    const World& WorldPlacement() const;

    void Changed() {
        ++version_;
        changedAt_ = ++tick_;
        if (watchedBelow_ != 0 && !changeQueued_) QueueChange();
    }
    void QueueChange();
    void AddWatchedBelow(int64_t delta);
    void NotifySubtree();
};

}  // namespace engine
