#pragma once
// Scenes by build index and name. Loading replaces the current scene at the end
// of the frame; objects kept with DontDestroyOnLoad live in a scene of their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/fixed_list.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static SceneManager& Instance();

    void Register(int buildIndex, std::string name, Builder build);
    bool Has(int buildIndex) const;
    bool Has(std::string_view name) const;
    std::optional<int> IndexOf(std::string_view name) const;
    std::string NameOf(int buildIndex) const;

    // Requests the scene; it replaces the current one at the end of the frame.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    // Applies a pending load now (the app loop, and tests that want it at once).
    void ApplyPendingLoad();
    bool HasPendingLoad() const { return pending_.has_value(); }

    Scene* ActiveScene();
    // Raised after a scene has been built by its builder.
    Event<Scene&> sceneLoaded;
    Scene& PersistentScene();
    // Active scene first, then the persistent one (a list in place: the loop asks
    // for it several times a frame).
    FixedList<Scene*, 2> LoadedScenes();

    // Unloads everything and forgets the registry (tests).
    void Reset();

private:
    struct Entry {
        int buildIndex;
        std::string name;
        Builder build;
    };
    const Entry* Lookup(int buildIndex) const;

    std::vector<Entry> entries_;
    std::optional<int> pending_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
};

}  // namespace engine
