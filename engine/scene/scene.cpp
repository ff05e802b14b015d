#include "engine/scene/scene.hpp"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { DestroyAll(); }

GameObject& Scene::CreateObject(std::string name) {
    GameObject::StructureChanged();
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this)));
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

template <typename F>
static void ForEachLiveComponent(const std::vector<std::unique_ptr<GameObject>>& objects, F&& f) {
    // Objects and components added during the pass wait for the next frame.
    size_t count = objects.size();
    for (size_t i = 0; i < count && i < objects.size(); ++i) {
        GameObject* o = objects[i].get();
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        auto& comps = o->components();
        size_t n = comps.size();
        for (size_t j = 0; j < n && j < comps.size(); ++j) {
            Component* c = comps[j].get();
            if (!c->isActiveAndEnabled()) continue;
            f(*c);
            if (!o->activeInHierarchy()) break;
        }
    }
}

void Scene::FixedUpdate(float dt) {
    ForEachLiveComponent(objects_, [](Component& c) {
        if (c.callbacks_ & Component::kFixedUpdate) c.FixedUpdate();
    });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
}

void Scene::Update() {
    ForEachLiveComponent(objects_, [](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.Start();
            if (!c.isActiveAndEnabled()) return;
        }
        if (c.callbacks_ & Component::kUpdate) c.Update();
    });
}

void Scene::LateUpdate() {
    ForEachLiveComponent(objects_, [](Component& c) {
        if (c.started_ && (c.callbacks_ & Component::kLateUpdate)) c.LateUpdate();
    });
}

void Scene::FlushDestroyed() {
    // Destroy hooks may destroy further objects; repeat until none is left.
    for (int round = 0; hasDestroyed_ && round < 16; ++round) {
        hasDestroyed_ = false;
        std::vector<GameObject*> doomed;
        for (auto& o : objects_) {
            if (o->IsDestroyed()) doomed.push_back(o.get());
        }
        for (auto* o : doomed) {
            for (auto& s : systems_) s->BeforeDestroy(*o);
            o->RunDestroyHooks();
        }
        GameObject::StructureChanged();
        for (auto* o : doomed) {
            Transform* parent = o->transform().parent();
            if (parent && !parent->gameObject().IsDestroyed()) std::erase(parent->children_, &o->transform());
            o->transform().parent_ = nullptr;
            o->transform().children_.clear();
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
    }
}

void Scene::DestroyAll() {
    for (auto& o : objects_) {
        if (!o->IsDestroyed()) o->MarkDestroyed();
    }
    FlushDestroyed();
    objects_.clear();
}

}  // namespace engine
