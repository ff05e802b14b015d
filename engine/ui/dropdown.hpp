#pragma once
// A choice from a list. A click opens the list over everything else (a canvas of
// its own at listSortOrder, with a clear blocker behind it), below the drop-down or
// above it when there is no room below; a long list scrolls. Choosing an item sets
// value and raises onValueChanged; a press outside the list or Escape closes it.
// While open, Up/Down move the highlight and Enter chooses it.
// The caption child (captionPath) shows the chosen option.
#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

struct DropdownOption {
    std::string text;
    std::string sprite;  // optional icon before the text
};

class Dropdown : public UiBehaviour<Dropdown, Selectable>, public IPointerClickHandler {
public:
    std::vector<DropdownOption> options;
    std::string captionPath = "Label";
    float itemHeight = 56;      // canvas units
    float maxListHeight = 460;  // longer lists scroll
    float itemFontSize = 30;
    Color listColor{0.97f, 0.97f, 0.97f, 1};
    Color itemColor{0.97f, 0.97f, 0.97f, 1};
    Color selectedItemColor{0.80f, 0.88f, 1.0f, 1};
    Color itemTextColor{0.1f, 0.1f, 0.1f, 1};
    int listSortOrder = 30000;
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Writes the chosen option into the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(*list_); }
    // The open list's root object (items are "Item 0", "Item 1", ... below it).
    GameObject* listObject() const { return list_->Get(); }
    static bool IsAnyExpanded();

    void OnPointerClick(PointerEventData& e) override;
    void Start() override { RefreshShownValue(); }
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int v, bool notify);
    void Highlight(int index);
    int value_ = 0;
    NotCopied<int> highlight_;
    NotCopied<ObjectRef> list_;
};

}  // namespace engine::ui
