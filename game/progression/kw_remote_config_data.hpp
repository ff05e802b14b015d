#pragma once
// The tuning values that the remote configuration can change, with their keys
// and built-in defaults.
#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/component.hpp"
#include "game/online/kw_remote_config_data_base.hpp"

class KWRemoteConfigData : public engine::Behaviour<KWRemoteConfigData>, public KWRemoteConfigDataBase {
public:
    enum class RemoteConfigType : int32_t {
        FirstOpenInterstitialShown = 0,
        DeathsBetweenInterstitials = 1,
        RewardedVideoCooldown = 2,
        CanActivateDevMode = 3,
        JumpButtonLeftOrRight = 4,
        NumberOfTutorialStages = 5,
        OutlineObstacles = 6,
        OutlineCollectables = 7,
    };

    // The one record; created on first use on an object that survives scene changes.
    static KWRemoteConfigData& Instance();

    const std::map<int, std::string>& ConfigKeys() const override;
    const std::map<std::string, RemoteConfigDefault>& ConfigDefaults() const override;
    void ReloadData() override {}

    RemoteConfigDataFile GetValue(RemoteConfigType type) const;

    // Each property asks the service anew.
    int FirstOpenInterstitialShown() const { return Int(RemoteConfigType::FirstOpenInterstitialShown); }
    int DeathsBetweenInterstitials() const { return Int(RemoteConfigType::DeathsBetweenInterstitials); }
    int RewardedVideoCooldown() const { return Int(RemoteConfigType::RewardedVideoCooldown); }
    int NumberOfTutorialStages() const { return Int(RemoteConfigType::NumberOfTutorialStages); }
    bool CanActivateDevMode() const { return Bool(RemoteConfigType::CanActivateDevMode); }
    bool JumpButtonLeftOrRight() const { return Bool(RemoteConfigType::JumpButtonLeftOrRight); }
    bool OutlineObstacles() const { return Bool(RemoteConfigType::OutlineObstacles); }
    bool OutlineCollectables() const { return Bool(RemoteConfigType::OutlineCollectables); }

    void OnDestroy() override;

private:
    // The low 32 bits of the 64-bit value.
    int Int(RemoteConfigType t) const { return static_cast<int32_t>(static_cast<uint32_t>(GetValue(t).longValue)); }
    bool Bool(RemoteConfigType t) const { return GetValue(t).booleanValue; }
    static inline KWRemoteConfigData* instance_ = nullptr;
};
