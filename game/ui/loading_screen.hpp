#pragma once
// The loading screen of the start-up: the park backdrop with the logo and the
// heroine running with her cat (the main panel), and a spinner with "Loading..."
// (the loading panel). The preloader switches both off when the next scene opens.
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace LoadingScreen {

struct Panels {
    engine::GameObject* loadingPanel = nullptr;
    engine::GameObject* mainPanel = nullptr;
    engine::GameObject* logo = nullptr;
};

Panels Build(engine::Scene& scene);

}  // namespace LoadingScreen
