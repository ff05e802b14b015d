#pragma once
// The pool-and-return steps the gummy, letter and powerup controllers share. Each
// controller keeps its own lists by type (the names the rest of the game reads);
// these move pickups between a type's pooled list and its live list.
#include <algorithm>
#include <vector>

#include "engine/scene/game_object.hpp"

namespace PickupPool {

// Clones count inactive copies of the template under parent, each with its T
// (added if the template has none) of the given type. Both lists get room for every
// pickup of the type, so moving one between them allocates nothing.
template <typename T, typename Type>
void Fill(std::vector<T*>& pooled, std::vector<T*>& live, const engine::GameObject& source,
          engine::Transform& parent, Type type, int count) {
    size_t all = pooled.size() + live.size() + static_cast<size_t>(std::max(count, 0));
    pooled.reserve(all);
    live.reserve(all);
    for (int i = 0; i < count; ++i) {
        engine::GameObject& clone = engine::GameObject::Instantiate(source, &parent);
        clone.SetActive(false);
        T* pickup = clone.GetComponent<T>();
        if (!pickup) pickup = &clone.AddComponent<T>();
        pickup->type = type;
        pooled.push_back(pickup);
    }
}

// The oldest pooled pickup, moved to the live list; grow() is asked once when the
// pool is empty. Null when it stays empty.
template <typename T, typename Grow>
T* Take(std::vector<T*>& pooled, std::vector<T*>& live, Grow grow) {
    if (pooled.empty()) grow();
    if (pooled.empty()) return nullptr;
    T* pickup = pooled.front();
    pooled.erase(pooled.begin());
    live.push_back(pickup);
    return pickup;
}

// Moves a live pickup back to the pool. Only a live one moves: a second return must
// not list it twice.
template <typename T>
void Return(std::vector<T*>& live, std::vector<T*>& pooled, T* pickup) {
    auto it = std::find(live.begin(), live.end(), pickup);
    if (it == live.end()) return;
    live.erase(it);
    pooled.push_back(pickup);
}

}  // namespace PickupPool
