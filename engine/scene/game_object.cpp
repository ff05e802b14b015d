/*
 * Objects come out of a scene, through Create or Instantiate, and can be looked up by id from
 * construction until they are freed or retired. Switching one on or off recomputes a cached flag,
 * updates the scene's phase lists and then runs the component hooks, parent before children.
 * Destroying has two steps: marking takes the object out of play at once, and the scene's flush
 * later runs the last hooks and frees or recycles it. The ids, the phase lists and the structure
 * version counters are shared state, so changes here have to keep them in step with the object.
 */
#include "engine/scene/game_object.hpp"

#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/core/scratch_lists.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {
// Live objects by id. The nodes of ids that left are kept for the next ones, so a
// steady coming and going of objects allocates nothing here.
class IdRegistry {
public:
    using Map = std::unordered_map<ObjectId, GameObject*>;
    void Add(ObjectId id, GameObject* object) {
        if (spare_.empty()) {
            map_[id] = object;
            return;
        }
        Map::node_type node = std::move(spare_.back());
        spare_.pop_back();
        // A key can be changed only while its node is outside the map; insert then files it under
        // the new id.
        node.key() = id;
        node.mapped() = object;
        map_.insert(std::move(node));
    }
    // An id that isn't in the map yields an empty node, so removing it does nothing. Beyond the
    // cap on spares the node is freed on return.
    void Remove(ObjectId id) {
        Map::node_type node = map_.extract(id);
        if (node && spare_.size() < kSpareNodes) spare_.push_back(std::move(node));
    }
    GameObject* Find(ObjectId id) const {
        auto it = map_.find(id);
        return it == map_.end() ? nullptr : it->second;
    }

private:
    static constexpr size_t kSpareNodes = 256;
    Map map_;
    std::vector<Map::node_type> spare_;
};

IdRegistry& Registry() {
    static IdRegistry registry;
    return registry;
}
// Starts at 1, which leaves 0 to mean "no object" in ObjectRef and in retired objects.
ObjectId nextObjectId = 1;
}  // namespace

GameObject::GameObject(std::string name, Scene& scene)
    : id_(nextObjectId++), name_(std::move(name)), scene_(&scene), transform_(*this) {
    Registry().Add(id_, this);
}

GameObject::~GameObject() {
    Registry().Remove(id_);
    for (auto& c : components_) {
        if (c->inPhases_) scene_->LeavePhases(*c);  // not expected: destroyed objects have left
    }
    components_.clear();
}

// Asked during the flush, after parent and child links have been cut; before that, an object with
// either would fail the test.
bool GameObject::CanBeReborn(const Scene& scene) const {
    const Transform& t = transform_;
    return destroyPending_ && scene_ == &scene && components_.empty() && !watched_ && !t.parent_ &&
           t.children_.empty() && !t.firstWatcher_ && t.moreWatchers_.empty();
}

void GameObject::Retire() {
    Registry().Remove(id_);
    // ObjectRefs holding the old id now find nothing, and the destructor's later Remove(0) has no
    // effect.
    id_ = 0;
}

// The component order counter runs on from the former life: with no components left, new ones
// still sort correctly among themselves. The caller sets the object's place in the scene.
void GameObject::Reborn(std::string name) {
    id_ = nextObjectId++;
    Registry().Add(id_, this);
    name_ = std::move(name);
    tag_ = "Untagged";
    layer_ = 0;
    activeSelf_ = activeInHierarchy_ = true;
    destroyPending_ = false;
    watched_ = false;
    Transform& t = transform_;
    t.localPosition_ = {};
    t.localRotation_ = {};
    t.localScale_ = {1, 1, 1};
    t.watchedBelow_ = 0;
    t.world_ = {};
    t.Changed();
}

GameObject& GameObject::Create(std::string name, Scene* scene) {
    if (!scene) scene = SceneManager::Instance().ActiveScene();
    return scene->CreateObject(std::move(name));
}

GameObject& GameObject::Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? &parent->gameObject().scene() : SceneManager::Instance().ActiveScene();
    GameObject& copy = scene->CreateObject(original.name_);
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    // Inactive until complete, so that no hook sees half an object.
    copy.activeSelf_ = false;
    copy.activeInHierarchy_ = false;
    copy.transform_.SetLocalPosition(original.transform_.localPosition_);
    copy.transform_.SetLocalRotation(original.transform_.localRotation_);
    copy.transform_.SetLocalScale(original.transform_.localScale_);
    for (auto& c : original.components_) {
        auto clone = c->Clone();
        // Filled in by hand instead of through Attach, with the hook flags cleared, so the copy
        // gets its own Awake, OnEnable and Start whatever state the original was in.
        clone->owner_ = &copy;
        clone->awoken_ = clone->started_ = clone->enabledCalled_ = false;
        clone->order_ = copy.nextComponentOrder_++;  // inactive: in no phase list yet
        copy.components_.push_back(std::move(clone));
    }
    for (auto* child : original.transform_.children_) {
        // The child's own SetActive(true) runs no hooks yet, because its parent copy is still
        // inactive: was and now are both false. The outermost SetActive wakes the finished tree
        // from the top.
        Instantiate(child->gameObject(), &copy.transform_);
    }
    // Placed once complete: a parent inside the original's tree would otherwise
    // have the copy copy itself without end.
    if (parent) copy.transform_.SetParent(parent, false);
    copy.SetActive(original.activeSelf_);
    return copy;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->MarkDestroyed();
}

// May still return an object marked destroyed but not yet flushed; ObjectRef::Get filters those
// out.
GameObject* GameObject::FromId(ObjectId id) { return Registry().Find(id); }

GameObject* GameObject::Find(std::string_view name) {
    for (Scene* s : SceneManager::Instance().LoadedScenes()) {
        for (auto& o : s->objects()) {
            if (!o->destroyPending_ && o->activeInHierarchy() && o->name_ == name) return o.get();
        }
    }
    return nullptr;
}

bool GameObject::IsWatched(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (t->gameObject().watched_) return true;
    }
    return false;
}

// Reads the parent's cached flag and not the whole chain, so a parent's flag must be updated
// before its children's.
bool GameObject::ComputeActiveInHierarchy() const {
    if (!activeSelf_ || destroyPending_) return false;
    const Transform* parent = transform_.parent();
    return !parent || parent->gameObject().activeInHierarchy_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    StructureChanged(*this);
    bool was = activeInHierarchy();
    activeSelf_ = active;
    PropagateActivation(was);
}

void GameObject::PropagateActivation(bool wasActive) {
    bool now = ComputeActiveInHierarchy();
    // Flag and phase lists change before the hooks run, so a hook that asks sees the new state.
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        scene_->SyncPhases(*this);
    }
    // Ends the descent where nothing changed: a child that is off itself stays inactive when its
    // parent is switched on, and its subtree is skipped.
    if (wasActive == now) return;
    if (now) {
        ActivateComponents();
    } else {
        // Routines of an object end when it goes inactive.
        RoutineScheduler::Instance().StopAll(id_);
        DeactivateComponents();
    }
    // A copy: hooks may reparent children.
    static auto& childCopies = *new ScratchLists<Transform*>;  // never destroyed: exits deactivate too
    auto copy = childCopies.Take();
    copy.list.assign(transform_.children_.begin(), transform_.children_.end());
    for (auto* child : copy.list) {
        GameObject& c = child->gameObject();
        // Computed from this object's flag as it stands now. If a hook has switched the object off
        // again, the children come out false and nothing runs.
        c.PropagateActivation(c.activeInHierarchy_);
    }
}

void GameObject::ActivateComponents() {
    // By index, since Awake or OnEnable may add components and move the vector's storage. Those
    // added already had their hooks from Attach, and the flags keep them from running twice.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!activeInHierarchy()) return;  // Awake may switch the object off
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabledCalled_) {
            // Cleared before the call, so a nested change of activity can't run OnDisable twice.
            // The awoken flag stays, so the next activation skips Awake.
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    // Owner and order must be set before SyncPhases, which sorts the component into the lists by
    // both.
    component->order_ = nextComponentOrder_++;
    StructureChanged(*this);
    Component* c = component.get();
    components_.push_back(std::move(component));
    scene_->SyncPhases(*c);
    if (activeInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        // Checked afresh because Awake may have disabled the component, switched the object off,
        // or had OnEnable called already.
        if (c->enabled_ && activeInHierarchy() && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
        }
    }
}

void GameObject::RemoveComponent(Component* component) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() != component) continue;
        StructureChanged(*this);
        if (component->enabledCalled_) component->OnDisable();
        if (component->awoken_) component->OnDestroy();
        // The lists hold plain pointers, so the component must leave them before erase frees it.
        scene_->LeavePhases(*component);
        components_.erase(it);
        return;
    }
}

RoutineHandle GameObject::StartRoutine(Routine routine) {
    if (!activeInHierarchy()) {
        Log::Warning("GameObject:: Routine couldn't be started because the object '" + name_ + "' is inactive");
        return {};
    }
    return RoutineScheduler::Instance().Start(id_, std::move(routine));
}

void GameObject::StopRoutine(RoutineHandle handle) { RoutineScheduler::Instance().Stop(handle); }
void GameObject::StopAllRoutines() { RoutineScheduler::Instance().StopAll(id_); }

void GameObject::MarkDestroyed() {
    // Set before SyncPhases, which then finds that the components belong to no phase and takes
    // them out. Their OnDisable and OnDestroy wait for RunDestroyHooks.
    destroyPending_ = true;
    activeInHierarchy_ = false;
    scene_->SyncPhases(*this);
    StructureChanged(*this);
    // A destroyed object is gone for everyone at once, its routines included.
    RoutineScheduler::Instance().StopAll(id_);
    scene_->hasDestroyed_ = true;
    for (auto* child : transform_.children_) child->gameObject().MarkDestroyed();
}

// Every OnDisable runs before the first OnDestroy, so a component being disabled can still use its
// neighbours. Components that never woke get no OnDestroy.
void GameObject::RunDestroyHooks() {
    RoutineScheduler::Instance().StopAll(id_);
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->awoken_) {
            c->awoken_ = false;
            c->OnDestroy();
        }
    }
}

void GameObject::DontDestroyOnLoad() {
    // Detached first, because a child has to live in its parent's scene.
    transform_.SetParent(nullptr, true);
    MoveToScene(SceneManager::Instance().PersistentScene());
}

void GameObject::MoveToSceneOf(const GameObject& other) { MoveToScene(*other.scene_); }

void GameObject::MoveToScene(Scene& target) {
    if (scene_ == &target) return;
    StructureChanged(*this);
    // Must come before Adopt, which renumbers the object: list entries are found by that number,
    // so an entry filed under 5 would be missed once the object had become 12.
    scene_->LeavePhases(*this);
    target.Adopt(scene_->Release(*this));
    scene_ = &target;
    // Uses the new number, so the components join the target's lists behind those of objects
    // already there.
    target.SyncPhases(*this);
    for (auto* child : transform_.children_) child->gameObject().MoveToScene(target);
}

}  // namespace engine
