/*
 * Three small visual helpers: a routine that adds dots to a label, a steady spinner, and a sprite
 * stretched over the camera's view. For the last, Fit gathers the measurements and ScaleFor does
 * the arithmetic.
 */
#include "game/ui/widgets/three_dots.hpp"

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/label.hpp"

void ThreeDots::OnEnable() {
    // Ends the routine of an earlier enable, or two would write to the label by turns.
    StopAllRoutines();
    StartRoutine(IDots());
}

engine::Routine ThreeDots::IDots() {
    if (!myText) myText = gameObject().GetComponent<engine::ui::Label>();
    std::string working = prefixText;
    while (gameObject().activeInHierarchy()) {
        working += ".";
        co_await engine::WaitForSeconds{delayBetweenDots};
        // With the prefix "Loading" a fourth dot makes 11 characters, over the limit of 10, so the
        // text drops back to one dot.
        if (working.size() > prefixText.size() + 3) working = prefixText + ".";
        if (myText) myText->SetText(working);
    }
}

void RotateMe::Update() {
    angle_ += rotationSpeed * engine::Time::deltaTime();
    gameObject().transform().SetLocalRotation(engine::Quat::AboutZ(-angle_));
}

engine::Vec3 FullscreenSprite::ScaleFor(engine::Vec2 spriteSize, float orthographicSize, engine::Vec2 screen,
                                        engine::Vec3 parentScale) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || screen.y <= 0) return {1, 1, 1};
    float s = orthographicSize;
    // With half height 5, a 1920 x 1080 screen and a 4 x 2 sprite, the view is 17.78 x 10 and the
    // scale 4.44 x 5.
    engine::Vec3 scale{(2 * s / screen.y * screen.x) / spriteSize.x, 2 * s / spriteSize.y, 1};
    if (parentScale.x != 0) scale.x /= parentScale.x;
    if (parentScale.y != 0) scale.y /= parentScale.y;
    if (parentScale.z != 0) scale.z /= parentScale.z;
    return scale;
}

void FullscreenSprite::Fit() {
    auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    auto* camera = engine::Camera::Main();
    if (!sprite || !camera) return;
    auto& t = gameObject().transform();
    // With its own scale at 1, lossyScale gives the parents' share alone; otherwise a second Fit
    // would divide by the result of the first.
    t.SetLocalScale({1, 1, 1});
    engine::Vec3 parents = t.lossyScale();
    engine::Vec2 size = sprite->size.x > 0 && sprite->size.y > 0 ? sprite->size : sprite->sprite.worldSize();
    t.SetLocalScale(ScaleFor(size, camera->orthographicSize, engine::Camera::ScreenSize(), parents));
}
