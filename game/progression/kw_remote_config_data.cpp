/*
 * Looks up tuning values in the analytics service: GetValue turns the enum's number into a key and
 * asks for that key's value. The component creates itself on first use. A new setting needs its
 * enum number in ConfigKeys and its key in ConfigDefaults.
 */
#include "game/progression/kw_remote_config_data.hpp"

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/online/kw_analytics.hpp"

KWRemoteConfigData& KWRemoteConfigData::Instance() {
    if (!instance_) {
        auto& object = engine::GameObject::Create("KWRemoteConfigData");
        instance_ = &object.AddComponent<KWRemoteConfigData>();
        object.DontDestroyOnLoad();
    }
    return *instance_;
}

// Clearing the pointer lets the next Instance call create a new component instead of returning a
// destroyed one.
void KWRemoteConfigData::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

const std::map<int, std::string>& KWRemoteConfigData::ConfigKeys() const {
    static const std::map<int, std::string> keys = {
        {0, "FirstOpenInterstitialShown"}, {1, "DeathsBetweenInterstitials"}, {2, "RewardedVideoCooldown"},
        {3, "CanActivateDevMode"},         {4, "JumpButtonLeftOrRight"},      {5, "NumberOfTutorialStages"},
        {6, "OutlineObstacles"},           {7, "OutlineCollectables"},
    };
    return keys;
}

const std::map<std::string, RemoteConfigDefault>& KWRemoteConfigData::ConfigDefaults() const {
    static const std::map<std::string, RemoteConfigDefault> defaults = {
        {"FirstOpenInterstitialShown", int64_t{2}}, {"DeathsBetweenInterstitials", int64_t{2}},
        {"RewardedVideoCooldown", int64_t{2}},      {"CanActivateDevMode", true},
        {"JumpButtonLeftOrRight", false},           {"NumberOfTutorialStages", int64_t{5}},
        {"OutlineObstacles", true},                 {"OutlineCollectables", true},
    };
    return defaults;
}

RemoteConfigDataFile KWRemoteConfigData::GetValue(RemoteConfigType type) const {
    // The service answers the defaults until it knows other values.
    if (!KWAnalytics::IsCreated()) KWAnalytics::Create(const_cast<KWRemoteConfigData&>(*this));
    // A type without an entry in ConfigKeys makes at() throw std::out_of_range.
    return KWAnalytics::GetRemoteValue(ConfigKeys().at(static_cast<int>(type)));
}
