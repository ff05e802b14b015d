#include "game/online/kw_analytics.hpp"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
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
    std::vector<std::string> toldProblems;  // of the last read of the override file
};

AnalyticsState& S() {
    static AnalyticsState s;
    return s;
}

nlohmann::json DefaultToJson(const RemoteConfigDefault& d) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, d);
}

std::string Shown(std::string text) {
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Why a value cannot stand for its key, whose default gives the type; empty if it can.
std::string Unfit(const RemoteConfigDefault& def, const nlohmann::json& v) {
    if (std::holds_alternative<int64_t>(def)) {
        if (!v.is_number_integer()) return "is not a whole number";
        // An unsigned past int64 reads as a huge value, never as a small one.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
            return "is past the 32-bit range";
        }
        int64_t n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return "is past the 32-bit range";
        return {};
    }
    if (std::holds_alternative<bool>(def)) return v.is_boolean() ? "" : "is not true or false";
    if (std::holds_alternative<double>(def)) return v.is_number() ? "" : "is not a number";
    return v.is_string() ? "" : "is not text";
}

void LoadOverrides(std::vector<std::string>& problems) {
    auto& s = S();
    s.overrides.clear();
    std::string path = engine::Files::UserDataPath("remote_config.json");
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    std::string why;
    auto text = engine::Files::ReadText(path, why);
    if (!text) {
        problems.push_back("KWAnalytics:: " + path + " cannot be read (" + why + "); the default remote values stay");
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        problems.push_back("KWAnalytics:: " + path + " is not valid JSON (" + e.what() +
                             "); the default remote values stay");
        return;
    }
    if (!doc.is_object()) {
        problems.push_back("KWAnalytics:: " + path + " holds " + std::string(doc.type_name()) +
                             ", not a JSON object of values; the default remote values stay");
        return;
    }
    for (auto& [key, value] : doc.items()) {
        auto def = s.defaults.find(key);
        if (def == s.defaults.end()) {
            problems.push_back("KWAnalytics:: " + path + ": no remote value is called \"" + Shown(key) +
                                 "\"; it is ignored");
            continue;
        }
        if (std::string unfit = Unfit(def->second, value); !unfit.empty()) {
            problems.push_back("KWAnalytics:: " + path + ": " + key + " = " + Shown(value.dump()) + " " + unfit +
                                 "; it keeps its default " + DefaultToJson(def->second).dump());
            continue;
        }
        s.overrides[key] = value;
    }
}

// Every scene start reloads the file; the same problems are told once.
void LoadOverrides() {
    std::vector<std::string> problems;
    LoadOverrides(problems);
    if (problems != S().toldProblems) {
        for (const std::string& line : problems) engine::Log::Warning(line);
    }
    S().toldProblems = std::move(problems);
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
        // Past int64 the conversion is undefined; such a value has no integer form.
        if (std::isfinite(out.doubleValue) && std::fabs(out.doubleValue) < 9.2e18) {
            out.longValue = static_cast<int64_t>(out.doubleValue);
        }
        out.booleanValue = out.doubleValue != 0;
        out.stringValue = v.dump();
    } else if (v.is_string()) {
        out.stringValue = v.get<std::string>();
        out.booleanValue = out.stringValue == "true";
    }
    return out;
}


void Append(const nlohmann::json& line) {
    std::string path = KWAnalytics::LogPath();
    std::string why;
    if (!engine::Files::AppendText(path, line.dump() + "\n", why)) {
        // Once: every event would say the same.
        static bool reported = false;
        if (!reported) engine::Log::Warning("KWAnalytics:: Cannot append to " + path + ": " + why);
        reported = true;
    }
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
