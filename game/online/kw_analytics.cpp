/*
 * Writes events to a log and answers remote values from two maps, the overrides before the
 * defaults. Create fills both maps; its first run also logs the session start and releases the
 * actions RunWhenReady has queued. Later runs just refresh the maps. LogEvent does not depend on
 * Create, while GetRemoteValue gives a blank record until the maps are filled.
 */
#include "game/online/kw_analytics.hpp"

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/os.hpp"
#include "game/online/remote_values_file.hpp"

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

AnalyticsState& Analytics() {
    static AnalyticsState s;
    return s;
}

// Every scene start reloads the file; the same problems are told once.
void LoadOverrides(std::vector<std::string>& problems) {
    auto& s = Analytics();
    // Emptied before the early returns below, so a file that has been removed or became unreadable
    // leaves no old overrides in force.
    s.overrides.clear();
    std::string path = engine::Files::UserDataPath("remote_config.json");
    std::error_code ec;
    // The link itself is examined, not its target: a missing file is passed over in silence, but a
    // dangling link goes on to ReadText and its failure is reported.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    std::string why;
    auto text = engine::Files::ReadText(path, why);
    if (!text) {
        problems.push_back("KWAnalytics:: " + path + " cannot be read (" + why + "); the default remote values stay");
        return;
    }
    RemoteValuesRead read = ReadRemoteValues(*text, s.defaults, path);
    for (const std::string& line : read.problems) problems.push_back("KWAnalytics:: " + line);
    s.overrides = std::move(read.values);
}

void LoadOverrides() {
    std::vector<std::string> problems;
    LoadOverrides(problems);
    // The lists are compared whole, so one changed line logs them all again. A clean read empties
    // the remembered list, and the same problem is told anew if it returns.
    if (problems != Analytics().toldProblems) {
        for (const std::string& line : problems) engine::Log::Warning(line);
    }
    Analytics().toldProblems = std::move(problems);
}



// Without an indent, dump writes no line breaks and escapes those inside strings, so an event
// takes exactly one line.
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
    auto& s = Analytics();
    bool first = !s.created;
    s.created = true;
    // Must precede LoadOverrides, which checks the file's keys and types against these defaults.
    s.defaults = config.ConfigDefaults();
    LoadOverrides();
    if (first) {
        // Logged before the queued actions run, so that it precedes the events they log.
        LogEvent("SessionStarted", {{"Device", engine::OS::DeviceModel()}, {"OS", engine::OS::OperatingSystem()},
                                    {"Version", engine::OS::AppVersion()}});
        // Ready at once: a local service has nothing to fetch.
        auto pending = std::move(s.pending);
        // Since created is already true, an action that calls RunWhenReady again runs its inner
        // action at once and adds nothing here.
        s.pending.clear();
        for (auto& action : pending) action();
    }
}

bool KWAnalytics::IsCreated() { return Analytics().created; }

std::string KWAnalytics::LogPath() { return engine::Files::UserDataPath("analytics.jsonl"); }

void KWAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    nlohmann::json params = nlohmann::json::array();
    // The pairs become an object with name and value, kept in an array so that order and repeated
    // names survive. Event "Consent" with Answer = Granted gives
    // {"event":"Consent","params":[{"name":"Answer","value":"Granted"}]}.
    for (auto& [key, value] : parameters) params.push_back({{"name", key}, {"value", ValueToJson(value)}});
    Append({{"event", name}, {"params", params}});
}

void KWAnalytics::LogEvent(const std::string& name, const std::string& parameterName, const Value& value) {
    LogEvent(name, std::vector<Parameter>{{parameterName, value}});
}

void KWAnalytics::SetGDPRConsent(bool granted) { Analytics().consent = granted; }
bool KWAnalytics::GDPRConsent() { return Analytics().consent; }

void KWAnalytics::RunWhenReady(std::function<void()> action) {
    if (IsCreated()) {
        action();
    } else {
        Analytics().pending.push_back(std::move(action));
    }
}

// Defaults and overrides pass through the same conversion, so the record's fields are filled alike
// whichever map answers. An unknown key gives false, zeros and empty text.
RemoteConfigDataFile KWAnalytics::GetRemoteValue(const std::string& key) {
    auto& s = Analytics();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return RemoteValueRecord(it->second);
    if (auto it = s.defaults.find(key); it != s.defaults.end()) return RemoteValueRecord(RemoteDefaultToJson(it->second));
    return {};
}

void KWAnalytics::ResetForTests() { Analytics() = AnalyticsState{}; }
