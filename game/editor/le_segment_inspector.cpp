/*
 * Shows one segment's record in a panel and turns edits of its fields into changes of that record.
 * Environment, type and name go through LEInspectors::ChangeSegment at once. The stage number is
 * written straight into the record while it is typed, and becomes a single change when the edit
 * ends. stageEditFrom_ holds the stage from before the typing, and while it is set the fields are
 * not refreshed. Build must run before Show, and Show binds the panel to a segment until Hide
 * releases it.
 */
#include "game/editor/le_segment_inspector.hpp"

#include "engine/core/log.hpp"
#include "game/core/enums.hpp"
#include "game/editor/le_inspectors.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_panels.hpp"

namespace {

namespace ui = engine::ui;
using engine::GameObject;

using namespace LEInspectorLayout;
// Captions take 16 to 206 from the left edge and fields end 16 from the right, so kWidth has to be
// at least 206 + 280 + 16 = 502 to keep them apart.
constexpr float kField = 280;

// The names fill the dropdowns, whose index is cast to the enum and back. They must therefore come
// in the order of the values, counted from 0 without gaps.
template <typename E>
std::vector<std::string> NamesOf() {
    auto names = AllEnumNames<E>();
    return {names.begin(), names.end()};
}

}  // namespace

void LESegmentInspector::Build(GameObject& parent) {
    auto& window = LEWidgets::Window("SegmentInspector", parent, {kWidth, 508}, "Segment");
    inspectorPanel = &window.gameObject();
    ui::RectOf(*inspectorPanel).Place({1, 1}, {-kMargin, -kTop}, {kWidth, 508});
    segmentNameText = &LEWidgets::Caption("SegmentName", *inspectorPanel, {kWidth - 32, 40}, "Name: ");
    ui::RectOf(segmentNameText->gameObject()).Place({0.5f, 1}, {0, -70}, {kWidth - 32, 40});
    // Makes only the caption; the caller places the field at the same y. The caption also goes
    // into the object's name unchanged, so "Stage Number" gives "SegmentStage NumberCaption".
    auto row = [this](const std::string& caption, float y) {
        auto& label = LEWidgets::Caption("Segment" + caption + "Caption", *inspectorPanel, {190, 52}, caption);
        ui::RectOf(label.gameObject()).Place({0, 1}, {16, y}, {190, 52});
    };
    row("Environment", -120);
    environmentDropdown = &LEWidgets::Dropdown("SegmentEnvironment", *inspectorPanel, {kField, 52}, NamesOf<EnvironmentType>());
    ui::RectOf(environmentDropdown->gameObject()).Place({1, 1}, {-16, -120}, {kField, 52});
    row("Type", -180);
    typeDropdown = &LEWidgets::Dropdown("SegmentType", *inspectorPanel, {kField, 52}, NamesOf<SegmentType>());
    ui::RectOf(typeDropdown->gameObject()).Place({1, 1}, {-16, -180}, {kField, 52});
    row("Stage Number", -240);
    stageNumberInput = &LEWidgets::NumberInput("SegmentStageNumber", *inspectorPanel, {kField, 52}, true);
    ui::RectOf(stageNumberInput->gameObject()).Place({1, 1}, {-16, -240}, {kField, 52});
    addTileButton = &LEWidgets::BarButtonAt("SegmentAddTile", *inspectorPanel, "New Tile", kButton, {-kColumn, -316});
    addExistingTileButton = &LEWidgets::BarButtonAt("SegmentAddExistingTile", *inspectorPanel, "Existing Tile", kButton, {kColumn, -316});
    renameButton = &LEWidgets::BarButtonAt("SegmentRename", *inspectorPanel, "Rename", kWidth - 32, {0, -376});
    removeSegmentButton = &LEWidgets::BarButtonAt("SegmentRemove", *inspectorPanel, "Remove From Workspace", kWidth - 32, {0, -436});

    // The handlers capture this, so the inspector must stay at its address as long as its widgets
    // can fire.
    stageNumberInput->onValueChanged.Subscribe([this](const std::string& text) { StageNumberUpdated(text); });
    stageNumberInput->onEndEdit.Subscribe([this](const std::string& text) { StageNumberEditEnded(text); });
    environmentDropdown->onValueChanged.Subscribe([this](int index) { EnvironmentUpdated(index); });
    typeDropdown->onValueChanged.Subscribe([this](int index) { TypeUpdated(index); });
    renameButton->onClick.Subscribe([this] { RenameOnClick(); });
    addTileButton->onClick.Subscribe([this] { AddTileOnClick(); });
    addExistingTileButton->onClick.Subscribe([this] { AddExistingTileOnClick(); });
    removeSegmentButton->onClick.Subscribe([this] { RemoveSegmentOnClick(); });
    inspectorPanel->SetActive(false);
}

// The hiding comes before the new segment is stored, because Hide clears segment and its callback.
// With null the method stops there and opens nothing.
void LESegmentInspector::Show(LESegmentInstance* instance) {
    if (LEInspectors::Instance) LEInspectors::Instance->HideAll();
    segment = instance;
    if (!segment) return;
    // A leftover edit mark would make the refresh on the next line return without filling the
    // fields.
    stageEditFrom_.reset();
    UpdateInspectorUI();
    inspectorPanel->SetActive(true);
    // An undo, a rename or a change from elsewhere comes back into the fields.
    segment->inspectorUpdateCallback = [this] { UpdateInspectorUI(); };
}

void LESegmentInspector::UpdateInspectorUI() {
    // Not while the stage is being typed: the field shows what is typed.
    if (!segment || stageEditFrom_) return;
    const LESegmentData& data = *segment->Data;
    // The setters that do not notify keep a refresh from looking like user input. Otherwise
    // StageNumberUpdated would set stageEditFrom_, and later refreshes would be held back.
    stageNumberInput->SetTextWithoutNotify(std::to_string(data.stageNumber));
    environmentDropdown->SetValueWithoutNotify(static_cast<int>(data.environment));
    typeDropdown->SetValueWithoutNotify(static_cast<int>(data.type));
    segmentNameText->SetText("Name: " + data.name);
}

void LESegmentInspector::Hide() {
    // A stage still being typed is finished first, while segment is set, since
    // StageNumberEditEnded returns at once without one.
    if (stageEditFrom_ && segment) StageNumberEditEnded(stageNumberInput->text());
    // The callback captures this inspector. If it stayed, a segment no longer shown would go on
    // refreshing these fields.
    if (segment) segment->inspectorUpdateCallback = nullptr;
    segment = nullptr;
    stageEditFrom_.reset();
    if (inspectorPanel) inspectorPanel->SetActive(false);
}

bool LESegmentInspector::IsShown() const { return inspectorPanel && inspectorPanel->activeSelf(); }

void LESegmentInspector::StageNumberUpdated(const std::string& text) {
    if (!segment || text.empty()) return;
    // While typing, a text that is no stage yet ("-", "0") is passed over; the end
    // of the edit says so.
    auto number = LEFieldText::ParseWhole(text);
    if (!number || *number < 1 || *number > 100000) return;
    LESegmentData& data = *segment->Data;
    // Only the first accepted keystroke stores the old stage. Typing 12 over stage 3 stores 3 and
    // writes 1, then writes 12 and still holds 3.
    if (!stageEditFrom_) stageEditFrom_ = data.stageNumber;
    data.stageNumber = static_cast<int>(*number);
    if (LEMain::Instance) LEMain::Instance->RefreshStatus();
}

void LESegmentInspector::StageNumberEditEnded(const std::string& text) {
    if (!segment) return;
    LESegmentData& data = *segment->Data;
    auto number = LEFieldText::ParseWhole(text);
    if (!text.empty() && (!number || *number < 1 || *number > 100000)) {
        engine::Log::Error("LESegmentInspector:: Stage Number: \"" + text +
                           "\" is not a stage number (a whole number from 1); the stage stays " +
                           std::to_string(stageEditFrom_.value_or(data.stageNumber)));
    }
    // Each keystroke changed the record; the history gets the edit as one step.
    if (stageEditFrom_) {
        const int to = data.stageNumber;
        // The old stage goes back into the record first, so that ChangeSegment sees one step from
        // 3 to 12 and not from 12 to 12.
        data.stageNumber = *stageEditFrom_;
        // Cleared before the change is made, so that a refresh during it is not held back by
        // UpdateInspectorUI.
        stageEditFrom_.reset();
        // Typing that ends on the stage it began with adds no step to the history.
        if (to != data.stageNumber) {
            LEInspectors::ChangeSegment("Stage Number", data, [&data, to] { data.SetStageNumber(to); });
        }
    }
    UpdateInspectorUI();
    if (LEMain::Instance) LEMain::Instance->RefreshStatus();
}

void LESegmentInspector::EnvironmentUpdated(int index) {
    // Called ahead of the early returns, so a pick that changes nothing blocks the scene click as
    // well.
    LEInspectors::BlockSceneClickThisFrame();
    // The index is checked before use, so a number that is no environment never reaches the
    // record.
    if (!segment || !IsDefined(static_cast<EnvironmentType>(index))) return;
    LESegmentData& data = *segment->Data;
    // The environment it has already: nothing is rebuilt.
    if (static_cast<int>(data.environment) == index) return;
    LEInspectors::ChangeSegment("Segment Environment", data,
                                [&data, index] { data.SetEnvironment(static_cast<EnvironmentType>(index)); });
    if (LEMain::Instance) LEMain::Instance->RefreshStatus();
}

void LESegmentInspector::TypeUpdated(int index) {
    LEInspectors::BlockSceneClickThisFrame();
    if (!segment || !IsDefined(static_cast<SegmentType>(index))) return;
    LESegmentData& data = *segment->Data;
    // Choosing the type the segment has already would otherwise add a step to the history with no
    // change in it.
    if (static_cast<int>(data.type) == index) return;
    LEInspectors::ChangeSegment("Segment Type", data, [&data, index] { data.SetType(static_cast<SegmentType>(index)); });
    if (LEMain::Instance) LEMain::Instance->RefreshStatus();
}

void LESegmentInspector::RenameOnClick() {
    LEMain* main = LEMain::Instance;
    if (!segment || !main || !main->renamerPanel) return;
    // The name arrives later, when Hide may have cleared segment or Show may have set another. The
    // callback therefore keeps the instance that was clicked.
    LESegmentInstance* instance = segment;
    main->renamerPanel->Open("Rename Segment", instance->Data->name, main->SegmentNames(),
                             [this, main, instance](const std::string& name) {
                                 LESegmentData& data = *instance->Data;
                                 LEInspectors::ChangeSegment("Rename Segment", data, [&data, name] { data.SetName(name); });
                                 // Binds the panel to the renamed segment again, whichever one it
                                 // shows by then.
                                 Show(instance);
                                 main->UpdateHierarchyList();
                                 main->RefreshStatus();
                             });
}

void LESegmentInspector::AddTileOnClick() {
    if (segment && LEMain::Instance) LEMain::Instance->CreateNewTileInSegment(segment);
}

void LESegmentInspector::AddExistingTileOnClick() {
    if (LEMain::Instance) LEMain::Instance->ViewTilesListOnClick(true);
}

void LESegmentInspector::RemoveSegmentOnClick() {
    // Goes to LEMain directly and not through ChangeSegment: the segment leaves the workspace, and
    // no field of its record is edited here.
    if (segment && LEMain::Instance) LEMain::Instance->RemoveFromWorkspace(segment);
}
