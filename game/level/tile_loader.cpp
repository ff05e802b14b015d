#include "game/level/tile_loader.hpp"

#include <future>
#include <memory>
#include <system_error>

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
    // Parsing the file took several milliseconds in one frame: what the request has read
    // by now is parsed beside the frames until it reports, and used if it is what it reports.
    std::future<ParsedText> parsing;
    try {
        parsing = std::async(std::launch::async, [text = request->text()]() mutable {
            ParsedText parsed{std::move(text), {}};
            parsed.result = ParseTilesText(parsed.text, LevelParseMode::Game);
            return parsed;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the text is parsed when the request reports.
    }
    co_await engine::WaitForRequest{request.get()};
    const bool parsedEarly = parsing.valid();
    ParsedText early;
    if (parsedEarly) early = parsing.get();
    if (!request->Succeeded()) {
        loadingProgress = TileLoadingProgress::Error;
        engine::Log::Error("TileLoader:: GetDataFromURL: An error occured. Error:\n" + request->error());
        co_return;
    }
    if (parsedEarly && early.text == request->text()) {
        TakeParsed(std::move(early.result));
    } else {
        GenerateData(request->text());
    }
}

void TileLoader::GenerateData(std::string_view text) { TakeParsed(ParseTilesText(text, LevelParseMode::Game)); }

void TileLoader::TakeParsed(TilesParseResult parsed) {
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
