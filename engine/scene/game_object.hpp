#pragma once
// A scene object: name, tag, layer, active flag, a transform and components.
// The scene owns its objects; code keeps plain pointers for as long as an object
// lives, or an ObjectRef when it may be destroyed meanwhile.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

class Scene;
using ObjectId = uint64_t;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // A new object in the scene (the active scene by default), at the origin, active.
    static GameObject& Create(std::string name, Scene* scene = nullptr);
    // A deep copy of a template (components and children), placed under parent.
    static GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Removed at the end of the frame, with its children.
    static void Destroy(GameObject* object);
    static GameObject* FromId(ObjectId id);
    // Searches the loaded scenes.
    static GameObject* Find(std::string_view name);

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        ++nameChanges_;
    }
    // Changes whenever an object is renamed (children found by path hold meanwhile).
    static uint64_t nameChanges() { return nameChanges_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) ++layerChanges_;
        layer_ = layer;
    }
    // Changes whenever an object's layer does.
    static uint64_t layerChanges() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by every change of activity, parent or destruction.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = ComponentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy()) {
            if (auto* t = GetComponent<T>()) return t;
        }
        for (auto* child : transform_.children()) {
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (auto* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void RemoveComponent(Component* component);

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Keeps the object (a root) alive across scene changes.
    void DontDestroyOnLoad();

    // Changes with every change of the scene graph's shape: objects created, moved or
    // destroyed, parents, sibling order, activity, components added, removed, enabled
    // or disabled. Lists built by walking the graph hold while it stays the same.
    static uint64_t structureVersion() { return structureVersion_; }
    // A change anywhere (or one whose place is not known).
    static void StructureChanged() {
        ++structureVersion_;
        ++watchedStructureVersion_;
    }
    // A change at an object (its components, activity, parent, siblings, scene).
    static void StructureChanged(const GameObject& at) {
        ++structureVersion_;
        if (IsWatched(at)) ++watchedStructureVersion_;
    }

    // The same for the subtrees of watched objects only (a canvas watches its tree,
    // so its lists hold while only the world around it changes). What changes an
    // ancestor of a watched object without changing its subtree does not count.
    void WatchStructure() { watched_ = true; }
    static uint64_t watchedStructureVersion() { return watchedStructureVersion_; }
    static void WatchedStructureChanged() { ++watchedStructureVersion_; }
    // The object is watched or below a watched object.
    static bool IsWatched(const GameObject& object);

private:
    friend class Scene;
    friend class Component;
    GameObject(std::string name, Scene& scene);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy()) {
            for (auto* t : GetComponents<T>()) out.push_back(t);
        }
        for (auto* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    friend class Transform;
    // A child lives in its parent's scene.
    void MoveToSceneOf(const GameObject& other);
    void MoveToScene(Scene& target);
    // Runs enable/disable hooks down the hierarchy after an activation change.
    void PropagateActivation(bool wasActive);
    bool ComputeActiveInHierarchy() const;
    void ActivateComponents();
    void DeactivateComponents();
    void MarkDestroyed();
    void RunDestroyHooks();
    // A destroyed object with nothing but its transform, detached, may be kept by its
    // scene: Retire takes its id out of use, Reborn makes it a new object (a new id,
    // fresh state) that keeps the room of its name and child list.
    bool CanBeReborn(const Scene& scene) const;
    void Retire();
    void Reborn(std::string name);

    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool watched_ = false;
    uint64_t order_ = 0;               // its place in its scene's order (the scene numbers it)
    uint32_t nextComponentOrder_ = 0;  // the place of the next component added
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t structureVersion_ = 1;
    static inline uint64_t watchedStructureVersion_ = 1;
    static inline uint64_t layerChanges_ = 1;
    static inline uint64_t nameChanges_ = 1;
};

// A reference that notices when its object has been destroyed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object) : id_(object ? object->id() : 0) {}
    GameObject* Get() const {
        GameObject* o = id_ ? GameObject::FromId(id_) : nullptr;
        return (o && !o->IsDestroyed()) ? o : nullptr;
    }
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef&) const = default;

private:
    ObjectId id_ = 0;
};

// The object itself or one below it in the hierarchy.
inline bool IsSelfOrDescendant(const GameObject* candidate, const GameObject& ancestor) {
    return candidate && candidate->transform().IsChildOf(ancestor.transform());
}

}  // namespace engine
