#pragma once
// Analytics events and remote configuration values. Events are appended as JSON
// lines to analytics.jsonl in the user data folder; remote values are the record's
// defaults, overridden by remote_config.json in the user data folder when present.
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "game/online/kw_remote_config_data_base.hpp"

class KWAnalytics {
public:
    using Value = std::variant<std::string, int>;
    using Parameter = std::pair<std::string, Value>;

    // Repeated calls are accepted: the record is taken again, the overrides reread.
    static void Create(KWRemoteConfigDataBase& config);
    static bool IsCreated();

    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void LogEvent(const std::string& name, const std::string& parameterName, const Value& value);

    static void SetGDPRConsent(bool granted);
    static bool GDPRConsent();
    // Runs the action once the service is ready (at once when it already is).
    static void RunWhenReady(std::function<void()> action);

    static RemoteConfigDataFile GetRemoteValue(const std::string& key);

    // Where events go (the user data folder by default); tests point it elsewhere.
    static std::string LogPath();
    static void ResetForTests();
};
