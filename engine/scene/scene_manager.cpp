/*
 * Keeps a registry of scene builders and swaps the active scene for a requested one. A LoadScene()
 * call checks the request and stores only its build index; ApplyPendingLoad() later tears down the
 * old scene, makes the new one and runs its builder. The active and persistent scenes are made on
 * first request if they do not exist yet.
 */
#include "engine/scene/scene_manager.hpp"

#include "engine/core/log.hpp"

namespace engine {

SceneManager& SceneManager::Instance() {
    static SceneManager manager;
    return manager;
}

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
    for (auto& e : entries_) {
        if (e.buildIndex == buildIndex) {
            // A repeated build index replaces the entry in place, so Lookup() never has two to
            // choose from.
            e = {buildIndex, std::move(name), std::move(build)};
            return;
        }
    }
    entries_.push_back({buildIndex, std::move(name), std::move(build)});
}

const SceneManager::Entry* SceneManager::Lookup(int buildIndex) const {
    for (auto& e : entries_) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

bool SceneManager::Has(int buildIndex) const { return Lookup(buildIndex) != nullptr; }
bool SceneManager::Has(std::string_view name) const { return IndexOf(name).has_value(); }

std::optional<int> SceneManager::IndexOf(std::string_view name) const {
    for (auto& e : entries_) {
        // Names may repeat under different indices; the entry earliest in the registry wins.
        if (e.name == name) return e.buildIndex;
    }
    return std::nullopt;
}

std::string SceneManager::NameOf(int buildIndex) const {
    auto* e = Lookup(buildIndex);
    return e ? e->name : std::string();
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!Has(buildIndex)) {
        Log::Error("SceneManager:: No scene with build index " + std::to_string(buildIndex));
        return false;
    }
    // A second request before the load is applied overwrites the first.
    pending_ = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    auto index = IndexOf(name);
    if (!index) {
        Log::Error("SceneManager:: No scene named '" + std::string(name) + "'");
        return false;
    }
    pending_ = *index;
    return true;
}

void SceneManager::ApplyPendingLoad() {
    if (!pending_) return;
    int index = *pending_;
    // Cleared before the builder and listeners run, so a LoadScene() they make stays pending for
    // the next call.
    pending_.reset();
    const Entry* entry = Lookup(index);
    if (active_) active_->DestroyAll();
    // Set before building, so ActiveScene() called from the builder gives the scene being built.
    active_ = std::make_unique<Scene>(entry->name, index);
    entry->build(*active_);
    sceneLoaded.Invoke(*active_);
}

Scene& SceneManager::PersistentScene() {
    if (!persistent_) persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *persistent_;
}

FixedList<Scene*, 2> SceneManager::LoadedScenes() {
    FixedList<Scene*, 2> out;
    out.push_back(ActiveScene());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

Scene* SceneManager::ActiveScene() {
    // Code that runs before any scene was loaded (tests) gets an empty one.
    if (!active_) active_ = std::make_unique<Scene>("Untitled", -2);
    return active_.get();
}

void SceneManager::Reset() {
    pending_.reset();
    // The scene is still in active_ while its objects go, so ActiveScene() called meanwhile does
    // not make a new one.
    if (active_) active_->DestroyAll();
    active_.reset();
    if (persistent_) persistent_->DestroyAll();
    persistent_.reset();
    entries_.clear();
    sceneLoaded.Clear();
}

}  // namespace engine
