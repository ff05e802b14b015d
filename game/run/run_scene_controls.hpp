#pragma once
// What a run controller drives, the main game's and the tutorial's alike: the
// scene's level, heroine and pickup controllers, the fade overlay and the camera.
#include "engine/scene/game_object.hpp"
#include "engine/scene/transform.hpp"

class EnvironmentController;
class PlayerController;
class TileController;
class PowerupController;
class GummyController;
class RunCamera;

struct RunSceneControls {
    EnvironmentController* environmentControl = nullptr;
    PlayerController* playerControl = nullptr;
    TileController* tileControl = nullptr;
    PowerupController* powerupControl = nullptr;
    GummyController* gummyControl = nullptr;
    engine::GameObject* lightOverlay = nullptr;  // with the clips "FadeIn" and "FadeOut"
    engine::Transform* cameraTrans = nullptr;
    RunCamera* runCamera = nullptr;  // on the camera: its framing
    int groundMask = 0;  // the layers of the heroine's ground check

    // The scene's start: 120 frames a second, both level files loading, the music.
    static void StartRunScene();
    // The camera by the target, framed for the window (RunFraming).
    void PlaceCameraBy(const engine::Transform& target);
};
