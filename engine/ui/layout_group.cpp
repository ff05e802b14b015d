/*
 * Lays children out by walking a running offset along one axis, and sizes text elements from what
 * their label measures. Both groups read a child's sizeDelta as it stands, so that size must be
 * settled beforehand to count in the same pass. Fitting the group itself comes last, once the
 * total is known.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/ui/label.hpp"

namespace engine::ui {

void VerticalLayoutGroup::ApplyLayout() {
    float y = paddingTop;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeSelf() || c.IsDestroyed()) continue;
        RectTransform& rt = RectOf(c);
        // Spacing goes only between placed children, so skipped ones leave no gap.
        if (placed++ > 0) y += spacing;
        float h = rt.sizeDelta.y;
        if (controlChildCrossSize) {
            rt.anchorMin = {0, 1};
            rt.anchorMax = {1, 1};
            rt.sizeDelta.x = -(paddingLeft + paddingRight);
            // With the anchors across the group, the pivot sits at pivot.x of the
            // inset box.
            rt.anchoredPosition.x = paddingLeft - (paddingLeft + paddingRight) * rt.pivot.x;
        } else {
            rt.anchorMin.y = rt.anchorMax.y = 1;
        }
        // y counts down from the group's top edge. With y = 10, h = 40 and a pivot at 0.5 the
        // pivot lands at -30, which puts the child's top at -10.
        rt.anchoredPosition.y = -y - h * (1 - rt.pivot.y);
        y += h;
    }
    y += paddingBottom;
    if (fitContent) RectOf(gameObject()).SetSizeWithCurrentAnchors(Axis::Vertical, y);
}

void HorizontalLayoutGroup::ApplyLayout() {
    float x = paddingLeft;
    int placed = 0;
    for (Transform* child : transform().children()) {
        GameObject& c = child->gameObject();
        if (!c.activeSelf() || c.IsDestroyed()) continue;
        RectTransform& rt = RectOf(c);
        if (placed++ > 0) x += spacing;
        float w = rt.sizeDelta.x;
        if (controlChildCrossSize) {
            rt.anchorMin = {0, 0};
            rt.anchorMax = {0, 1};
            rt.sizeDelta.y = -(paddingTop + paddingBottom);
            rt.anchoredPosition.y = paddingBottom - (paddingTop + paddingBottom) * rt.pivot.y;
        } else {
            rt.anchorMin.x = rt.anchorMax.x = 0;
        }
        // At x = 10, w = 40 and pivot 0.5 the pivot sits at 30, so the left edge is at x.
        rt.anchoredPosition.x = x + w * rt.pivot.x;
        x += w;
    }
    x += paddingRight;
    if (fitContent) RectOf(gameObject()).SetSizeWithCurrentAnchors(Axis::Horizontal, x);
}

void ContentSizeFitter::ApplyLayout() {
    auto* label = gameObject().GetComponent<Label>();
    if (!label) return;
    RectTransform& rt = RectOf(gameObject());
    if (fitWidth) {
        rt.SetSizeWithCurrentAnchors(Axis::Horizontal, label->PreferredSize(0).x + paddingLeft + paddingRight);
    }
    if (fitHeight) {
        // Read after the width fit above, because the text's height depends on the width it wraps
        // at.
        float width = rt.size().x - paddingLeft - paddingRight;
        float h = label->PreferredSize(label->wrap ? width : 0).y + paddingTop + paddingBottom;
        rt.SetSizeWithCurrentAnchors(Axis::Vertical, std::max(minHeight, h));
    }
}

}  // namespace engine::ui
