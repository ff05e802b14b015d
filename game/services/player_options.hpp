#pragma once
// The player's own settings beside sound and music, stored with them and written at
// once: softer flashes and fades, a high-contrast outline on obstacles, the ghost of
// the best run, and the window's fullscreen choice.
#include "engine/core/event.hpp"

namespace PlayerOptions {

// The hit flash and the screen fades softened.
bool ReduceFlashing();
void SetReduceFlashing(bool on);
// Obstacles drawn with their dark outline whatever the remote value says.
bool ObstacleOutline();
void SetObstacleOutline(bool on);
// On a stage played before, the best run's ghost runs beside the heroine (on by default).
bool ShowGhost();
void SetShowGhost(bool on);
// The window's fullscreen choice, applied at the next start too.
bool Fullscreen();
void SetFullscreen(bool on);

// Raised after any of them changed.
engine::Event<>& changed();

}  // namespace PlayerOptions
