/*
 * Pins a rectangle's top edge each frame and raises its bottom edge above the banner, so the
 * layout follows a banner that appears or goes.
 */
#include "game/ui/ad_adjuster.hpp"

#include "engine/ui/rect_transform.hpp"
#include "game/online/kw_adverts.hpp"

float AdAdjuster::BottomOffsetFor(bool bannerShowing, float bannerPixels, float pixelsPerUnit) {
    if (!bannerShowing) return 0;
    // Turns pixels into rectangle units: 100 pixels at 2 per unit give 50, and the offset makes
    // 60.
    float units = pixelsPerUnit > 0 ? bannerPixels / pixelsPerUnit : bannerPixels;
    return units + pixelOffset;
}

void AdAdjuster::Update() {
    if (!mainRectHolder) return;
    auto top = mainRectHolder->offsetMax();
    mainRectHolder->SetOffsetMax({top.x, 0});
    auto bottom = mainRectHolder->offsetMin();
    // The rect's scale (a walk up its parents) matters only under a banner.
    bool banner = KWAdverts::IsBannerShowing();
    float perUnit = banner ? mainRectHolder->PixelsPerUnit().y : 0;
    mainRectHolder->SetOffsetMin({bottom.x, BottomOffsetFor(banner, KWAdverts::BannerHeightWithoutPadding(), perUnit)});
}
