#pragma once
// A component gives a scene object behaviour. Lifecycle, in order: Awake (the object
// is first active), OnEnable, Start (before its first Update), Update / LateUpdate
// each frame, OnDisable, OnDestroy.
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <string>
#include <typeinfo>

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
    Component(const Component& other) : callbacks_(other.callbacks_), enabled_(other.enabled_) {}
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

protected:
    // Which per-frame hooks the component has, so that the scene calls only those.
    enum Callbacks : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAll = 7 };
    uint8_t callbacks_ = kAll;
    // The hooks T overrides: one it does not override still has Component's type.
    template <typename T>
    static constexpr uint8_t HooksOf() {
        uint8_t mask = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kLateUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kFixedUpdate;
        return mask;
    }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    uint8_t inPhases_ = 0;        // the scene's phase lists it is in (a bit per phase)
    uint32_t order_ = 0;          // its place on its object
};

template <typename T>
class Behaviour : public Component {
public:
    Behaviour() { callbacks_ = HooksOf<T>(); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

namespace detail {
// What a cast of one dynamic type to some T gives: the offset from the Component
// to the T, or kNotA.
struct CastEntry {
    const std::type_info* type;
    std::ptrdiff_t offset;
};
inline constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
inline constexpr size_t kCastSlotBits = 7;
inline constexpr size_t kCastSlots = size_t{1} << kCastSlotBits;  // more than the game has component types
using CastCache = std::array<CastEntry, kCastSlots>;
// Type infos sit side by side in memory: a multiplicative hash spreads them, so a
// type is nearly always found in its first slot.
inline size_t CastSlot(const std::type_info* type) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> (64 - kCastSlotBits));
}

template <typename T>
[[gnu::noinline]] T* ComponentAsSlow(Component* c, const std::type_info* type, CastCache& cache) {
    size_t slot = CastSlot(type);
    for (size_t probe = 0; probe < kCastSlots; ++probe, slot = (slot + 1) % kCastSlots) {
        const CastEntry& e = cache[slot];
        if (e.type == type) {
            if (e.offset == kNotA) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        }
        if (!e.type) break;
    }
    T* t = dynamic_cast<T*>(c);
    // An object under construction or destruction reports its partial type; that
    // is still a type whose cast is the same every time.
    if (!cache[slot].type) {
        cache[slot] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA};
    }
    return t;
}
}  // namespace detail

// A component seen as T (a class or an interface it implements), or null. The
// answer depends only on the component's dynamic type, so it is worked out by
// dynamic_cast once per type and then found by its type id, without walking the
// class hierarchy (lookups run many times a frame). One cache per T, open
// addressing; scenes live on the main thread only.
template <typename T>
inline T* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        static detail::CastCache cache{};
        const std::type_info* type = &typeid(*c);
        const detail::CastEntry& e = cache[detail::CastSlot(type)];
        if (e.type == type) [[likely]] {
            if (e.offset == detail::kNotA) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        }
        return detail::ComponentAsSlow<T>(c, type, cache);
    }
}

}  // namespace engine
