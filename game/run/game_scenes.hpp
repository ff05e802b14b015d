#pragma once
// The game's scenes by build index: 0 loading, 1 tutorial, 2 main, 3 level editor.
namespace GameScenes {

inline constexpr int LoadingScene = 0;
inline constexpr int TutorialScene = 1;
inline constexpr int MainScene = 2;
inline constexpr int LevelEditorScene = 3;

void RegisterAll();

}  // namespace GameScenes
