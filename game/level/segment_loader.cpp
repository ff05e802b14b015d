/*
 * Turns the segments file into lists indexed by environment and role. Load starts a routine that
 * waits for the tiles, reads the file and passes its text to GenerateData, which parses it against
 * the tiles dictionary and replaces Segments. If the tiles or the file fail to load, the routine
 * ends early and the earlier segments remain.
 */
#include "game/level/segment_loader.hpp"

#include <memory>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/tile_loader.hpp"

void SegmentLoader::Awake() { Instance = this; }

void SegmentLoader::OnDestroy() {
    // A loader that is no longer the registered one must not unregister its successor.
    if (Instance == this) Instance = nullptr;
}

void SegmentLoader::Load() {
    onlyTestSegments = TempData::fromLevelEditor;
    // A second Load drops the routine of the first, so that two reads don't both end in
    // GenerateData.
    if (loadRoutine_) StopRoutine(loadRoutine_);
    loadRoutine_ = StartRoutine(GetDataFromURL(std::string(LevelJson::SegmentsFileName)));
}

engine::Routine SegmentLoader::GetDataFromURL(std::string url) {
    const engine::WaitWhile tilesLoading{[] {
        return TileLoader::Instance && TileLoader::Instance->loadingProgress == TileLoadingProgress::InProgress;
    }};
    // The condition also turns false when no tile loader exists, which is why the next check is
    // needed before its progress is read.
    co_await tilesLoading;
    if (!TileLoader::Instance) {
        engine::Log::Error("SegmentLoader:: GetDataFromURL: there is no tile loader; segments not loaded");
        co_return;
    }
    if (TileLoader::Instance->loadingProgress == TileLoadingProgress::Error) co_return;
    // The routine holds the request across the wait, since WaitForRequest is given only a raw
    // pointer.
    std::shared_ptr<engine::FileRequest> request = engine::FileRequest::GetContent(url);
    co_await engine::WaitForRequest{request.get()};
    if (!request->Succeeded()) {
        engine::Log::Error("SegmentLoader:: GetDataFromURL: An error occured. Error:\n" + request->error());
        co_return;
    }
    GenerateData(request->text());
}

void SegmentLoader::GenerateData(std::string_view text) {
    static const TilesDictionaryMap noTiles;
    const TilesDictionaryMap& tiles = TileLoader::Instance ? TileLoader::Instance->TilesDictionary : noTiles;
    SegmentsParseResult parsed = ParseSegmentsText(text, tiles, onlyTestSegments, LevelParseMode::Game);
    for (const LevelDataProblem& problem : parsed.problems) {
        engine::Log::Error("SegmentLoader:: GenerateData: " + problem.ToString());
    }
    if (!parsed.fileRead) return;  // the segments stay as they were
    // Copied before the move below empties the parsed list; a normal run clears what an earlier
    // test run left.
    testSegments = onlyTestSegments ? parsed.segments : std::vector<SegmentFileEntry>{};
    Segments = Sort(std::move(parsed.segments));
}

const std::vector<SegmentData>& SegmentLoader::SegmentsOf(EnvironmentType environment, SegmentType type) const {
    static const std::vector<SegmentData> none;
    auto e = static_cast<size_t>(environment);
    auto t = static_cast<size_t>(type);
    // Covers the time before the first parse, when Segments is still empty.
    if (e >= Segments.size() || t >= Segments[e].types.size()) return none;
    return Segments[e].types[t].segmentData;
}

std::vector<SegmentLoader::SegmentEnvironments> SegmentLoader::EmptySegments() {
    std::vector<SegmentEnvironments> segments(static_cast<size_t>(EnumCount<EnvironmentType>()));
    for (auto& environment : segments) environment.types.resize(static_cast<size_t>(EnumCount<SegmentType>()));
    return segments;
}

std::vector<SegmentLoader::SegmentEnvironments> SegmentLoader::Sort(std::vector<SegmentFileEntry> entries) {
    auto segments = EmptySegments();
    for (SegmentFileEntry& entry : entries) {
        // Environment and type index directly, so they must be values within the sizes
        // EmptySegments gave the lists.
        segments[static_cast<size_t>(entry.environment)].types[static_cast<size_t>(entry.type)].segmentData.push_back(
            std::move(entry.data));
    }
    return segments;
}
