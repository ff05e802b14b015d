#pragma once
// Assembles the level editor scene: its camera, the game's template catalogs, the
// main bar, the hierarchy, the log window, the list windows and the name prompt.
#include "engine/scene/scene.hpp"

namespace LEScene {
void Build(engine::Scene& scene);
}
