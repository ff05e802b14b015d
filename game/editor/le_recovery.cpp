/*
 * Stores unsaved editor work as one JSON file and reads it back as a Work. Write puts four strings
 * beside a type mark, and Read returns a Work only when the mark matches and the four are strings,
 * so both functions must use the same keys.
 */
#include "game/editor/le_recovery.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"

namespace LERecovery {

std::string PathIn(const std::string& userDataDir) { return (std::filesystem::path(userDataDir) / kFileName).string(); }

std::string NowText() {
    std::time_t t = std::chrono::system_clock::to_time_t(engine::Time::Now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    // With a four-digit year the text takes 23 characters and a terminator. tm counts years from
    // 1900 and months from 0, so 126 and 11 print as 2026-12.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

bool Write(const std::string& path, const Work& work) {
    nlohmann::ordered_json doc;
    doc["FileName"] = kFileType;
    doc["ContentFolder"] = work.contentFolder;
    doc["SavedAt"] = work.savedAt;
    doc["Tiles"] = work.tilesText;
    doc["Segments"] = work.segmentsText;
    const auto folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path, so no folder is made for it.
    if (!folder.empty() && !engine::Files::EnsureDirectory(folder)) return false;
    return engine::Files::WriteTextAtomic(path, doc.dump(1) + "\n");
}

std::optional<Work> Read(const std::string& path, std::string& why) {
    why.clear();
    // An absent file leaves why empty, which tells it apart from one that fails the checks below.
    if (!engine::Files::Exists(path)) return std::nullopt;
    auto text = engine::Files::ReadText(path, why);
    if (!text) return std::nullopt;
    // With exceptions off, bad JSON gives a discarded value. That is no object, so each field
    // lookup yields null.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    auto field = [&](const char* key) -> const std::string* {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) return nullptr;
        return doc[key].get_ptr<const std::string*>();
    };
    const std::string* type = field("FileName");
    const std::string* folder = field("ContentFolder");
    const std::string* at = field("SavedAt");
    const std::string* tiles = field("Tiles");
    const std::string* segments = field("Segments");
    if (!type || *type != kFileType || !folder || !at || !tiles || !segments) {
        why = doc.is_discarded() ? "it is not JSON" : "it is not a recovery file of the editor";
        return std::nullopt;
    }
    // The pointers lead into doc, so the strings are copied out before doc goes.
    return Work{*folder, *at, *tiles, *segments};
}

}  // namespace LERecovery
