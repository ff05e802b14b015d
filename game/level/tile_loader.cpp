#include "game/level/tile_loader.hpp"

#include <memory>

#include "engine/platform/files.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "game/level/level_file_writer.hpp"

void TileLoader::Awake() { Instance = this; }

void TileLoader::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TileLoader::Load() {
    // A load still running for an earlier scene start would overwrite this one.
    if (loadRoutine_) StopRoutine(loadRoutine_);
    loadingProgress = TileLoadingProgress::InProgress;
    TilesDictionary.clear();
    loadRoutine_ = StartRoutine(GetDataFromURL(std::string(LevelJson::TilesFileName)));
}

engine::Routine TileLoader::GetDataFromURL(std::string url) {
    std::shared_ptr<engine::FileRequest> request = engine::FileRequest::GetContent(url);
    co_await engine::WaitForRequest{request.get()};
    if (!request->Succeeded()) {
        loadingProgress = TileLoadingProgress::Error;
        engine::Log::Error("TileLoader:: GetDataFromURL: An error occured. Error:\n" + request->error());
        co_return;
    }
    GenerateData(request->text());
}

void TileLoader::GenerateData(std::string_view text) {
    TilesParseResult parsed = ParseTilesText(text, LevelParseMode::Game);
    for (const LevelDataProblem& notice : parsed.notices) engine::Log::Warning("TileLoader:: GenerateData: " + notice.ToString());
    for (const LevelDataProblem& problem : parsed.problems) engine::Log::Error("TileLoader:: GenerateData: " + problem.ToString());
    if (!parsed.fileRead) {
        // Nothing usable: the segments loader must not wait for this file forever.
        loadingProgress = TileLoadingProgress::Error;
        return;
    }
    TilesDictionary = std::move(parsed.dictionary);
    loadingProgress = TileLoadingProgress::Completed;
}
