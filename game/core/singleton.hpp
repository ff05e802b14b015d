#pragma once
// Base of scene components that must exist once: Instance finds the one in the
// loaded scenes, or creates an object with it.
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/core/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

template <typename T>
class Singleton : public engine::Behaviour<T> {
public:
    static T& Instance() {
        std::lock_guard lock(mutex_);
        if (!instance_ || !StillAlive()) {
            instance_ = nullptr;
            for (engine::Scene* scene : engine::SceneManager::Instance().LoadedScenes()) {
                if (T* found = scene->FindObjectOfType<T>(true)) {
                    instance_ = found;
                    break;
                }
            }
            if (!instance_) {
                engine::Log::Warning(std::string("An instance of ") + TypeName() +
                                     " was needed in the scene, but there is none, so one was created");
                auto& object = engine::GameObject::Create(TypeName());
                instance_ = &object.AddComponent<T>();
            }
            owner_ = &instance_->gameObject();
        }
        return *instance_;
    }
    static bool HasInstance() { return instance_ && StillAlive(); }

protected:
    // The name shown in the log line; a class may give its own.
    static const char* TypeName() { return T::kTypeName; }

    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static bool StillAlive() { return owner_.Get() != nullptr; }
    static inline T* instance_ = nullptr;
    static inline engine::ObjectRef owner_;
    static inline std::mutex mutex_;
};
