#pragma once
// The game's scenes by build index: 0 loading, 1 tutorial, 2 main, 3 level editor.
namespace GameScenes {

inline constexpr int LoadingScene = 0;
inline constexpr int TutorialScene = 1;
inline constexpr int MainScene = 2;
inline constexpr int LevelEditorScene = 3;

void RegisterAll();

// Starts the game's process-wide records and services afresh, as a new launch has
// them: for a program that makes one app after another (tests, benchmarks).
void ResetProcessState();

}  // namespace GameScenes
