#pragma once
// The options of the cranky-nanu program.
#include <optional>
#include <string>
#include <vector>

#include "game/core/enums.hpp"

struct CommandLine {
    bool headless = false;
    long long frames = -1;
    float dt = 1.0f / 120.0f;
    std::string scene;  // name or build index; empty: the loading scene
    bool editor = false;  // the level editor, which leaves the saved progress alone
    std::string dataDir;
    std::string contentDir;
    std::optional<unsigned long long> seed;
    bool summary = false;
    std::string screenshot;
    int width = 1280;  // --size
    int height = 720;
    bool help = false;
    bool version = false;
    // --record FILE writes the run's replay; --replay FILE plays one back.
    std::string record;
    std::string replay;
    bool checkContent = false;
    std::string checkContentDir;
    // --start: the mode of the run to start (None: no run), its stage counted from 1,
    // and --env, its environment.
    GameMode startMode = GameMode::None;
    int startStage = 1;
    EnvironmentType startEnvironment = EnvironmentType::Park;
    // --level: the heroine's and pet's level for --start (0: as saved); above
    // their last level counts as their last.
    static constexpr int TopLevel = 1000;
    int startLevel = 0;
    bool autoplay = false;
    // --soak SECONDS: that much play under the soak driver (implies --autoplay).
    float soakSeconds = 0;

    static constexpr double kMinFrameTime = 0.0001;
    static constexpr double kMaxFrameTime = 1.0;

    // Parses argv; on a bad option, error names it and the result is empty.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    // A --start stage past the environment's stages (none in an environment
    // without stages): the one-line error; none when the start can be played.
    std::optional<std::string> CheckStartStage(int stagesInEnvironment) const;
};
