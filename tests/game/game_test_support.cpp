// The game's part of every test's fresh start (its records and services reset, its
// scenes registered for HeadlessTest::LoadGameScene) and the command that starts the game.
#include <sstream>
#include <string>
#include <vector>

#include "game/run/game_scenes.hpp"
#include "test_support.hpp"

namespace {

const bool installed = [] {
    auto& hooks = testing_support::Game();
    hooks.resetGlobals = GameScenes::ResetProcessState;
    hooks.registerScenes = [] { GameScenes::RegisterAll(); };
    return true;
}();

}  // namespace

namespace testing_support {

std::vector<std::string> GameArgv() {
    std::vector<std::string> words;
#ifdef CRANKY_GAME_LAUNCHER
    // The emulator and its options, separated by spaces.
    std::istringstream launcher(CRANKY_GAME_LAUNCHER);
    for (std::string word; launcher >> word;) words.push_back(word);
#endif
    words.push_back(CRANKY_GAME_BINARY);
    return words;
}

std::string GameCommand() {
    std::string command;
    for (const auto& word : GameArgv()) command += (command.empty() ? "" : " ") + word;
    return command;
}

}  // namespace testing_support
