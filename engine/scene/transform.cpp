/*
 * Works out world placements from local values on demand and tells watchers when placements may
 * have changed. Every change takes a new global tick; a cached placement holds as long as no
 * transform from here to the root has a later one. Changes with watchers at or below them are also
 * queued, and DeliverPlacementChanges() walks down from each queued transform. The watcher counts
 * kept along the parent chain let both steps skip branches nobody watches, so reparenting has to
 * move those counts too.
 */
#include "engine/scene/transform.hpp"

#include <algorithm>
#include <cstring>

#include "engine/scene/game_object.hpp"

namespace engine {
namespace {
Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// A zero scale cannot be undone; 0 keeps infinities and NaN from a zero divisor out of the local
// values.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }
// This is the conjugate, which equals the inverse only for a unit quaternion.
Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

// Transforms with watchers at or below them that changed since the last delivery.
// Never freed: transforms of objects that outlive main's statics still look into it.
std::vector<Transform*>& ChangedTransforms() {
    static auto* changed = new std::vector<Transform*>();
    return *changed;
}
}  // namespace

Transform::~Transform() {
    // Without this the next delivery would follow a dangling pointer.
    if (changeQueued_) std::erase(ChangedTransforms(), this);
}

void Transform::QueueChange() {
    // Changed() tests this flag first, so a transform is in the queue at most once.
    changeQueued_ = true;
    ChangedTransforms().push_back(this);
}

void Transform::AddWatchedBelow(int64_t delta) {
    // Counts this transform and each one above it, up to the root; the signed delta lets the same
    // walk add and take away.
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ = static_cast<uint32_t>(t->watchedBelow_ + delta);
}

void Transform::Watch(Watcher& w) {
    // Watching twice counts once, so a single Unwatch() is enough to bring the counts back.
    if (firstWatcher_ == &w || std::find(moreWatchers_.begin(), moreWatchers_.end(), &w) != moreWatchers_.end()) return;
    if (!firstWatcher_) {
        firstWatcher_ = &w;
    } else {
        moreWatchers_.push_back(&w);
    }
    AddWatchedBelow(1);
}

void Transform::Unwatch(Watcher& w) {
    if (firstWatcher_ == &w) {
        // The next in order moves up, so the order of telling stays the order of coming.
        firstWatcher_ = nullptr;
        if (!moreWatchers_.empty()) {
            firstWatcher_ = moreWatchers_.front();
            moreWatchers_.erase(moreWatchers_.begin());
        }
    } else {
        auto it = std::find(moreWatchers_.begin(), moreWatchers_.end(), &w);
        // An unknown watcher leaves before the counts are lowered, or they would fall below the
        // real number.
        if (it == moreWatchers_.end()) return;
        moreWatchers_.erase(it);
    }
    AddWatchedBelow(-1);
}

void Transform::NotifySubtree() {
    if (firstWatcher_) firstWatcher_->PlacementChanged();
    for (Watcher* w : moreWatchers_) w->PlacementChanged();
    for (Transform* child : children_) {
        if (child->watchedBelow_ != 0) child->NotifySubtree();
    }
}

void Transform::DeliverPlacementChanges() {
    auto& changed = ChangedTransforms();
    // Watchers only take note; nothing is queued while this runs.
    for (Transform* t : changed) {
        t->changeQueued_ = false;
        // When a parent and its child are both queued, the child's watchers are told twice, so
        // PlacementChanged() has to bear repeats.
        t->NotifySubtree();
    }
    changed.clear();
}

const Transform::World& Transform::WorldPlacement() const {
    // No transform at all changed since it was last found fresh.
    if (world_.checkedAt == tick_ && world_.at != 0) return world_;
    bool fresh = world_.at != 0;
    // Worked out at tick 5 with a parent changed at tick 7, the placement is stale because 7 > 5;
    // changes elsewhere in the scene do not matter.
    for (const Transform* t = this; fresh && t; t = t->parent_) fresh = t->changedAt_ <= world_.at;
    world_.checkedAt = tick_;
    if (fresh) return world_;
    if (parent_) {
        const World& p = parent_->WorldPlacement();
        // Scale first, then rotate, then move: a parent at x 10 with scale 2 and no rotation puts
        // local x 1 at world x 12.
        world_.position = p.position + p.rotation.Rotate(Mul(p.scale, localPosition_));
        world_.rotation = p.rotation * localRotation_;
        world_.scale = Mul(p.scale, localScale_);
    } else {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    world_.at = tick_;
    return world_;
}

Vec3 Transform::position() const { return WorldPlacement().position; }

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const { return WorldPlacement().rotation; }

float Transform::rotationZDegrees() const {
    const World& w = WorldPlacement();
    // Compared bit for bit: -0 and 0 may give different angles.
    if (!w.zKnown || std::memcmp(&w.zOf, &w.rotation, sizeof(Quat)) != 0) {
        // w refers to world_ itself, so the return below reads the angle stored here.
        world_.zOf = w.rotation;
        world_.zDegrees = w.rotation.ZDegrees();
        world_.zKnown = true;
    }
    return w.zDegrees;
}

bool Transform::UnchangedBelow(const Transform& above, uint64_t tick) const {
    for (const Transform* t = this; t; t = t->parent_) {
        // Tested before the tick, so a change of `above` itself does not count.
        if (t == &above) return true;
        if (t->changedAt_ > tick) return false;
    }
    return false;
}

void Transform::SetRotation(Quat world) {
    // World is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? Inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const { return WorldPlacement().scale; }

Vec3 Transform::TransformPoint(Vec3 local) const {
    const World& w = WorldPlacement();
    return w.position + w.rotation.Rotate(Mul(w.scale, local));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint() in reverse order: move, rotate, then scale. With a parent at x 10
    // and scale 2, world x 12 gives back 1.
    Vec3 d = Inverse(rotation()).Rotate(world - position());
    Vec3 s = lossyScale();
    return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y), SafeDiv(d.z, s.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    bool wasActive = owner_->activeInHierarchy();
    // The world values must be read while the old parent is still in place.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        std::erase(parent_->children_, this);
        // The old ancestors lose the watchers of this whole subtree, not just those of this
        // transform.
        if (watchedBelow_ != 0) parent_->AddWatchedBelow(-static_cast<int64_t>(watchedBelow_));
    }
    GameObject::StructureChanged(*owner_);  // under the old parent
    parent_ = parent;
    if (parent_ && GameObject::IsWatched(*owner_)) GameObject::WatchedStructureChanged();  // the new
    // Makes the cached placement stale even when the local values stay as they are.
    Changed();
    if (parent_) {
        parent_->children_.push_back(this);
        if (watchedBelow_ != 0) parent_->AddWatchedBelow(watchedBelow_);
        owner_->MoveToSceneOf(parent_->gameObject());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
        // World scale 4 under a new parent of scale 2 becomes local scale 2.
        SetLocalScale({SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)});
    }
    owner_->PropagateActivation(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* child : children_) {
        if (child->gameObject().name() == head) {
            if (slash == std::string_view::npos) return child;
            // If the rest of the path fails here, the search goes on with the next child of the
            // same name.
            if (auto* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    GameObject::StructureChanged(*owner_);
    std::erase(s, this);
    // The size is already one less: with three children, index 5 is clamped to 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, const_cast<Transform*>(this));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        // A transform counts as its own child here.
        if (t == &other) return true;
    }
    return false;
}

}  // namespace engine
