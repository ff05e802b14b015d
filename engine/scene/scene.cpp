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
    objects_.back()->order_ = nextObjectOrder_++;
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
    object->order_ = nextObjectOrder_++;  // last in this scene's order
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

uint8_t Scene::PhasesOf(const Component& c) {
    const GameObject* o = c.owner_;
    if (!o || o->destroyPending_ || !o->activeInHierarchy_ || !c.enabled_) return 0;
    uint8_t phases = 0;
    if (c.callbacks_ & Component::kFixedUpdate) phases |= 1u << kFixedPhase;
    if (!c.started_ || (c.callbacks_ & Component::kUpdate)) phases |= 1u << kUpdatePhase;  // Start runs there
    if (c.callbacks_ & Component::kLateUpdate) phases |= 1u << kLatePhase;
    return phases;
}

namespace {
bool Before(uint64_t object, uint32_t order, uint64_t otherObject, uint32_t otherOrder) {
    return object < otherObject || (object == otherObject && order < otherOrder);
}
}  // namespace

void Scene::InsertEntry(Phase phase, Component& c) {
    auto& list = phaseLists_[phase];
    Entry e{&c, c.owner_->order_, c.order_};
    ++listEdits_[phase];
    // Objects switched on are mostly the newest (pools fill at the end).
    if (list.empty() || Before(list.back().object, list.back().order, e.object, e.order)) {
        list.push_back(e);
        return;
    }
    auto at = std::lower_bound(list.begin(), list.end(), e, [](const Entry& a, const Entry& b) {
        return Before(a.object, a.order, b.object, b.order);
    });
    list.insert(at, e);
}

void Scene::EraseEntry(Phase phase, Component& c) {
    auto& list = phaseLists_[phase];
    Entry e{&c, c.owner_->order_, c.order_};
    auto at = std::lower_bound(list.begin(), list.end(), e, [](const Entry& a, const Entry& b) {
        return Before(a.object, a.order, b.object, b.order);
    });
    if (at != list.end() && at->component == &c) {
        list.erase(at);
        ++listEdits_[phase];
    }
}

void Scene::SyncPhases(Component& c) {
    uint8_t want = PhasesOf(c);
    uint8_t change = want ^ c.inPhases_;
    if (!change) return;
    for (int p = 0; p < kPhaseCount; ++p) {
        if (!(change & (1u << p))) continue;
        if (want & (1u << p)) {
            InsertEntry(static_cast<Phase>(p), c);
        } else {
            EraseEntry(static_cast<Phase>(p), c);
        }
    }
    c.inPhases_ = want;
}

void Scene::SyncPhases(GameObject& o) {
    for (auto& c : o.components_) SyncPhases(*c);
}

void Scene::LeavePhases(Component& c) {
    for (int p = 0; p < kPhaseCount; ++p) {
        if (c.inPhases_ & (1u << p)) EraseEntry(static_cast<Phase>(p), c);
    }
    c.inPhases_ = 0;
}

void Scene::LeavePhases(GameObject& o) {
    for (auto& c : o.components_) LeavePhases(*c);
}

// Calls the phase's components as a walk over every object would: objects made
// (or moved into the scene) during the pass, and components added to an object
// while it is being visited, wait for the next frame; what a call switches on or
// off later in the order counts at once (the pass goes on after the component it
// had reached, found again by its place in the order).
template <typename F>
void Scene::RunPhase(Phase phase, F&& call) {
    const auto& list = phaseLists_[phase];
    const uint64_t objectLimit = nextObjectOrder_;
    uint64_t edits = listEdits_[phase];
    uint64_t lastObject = 0;  // where the pass is: orders start at 1
    uint32_t lastOrder = 0;
    uint64_t visiting = 0;         // the object being visited
    uint32_t visitingLimit = 0;    // its next component order when the visit began
    size_t i = 0;
    while (true) {
        if (listEdits_[phase] != edits) {
            edits = listEdits_[phase];
            i = static_cast<size_t>(
                std::upper_bound(list.begin(), list.end(), Entry{nullptr, lastObject, lastOrder},
                                 [](const Entry& a, const Entry& b) {
                                     return Before(a.object, a.order, b.object, b.order);
                                 }) -
                list.begin());
        }
        if (i >= list.size()) break;
        const Entry e = list[i++];
        if (e.object >= objectLimit) break;  // sorted: the rest are newer still
        if (e.object != visiting) {
            visiting = e.object;
            visitingLimit = e.component->owner_->nextComponentOrder_;
        }
        lastObject = e.object;
        lastOrder = e.order;
        if (e.order >= visitingLimit) continue;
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
            SyncPhases(c);  // it stays in this list only if it has an Update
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
