#pragma once
// The inspector of a segment: its name, environment, type and stage number, and
// the buttons to add a new or an existing tile and to take it out of the workspace.
#include <optional>
#include <string>

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_factory.hpp"

class LESegmentInstance;

class LESegmentInspector {
public:
    engine::GameObject* inspectorPanel = nullptr;
    engine::ui::Label* segmentNameText = nullptr;
    engine::ui::Button *renameButton = nullptr, *addTileButton = nullptr, *addExistingTileButton = nullptr,
                       *removeSegmentButton = nullptr;
    engine::ui::Dropdown *environmentDropdown = nullptr, *typeDropdown = nullptr;
    engine::ui::InputField* stageNumberInput = nullptr;
    LESegmentInstance* segment = nullptr;

    void Build(engine::GameObject& parent);
    void Show(LESegmentInstance* instance);
    void Hide();
    bool IsShown() const;
    void UpdateInspectorUI();

    // Acts on every change of the text, not only when editing ends.
    void StageNumberUpdated(const std::string& text);
    // The edit as one step of the history; a text that is no stage is refused here.
    void StageNumberEditEnded(const std::string& text);
    void EnvironmentUpdated(int index);
    void TypeUpdated(int index);
    void RenameOnClick();
    void AddTileOnClick();
    void AddExistingTileOnClick();
    void RemoveSegmentOnClick();

private:
    std::optional<int> stageEditFrom_;  // the stage when this edit began
};
