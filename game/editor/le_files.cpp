/*
 * Replaces the two level files as one unit and repairs the folder when a save was cut short.
 * SavePair settles leftovers, writes both texts under pending names, backs up the old pair, writes
 * the marker and renames the new files into place. The marker is the turning point: before it
 * exists a failure throws the new files away, after it exists the renames are to be finished.
 * RecoverInterruptedSave reads that state from the disk alone, so it works in a fresh process. Old
 * backups are trimmed last, once the new pair is in place.
 */
#include "game/editor/le_files.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/platform/files.hpp"
#include "game/level/level_file_writer.hpp"

namespace fs = std::filesystem;

namespace LEFiles {
namespace {

std::string Join(const std::string& folder, std::string_view name) { return (fs::path(folder) / name).string(); }

// Fixed-width, zero-padded fields from year down to millisecond make text order equal time order,
// which ListBackups relies on. UTC keeps a daylight-saving change from setting the order back.
std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d-%02d%02d%02d-%03d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return buffer;
}

// Copies the current pair (what exists of it) into a new backup folder.
bool BackUp(const std::string& folder, const std::string& backupRoot, std::string& made, std::string& error) {
    const std::string tiles = Join(folder, LevelJson::TilesFileName);
    const std::string segments = Join(folder, LevelJson::SegmentsFileName);
    // With neither file there, as on a first save, there is nothing to lose: this succeeds and
    // leaves made empty.
    if (!engine::Files::Exists(tiles) && !engine::Files::Exists(segments)) return true;
    std::string target = Join(backupRoot, Timestamp());
    // Two saves in one millisecond: a suffix that still sorts in order.
    for (int n = 2; engine::Files::Exists(target); ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%04d", n);
        // The first clash gives "-0002". The plain name is a prefix of the suffixed one, so it
        // sorts first, and the padding keeps "-0010" after "-0009".
        target = Join(backupRoot, Timestamp() + suffix);
    }
    if (!engine::Files::EnsureDirectory(target)) {
        error = "cannot create the backup folder " + target;
        return false;
    }
    for (const std::string& file : {tiles, segments}) {
        if (!engine::Files::Exists(file)) continue;
        auto text = engine::Files::ReadText(file);
        std::string copy = Join(target, fs::path(file).filename().string());
        if (!text || !engine::Files::WriteTextDurable(copy, *text)) {
            error = "cannot back up " + file + " into " + target;
            return false;
        }
    }
    // Set only after each existing file was copied, so a half-filled folder is never reported as
    // the backup.
    made = target;
    return true;
}

void TrimBackups(const std::string& backupRoot) {
    std::vector<std::string> backups = ListBackups(backupRoot);
    std::error_code ec;
    // With 12 folders the two oldest go. The name leaves the list even if its folder could not be
    // removed, so the loop ends either way.
    while (backups.size() > static_cast<size_t>(kBackupsKept)) {
        fs::remove_all(backups.front(), ec);
        backups.erase(backups.begin());
    }
}

}  // namespace

std::vector<std::string> ListBackups(const std::string& backupRoot) {
    std::vector<std::string> backups;
    std::error_code ec;
    // The error_code overloads do not throw: a backup root that does not exist yet gives an empty
    // list.
    for (fs::directory_iterator it(backupRoot, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) backups.push_back(it->path().string());
    }
    std::sort(backups.begin(), backups.end());  // timestamps sort by time
    return backups;
}

SaveResult SavePair(const std::string& folder, const std::string& tilesText, const std::string& segmentsText,
                    const std::string& backupRoot) {
    SaveResult result;
    // An earlier save cut off must be settled before its leftovers are overwritten.
    RecoverInterruptedSave(folder);
    const std::string tiles = Join(folder, LevelJson::TilesFileName);
    const std::string segments = Join(folder, LevelJson::SegmentsFileName);
    const std::string newTiles = tiles + kPendingSuffix;
    const std::string newSegments = segments + kPendingSuffix;
    const std::string marker = Join(folder, kMarkerName);
    auto discard = [&] {
        engine::Files::Remove(newTiles);
        engine::Files::Remove(newSegments);
    };
    if (!engine::Files::WriteTextDurable(newTiles, tilesText)) {
        result.error = "cannot write " + newTiles;
        discard();
        return result;
    }
    if (!engine::Files::WriteTextDurable(newSegments, segmentsText)) {
        result.error = "cannot write " + newSegments;
        discard();
        return result;
    }
    // Done before the marker and the renames, while the old pair still stands under its own names.
    // If the copy fails, the save stops with that pair untouched.
    if (!backupRoot.empty() && !BackUp(folder, backupRoot, result.backupFolder, result.error)) {
        discard();
        return result;
    }
    // From here on the new pair is whole on disk: a load finishes what this starts.
    if (!engine::Files::WriteTextDurable(marker, "both new files are complete\n")) {
        result.error = "cannot write " + marker;
        discard();
        return result;
    }
    // Between these two renames the folder holds one new and one old file; the marker is what lets
    // a later call tell this from a finished save.
    if (!engine::Files::Rename(newTiles, tiles) || !engine::Files::Rename(newSegments, segments)) {
        // Leave the marker: the next load completes the pair from what is left.
        result.error = "cannot rename the new files into " + folder;
        RecoverInterruptedSave(folder);
        return result;
    }
    // Removed only after both renames. A crash just before this leaves a marker without pending
    // files, which recovery clears silently.
    engine::Files::Remove(marker);
    if (!backupRoot.empty()) TrimBackups(backupRoot);
    result.ok = true;
    return result;
}

std::optional<std::string> RecoverInterruptedSave(const std::string& folder) {
    const std::string tiles = Join(folder, LevelJson::TilesFileName);
    const std::string segments = Join(folder, LevelJson::SegmentsFileName);
    const std::string newTiles = tiles + kPendingSuffix;
    const std::string newSegments = segments + kPendingSuffix;
    const std::string marker = Join(folder, kMarkerName);
    // Read before the renames below, which make the pending files disappear, since the message
    // depends on it.
    const bool pending = engine::Files::Exists(newTiles) || engine::Files::Exists(newSegments);
    if (engine::Files::Exists(marker)) {
        bool ok = true;
        // A missing pending file was already renamed before the cut, so each is handled on its
        // own. The call stands left of "&& ok" so that the second rename is tried even when the
        // first failed.
        if (engine::Files::Exists(newTiles)) ok = engine::Files::Rename(newTiles, tiles) && ok;
        if (engine::Files::Exists(newSegments)) ok = engine::Files::Rename(newSegments, segments) && ok;
        // The marker stays, so a later call can try again.
        if (!ok) return "LEMain:: an interrupted save could not be completed in " + folder;
        engine::Files::Remove(marker);
        return pending ? std::optional<std::string>("LEMain:: completed a save that was interrupted in " + folder)
                       : std::nullopt;
    }
    if (pending) {
        // Cut off before both new files were whole: the old pair stands.
        engine::Files::Remove(newTiles);
        engine::Files::Remove(newSegments);
        return "LEMain:: removed the unfinished files of an interrupted save in " + folder;
    }
    return std::nullopt;
}

}  // namespace LEFiles
