#pragma once
// Pools of scene objects cloned from templates, so that the pieces that come and
// go with the level are reused instead of created and destroyed all the time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

class Pool;

class PooledObject {
public:
    enum class ActivationStage { InActive = 0, ActivationInProgress = 1, Active = 2 };

    PooledObject(const engine::GameObject* reference, Pool* parentPool)
        : reference(reference), parentPool(parentPool) {}

    const engine::GameObject* reference;
    engine::GameObject* Object = nullptr;
    engine::Transform* instantiateParent = nullptr;
    engine::Vec3 instantiatePosition{};
    engine::Quat instantiateRotation{};
    bool instantiateInWorldSpace = false;
    bool isInstantiated = false;
    ActivationStage ActiveInScene = ActivationStage::InActive;
    Pool* parentPool;
    std::vector<std::function<void()>> postInstantiationQueue;

    void Instantiate();
    void Instantiate(engine::Transform* parent);
    void Instantiate(engine::Transform* parent, engine::Vec3 position, engine::Quat rotation, bool inWorldSpace);
    void SetInactive();
    // Runs now if the scene object exists, else after it has been created (only a
    // wait puts the action into a std::function).
    template <typename F>
    void DelayedCall(F&& action) {
        if (isInstantiated) {
            action();
        } else {
            postInstantiationQueue.emplace_back(std::forward<F>(action));
        }
    }

private:
    void SetUp();
};

class Pool {
public:
    explicit Pool(const engine::GameObject* asset);

    std::string name;
    std::vector<std::unique_ptr<PooledObject>> ObjectList;
    std::vector<std::function<void(const engine::GameObject*)>> callBackQueue;
    const engine::GameObject* assetReference;
    bool HasLoadedAsset = false;

    void GetAsset(std::function<void(const engine::GameObject*)> callback);
    void AssetLoaded(const engine::GameObject* asset);
};

class KWPoolingManager : public engine::Behaviour<KWPoolingManager> {
public:
    static KWPoolingManager* Manager() { return manager_; }

    int poolCountSoftCap = 10;
    // The level lists whose pieces the pools were filled for (compared, never read).
    std::vector<const void*> filledFor;
    std::vector<std::unique_ptr<PooledObject>> incinerationList;
    PooledObject* objectToIncinerate = nullptr;

    PooledObject* CreateObject(const engine::GameObject* asset);
    PooledObject* CreateObject(const engine::GameObject* asset, engine::Vec3 position, engine::Quat rotation,
                               bool inWorldSpace);
    void RecycleObject(PooledObject* pooledObject);
    void ExpandPool(const engine::GameObject* asset, int count, bool hideTheseNewAssets);
    void IncineratePastSoftCap();
    void CleanUpAssetReferences();
    void CleanUpSpecificAssetReferences(const std::vector<const engine::GameObject*>& assets);
    int CountOfTemplateType(const engine::GameObject* asset, bool countOnlyActive = false) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Clones are not pooling managers of their own: a scene has one.
    KWPoolingManager() = default;
    KWPoolingManager(const KWPoolingManager&) : engine::Behaviour<KWPoolingManager>() {}

private:
    Pool& PoolFor(const engine::GameObject* asset);
    void DestroySceneObject(PooledObject& pooled);

    // Pools in creation order (walks are deterministic), with a lookup by template.
    std::vector<std::unique_ptr<Pool>> pools_;
    std::map<const engine::GameObject*, Pool*> allPools;
    static inline KWPoolingManager* manager_ = nullptr;
};
