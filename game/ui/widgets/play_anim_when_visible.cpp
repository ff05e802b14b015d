/*
 * Fires an animator trigger when the object's sprite goes from unseen to seen. LateUpdate compares
 * this frame's answer with the last one in wasVisible_, so a sprite that stays in view does not
 * fire again.
 */
#include "game/ui/widgets/play_anim_when_visible.hpp"

#include "engine/render/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"

void PlayAnimWhenVisible::Awake() {
    if (!animToPlay) animToPlay = gameObject().GetComponent<engine::Animator>();
}

bool PlayAnimWhenVisible::IsVisible() const {
    const auto* sprite = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!sprite || !sprite->enabled() || !gameObject().activeInHierarchy()) return false;
    const engine::Rect box = sprite->bounds();
    // The culling mask has one bit per layer: layer 5 is tested as 32.
    const uint32_t layerBit = 1u << gameObject().layer();
    for (const engine::Camera* camera : engine::Camera::AllActive()) {
        if ((camera->cullingMask & layerBit) && camera->ViewRect().Overlaps(box)) return true;
    }
    return false;
}

void PlayAnimWhenVisible::LateUpdate() {
    const bool visible = IsVisible();
    if (visible && !wasVisible_ && animToPlay && !triggerString.empty()) animToPlay->SetTrigger(triggerString);
    wasVisible_ = visible;
}
