#pragma once
// The recovery file: the editor's unsaved work, written to the user data folder
// while there are changes, so that a crash or a kill loses at most a minute. One
// file, written whole beside itself and renamed into place, holding the two level
// files' text as a save would write them and the content folder they belong to.
#include <optional>
#include <string>

namespace LERecovery {

inline constexpr const char* kFileName = "LevelEditorRecovery.json";
inline constexpr const char* kFileType = "LevelEditorRecovery";

struct Work {
    std::string contentFolder;  // the folder whose files the work replaces
    std::string savedAt;        // UTC, for the question
    std::string tilesText, segmentsText;
};

std::string PathIn(const std::string& userDataDir);
bool Write(const std::string& path, const Work& work);
// Nothing when there is no file; why says what is wrong with one that cannot be read.
std::optional<Work> Read(const std::string& path, std::string& why);
// "2026-12-25 09:40:12 UTC"
std::string NowText();

}  // namespace LERecovery
