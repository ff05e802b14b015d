#pragma once
// The one component of its kind in the loaded scene, reachable as T::Instance() from
// its Awake to its OnDestroy. A newer one (the next scene's) takes over; the old one
// then leaves it alone when it goes.
template <typename T>
class SceneInstance {
public:
    static T* Instance() { return instance_; }

protected:
    // From Awake.
    void Publish() { instance_ = static_cast<T*>(this); }
    // From OnDestroy: true when this one was the scene's (and no longer is).
    bool Withdraw() {
        if (instance_ != static_cast<T*>(this)) return false;
        instance_ = nullptr;
        return true;
    }

private:
    static inline T* instance_ = nullptr;
};
