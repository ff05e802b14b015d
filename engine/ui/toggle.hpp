#pragma once
// An on/off switch: a click flips isOn, shows or hides its checkmark graphic and
// raises onValueChanged. In a ToggleGroup one toggle is on at a time: switching one
// on switches the others off, and unless the group allows it, clicking the toggle
// that is on leaves it on.
#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui {

class ToggleGroup;

class Toggle : public UiBehaviour<Toggle, Selectable>, public IPointerClickHandler {
public:
    // The graphic shown while on: a child at this path.
    std::string checkmarkPath = "Checkmark";
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    // Joins a group (nullptr leaves it). A clone keeps its template's group.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { UpdateCheckmark(); }

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateCheckmark();
    bool isOn_ = false;
    ObjectRef groupObject_;
};

class ToggleGroup : public Behaviour<ToggleGroup> {
public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : Behaviour<ToggleGroup>(o), allowSwitchOff(o.allowSwitchOff) {}

    bool AnyTogglesOn() const;
    std::vector<Toggle*> toggles() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Switches the others off after one went on.
    void NotifyToggleOn(Toggle& on, bool notify = true);
    // Without allowSwitchOff, a group with no toggle on gets its first one switched on.
    void EnsureValidState();

    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    std::vector<ObjectRef> members_;
};

}  // namespace engine::ui
