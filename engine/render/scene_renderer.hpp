#pragma once
// Drawing of the loaded scenes, installed by App::Init as the App's scene renderer:
// every active camera (lowest depth first) draws every enabled sprite renderer and
// particle emitter on its layers, sorted by order; then the immediate-draw list
// goes through the main camera; then the overlays (the UI) in their order.
#include <functional>

namespace engine {

class Camera;
class Renderer;

class SceneRendering {
public:
    // The App's scene renderer.
    static void DrawScenes(Renderer& renderer);
    // The first camera DrawScenes draws clears the whole frame (a clear ignores
    // clips), so nothing drawn before it would show.
    static bool FirstCameraClears();
    // One camera's view of the world (no clearing, no overlays).
    static void DrawWorld(Renderer& renderer, const Camera& camera);

    // Called after the cameras and the immediate list, lowest order first (equal
    // orders: first added first). Returns an id for RemoveOverlay.
    using Overlay = std::function<void(Renderer&)>;
    static int AddOverlay(int order, Overlay overlay);
    static void RemoveOverlay(int id);
    static size_t OverlayCount();

    // Sprites and particles drawn in the last DrawWorld (culled ones not counted).
    static int lastDrawCount();
};

}  // namespace engine
