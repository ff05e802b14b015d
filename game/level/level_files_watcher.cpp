/*
 * Notices when the two level files change on disk and, at a run start, passes them to the loaders
 * if the pair survives a trial parse. MarkLoaded sets the folder and a new watch, which Update and
 * TakeChangedFiles both rely on. Update merely polls and logs. TakeChangedFiles asks the watch
 * itself, reads both texts and feeds the loaders after its checks, so a refused pair leaves the
 * levels in memory alone.
 */
#include "game/level/level_files_watcher.hpp"

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/files.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/segment_loader.hpp"
#include "game/level/tile_loader.hpp"

namespace {

// The editor's pair-safe save: both files written beside the old ones, then this
// marker, then the renames.
constexpr const char* kSaveMarker = "LevelData.saving";
constexpr const char* kPendingSuffix = ".saving";

std::string In(const std::string& folder, std::string_view name) {
    return (std::filesystem::path(folder) / std::string(name)).string();
}

}  // namespace

void LevelFilesWatcher::Awake() {
    Instance = this;
    MarkLoaded();
}

void LevelFilesWatcher::OnDestroy() {
    // A newer watcher may have taken Instance in its own Awake; clearing it unconditionally would
    // unset that one.
    if (Instance == this) Instance = nullptr;
}

void LevelFilesWatcher::MarkLoaded() {
    folder_ = engine::Files::ContentDir();
    watch_ = engine::FileWatch({In(folder_, LevelJson::TilesFileName), In(folder_, LevelJson::SegmentsFileName)});
    noticed_ = false;
    nextPoll_ = engine::Time::realtimeSinceStartup() + kPollSeconds;
}

void LevelFilesWatcher::Update() {
    // Once a change is noticed, polling stops until TakeChangedFiles or MarkLoaded resets the
    // flag, so a pending change is logged once and not at every poll.
    if (noticed_ || engine::Time::realtimeSinceStartup() < nextPoll_) return;
    nextPoll_ = engine::Time::realtimeSinceStartup() + kPollSeconds;
    if (!watch_.Changed()) return;
    noticed_ = true;
    engine::Log::Info("LevelFilesWatcher:: the level files in " + folder_ + " changed; the next run start reads them");
}

bool LevelFilesWatcher::TakeChangedFiles() {
    // Asks the watch directly, since a change can fall between two polls while noticed_ is still
    // false.
    if (!watch_.Changed()) return false;
    noticed_ = true;
    const std::string tilesPath = In(folder_, LevelJson::TilesFileName);
    const std::string segmentsPath = In(folder_, LevelJson::SegmentsFileName);
    auto keep = [&](const std::string& why) {
        engine::Log::Warning("LevelFilesWatcher:: the changed level files are not taken: " + why +
                             "; the game keeps the levels it has");
    };
    if (engine::Files::Exists(In(folder_, kSaveMarker)) || engine::Files::Exists(tilesPath + kPendingSuffix) ||
        engine::Files::Exists(segmentsPath + kPendingSuffix)) {
        // Seen again at the next run start, once the save is through.
        keep("a save is still writing them");
        return false;
    }
    // Whatever comes of it, this state of the files has had its answer.
    watch_.MarkSeen();
    noticed_ = false;
    std::string why;
    // Each file is read once: the strings checked below are the same ones the loaders get, so a
    // later write cannot replace the text between check and use.
    auto tilesText = engine::Files::ReadText(tilesPath, why);
    if (!tilesText) {
        keep("cannot read " + tilesPath + ": " + why);
        return false;
    }
    auto segmentsText = engine::Files::ReadText(segmentsPath, why);
    if (!segmentsText) {
        keep("cannot read " + segmentsPath + ": " + why);
        return false;
    }
    // What the loaders would refuse at a start.
    const TilesParseResult tiles = ParseTilesText(*tilesText, LevelParseMode::Game);
    if (!tiles.fileRead) {
        keep(std::string(LevelJson::TilesFileName) + " is not JSON with a \"Tiles\" list");
        return false;
    }
    if (tiles.dictionary.empty()) {
        keep(std::string(LevelJson::TilesFileName) + " holds no tile the game can play");
        return false;
    }
    // Segments are parsed against the tiles' dictionary, so the tiles have to come first. The
    // parsed results are dropped; the loaders start again from the text.
    if (!ParseSegmentsText(*segmentsText, tiles.dictionary, false, LevelParseMode::Game).fileRead) {
        keep(std::string(LevelJson::SegmentsFileName) + " is not JSON with a \"Segments\" list");
        return false;
    }
    // Both loaders must exist before either is fed, or new tiles could end up beside old segments.
    if (!TileLoader::Instance || !SegmentLoader::Instance) return false;
    engine::Log::Info("LevelFilesWatcher:: the level files in " + folder_ + " changed; this run plays the new ones");
    // The loaders' own reading, with the lines they write at a start.
    TileLoader::Instance->GenerateData(*tilesText);
    SegmentLoader::Instance->GenerateData(*segmentsText);
    return true;
}
