#pragma once
// Writing and reading the pair of level files so that no crash leaves a mixed
// pair: both new files are written and flushed beside the old ones, a marker
// says the pair is complete, then both are renamed into place. A load that finds
// the marker finishes the renames, so it sees the old pair or the new, whole.
#include <optional>
#include <string>
#include <vector>

namespace LEFiles {

inline constexpr const char* kPendingSuffix = ".saving";
inline constexpr const char* kMarkerName = "LevelData.saving";
inline constexpr int kBackupsKept = 10;

struct SaveResult {
    bool ok = false;
    std::string error;         // what failed, for the log and the message box
    std::string backupFolder;  // where the previous pair went; empty when none
};

// Saves tilesText and segmentsText as the pair in folder. With backupRoot set,
// the pair being replaced is first copied into a timestamped folder under it and
// only the newest kBackupsKept such folders are kept. On failure nothing in folder
// has changed.
SaveResult SavePair(const std::string& folder, const std::string& tilesText, const std::string& segmentsText,
                    const std::string& backupRoot);

// Completes a save that was cut off after its files were whole, or removes the
// leftovers of one cut off before. Returns a log line when it did either.
std::optional<std::string> RecoverInterruptedSave(const std::string& folder);

// The backup folders under backupRoot, oldest first.
std::vector<std::string> ListBackups(const std::string& backupRoot);

}  // namespace LEFiles
