#pragma once
// Stacks the active children of an element (lists, menus, the drop-down's items).
// A vertical group puts its children top to bottom, each stretched across its width
// (controlChildWidth) with its own height kept; with fitContent the group's own
// height becomes the stack's. The horizontal group does the same left to right.
// Layout runs before every pointer pass and every draw.
#include "engine/ui/graphic.hpp"

namespace engine::ui {

class LayoutGroup : public Component {
public:
    float spacing = 0;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    bool controlChildCrossSize = true;  // stretch children across the group
    bool fitContent = true;             // the group's size along the stack follows its children

    virtual void ApplyLayout() = 0;
};

class VerticalLayoutGroup : public UiBehaviour<VerticalLayoutGroup, LayoutGroup> {
public:
    void ApplyLayout() override;
};

class HorizontalLayoutGroup : public UiBehaviour<HorizontalLayoutGroup, LayoutGroup> {
public:
    void ApplyLayout() override;
};

// Sizes an element with a Label to its text: the height of the text wrapped at the
// element's width (fitHeight), the width of the unwrapped text (fitWidth). Inside a
// vertical group this gives rows as tall as their text (message boxes, mission lists).
class ContentSizeFitter : public UiBehaviour<ContentSizeFitter, LayoutGroup> {
public:
    bool fitWidth = false;
    bool fitHeight = true;
    float minHeight = 0;
    void ApplyLayout() override;
};

}  // namespace engine::ui
