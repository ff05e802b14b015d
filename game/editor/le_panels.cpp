/*
 * Builds the level editor's panels from shared styled widgets and turns their clicks into calls on
 * the editor's main object. A panel's Build has to run before it can show anything, since it
 * creates the widgets and wires their handlers to the panel itself. The list panels show copies of
 * names held in the master lists and find a record again by row index or by name, so rows and
 * records must keep the same order. Edits made elsewhere are noticed by comparing the history's
 * version with the one last shown. Code that refills rows sets ticks without notifying, so a
 * refresh is not mistaken for a user's edit.
 */
#include "game/editor/le_panels.hpp"

#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/editor/le_main.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// The editor's colours: a dark desk tool, the game's yellow kept for actions.
const engine::Color kWindow{0.13f, 0.14f, 0.17f, 0.97f};
const engine::Color kTitleBar{0.20f, 0.22f, 0.27f, 1};
const engine::Color kButton{0.27f, 0.30f, 0.36f, 1};
const engine::Color kButtonText{0.92f, 0.93f, 0.95f, 1};
const engine::Color kRow{0.18f, 0.19f, 0.23f, 1};
const engine::Color kWarning{1.0f, 0.45f, 0.40f, 1};
const engine::Color kFocused{0.35f, 0.85f, 0.40f, 1};
constexpr float kText = 26;

// Accepts null, so closing a panel that has no object yet does nothing.
void Hide(GameObject* object) {
    if (object) object->SetActive(false);
}

}  // namespace

namespace LEWidgets {

// The title bar is a child fixed to the window's top edge and 56 high, so callers start their own
// content lower than that. Pass titleOut to keep the label when the title must change later;
// without it the title stays as given.
ui::Image& Window(const std::string& name, GameObject& parent, Vec2 size, const std::string& title,
                  ui::Label** titleOut) {
    auto& window = ui::CreatePanel(name, parent, size, kWindow, 8);
    auto& bar = ui::CreatePanel(name + "TitleBar", window.gameObject(), {size.x, 56}, kTitleBar, 8);
    // An anchor of {0.5, 1} is the middle of the parent's top edge. Offsets from it go down when y
    // is negative, which is why content under the bar is placed at values such as -76.
    ui::RectOf(bar.gameObject()).Place({0.5f, 1}, {0, 0}, {size.x, 56});
    auto& label = ui::CreateLabel(name + "Title", bar.gameObject(), {size.x - 40, 56}, title, 30);
    label.bold = true;
    label.richText = false;
    if (titleOut) *titleOut = &label;
    return window;
}

// The button is left unplaced, so each caller must position it, and may give it another height
// than 52 while doing so.
ui::Button& BarButton(const std::string& name, GameObject& parent, const std::string& text, float width) {
    auto& button = ui::CreateButton(name, parent, {width, 52}, text);
    if (auto* image = button.gameObject().GetComponent<ui::Image>()) {
        image->color = kButton;
    }
    if (auto* label = button.gameObject().GetComponentInChildren<ui::Label>(true)) {
        label->color = kButtonText;
        label->fontSize = 24;
        label->alignment = engine::TextAlign::Center;
    }
    return button;
}

// `at` is measured from the middle of the parent's top edge, so a button further down has a more
// negative y.
ui::Button& BarButtonAt(const std::string& name, GameObject& parent, const std::string& text, float width, Vec2 at) {
    auto& button = BarButton(name, parent, text, width);
    ui::RectOf(button.gameObject()).Place({0.5f, 1}, at, {width, 52});
    return button;
}

// Rows must be added to ContentOf(view), not to the view. The layout group there stacks them with
// a gap of 4, so rows need no position of their own.
ui::ScrollView& List(const std::string& name, GameObject& parent, Vec2 size) {
    auto& view = ui::CreateScrollView(name, parent, size);
    if (auto* image = view.gameObject().GetComponent<ui::Image>()) image->color = {0.09f, 0.10f, 0.12f, 1};
    ui::AddScrollbar(view, true, 14);
    auto& layout = ui::ContentOf(view).AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = 4;
    layout.paddingLeft = layout.paddingRight = layout.paddingTop = layout.paddingBottom = 6;
    return view;
}

// The returned row only points at widgets owned by the content object. itemToggle is always set,
// while itemName can be null and has to be checked before use. The caller subscribes to the
// toggle, as each list reacts to a tick in its own way.
LEDataListObject ListRow(GameObject& content, const std::string& text) {
    auto& toggle = ui::CreateToggle("Row", content, {600, 48}, text);
    if (auto* image = toggle.gameObject().GetComponent<ui::Image>()) image->color = kRow;
    LEDataListObject row;
    row.itemToggle = &toggle;
    row.itemName = toggle.gameObject().GetComponentInChildren<ui::Label>(true);
    if (row.itemName) {
        row.itemName->richText = false;
        row.itemName->fontSize = kText;
        row.itemName->wrap = false;
    }
    return row;
}

// Long text stays on one line and shrinks to fit, from 24 down to 16 at the least.
ui::Label& Caption(const std::string& name, GameObject& parent, Vec2 size, const std::string& text) {
    auto& label = ui::CreateLabel(name, parent, size, text, 24, kButtonText);
    label.richText = false;
    label.wrap = false;
    label.autoSize = true;
    label.minFontSize = 16;
    return label;
}

// The limit of 12 counts every character, the sign and decimal point too: "-1234567.125" just
// fits.
ui::InputField& NumberInput(const std::string& name, GameObject& parent, Vec2 size, bool whole) {
    auto& field = ui::CreateInputField(name, parent, size);
    field.contentType = whole ? ui::ContentType::Integer : ui::ContentType::Decimal;
    field.fontSize = 24;
    field.padding = 8;
    field.characterLimit = 12;
    return field;
}

// With items 40 high, the 420 limit leaves room for ten and a half of them, so longer option lists
// do not open at full length.
ui::Dropdown& Dropdown(const std::string& name, GameObject& parent, Vec2 size, const std::vector<std::string>& options) {
    auto& dropdown = ui::CreateDropdown(name, parent, size, options);
    dropdown.itemHeight = 40;
    dropdown.itemFontSize = 22;
    dropdown.maxListHeight = 420;
    if (auto* caption = dropdown.gameObject().GetComponentInChildren<ui::Label>(true)) {
        caption->fontSize = 24;
        caption->minFontSize = 16;
    }
    return dropdown;
}

}  // namespace LEWidgets

// ---- Renamer --------------------------------------------------------------------

void LERenamerPanel::Build(GameObject& parent) {
    // The title label is kept because Open sets a new title on each use.
    auto& window = LEWidgets::Window("RenamerPanel", parent, {760, 330}, "Name", &titleText);
    panel = &window.gameObject();
    nameInput = &ui::CreateInputField("NameInput", *panel, {680, 64}, "Name");
    ui::RectOf(nameInput->gameObject()).Place({0.5f, 1}, {0, -110}, {680, 64});
    duplicateTextObject = &ui::CreateLabel("NameRefusal", *panel, {680, 40}, "", 24, kWarning);
    duplicateTextObject->richText = false;
    ui::RectOf(duplicateTextObject->gameObject()).Place({0.5f, 1}, {0, -175}, {680, 40});
    confirmButton = &LEWidgets::BarButton("RenamerConfirm", *panel, "Confirm", 220);
    ui::RectOf(confirmButton->gameObject()).Place({0.5f, 0}, {-120, 30}, {220, 56});
    closeButton = &LEWidgets::BarButton("RenamerClose", *panel, "Cancel", 220);
    ui::RectOf(closeButton->gameObject()).Place({0.5f, 0}, {120, 30}, {220, 56});
    // The handlers capture this panel's address, so the panel must not move or be destroyed while
    // its buttons and input field can still fire.
    confirmButton->onClick.Subscribe([this] { ConfirmOnClick(); });
    closeButton->onClick.Subscribe([this] { CloseOnClick(); });
    // Checking on each change keeps the refusal text in step with the typing, and submitting from
    // the field takes the same path as the Confirm button.
    nameInput->onValueChanged.Subscribe([this](const std::string&) { RunCheck(); });
    nameInput->onSubmit.Subscribe([this](const std::string&) { ConfirmOnClick(); });
    panel->SetActive(false);
}

// Replaces the name list and callback of any earlier use; a callback still pending is dropped
// without being called. If presetName is itself in names, the panel opens with the "already taken"
// refusal, so a caller that lets a name stay as it is must leave it out of the list.
void LERenamerPanel::Open(const std::string& title, const std::string& presetName, std::vector<std::string> names,
                          std::function<void(const std::string&)> onComplete) {
    if (titleText) titleText->SetText(title);
    if (nameInput) nameInput->SetTextWithoutNotify(presetName);
    listForDuplicateCheck = std::move(names);
    onCompleteAction = std::move(onComplete);
    isDuplicateName = false;
    if (panel) panel->SetActive(true);
    // The preset was set without notifying, so the check has to be run by hand. It comes after the
    // new list is stored, or the name would be judged against the previous one.
    RunCheck();
    if (nameInput) nameInput->ActivateInputField();
}

// Returns the reason for refusal, or an empty string when the name is accepted. " Road" is refused
// for its leading blank, while "Main Road" passes. The empty case must come first, because front()
// and back() need at least one character.
std::string LERenamerPanel::CheckName(const std::string& name) const {
    if (name.empty()) return "A name cannot be empty.";
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (blank(name.front()) || blank(name.back())) return "A name cannot begin or end with a blank.";
    // The comparison is exact, so "Road" and "road" count as different names.
    if (std::find(listForDuplicateCheck.begin(), listForDuplicateCheck.end(), name) != listForDuplicateCheck.end()) {
        return "This name is already taken.";
    }
    return {};
}

// isDuplicateName is set for every kind of refusal, an empty name or an outer blank included, not
// just for a duplicate. Without an input field the name counts as empty and is refused.
void LERenamerPanel::RunCheck() {
    std::string why = CheckName(nameInput ? nameInput->text() : std::string());
    isDuplicateName = !why.empty();
    if (duplicateTextObject) {
        duplicateTextObject->SetText(why);
        duplicateTextObject->gameObject().SetActive(isDuplicateName);
    }
}

// Checks again rather than relying on the last change event. A refused name leaves the panel open
// and the callback in place, so the user can correct it and confirm again.
void LERenamerPanel::ConfirmOnClick() {
    RunCheck();
    std::string name = nameInput ? nameInput->text() : std::string();
    if (isDuplicateName) {
        engine::Log::Error("LERenamerPanel:: " + CheckName(name));
        return;
    }
    // The panel is hidden and the callback taken out before it runs. The action may then call Open
    // for a further name, and nothing here will hide that panel or wipe its new callback
    // afterwards.
    Hide(panel);
    auto action = std::move(onCompleteAction);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    onCompleteAction = nullptr;
    if (action) action(name);
}

// Cancelling drops the callback uncalled, so whoever opened the panel gets no word of it.
void LERenamerPanel::CloseOnClick() {
    Hide(panel);
    onCompleteAction = nullptr;
}

bool LERenamerPanel::IsOpen() const { return panel && panel->activeSelf(); }

// ---- Tiles and segments list ----------------------------------------------------

void LEDataListWindow::Build(GameObject& parent) {
    // One window serves both tiles and segments, so the title label and the add button's label are
    // kept for the open methods to reword.
    auto& window = LEWidgets::Window("DataListWindow", parent, {760, 860}, "Tiles List", &titleText);
    panel = &window.gameObject();
    auto& list = LEWidgets::List("DataList", *panel, {700, 660});
    ui::RectOf(list.gameObject()).Place({0.5f, 1}, {0, -76}, {700, 660});
    listContent = &ui::ContentOf(list);
    deleteItemButton = &LEWidgets::BarButton("DataListDelete", *panel, "Delete", 200);
    ui::RectOf(deleteItemButton->gameObject()).Place({0.5f, 0}, {-230, 30}, {200, 56});
    addToWorkspaceButton = &LEWidgets::BarButton("DataListAdd", *panel, "Add To Workspace", 240);
    ui::RectOf(addToWorkspaceButton->gameObject()).Place({0.5f, 0}, {0, 30}, {240, 56});
    addToWorkspaceButtonText = addToWorkspaceButton->gameObject().GetComponentInChildren<ui::Label>(true);
    closeButton = &LEWidgets::BarButton("DataListClose", *panel, "Close", 200);
    ui::RectOf(closeButton->gameObject()).Place({0.5f, 0}, {230, 30}, {200, 56});
    deleteItemButton->onClick.Subscribe([this] { DeleteItemOnClick(); });
    addToWorkspaceButton->onClick.Subscribe([this] { AddToWorkspaceOnClick(); });
    closeButton->onClick.Subscribe([this] { CloseOnClick(); });
    panel->SetActive(false);
}

// Reuses rows instead of rebuilding them: all are hidden, then one is shown per name, and new ones
// are made only when there are too few. After five names, a fill with three leaves rows 3 and 4
// hidden. Any choice is lost, since the rows shown are switched off. The version is noted so that
// FollowRecords stays idle until the next change.
void LEDataListWindow::Fill(const std::vector<std::string>& names) {
    shownVersion_ = LEMain::Instance ? LEMain::Instance->history.Version() : 0;
    for (auto& row : itemObjectList) row.itemToggle->gameObject().SetActive(false);
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= itemObjectList.size()) {
            itemObjectList.push_back(LEWidgets::ListRow(*listContent, names[i]));
            // The handler keeps the row's index. It stays right because rows are hidden, not
            // removed, when the list gets shorter.
            size_t index = i;
            // One row on at a time, like a toggle group that may be all off.
            itemObjectList.back().itemToggle->onValueChanged.Subscribe([this, index](bool on) {
                // Switching a row off needs no work, which lets a click on the chosen row leave
                // nothing chosen. The other rows are switched off silently so their handlers do
                // not run in turn.
                if (!on) return;
                for (size_t j = 0; j < itemObjectList.size(); ++j) {
                    if (j != index) itemObjectList[j].itemToggle->SetIsOnWithoutNotify(false);
                }
            });
        }
        LEDataListObject& row = itemObjectList[i];
        if (row.itemName) row.itemName->SetText(names[i]);
        row.itemToggle->SetIsOnWithoutNotify(false);
        row.itemToggle->gameObject().SetActive(true);
    }
}

// toSegment decides both the add button's wording and what AddToWorkspaceOnClick does with the
// chosen tile. LEMain::Instance must exist before this is called.
void LEDataListWindow::OpenTilesList(bool toSegment) {
    showingTileList = true;
    addToSegment = toSegment;
    if (addToWorkspaceButtonText) addToWorkspaceButtonText->SetText(toSegment ? "Add To Segment" : "Add To Workspace");
    if (titleText) titleText->SetText("Tiles List");
    Fill(LEMain::Instance->TileNames());
    if (panel) panel->SetActive(true);
}

void LEDataListWindow::OpenSegmentsList() {
    showingTileList = false;
    addToSegment = false;
    if (addToWorkspaceButtonText) addToWorkspaceButtonText->SetText("Add To Workspace");
    if (titleText) titleText->SetText("Segments List");
    Fill(LEMain::Instance->SegmentNames());
    if (panel) panel->SetActive(true);
}

// Refreshes an open list once the history's version has moved on, and keeps the user's choice by
// name, since indices shift. If B is chosen in A, B, C and A is deleted, B moves from row 1 to row
// 0 and is chosen there. If the name is gone, nothing is chosen.
void LEDataListWindow::FollowRecords() {
    LEMain* main = LEMain::Instance;
    if (!IsOpen() || !main || main->history.Version() == shownVersion_) return;
    // The choice and its name are read before Fill, which clears the ticks and overwrites the
    // labels.
    const int chosen = ChosenIndex();
    const std::string name = chosen >= 0 && itemObjectList[static_cast<size_t>(chosen)].itemName
                                 ? itemObjectList[static_cast<size_t>(chosen)].itemName->text
                                 : std::string();
    const std::vector<std::string> names = showingTileList ? main->TileNames() : main->SegmentNames();
    Fill(names);
    // With no earlier choice the loop body never runs, so an empty name is not searched for. If
    // names repeat, the first match is taken.
    for (size_t i = 0; chosen >= 0 && i < names.size(); ++i) {
        if (names[i] == name) {
            Choose(static_cast<int>(i));
            break;
        }
    }
}

// Returns -1 when nothing is chosen. Hidden rows are skipped because Fill does not reset them, so
// a row left over from a longer list may still be on.
int LEDataListWindow::ChosenIndex() const {
    for (size_t i = 0; i < itemObjectList.size(); ++i) {
        const auto& row = itemObjectList[i];
        if (row.itemToggle->gameObject().activeSelf() && row.itemToggle->isOn()) return static_cast<int>(i);
    }
    return -1;
}

// An index that matches no row, such as -1, clears the choice.
void LEDataListWindow::Choose(int index) {
    for (size_t i = 0; i < itemObjectList.size(); ++i) {
        itemObjectList[i].itemToggle->SetIsOnWithoutNotify(static_cast<int>(i) == index);
    }
}

// The row index is used directly on the master list, so the names shown must be in that list's
// order. The range checks cover a list that has become shorter since the rows were filled.
void LEDataListWindow::DeleteItemOnClick() {
    int chosen = ChosenIndex();
    LEMain& main = *LEMain::Instance;
    if (chosen < 0) {
        engine::Log::Error("No item selected. Cannot delete nothing!");
        return;
    }
    if (showingTileList) {
        if (static_cast<size_t>(chosen) >= main.masterTilesList.size()) return;
        // The refill for tiles is handed over as a callback that reopens the list in the same add
        // mode, while a segment is deleted by a direct call and the list refilled straight after.
        main.DeleteTileAsking(main.masterTilesList[static_cast<size_t>(chosen)].get(),
                              [this] { OpenTilesList(addToSegment); });
    } else {
        if (static_cast<size_t>(chosen) >= main.masterSegmentsList.size()) return;
        main.DeleteSegmentFromMasterList(main.masterSegmentsList[static_cast<size_t>(chosen)].get());
        OpenSegmentsList();
    }
}

// A tile goes either into the current segment or into the workspace; a segment goes into the
// workspace. Only the workspace needs to be unoccupied. The refusals that log an error return
// early and leave the window open for another try.
void LEDataListWindow::AddToWorkspaceOnClick() {
    int chosen = ChosenIndex();
    LEMain& main = *LEMain::Instance;
    if (chosen < 0) {
        engine::Log::Error("No item selected. Cannot add nothing!");
        return;
    }
    auto index = static_cast<size_t>(chosen);
    if (showingTileList && addToSegment) {
        if (index < main.masterTilesList.size()) main.AddTileToCurrentSegment(main.masterTilesList[index].get());
    } else {
        if (main.IsWorkspaceOccupied()) {
            engine::Log::Error("Cannot add an item to an already occupied workspace");
            return;
        }
        if (showingTileList) {
            if (index >= main.masterTilesList.size()) return;
            // The new instance is handed to the workspace, which takes over the unique_ptr. It is
            // built on a plain pointer to the record, which the master list goes on owning.
            main.AddToWorkspace(std::make_unique<LETileInstance>(main.masterTilesList[index].get()));
        } else {
            if (index >= main.masterSegmentsList.size()) return;
            main.AddToWorkspace(std::make_unique<LESegmentInstance>(main.masterSegmentsList[index].get()));
        }
    }
    CloseOnClick();
}

void LEDataListWindow::CloseOnClick() { Hide(panel); }

bool LEDataListWindow::IsOpen() const { return panel && panel->activeSelf(); }

// ---- Test and export lists ------------------------------------------------------

void LESegmentListPanel::Build(GameObject& parent, const std::string& title, const std::string& continueText) {
    // The title also serves as the prefix of the widgets' object names, which keeps those of the
    // test list and the export list apart.
    auto& window = LEWidgets::Window(title + "Panel", parent, {760, 860}, title);
    panel = &window.gameObject();
    auto& list = LEWidgets::List(title + "List", *panel, {700, 620});
    ui::RectOf(list.gameObject()).Place({0.5f, 1}, {0, -76}, {700, 620});
    listContent = &ui::ContentOf(list);
    countText = &ui::CreateLabel(title + "Count", *panel, {700, 36}, "", 24);
    countText->richText = false;
    ui::RectOf(countText->gameObject()).Place({0.5f, 0}, {0, 100}, {700, 36});
    toggleAllButton = &LEWidgets::BarButton(title + "ToggleAll", *panel, "Toggle All", 200);
    ui::RectOf(toggleAllButton->gameObject()).Place({0.5f, 0}, {-230, 30}, {200, 56});
    continueButton = &LEWidgets::BarButton(title + "Continue", *panel, continueText, 200);
    ui::RectOf(continueButton->gameObject()).Place({0.5f, 0}, {0, 30}, {200, 56});
    closeButton = &LEWidgets::BarButton(title + "Close", *panel, "Close", 200);
    ui::RectOf(closeButton->gameObject()).Place({0.5f, 0}, {230, 30}, {200, 56});
    toggleAllButton->onClick.Subscribe([this] { ToggleAllOnClick(); });
    continueButton->onClick.Subscribe([this] { ContinueOnClick(); });
    closeButton->onClick.Subscribe([this] { CloseOnClick(); });
    panel->SetActive(false);
}

void LESegmentListPanel::OpenSegmentsList() {
    // Reset on each opening, so the first press of Toggle All ticks the rows and the next one
    // clears them.
    toggleAllOn = true;
    FillRows();
    // This must follow FillRows, because the export list works out its selection from the rows.
    SetCurrentTestSelections();
    CountTicks();
    if (panel) panel->SetActive(true);
}

// Brings the rows in line with the master list, row i standing for segment i. Surplus rows are
// destroyed here, not hidden, so the row count equals the segment count that CountTicks reports.
void LESegmentListPanel::FillRows() {
    LEMain& main = *LEMain::Instance;
    const size_t count = main.masterSegmentsList.size();
    for (size_t i = 0; i < count; ++i) {
        const LESegmentData& segment = *main.masterSegmentsList[i];
        if (i >= itemObjectList.size()) {
            itemObjectList.push_back(LEWidgets::ListRow(*listContent, segment.name));
            // Rows are removed from the end only, so the index held by a remaining row's handler
            // stays valid.
            itemObjectList.back().itemToggle->onValueChanged.Subscribe([this, i](bool on) {
                RowTicked(i, on);
                CountTicks();
            });
        }
        if (itemObjectList[i].itemName) itemObjectList[i].itemName->SetText(segment.name);
        // Set silently: a notification would run RowTicked and turn the refill itself into edits.
        itemObjectList[i].itemToggle->SetIsOnWithoutNotify(segment.canTest);
        itemObjectList[i].itemToggle->gameObject().SetActive(true);
    }
    // With five rows and three segments, rows 4 and 3 go. The object is destroyed first, while the
    // row still holds the pointer to it.
    while (itemObjectList.size() > count) {
        GameObject::Destroy(&itemObjectList.back().itemToggle->gameObject());
        itemObjectList.pop_back();
    }
}

// Counts the toggles on screen, giving for instance "3 of 5 segments ticked".
void LESegmentListPanel::CountTicks() {
    amountSelected = 0;
    for (auto& row : itemObjectList) amountSelected += row.itemToggle->isOn() ? 1 : 0;
    if (countText) {
        countText->SetText(std::to_string(amountSelected) + " of " + std::to_string(itemObjectList.size()) +
                           " segments ticked");
    }
}

// Uses the notifying setter, so a tick made from code goes through RowTicked and CountTicks as a
// click does. A row out of range is ignored.
void LESegmentListPanel::Tick(int row, bool on) {
    if (row >= 0 && static_cast<size_t>(row) < itemObjectList.size()) itemObjectList[static_cast<size_t>(row)].itemToggle->SetIsOn(on);
}

// The rows are set silently and AllTicked is called once afterwards, so a panel can handle the
// press as a whole instead of row by row. The direction comes from toggleAllOn, not from the rows:
// if all are ticked on opening, the first press changes nothing visible.
void LESegmentListPanel::ToggleAllOnClick() {
    for (auto& row : itemObjectList) row.itemToggle->SetIsOnWithoutNotify(toggleAllOn);
    toggleAllOn = !toggleAllOn;
    AllTicked();
    CountTicks();
}

// Brings the stored selection up to date with the last ticks before the panel is hidden.
void LESegmentListPanel::CloseOnClick() {
    SetCurrentTestSelections();
    Hide(panel);
}

bool LESegmentListPanel::IsOpen() const { return panel && panel->activeSelf(); }

// Counts from the records, not the rows, and also marks the present version as shown, which is
// what stops FollowRecords from refilling again.
void LESegmentTestListPanel::SetCurrentTestSelections() {
    // The ticks are the records' (each one written as it was made).
    amountSelected = 0;
    for (const auto& segment : LEMain::Instance->masterSegmentsList) amountSelected += segment->canTest ? 1 : 0;
    shownVersion_ = LEMain::Instance->history.Version();
}

void LESegmentTestListPanel::RowTicked(size_t row, bool on) {
    LEMain& main = *LEMain::Instance;
    if (row >= main.masterSegmentsList.size()) return;
    // The ticks are part of the document (saved with it): each is an edit.
    LESegmentData& segment = *main.masterSegmentsList[row];
    // The change is made inside the history's call, so it is recorded as an edit to this segment.
    // Setting canTest directly would leave the history unaware of it.
    main.history.ChangeSegment(segment, "Test Run Tick", [&segment, on] { segment.SetCanTest(on); });
    // Read again after the edit, so that FollowRecords does not take the panel's own change for
    // one made elsewhere.
    shownVersion_ = main.history.Version();
}

void LESegmentTestListPanel::AllTicked() {
    LEMain& main = *LEMain::Instance;
    {
        // Gathers the edits of one Toggle All press under a single name. The inner braces end the
        // group before the version is read below, so whatever closing it does to the version is
        // already included.
        LEHistory::Group group(main.history, "Test Run Ticks");
        // Bounded by both lists, as they can differ in length until the next refill.
        for (size_t i = 0; i < itemObjectList.size() && i < main.masterSegmentsList.size(); ++i) {
            LESegmentData& segment = *main.masterSegmentsList[i];
            const bool on = itemObjectList[i].itemToggle->isOn();
            main.history.ChangeSegment(segment, "Test Run Tick", [&segment, on] { segment.SetCanTest(on); });
        }
    }
    shownVersion_ = main.history.Version();
}

// Does nothing while the panel is closed; opening it fills the rows anyway. Refilling makes no
// edits, so following a change cannot set off another one.
void LESegmentTestListPanel::FollowRecords() {
    if (!IsOpen() || !LEMain::Instance || LEMain::Instance->history.Version() == shownVersion_) return;
    FillRows();
    SetCurrentTestSelections();
    CountTicks();
}

// With nothing ticked the run is refused and the panel stays as it is. StartTestRun is passed no
// list, as the ticks are already written to the segments' canTest.
void LESegmentTestListPanel::ContinueOnClick() {
    SetCurrentTestSelections();
    if (amountSelected == 0) {
        engine::Log::Error("LESegmentTestListPanel:: Cannot test 0 segments!");
        return;
    }
    LEMain::Instance->StartTestRun();
}

// Builds the export from the ticked rows, looking each segment up by the name on its label. A name
// that finds no segment is left out and not counted, so amountSelected matches the size of
// itemsToExport.
void LEExportListPanel::SetCurrentTestSelections() {
    itemsToExport.clear();
    amountSelected = 0;
    for (auto& row : itemObjectList) {
        if (!row.itemToggle->isOn() || !row.itemName) continue;
        if (LESegmentData* segment = LEMain::Instance->GetSegmentByName(row.itemName->text)) {
            itemsToExport.push_back(segment);
            ++amountSelected;
        }
    }
}

// The list holds plain pointers to segments, so it is rebuilt right before the export instead of
// using one gathered when the panel opened.
void LEExportListPanel::ContinueOnClick() {
    SetCurrentTestSelections();
    if (amountSelected == 0) {
        engine::Log::Error("LEExportListPanel:: Cannot export 0 segments!");
        return;
    }
    LEMain::Instance->ExportTiles(itemsToExport);
}

// ---- Hierarchy ------------------------------------------------------------------

void LEHierarchyPanel::Build(GameObject& parent) {
    auto& window = LEWidgets::Window("HierarchyPanel", parent, {kWidth, 900}, "Hierarchy");
    panel = &window.gameObject();
    // Fixed to the parent's top left corner; kTop is negated because y grows upwards. The list
    // inside starts at 66 and is 824 high, ending at 890 of the panel's 900.
    ui::RectOf(*panel).Place({0, 1}, {kLeft, -kTop}, {kWidth, 900});
    auto& list = LEWidgets::List("HierarchyList", *panel, {420, 824});
    ui::RectOf(list.gameObject()).Place({0.5f, 1}, {0, -66}, {420, 824});
    listContent = &ui::ContentOf(list);
}

// Each level adds two spaces before the dash, so an indent of 2 gives four spaces, then "-" and
// the name.
std::string LEHierarchyPanel::RowLabel(const LEBaseInstance& instance, int indent) {
    std::string label;
    for (int i = 0; i < indent; ++i) label += "  ";
    return label + "-" + instance.GetHierarchyName();
}

// Reads through each row's instance pointer, so the hierarchy must be cleared while those
// instances still exist. Their callbacks hold pointers to the row labels and are removed before
// the buttons are destroyed; otherwise a later focus change or rename would write to a label that
// is gone.
void LEHierarchyPanel::ClearHierarchy() {
    for (Row& row : hierarchyObjectList) {
        if (row.objectInstance) {
            row.objectInstance->OnObjectFocusGainedCallback = nullptr;
            row.objectInstance->OnObjectFocusLostCallback = nullptr;
            row.objectInstance->OnHierarchyNameUpdateCallback = nullptr;
        }
        if (row.instanceButton) GameObject::Destroy(&row.instanceButton->gameObject());
    }
    hierarchyObjectList.clear();
}

// Ties a row and an instance together in both directions: a click selects the instance, and the
// instance's callbacks recolour or rename the row. The callbacks are single slots that get
// overwritten, so an instance should have one row at a time. The panel does not own the instance.
void LEHierarchyPanel::AddToHierarchy(LEBaseInstance* instance, int indentation) {
    if (!listContent || !instance) return;
    auto& button = ui::CreateButton("HierarchyRow", *listContent, {400, 40}, RowLabel(*instance, indentation));
    if (auto* image = button.gameObject().GetComponent<ui::Image>()) image->color = kRow;
    Row row;
    row.objectInstance = instance;
    row.instanceButton = &button;
    row.instanceNameText = button.gameObject().GetComponentInChildren<ui::Label>(true);
    row.hierarchyIndent = indentation;
    if (row.instanceNameText) {
        row.instanceNameText->richText = false;
        row.instanceNameText->fontSize = 24;
        row.instanceNameText->wrap = false;
        row.instanceNameText->alignment = engine::TextAlign::Left;
    }
    ui::Label* label = row.instanceNameText;
    // Captures the label pointer by value, because row is a local and the callbacks outlive this
    // call.
    auto look = [label](bool focused) {
        if (!label) return;
        label->color = focused ? kFocused : engine::Color::White();
        label->bold = focused;
    };
    button.onClick.Subscribe([this, instance] {
        // RowOf only compares addresses, so this check does not itself read an instance that no
        // longer exists.
        if (RowOf(instance) < 0 || !LEMain::Instance) return;  // the instance went away
        // Shift adds the row's object to the selection, or takes it out.
        if (ui::EventSystem::ShiftHeld() && !LEMain::Instance->GetSelection().empty()) {
            if (LEMain::Instance->IsInSelection(instance)) {
                LEMain::Instance->RemoveFromSelection(instance);
            } else {
                LEMain::Instance->AddToSelection(instance);
            }
            return;
        }
        // Reached by a plain click, and also by a Shift click when nothing is selected yet.
        LEMain::Instance->SetSelectedHierarchyObject(instance);
    });
    instance->OnObjectFocusGainedCallback = [look] { look(true); };
    instance->OnObjectFocusLostCallback = [look] { look(false); };
    instance->OnHierarchyNameUpdateCallback = [label, instance, indentation] {
        if (label) label->SetText(RowLabel(*instance, indentation));
    };
    // The callbacks report later changes only, so a row made for an instance that is already
    // selected needs its look set now.
    look(instance->Selected);
    hierarchyObjectList.push_back(row);
}

// Returns -1 when the instance has no row, which click handlers use to tell that it is gone.
int LEHierarchyPanel::RowOf(const LEBaseInstance* instance) const {
    for (size_t i = 0; i < hierarchyObjectList.size(); ++i) {
        if (hierarchyObjectList[i].objectInstance == instance) return static_cast<int>(i);
    }
    return -1;
}

// ---- Tooltips -------------------------------------------------------------------

void LETooltips::Build(GameObject& canvas) {
    auto& image = ui::CreatePanel("Tooltip", canvas, {400, 40}, {0.05f, 0.05f, 0.06f, 0.96f}, 6);
    // Keeps the box from catching the pointer itself and so getting in the way of the button it
    // describes.
    image.raycastTarget = false;
    box = &image.gameObject();
    label = &ui::CreateLabel("TooltipText", *box, {400, 40}, "", 22, kButtonText);
    label->richText = false;
    label->wrap = false;
    ui::RectOf(label->gameObject()).Stretch(12, 0, 12, 0);
    box->SetActive(false);
}

// A null button is skipped. The pointer is kept and read on every Update, so the button must live
// as long as its tip.
void LETooltips::Add(ui::Button* button, std::string text, std::string shortcutName) {
    if (button) tips.push_back({button, std::move(text), std::move(shortcutName)});
}

// Text "Save" with keys "Ctrl+S" gives "Save (Ctrl+S)"; with no lookup, no shortcut name or no
// keys, the text stands alone. The keys are looked up at each call, so a changed binding shows up.
std::string LETooltips::TextOf(const Tip& tip) const {
    std::string keys = shortcutKeys && !tip.shortcutName.empty() ? shortcutKeys(tip.shortcutName) : std::string();
    return keys.empty() ? tip.text : tip.text + " (" + keys + ")";
}

// Meant to be called every frame. It finds the first active button under the pointer, adds up how
// long the pointer has rested on it, and shows the box once kDelay is reached.
void LETooltips::Update() {
    const Tip* over = nullptr;
    auto& events = ui::EventSystem::Current();
    for (const Tip& tip : tips) {
        if (tip.button->gameObject().activeInHierarchy() && events.IsPointerOver(tip.button->gameObject())) {
            over = &tip;
            break;
        }
    }
    // A press hides it until the pointer moves to another button.
    if (!over || over->button != hovered_ || engine::Input::GetMouseButton(engine::MouseButton::Left)) {
        // The button is remembered, not the tip, because a pointer into tips could go stale when
        // Add enlarges the list.
        hovered_ = over ? over->button : nullptr;
        restingFor_ = 0;
        if (box) box->SetActive(false);
        // At this size a float moves in steps of 64, so adding a frame's time leaves the value
        // unchanged and kDelay is not reached. Moving off the button with no mouse button held
        // sets it back to 0.
        if (engine::Input::GetMouseButton(engine::MouseButton::Left)) restingFor_ = -1e9f;
        return;
    }
    // Unscaled time keeps the delay the same when game time is slowed or stopped.
    restingFor_ += engine::Time::unscaledDeltaTime();
    if (restingFor_ < kDelay || !box || !label) return;
    label->SetText(TextOf(*over));
    // Measured after the text is set. The extra 24 is the label's margin of 12 on both sides.
    const float width = label->PreferredSize().x + 24;
    engine::Rect r = ui::RectOf(over->button->gameObject()).CanvasRect();
    auto* canvas = box->GetComponentInParent<ui::Canvas>();
    // On a 1920 wide canvas a box 300 wide keeps x between 4 and 1616. For a box wider than the
    // canvas the upper limit would fall under 4, so it is raised to 4, since std::clamp requires
    // the lower bound not to exceed the upper.
    const float canvasWidth = canvas ? canvas->size().x : 1920;
    // Under the button, kept on the canvas.
    const float x = std::clamp(r.x, 4.0f, std::max(4.0f, canvasWidth - width - 4));
    // The box is 40 high and starts 44 below r.y, which leaves a gap of 4 under the button.
    ui::RectOf(*box).Place({0, 0}, {x, r.y - 44}, {width, 40});
    box->SetActive(true);
}

// ---- Log window -----------------------------------------------------------------

void LELogWindow::Build(GameObject& parent) {
    // Unlike the dialogs, this window is not hidden at the end of its build; Show controls it.
    auto& window = LEWidgets::Window("LogWindow", parent, {1420, 330}, "Log");
    panel = &window.gameObject();
    ui::RectOf(*panel).Place({1, 0}, {-12, 12}, {1420, 330});
    errorLogsAmountText = &ui::CreateLabel("ErrorCount", *panel, {200, 40}, "0", 24, kWarning);
    ui::RectOf(errorLogsAmountText->gameObject()).Place({1, 1}, {-230, -8}, {200, 40});
    errorLogsAmountText->alignment = engine::TextAlign::Right;
    infoLogsAmountText = &ui::CreateLabel("InfoCount", *panel, {200, 40}, "0", 24);
    ui::RectOf(infoLogsAmountText->gameObject()).Place({1, 1}, {-20, -8}, {200, 40});
    infoLogsAmountText->alignment = engine::TextAlign::Right;
    scroll = &LEWidgets::List("LogList", *panel, {1390, 256});
    ui::RectOf(scroll->gameObject()).Place({0.5f, 1}, {0, -62}, {1390, 256});
    auto& content = ui::ContentOf(*scroll);
    logsText = &ui::CreateLabel("LogText", content, {1360, 40}, "", 20);
    logsText->richText = false;
    logsText->verticalAlignment = engine::TextVAlign::Top;
    // The label's height follows its text, so the list has something to scroll as lines are added.
    auto& fitter = logsText->gameObject().AddComponent<ui::ContentSizeFitter>();
    fitter.fitHeight = true;
    SetCounts(0, 0);
}

// Copies the text, so the caller's view need not outlive the call. Lines are stored oldest first
// and dropped from the front beyond kMaxLines, which also bounds the work of rebuilding the whole
// text on each call.
void LELogWindow::Add(engine::LogLevel level, std::string_view text) {
    std::string line = level == engine::LogLevel::Error ? "[error] " : level == engine::LogLevel::Warning ? "[warning] " : "";
    line.append(text);
    lines.push_back(std::move(line));
    while (lines.size() > kMaxLines) lines.pop_front();
    // Newest first, so the latest line is in view without scrolling.
    std::string all;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        all += *it;
        all += '\n';
    }
    if (logsText) logsText->SetText(std::move(all));
}

// Leaves the two counters as they are; they change through SetCounts alone.
void LELogWindow::Clear() {
    lines.clear();
    if (logsText) logsText->SetText("");
}

// The numbers come from the caller and are not derived from the stored lines, so they can be
// higher than the number of lines kept.
void LELogWindow::SetCounts(int errors, int infos) {
    if (errorLogsAmountText) errorLogsAmountText->SetText("Errors " + std::to_string(errors));
    if (infoLogsAmountText) infoLogsAmountText->SetText("Info " + std::to_string(infos));
}

void LELogWindow::Show(bool show) {
    if (panel) panel->SetActive(show);
}

bool LELogWindow::IsShown() const { return panel && panel->activeSelf(); }
