#pragma once
// Keeps a full-screen UI rectangle clear of the banner advert at the bottom.
#include "engine/scene/component.hpp"

namespace engine::ui {
class RectTransform;
}

class AdAdjuster : public engine::Behaviour<AdAdjuster> {
public:
    engine::ui::RectTransform* mainRectHolder = nullptr;
    static constexpr int pixelOffset = 10;

    void Update() override;
    // The bottom offset (rectangle units) for a banner of this many screen pixels.
    static float BottomOffsetFor(bool bannerShowing, float bannerPixels, float pixelsPerUnit);
};
