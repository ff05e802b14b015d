#pragma once
// The loading scene: starts the services and chooses the tutorial or the main scene.
#include "engine/routines/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"

class Preloader : public engine::Behaviour<Preloader> {
public:
    engine::GameObject* loadingPanel = nullptr;
    engine::GameObject* mainPanel = nullptr;

    void Awake() override;

private:
    engine::Routine IStartUp();
};
