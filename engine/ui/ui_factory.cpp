/*
 * Builds ready-made widgets by creating scene objects, adding components and setting anchors. The
 * larger builders use the smaller ones: an element is made under its parent, an image or label is
 * added, then the widget component is attached and its parts are placed. Child names matter,
 * because toggles, sliders and scroll views look up their parts by path. Colours and font sizes
 * are taken from one shared theme at build time, so a later change to it affects just the widgets
 * built afterwards.
 */
#include "engine/ui/ui_factory.hpp"

#include "engine/scene/scene_manager.hpp"

namespace engine::ui {

UiTheme& UiTheme::Default() {
    // One instance for the whole program, made on first use and returned by mutable reference, so
    // a caller can restyle what is built next.
    static UiTheme theme;
    return theme;
}

GameObject& CreateCanvas(std::string name, int sortOrder, Scene* scene) {
    GameObject& o = GameObject::Create(std::move(name), scene);
    o.AddComponent<Canvas>().sortOrder = sortOrder;
    return o;
}

GameObject& CreateElement(std::string name, GameObject& parent, Vec2 size) {
    // The new object goes into its parent's scene, so a hierarchy is not split between scenes.
    GameObject& o = GameObject::Create(std::move(name), &parent.scene());
    o.transform().SetParent(&parent.transform(), false);
    RectOf(o).sizeDelta = size;
    return o;
}

Image& CreatePanel(std::string name, GameObject& parent, Vec2 size, Color color, float cornerRadius) {
    auto& img = CreateElement(std::move(name), parent, size).AddComponent<Image>(color);
    img.cornerRadius = cornerRadius;
    return img;
}

Image& CreateImage(std::string name, GameObject& parent, Vec2 size, std::string sprite) {
    auto& img = CreateElement(std::move(name), parent, size).AddComponent<Image>(std::move(sprite));
    img.preserveAspect = true;
    return img;
}

Label& CreateLabel(std::string name, GameObject& parent, Vec2 size, std::string text, float fontSize, Color color) {
    return CreateElement(std::move(name), parent, size).AddComponent<Label>(std::move(text), fontSize, color);
}

Button& CreateButton(std::string name, GameObject& parent, Vec2 size, std::string text) {
    const UiTheme& t = UiTheme::Default();
    Image& bg = CreatePanel(std::move(name), parent, size, t.button, t.cornerRadius);
    GameObject& o = bg.gameObject();
    auto& button = o.AddComponent<Button>();
    Label& label = CreateLabel("Label", o, size, std::move(text), t.fontSize, t.buttonText);
    // Stretching with margins ties the label to the button's rect, so it follows when the button
    // is resized later.
    RectOf(label.gameObject()).Stretch(10, 4, 10, 4);
    label.alignment = TextAlign::Center;
    label.autoSize = true;
    return button;
}

Toggle& CreateToggle(std::string name, GameObject& parent, Vec2 size, std::string text) {
    const UiTheme& t = UiTheme::Default();
    GameObject& o = CreateElement(std::move(name), parent, size);
    // The whole row takes the press, not only the box.
    o.AddComponent<Image>(Color::Clear());
    auto& toggle = o.AddComponent<Toggle>();
    // The row height sets all the proportions: at 50 the box is 50 square, the check is 30 square
    // and inset by 10, and the label starts at 64.
    float box = size.y;
    Image& bg = CreatePanel("Background", o, {box, box}, t.field, 6);
    RectOf(bg.gameObject()).Place({0, 0.5f}, {0, 0}, {box, box});
    // With the pivot on the left edge, an offset of 0 puts the box flush with the start of the
    // row.
    RectOf(bg.gameObject()).pivot = {0, 0.5f};
    // The first graphic on the toggle itself is the clear row image, where a tint would not show,
    // so the box is named instead.
    toggle.targetGraphicPath = "Background";
    Image& check = CreatePanel("Checkmark", o, {box * 0.6f, box * 0.6f}, t.accent, 4);
    RectOf(check.gameObject()).Place({0, 0.5f}, {box * 0.2f, 0}, {box * 0.6f, box * 0.6f});
    RectOf(check.gameObject()).pivot = {0, 0.5f};
    check.raycastTarget = false;
    Label& label = CreateLabel("Label", o, size, std::move(text), t.fontSize * 0.9f, t.text);
    RectOf(label.gameObject()).Stretch(box + 14, 0, 0, 0);
    label.wrap = false;
    return toggle;
}

Slider& CreateSlider(std::string name, GameObject& parent, Vec2 size, float minValue, float maxValue) {
    const UiTheme& t = UiTheme::Default();
    Image& track = CreatePanel(std::move(name), parent, size, t.track, size.y / 2);
    GameObject& o = track.gameObject();
    auto& slider = o.AddComponent<Slider>();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    // Comes after the range, because the setter clamps to it: a range from 5 to 10 would otherwise
    // keep the initial 0, which lies outside.
    slider.SetValueWithoutNotify(minValue);
    GameObject& fillArea = CreateElement("Fill Area", o);
    RectOf(fillArea).Stretch();
    Image& fill = CreatePanel("Fill", fillArea, {0, 0}, t.accent, size.y / 2);
    RectOf(fill.gameObject()).anchorMin = {0, 0};
    // With a zero sizeDelta the fill is exactly as wide as its anchor span, so it starts empty and
    // the slider widens it by moving the anchors.
    RectOf(fill.gameObject()).anchorMax = {0, 1};
    RectOf(fill.gameObject()).sizeDelta = {0, 0};
    fill.raycastTarget = false;
    GameObject& slide = CreateElement("Handle Slide Area", o);
    // Insets the travel by half the height at both ends. A slider of 300 by 20 gives the handle's
    // centre 280 units of travel, with a handle 32 across.
    RectOf(slide).Stretch(size.y / 2, 0, size.y / 2, 0);
    float hs = size.y * 1.6f;
    Image& handle = CreatePanel("Handle", slide, {hs, hs}, Color::White(), hs / 2);
    RectOf(handle.gameObject()).anchorMin = RectOf(handle.gameObject()).anchorMax = {0, 0.5f};
    // The slider's own graphic is the track; the path sends the state tint to the handle instead.
    slider.targetGraphicPath = "Handle Slide Area/Handle";
    // The parts did not exist when the value was set above, so their anchors are placed now.
    slider.UpdateVisuals();
    return slider;
}

Dropdown& CreateDropdown(std::string name, GameObject& parent, Vec2 size, const std::vector<std::string>& options) {
    const UiTheme& t = UiTheme::Default();
    Image& bg = CreatePanel(std::move(name), parent, size, t.field, 8);
    GameObject& o = bg.gameObject();
    auto& dropdown = o.AddComponent<Dropdown>();
    // A low dropdown still gets usable rows: a height of 30 gives rows of 40.
    dropdown.itemHeight = std::max(40.0f, size.y);
    dropdown.itemFontSize = t.fontSize * 0.8f;
    Label& caption = CreateLabel("Label", o, size, "", t.fontSize * 0.8f, t.fieldText);
    // The right margin equals the width of the arrow's square, so a long caption does not run
    // under it.
    RectOf(caption.gameObject()).Stretch(14, 0, size.y, 0);
    caption.wrap = false;
    // Option texts are shown as written, without markup being interpreted.
    caption.richText = false;
    caption.autoSize = true;
    Label& arrow = CreateLabel("Arrow", o, {size.y, size.y}, "\u25BC", t.fontSize * 0.6f, t.fieldText);
    RectOf(arrow.gameObject()).Place({1, 0.5f}, {-size.y / 2, 0}, {size.y, size.y});
    arrow.alignment = TextAlign::Center;
    arrow.richText = false;
    dropdown.AddOptions(options);
    return dropdown;
}

InputField& CreateInputField(std::string name, GameObject& parent, Vec2 size, std::string placeholder,
                             LineType lineType) {
    const UiTheme& t = UiTheme::Default();
    Image& bg = CreatePanel(std::move(name), parent, size, t.field, 6);
    auto& field = bg.gameObject().AddComponent<InputField>();
    field.placeholder = std::move(placeholder);
    field.lineType = lineType;
    field.color = t.fieldText;
    // Caps the text at 60% of the field's height: a theme size of 30 gives 25.5, but a field 40
    // high limits it to 24. The multi-line case below drops the cap, as its height is shared by
    // several lines.
    field.fontSize = std::min(t.fontSize * 0.85f, size.y * 0.6f);
    if (lineType == LineType::MultiLine) field.fontSize = t.fontSize * 0.8f;
    return field;
}

ScrollView& CreateScrollView(std::string name, GameObject& parent, Vec2 size, bool vertical, bool horizontal) {
    Image& bg = CreatePanel(std::move(name), parent, size, Color{0, 0, 0, 0.25f}, 0);
    GameObject& o = bg.gameObject();
    auto& view = o.AddComponent<ScrollView>();
    view.vertical = vertical;
    view.horizontal = horizontal;
    GameObject& viewport = CreateElement("Viewport", o);
    RectOf(viewport).Stretch();
    viewport.AddComponent<RectMask>();
    viewport.AddComponent<Image>(Color::Clear());
    GameObject& content = CreateElement("Content", viewport);
    RectTransform& cr = RectOf(content);
    cr.anchorMin = {0, 1};
    // A view that scrolls sideways only gets a content with its own width, at first that of the
    // view. In the other cases the anchors span the viewport, so the width follows it and
    // sizeDelta.x is just an addition.
    cr.anchorMax = {horizontal && !vertical ? 0.0f : 1.0f, 1};
    // The top-left pivot keeps that corner in place when the content's size changes, so it grows
    // downwards and to the right.
    cr.pivot = {0, 1};
    cr.sizeDelta = {horizontal && !vertical ? size.x : 0, size.y};
    return view;
}

Scrollbar& AddScrollbar(ScrollView& view, bool vertical, float thickness) {
    GameObject& bar = CreateElement(vertical ? "Scrollbar" : "Scrollbar Horizontal", view.gameObject());
    RectTransform& rt = RectOf(bar);
    if (vertical) {
        rt.anchorMin = {1, 0};
        rt.anchorMax = {1, 1};
        rt.pivot = {1, 0.5f};
        rt.sizeDelta = {thickness, 0};
        rt.anchoredPosition = {0, 0};
    } else {
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 0};
        rt.pivot = {0.5f, 0};
        rt.sizeDelta = {0, thickness};
        rt.anchoredPosition = {0, 0};
    }
    // Takes a strip off the viewport so the bar does not cover the content: off the right for a
    // vertical bar, off the bottom for a horizontal one. Each call takes another strip, so a
    // second bar on the same side would shrink it again. A viewport that is the view's own rect is
    // left alone, since the bar is its child and would shrink with it.
    if (RectTransform* vp = view.viewport(); vp && vp != &RectOf(view.gameObject())) {
        if (vertical) vp->SetOffsetMax({vp->offsetMax().x - thickness, vp->offsetMax().y});
        else vp->SetOffsetMin({vp->offsetMin().x, vp->offsetMin().y + thickness});
    }
    auto& sb = bar.AddComponent<Scrollbar>();
    sb.vertical = vertical;
    return sb;
}

GameObject& ContentOf(ScrollView& view) {
    RectTransform* c = view.content();
    // Falls back to the view's own object, so the caller gets a usable parent even when the
    // content path finds nothing.
    return c ? c->gameObject() : view.gameObject();
}

}  // namespace engine::ui
