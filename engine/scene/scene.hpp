#pragma once
// A scene: the objects of one screen of the game, and the systems (physics,
// drawing) that serve them. Scenes are registered with the scene manager.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.hpp"

namespace engine {

// A per-scene service with hooks in the frame (physics world, renderer lists).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep(float) {}
    virtual void BeforeDestroy(GameObject&) {}
};

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size(); }
    GameObject* FindObject(std::string_view name) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->IsDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* c : o->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }

    template <typename T>
    T& System() {
        auto key = std::type_index(typeid(T));
        auto it = systemIndex_.find(key);
        if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<T>(*this));
        systemIndex_[key] = systems_.size() - 1;
        return static_cast<T&>(*systems_.back());
    }
    template <typename T>
    T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }

    // Frame phases (the app loop calls them in order).
    void FixedUpdate(float dt);
    void Update();
    void LateUpdate();
    // Frees the objects destroyed this frame.
    void FlushDestroyed();
    // Destroys everything (scene unload).
    void DestroyAll();

private:
    friend class GameObject;
    friend class Component;
    // The components a frame phase calls, in object order then component order,
    // without inactive (pooled) objects. Kept up to date as components and objects
    // change (activity, enabled, added, removed, started, moved between scenes), so a
    // frame walks only what it calls.
    enum Phase { kFixedPhase, kUpdatePhase, kLatePhase, kPhaseCount };
    struct Entry {
        Component* component;
        uint64_t object;  // its object's place in the scene's order
        uint32_t order;   // its place on its object
    };
    // The phases a component belongs to as it stands now (a bit per phase).
    static uint8_t PhasesOf(const Component& c);
    // Puts the component into (or takes it out of) the lists as PhasesOf says.
    void SyncPhases(Component& c);
    void SyncPhases(GameObject& o);
    // Takes the component (or all of the object's) out of every list.
    void LeavePhases(Component& c);
    void LeavePhases(GameObject& o);
    void InsertEntry(Phase phase, Component& c);
    void EraseEntry(Phase phase, Component& c);
    template <typename F>
    void RunPhase(Phase phase, F&& call);

    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    // Destroyed objects that had nothing but their transform (a level tile's holder),
    // kept with their room and given out again as new objects: a run creates and
    // destroys one every few seconds.
    std::vector<std::unique_ptr<GameObject>> spareObjects_;
    // The room of the list of objects destroyed in a round, kept between frames.
    std::vector<GameObject*> doomedRoom_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, size_t> systemIndex_;
    bool hasDestroyed_ = false;
    std::vector<Entry> phaseLists_[kPhaseCount];
    uint64_t listEdits_[kPhaseCount] = {};  // a pass finds its place again after one
    // Objects are numbered as they join a scene (created or moved in); a scene's
    // objects keep their relative order, so the numbers sort them as objects_ does.
    static inline uint64_t nextObjectOrder_ = 1;
};

}  // namespace engine
