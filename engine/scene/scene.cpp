#include "engine/scene/scene.hpp"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name) {
    if (!spareObjects_.empty()) {
        objects_.push_back(std::move(spareObjects_.back()));
        spareObjects_.pop_back();
        objects_.back()->Reborn(std::move(name));
    } else {
        objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this)));
    }
    GameObject::StructureChanged(*objects_.back());  // a new root, watched by no one
    return *objects_.back();
}

GameObject* Scene::FindObject(std::string_view name) const {
    for (auto& o : objects_) {
        if (!o->IsDestroyed() && o->name() == name) return o.get();
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    if (object->IsDestroyed()) hasDestroyed_ = true;
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    for (auto it = objects_.begin(); it != objects_.end(); ++it) {
        if (it->get() == &object) {
            auto owned = std::move(*it);
            objects_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::BuildPhaseLists(size_t objectLimit) {
    for (auto& list : phaseLists_) list.clear();
    for (size_t i = 0; i < objectLimit && i < objects_.size(); ++i) {
        GameObject* o = objects_[i].get();
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        auto& comps = o->components();
        for (size_t j = 0; j < comps.size(); ++j) {
            Component* c = comps[j].get();
            if (!c->enabled_) continue;  // its object is active: checked above
            Entry e{c, o, static_cast<uint32_t>(i), static_cast<uint32_t>(j)};
            if (c->callbacks_ & Component::kFixedUpdate) phaseLists_[kFixedPhase].push_back(e);
            if (!c->started_ || (c->callbacks_ & Component::kUpdate)) phaseLists_[kUpdatePhase].push_back(e);
            if (c->callbacks_ & Component::kLateUpdate) phaseLists_[kLatePhase].push_back(e);
        }
    }
    listsVersion_ = GameObject::structureVersion();
    listsObjectLimit_ = objectLimit;
    listsStale_ = false;
}

// Calls the phase's components as a walk over every object would: objects and
// components added during the pass wait for the next frame, and what a call
// switches on or off later in the order counts at once (the list is rebuilt and
// the pass goes on after the component it had reached).
template <typename F>
void Scene::RunPhase(Phase phase, F&& call) {
    size_t limit = objects_.size();
    if (listsStale_ || listsVersion_ != GameObject::structureVersion() || listsObjectLimit_ != limit) {
        BuildPhaseLists(limit);
    }
    const GameObject* current = nullptr;  // the object being visited
    size_t currentComponents = 0;         // its components when the visit began
    uint32_t lastObject = 0, lastComponent = 0;
    bool any = false;
    for (size_t i = 0; i < phaseLists_[phase].size(); ++i) {
        if (listsVersion_ != GameObject::structureVersion()) {
            BuildPhaseLists(limit);
            auto& list = phaseLists_[phase];
            i = 0;
            while (any && i < list.size() &&
                   (list[i].objectIndex < lastObject ||
                    (list[i].objectIndex == lastObject && list[i].componentIndex <= lastComponent))) {
                ++i;
            }
            if (i >= list.size()) break;
        }
        Entry e = phaseLists_[phase][i];
        if (e.object != current) {
            current = e.object;
            currentComponents = e.object->components().size();
        }
        any = true;
        lastObject = e.objectIndex;
        lastComponent = e.componentIndex;
        if (e.componentIndex >= currentComponents) continue;
        // The component's own object is e.object: isActiveAndEnabled() without the call.
        if (e.object->IsDestroyed() || !e.component->enabled_ || !e.object->activeInHierarchy()) continue;
        call(*e.component);
    }
}

void Scene::FixedUpdate(float dt) {
    RunPhase(kFixedPhase, [](Component& c) {
        if (c.callbacks_ & Component::kFixedUpdate) c.FixedUpdate();
    });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
}

void Scene::Update() {
    RunPhase(kUpdatePhase, [this](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            listsStale_ = true;
            c.Start();
            if (!c.isActiveAndEnabled()) return;
        }
        if (c.callbacks_ & Component::kUpdate) c.Update();
    });
}

void Scene::LateUpdate() {
    RunPhase(kLatePhase, [](Component& c) {
        if (c.started_ && (c.callbacks_ & Component::kLateUpdate)) c.LateUpdate();
    });
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kSpareObjects = 0;  // the sanitizer is to see every freed object
#else
constexpr size_t kSpareObjects = 16;
#endif
}  // namespace

void Scene::FlushDestroyed() {
    // Destroy hooks may destroy further objects; repeat until none is left.
    for (int round = 0; hasDestroyed_ && round < 16; ++round) {
        hasDestroyed_ = false;
        std::vector<GameObject*> doomed;
        doomed.swap(doomedRoom_);  // a hook that flushes again gets a list of its own
        doomed.clear();
        for (auto& o : objects_) {
            if (o->IsDestroyed()) doomed.push_back(o.get());
        }
        for (auto* o : doomed) {
            for (auto& s : systems_) s->BeforeDestroy(*o);
            o->RunDestroyHooks();
        }
        ++GameObject::structureVersion_;
        for (auto* o : doomed) {
            if (GameObject::IsWatched(*o)) GameObject::WatchedStructureChanged();
        }
        for (auto* o : doomed) {
            Transform* parent = o->transform().parent();
            if (parent && !parent->gameObject().IsDestroyed()) std::erase(parent->children_, &o->transform());
            o->transform().parent_ = nullptr;
            o->transform().children_.clear();
        }
        for (auto& o : objects_) {
            if (o->IsDestroyed() && spareObjects_.size() < kSpareObjects && o->CanBeReborn(*this)) {
                o->Retire();
                spareObjects_.push_back(std::move(o));
            }
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o || o->IsDestroyed(); });
        doomed.clear();
        doomedRoom_.swap(doomed);
    }
}

void Scene::DestroyAll() {
    for (auto& o : objects_) {
        if (!o->IsDestroyed()) o->MarkDestroyed();
    }
    FlushDestroyed();
    objects_.clear();
    spareObjects_.clear();
}

}  // namespace engine
