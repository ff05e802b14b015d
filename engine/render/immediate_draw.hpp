#pragma once
// Lines and quads in world coordinates, queued during the frame and drawn through
// the main camera after every camera has drawn the scene; the list is emptied
// after each frame's drawing.
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Camera;
class Renderer;

class ImmediateDraw {
public:
    static void Line(Vec2 a, Vec2 b, Color color, float thicknessPixels = 1);
    // Filled convex quad, corners in order.
    static void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color);
    // A world rect (x, y: lower-left), filled or as four lines.
    static void Box(const Rect& world, Color color, bool filled = false, float thicknessPixels = 1);

    static size_t Count();
    static void Clear();
    // Drops the oldest shapes queued (those of a frame that was not drawn).
    static void DropFirst(size_t count);
    // Draws the queued shapes through the camera (the scene renderer does this).
    static void Flush(Renderer& renderer, const Camera* camera);
};

}  // namespace engine
