#include "game/online/kw_analytics.hpp"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/os.hpp"

namespace {

struct AnalyticsState {
    // A copy: the record's object may go with its scene while the service stays.
    std::map<std::string, RemoteConfigDefault> defaults;
    bool created = false;
    std::map<std::string, nlohmann::json> overrides;
    bool consent = false;
    std::vector<std::function<void()>> pending;
};

AnalyticsState& S() {
    static AnalyticsState s;
    return s;
}

void LoadOverrides() {
    auto& s = S();
    s.overrides.clear();
    std::string path = engine::Files::UserDataPath("remote_config.json");
    if (!engine::Files::Exists(path)) return;
    auto text = engine::Files::ReadText(path);
    nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("KWAnalytics:: " + path + " is not a JSON object; the default remote values stay");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        if (value.is_boolean() || value.is_number() || value.is_string()) s.overrides[key] = value;
    }
}

RemoteConfigDataFile FromJson(const nlohmann::json& v) {
    RemoteConfigDataFile out;
    if (v.is_boolean()) {
        out.booleanValue = v.get<bool>();
        out.longValue = out.booleanValue ? 1 : 0;
        out.doubleValue = out.longValue;
        out.stringValue = out.booleanValue ? "true" : "false";
    } else if (v.is_number_integer()) {
        out.longValue = v.get<int64_t>();
        out.doubleValue = static_cast<double>(out.longValue);
        out.booleanValue = out.longValue != 0;
        out.stringValue = std::to_string(out.longValue);
    } else if (v.is_number()) {
        out.doubleValue = v.get<double>();
        out.longValue = static_cast<int64_t>(out.doubleValue);
        out.booleanValue = out.doubleValue != 0;
        out.stringValue = v.dump();
    } else if (v.is_string()) {
        out.stringValue = v.get<std::string>();
        out.booleanValue = out.stringValue == "true";
    }
    return out;
}

nlohmann::json DefaultToJson(const RemoteConfigDefault& d) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, d);
}

void Append(const nlohmann::json& line) {
    std::string path = KWAnalytics::LogPath();
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        engine::Log::Warning("KWAnalytics:: Cannot append to " + path);
        return;
    }
    std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

nlohmann::json ValueToJson(const KWAnalytics::Value& v) {
    return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

}  // namespace

void KWAnalytics::Create(KWRemoteConfigDataBase& config) {
    auto& s = S();
    bool first = !s.created;
    s.created = true;
    s.defaults = config.ConfigDefaults();
    LoadOverrides();
    if (first) {
        LogEvent("SessionStarted", {{"Device", engine::OS::DeviceModel()}, {"OS", engine::OS::OperatingSystem()},
                                    {"Version", engine::OS::AppVersion()}});
        // Ready at once: a local service has nothing to fetch.
        auto pending = std::move(s.pending);
        s.pending.clear();
        for (auto& action : pending) action();
    }
}

bool KWAnalytics::IsCreated() { return S().created; }

std::string KWAnalytics::LogPath() { return engine::Files::UserDataPath("analytics.jsonl"); }

void KWAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::json params = nlohmann::json::array();
    for (auto& [key, value] : parameters) params.push_back({{"name", key}, {"value", ValueToJson(value)}});
    Append({{"event", name}, {"params", params}});
}

void KWAnalytics::LogEvent(const std::string& name, const std::string& parameterName, const Value& value) {
    LogEvent(name, std::vector<Parameter>{{parameterName, value}});
}

void KWAnalytics::SetGDPRConsent(bool granted) { S().consent = granted; }
bool KWAnalytics::GDPRConsent() { return S().consent; }

void KWAnalytics::RunWhenReady(std::function<void()> action) {
    if (IsCreated()) {
        action();
    } else {
        S().pending.push_back(std::move(action));
    }
}

RemoteConfigDataFile KWAnalytics::GetRemoteValue(const std::string& key) {
    auto& s = S();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return FromJson(it->second);
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return FromJson(DefaultToJson(it->second));
    return {};
}

void KWAnalytics::ResetForTests() { S() = AnalyticsState{}; }
