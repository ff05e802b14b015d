#pragma once
// A component gives a scene object behaviour. Lifecycle, in order: Awake (the object
// is first active), OnEnable, Start (before its first Update), Update / LateUpdate
// each frame, OnDisable, OnDestroy.
#include <memory>
#include <string>

#include "engine/routines/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    // A clone belongs to no object until it is added to one.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics, delivered after the step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // A copy for a cloned object. Components derive from Behaviour<T>, which
    // implements it with T's copy constructor.
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Routines owned by this component's object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
};

template <typename T>
class Behaviour : public Component {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

}  // namespace engine
