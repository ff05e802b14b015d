#pragma once
// engine/ui: the retained UI toolkit. Widgets are components on scene objects under
// a Canvas; layout is RectTransform (anchors, pivot, anchored position, size delta)
// on a 1920 x 1080 reference canvas scaled to the window; pointer and touch presses
// go to the top-most raycast target through the EventSystem. Include this header
// for all of it; ui_factory.hpp builds the usual widgets, ui_driver.hpp presses them
// by name in tests.
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/number_format.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/scrollbar.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_driver.hpp"
#include "engine/ui/ui_event.hpp"
#include "engine/ui/ui_factory.hpp"
