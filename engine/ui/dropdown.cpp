/*
 * Builds and tears down the pop-up of a choice control and keeps its chosen index and caption in
 * step. Show creates a separate root object with its own canvas and fills it with a blocker, a
 * scroll view and one row per option. list_ refers to that root while it is open, and OpenLists
 * holds a second reference for IsAnyExpanded, which EventSystem::keyboardCaptured asks. Blocker
 * presses, row clicks, Escape, Enter and disabling all end in Hide, which clears both references.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/scroll_view.hpp"

namespace engine::ui {

namespace {

std::vector<ObjectRef>& OpenLists() {
    static std::vector<ObjectRef> lists;
    return lists;
}

// The clear panel behind an open list: a press on it closes the list and goes no further.
class DropdownBlocker : public Behaviour<DropdownBlocker>, public IPointerDownHandler {
public:
    ObjectRef owner;
    void OnPointerDown(PointerEventData&) override {
        if (GameObject* o = owner.Get()) {
            if (auto* d = o->GetComponent<Dropdown>()) d->Hide();
        }
    }
};

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = GameObject::Create(name, &parent.scene());
    o.transform().SetParent(&parent.transform(), false);
    RectOf(o);
    return o;
}

}  // namespace

bool Dropdown::IsAnyExpanded() {
    auto& lists = OpenLists();
    // A list root destroyed by some other route than Hide leaves a dead reference here, so those
    // are dropped before the check for open lists.
    std::erase_if(lists, [](const ObjectRef& r) { return !r.Get(); });
    return !lists.empty();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, ""});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Resets the index without raising onValueChanged; with no options left the caption becomes
    // empty.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // Clamps into the option range: with 3 options, 7 becomes 2 and -1 becomes 0. Setting the
    // current value again only rewrites the caption and raises no event, even when notify is true.
    if (options.empty()) v = 0;
    else v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    if (captionPath.empty()) return;
    Transform* t = transform().Find(captionPath);
    if (!t) return;
    if (auto* label = t->gameObject().GetComponent<Label>()) {
        bool valid = value_ >= 0 && value_ < static_cast<int>(options.size());
        label->text = valid ? options[value_].text : "";
    }
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide(); else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled()) return;
    Canvas* own = CanvasOf(gameObject());
    if (!own) return;

    GameObject& root = GameObject::Create("Dropdown List", &gameObject().scene());
    auto& canvas = root.AddComponent<Canvas>();
    canvas.referenceResolution = own->referenceResolution;
    canvas.scaleMode = own->scaleMode;
    canvas.matchMode = own->matchMode;
    canvas.matchWidthOrHeight = own->matchWidthOrHeight;
    canvas.scaleFactor = own->scaleFactor;
    canvas.screenSizeOverride = own->screenSizeOverride;
    canvas.sortOrder = listSortOrder;
    canvas.spriteList = own->spriteList;
    *list_ = &root;
    OpenLists().push_back(&root);

    // Siblings draw in order and the last one drawn takes the hit, so the blocker has to be
    // created before the list.
    GameObject& blocker = Child(root, "Blocker");
    RectOf(blocker).Stretch();
    // Invisible, but a press lands only on objects that carry an enabled Graphic; without this
    // image it would reach the canvases underneath.
    blocker.AddComponent<Image>(Color::Clear());
    blocker.AddComponent<DropdownBlocker>().owner = &gameObject();

    // Both canvases scale alike, so the drop-down's canvas rect is a rect on the list's canvas.
    Rect own_r = RectOf(gameObject()).CanvasRect();
    float canvasH = canvas.size().y;
    float pad = 6;
    // With the default sizes, five options need 5 * 56 + 12 = 292 units; ten need 572, which is
    // cut to maxListHeight, 460.
    float fullH = static_cast<float>(options.size()) * itemHeight + 2 * pad;
    float h = std::min(fullH, maxListHeight);
    // y grows upwards, so own_r.y is the room below. With h = 460, 300 below and 250 above, the
    // list opens downwards and shrinks to 300; with 200 below and 700 above it opens upwards at
    // the full 460. The floor of one row plus padding, 68 by default, applies even where neither
    // side has that much room.
    float below = own_r.y, above = canvasH - (own_r.y + own_r.h);
    bool downwards = below >= h || below >= above;
    if (downwards) h = std::min(h, std::max(below, itemHeight + 2 * pad));
    else h = std::min(h, std::max(above, itemHeight + 2 * pad));

    GameObject& list = Child(root, "List");
    RectTransform& lr = RectOf(list);
    lr.anchorMin = lr.anchorMax = {0, 0};
    // The pivot lies on the edge that touches the drop-down: the list's top edge when it opens
    // downwards, its bottom edge when it opens upwards.
    lr.pivot = downwards ? Vec2{0, 1} : Vec2{0, 0};
    lr.anchoredPosition = downwards ? Vec2{own_r.x, own_r.y} : Vec2{own_r.x, own_r.y + own_r.h};
    lr.sizeDelta = {own_r.w, h};
    auto& bg = list.AddComponent<Image>(listColor);
    bg.cornerRadius = 8;
    auto& scroll = list.AddComponent<ScrollView>();
    scroll.scrollSensitivity = itemHeight;

    GameObject& viewport = Child(list, "Viewport");
    RectOf(viewport).Stretch(pad, pad, pad, pad);
    viewport.AddComponent<RectMask>();
    viewport.AddComponent<Image>(Color::Clear());

    GameObject& content = Child(viewport, "Content");
    RectTransform& cr = RectOf(content);
    cr.anchorMin = {0, 1};
    cr.anchorMax = {1, 1};
    cr.pivot = {0.5f, 1};
    cr.sizeDelta = {0, 0};
    content.AddComponent<VerticalLayoutGroup>();

    ObjectRef self(&gameObject());
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject& item = Child(content, "Item " + std::to_string(i));
        RectOf(item).sizeDelta = {0, itemHeight};
        item.AddComponent<Image>(static_cast<int>(i) == value_ ? selectedItemColor : itemColor);
        auto& button = item.AddComponent<Button>();
        int index = static_cast<int>(i);
        // The handler keeps an ObjectRef and looks the component up at click time, since the
        // drop-down may be gone by then. onValueChanged runs here while the list is still open.
        button.onClick.Subscribe([self, index] {
            if (GameObject* o = self.Get()) {
                if (auto* d = o->GetComponent<Dropdown>()) {
                    d->SetValue(index);
                    d->Hide();
                }
            }
        });
        float x = 16;
        if (!options[i].sprite.empty()) {
            GameObject& icon = Child(item, "Icon");
            RectOf(icon).Place({0, 0.5f}, {x, 0}, {itemHeight - 12, itemHeight - 12});
            RectOf(icon).pivot = {0, 0.5f};
            auto& img = icon.AddComponent<Image>(options[i].sprite);
            img.preserveAspect = true;
            img.raycastTarget = false;
            // With the default row height the icon spans 16 to 60 and the text starts at 72
            // instead of 16.
            x += itemHeight;
        }
        GameObject& text = Child(item, "Label");
        RectOf(text).Stretch(x, 0, 12, 0);
        auto& label = text.AddComponent<Label>(options[i].text, itemFontSize, itemTextColor);
        label.richText = false;
        label.wrap = false;
    }
    // The layout has to run before Highlight, which scrolls to a row by its rect.
    ApplyCanvasLayout(canvas);
    Highlight(value_);
}

void Dropdown::Highlight(int index) {
    GameObject* root = list_->Get();
    if (!root || options.empty()) return;
    *highlight_ = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    Transform* content = root->transform().Find("List/Viewport/Content");
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        if (auto* img = content->GetChild(i)->gameObject().GetComponent<Image>()) {
            img->color = i == *highlight_ ? selectedItemColor : itemColor;
        }
    }
    if (auto* scroll = root->transform().Find("List")->gameObject().GetComponent<ScrollView>()) {
        // Rows are made once, in Show, so an option added while the list is open has an index but
        // no row to scroll to.
        if (*highlight_ < content->childCount()) scroll->ScrollToShow(RectOf(content->GetChild(*highlight_)->gameObject()));
    }
}

void Dropdown::Hide() {
    // list_ is cleared before the root is destroyed, so IsExpanded() turns false at once and a
    // second call returns early. That lets OnDisable and OnDestroy both call this.
    GameObject* root = list_->Get();
    *list_ = {};
    if (!root) return;
    std::erase(OpenLists(), ObjectRef(root));
    GameObject::Destroy(root);
}

void Dropdown::Update() {
    if (!IsExpanded()) return;
    auto& es = EventSystem::Current();
    // Runs this frame's input pass if no other caller has done so yet, so that the key states read
    // below are current.
    es.TickOncePerFrame();
    if (es.KeyPressed(Key::Escape) && !es.KeyUsed(Key::Escape)) {
        es.UseKey(Key::Escape);
        Hide();
        return;
    }
    if (es.KeyPressedOrRepeated(Key::Down)) Highlight(*highlight_ + 1);
    if (es.KeyPressedOrRepeated(Key::Up)) Highlight(*highlight_ - 1);
    if (es.KeyPressed(Key::Return) && !es.KeyUsed(Key::Return)) {
        es.UseKey(Key::Return);
        int chosen = *highlight_;
        // The list closes first, so handlers of onValueChanged find it closed, unlike after a
        // click on a row.
        Hide();
        SetValue(chosen);
    }
}

void Dropdown::LateUpdate() { ApplyTint(); }

void Dropdown::OnDisable() {
    // The list is a root object of its own, not a child, so it would stay on screen when the
    // drop-down is disabled.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

}  // namespace engine::ui
