/*
 * Hands out clones of templates and takes them back for reuse. CreateObject finds the template's
 * Pool, picks a free PooledObject or adds one, and Instantiate places and shows its scene object;
 * RecycleObject hides it, which makes it free again. IncineratePastSoftCap moves free surplus
 * objects to a list that Update destroys one per frame, while the clean-up methods drop whole
 * pools at once. Pools own their PooledObjects through unique_ptr, so a pointer handed out stays
 * good while lists grow, but not after its object is incinerated or its pool is dropped.
 */
#include "game/services/kw_pooling_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

// PooledObject

void PooledObject::Instantiate() { Instantiate(&KWPoolingManager::Manager()->transform()); }

void PooledObject::Instantiate(engine::Transform* parent) {
    Instantiate(parent, engine::Vec3::Zero(), engine::Quat::Identity(), false);
}

void PooledObject::Instantiate(engine::Transform* parent, engine::Vec3 position, engine::Quat rotation,
                               bool inWorldSpace) {
    // Marked as taken before the asset is asked for: CreateObject picks only InActive entries, so
    // it cannot give this one out twice while the clone is pending.
    ActiveInScene = ActivationStage::ActivationInProgress;
    instantiateParent = parent;
    instantiatePosition = position;
    instantiateRotation = rotation;
    instantiateInWorldSpace = inWorldSpace;
    // A reused clone is only placed and shown again; whatever else was changed on it during its
    // last use is still there.
    if (isInstantiated) {
        SetUp();
        return;
    }
    parentPool->GetAsset([this](const engine::GameObject* asset) {
        // A null template gives an empty object named after the pool, which is "Missing" in that
        // case.
        Object = asset ? &engine::GameObject::Instantiate(*asset) : &engine::GameObject::Create(parentPool->name);
        isInstantiated = true;
        SetUp();
        // The actions run after isInstantiated is set, so a queued SetInactive hides the object
        // now instead of queueing itself again.
        auto queue = std::move(postInstantiationQueue);
        postInstantiationQueue.clear();
        for (auto& action : queue) action();
    });
}

// The parent is set first because a local pose is measured from it, and the object is activated
// last so that a reused clone does not show at its old place.
void PooledObject::SetUp() {
    Object->transform().SetParent(instantiateParent, false);
    if (instantiateInWorldSpace) {
        Object->transform().SetPosition(instantiatePosition);
        Object->transform().SetRotation(instantiateRotation);
    } else {
        Object->transform().SetLocalPosition(instantiatePosition);
        Object->transform().SetLocalRotation(instantiateRotation);
    }
    Object->SetActive(true);
    ActiveInScene = ActivationStage::Active;
}

// Before the clone exists there is nothing to hide, so the call waits in the queue and the stage
// stays ActivationInProgress until then.
void PooledObject::SetInactive() {
    if (!isInstantiated) {
        postInstantiationQueue.push_back([this] { SetInactive(); });
        return;
    }
    ActiveInScene = ActivationStage::InActive;
    Object->SetActive(false);
}

// Pool

Pool::Pool(const engine::GameObject* asset)
    : name(asset ? asset->name() : std::string("Missing")), assetReference(asset) {}

// Calls back at once when the template is there, otherwise from AssetLoaded, in the order of
// asking.
void Pool::GetAsset(std::function<void(const engine::GameObject*)> callback) {
    if (HasLoadedAsset) {
        callback(assetReference);
    } else {
        callBackQueue.push_back(std::move(callback));
    }
}

void Pool::AssetLoaded(const engine::GameObject* asset) {
    assetReference = asset;
    // Set before the callbacks run, so a GetAsset made inside one of them is answered directly and
    // not put into a queue that has already been emptied.
    HasLoadedAsset = true;
    auto queue = std::move(callBackQueue);
    callBackQueue.clear();
    for (auto& callback : queue) callback(asset);
}

// KWPoolingManager

void KWPoolingManager::Awake() { manager_ = this; }

void KWPoolingManager::OnDestroy() {
    // If another manager has registered itself since, its pointer is left alone.
    if (manager_ == this) manager_ = nullptr;
}

// The template's address is the key, so two templates with the same name get separate pools.
Pool& KWPoolingManager::PoolFor(const engine::GameObject* asset) {
    if (auto it = allPools.find(asset); it != allPools.end()) return *it->second;
    auto pool = std::make_unique<Pool>(asset);
    // The template is given directly, so it is available from the start.
    pool->AssetLoaded(asset);
    Pool* raw = pool.get();
    pools_.push_back(std::move(pool));
    allPools[asset] = raw;
    return *raw;
}

PooledObject* KWPoolingManager::CreateObject(const engine::GameObject* asset) {
    return CreateObject(asset, engine::Vec3::Zero(), engine::Quat::Identity(), true);
}

PooledObject* KWPoolingManager::CreateObject(const engine::GameObject* asset, engine::Vec3 position,
                                             engine::Quat rotation, bool inWorldSpace) {
    Pool& pool = PoolFor(asset);
    PooledObject* chosen = nullptr;
    // The first free entry wins, so low places in the list are reused first and surplus gathers at
    // the end, where IncineratePastSoftCap looks.
    for (auto& candidate : pool.ObjectList) {
        if (candidate->ActiveInScene == PooledObject::ActivationStage::InActive) {
            chosen = candidate.get();
            break;
        }
    }
    if (!chosen) {
        pool.ObjectList.push_back(std::make_unique<PooledObject>(asset, &pool));
        chosen = pool.ObjectList.back().get();
    }
    chosen->Instantiate(&transform(), position, rotation, inWorldSpace);
    return chosen;
}

void KWPoolingManager::RecycleObject(PooledObject* pooledObject) {
    if (!pooledObject) return;
    // Brought back under the manager first, so that a free object no longer hangs on a parent the
    // level may remove.
    if (pooledObject->Object) pooledObject->Object->transform().SetParent(&transform(), false);
    pooledObject->SetInactive();
}

// Adds count new objects even when free ones exist: a pool of 4 expanded by 3 holds 7. Those not
// hidden stay Active and count as in use.
void KWPoolingManager::ExpandPool(const engine::GameObject* asset, int count, bool hideTheseNewAssets) {
    Pool& pool = PoolFor(asset);
    for (int i = 0; i < count; ++i) {
        pool.ObjectList.push_back(std::make_unique<PooledObject>(asset, &pool));
        PooledObject* added = pool.ObjectList.back().get();
        added->Instantiate();
        if (hideTheseNewAssets) added->SetInactive();
    }
}

void KWPoolingManager::IncineratePastSoftCap() {
    for (auto& pool : pools_) {
        auto& list = pool->ObjectList;
        if (static_cast<int>(list.size()) < poolCountSoftCap) continue;
        // Walks from the back so that an erase does not shift entries still to be visited. With 13
        // objects and a cap of 10 it looks at places 12, 11 and 10; if the one at 11 is in use, 11
        // objects remain.
        for (int i = static_cast<int>(list.size()) - 1; i >= poolCountSoftCap; --i) {
            // Only free objects: one in use belongs to a live level piece.
            if (list[i]->ActiveInScene != PooledObject::ActivationStage::InActive) continue;
            list[i]->SetInactive();
            incinerationList.push_back(std::move(list[i]));
            list.erase(list.begin() + i);
        }
    }
}

// Clears the pointer and the flag along with the object, so the entry counts as not yet
// instantiated.
void KWPoolingManager::DestroySceneObject(PooledObject& pooled) {
    if (pooled.Object) engine::GameObject::Destroy(pooled.Object);
    pooled.Object = nullptr;
    pooled.isInstantiated = false;
}

// At most one object is destroyed per frame, so five surplus objects are spread over five frames.
void KWPoolingManager::Update() {
    if (incinerationList.empty()) return;
    std::unique_ptr<PooledObject> doomed = std::move(incinerationList.front());
    incinerationList.erase(incinerationList.begin());
    objectToIncinerate = doomed.get();
    DestroySceneObject(*doomed);
    objectToIncinerate = nullptr;
}

void KWPoolingManager::CleanUpAssetReferences() {
    for (auto& pool : pools_) {
        if (!pool->HasLoadedAsset) {
            engine::Log::Warning("KWPoolingManager:: Aborting asset pool cleanup due to unloaded asset reference");
            return;
        }
        for (auto& pooled : pool->ObjectList) {
            pooled->SetInactive();
            DestroySceneObject(*pooled);
        }
        pool->ObjectList.clear();
    }
    // pools_ owns the pools and allPools only points at them, so both are emptied together.
    pools_.clear();
    allPools.clear();
}

void KWPoolingManager::CleanUpSpecificAssetReferences(const std::vector<const engine::GameObject*>& assets) {
    for (const engine::GameObject* asset : assets) {
        auto it = allPools.find(asset);
        if (it == allPools.end()) continue;
        Pool* pool = it->second;
        if (!pool->HasLoadedAsset) {
            engine::Log::Warning("KWPoolingManager:: Aborting " + pool->name +
                                 " asset cleanup due to unloaded asset reference");
            continue;
        }
        for (auto& pooled : pool->ObjectList) DestroySceneObject(*pooled);
        pool->ObjectList.clear();
        // The map entry goes before its pool is freed, and a template listed twice is simply not
        // found the second time.
        allPools.erase(it);
        std::erase_if(pools_, [pool](const std::unique_ptr<Pool>& p) { return p.get() == pool; });
    }
}

// An unknown template counts as 0. Objects waiting for incineration have already left the list,
// and one whose activation is still in progress is not counted as active.
int KWPoolingManager::CountOfTemplateType(const engine::GameObject* asset, bool countOnlyActive) const {
    auto it = allPools.find(asset);
    if (it == allPools.end()) return 0;
    const auto& list = it->second->ObjectList;
    if (!countOnlyActive) return static_cast<int>(list.size());
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& p) {
        return p->ActiveInScene == PooledObject::ActivationStage::Active;
    }));
}
