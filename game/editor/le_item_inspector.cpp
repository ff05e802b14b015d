/*
 * Builds a panel with one row of controls per field description and keeps it in step with the
 * items shown in it. Build creates the controls and must run before Show, which takes over the
 * instances, lays out the rows they share and registers a refresh callback on them. The records
 * are looked up anew from those instances whenever they are needed; besides the controls, the last
 * text shown in a field is kept, to tell a real edit from a field merely left. An edit travels
 * from a control's handler as a batch of writes, one per record, to LEInspectors::ChangeItems,
 * after which the fields are read back from the records.
 */
#include "game/editor/le_item_inspector.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/editor/le_inspectors.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_panels.hpp"

namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr float kWidth = LEInspectorLayout::kWidth;
constexpr float kCaption = 210;  // the captions' column; the fields take the rest
// "Position" is short: its row gives the x and y fields the room of the column, so
// each is wide enough for "(several)" and a number like -123.45.
constexpr float kPositionCaption = 120;
// The step from one row to the next. The row's element is 8 shorter, 52, which leaves the gap
// between two rows.
constexpr float kRowHeight = 60;
constexpr float kTop = 70;  // below the title bar

std::vector<std::string> Names(std::span<const std::string_view> names) {
    return {names.begin(), names.end()};
}

// "Ground X Position", "3 Items Z Rotation": what the history and the log call an edit.
std::string EditName(const std::string& title, const LEItemInspector::Row& row, int component) {
    std::string what = title + " " + LEItemFields::Caption(row.field);
    // Position is the field with two components, so it alone needs the axis to tell two edits
    // apart.
    if (row.field.kind == ItemFieldKind::Position) what += component == 0 ? " X" : " Y";
    return what;
}

}  // namespace

// Rows are appended, so a second call would add a second set. The name goes in front of the object
// names of the controls made here, which keeps those of several inspectors apart.
void LEItemInspector::Build(GameObject& parent, const std::string& name, const std::string& title,
                            std::span<const ItemField> fields, std::span<const std::string_view> typeNames) {
    name_ = name;
    title_ = title;
    width_ = kWidth;
    auto& window = LEWidgets::Window(name, parent, {kWidth, 200}, title, &titleText);
    inspectorPanel = &window.gameObject();
    countText = &LEWidgets::Caption(name + "Count", *inspectorPanel, {kWidth - 32, 40}, "");
    for (const ItemField& field : fields) {
        Row row;
        row.field = field;
        // The id ties this row to the matching field of any other kind: FieldOf compares ids, not
        // places in a list.
        row.id = LEItemFields::SharedId(field);
        row.root = &ui::CreateElement(name + "Row" + row.id, *inspectorPanel, {kWidth - 32, kRowHeight - 8});
        const float caption = field.kind == ItemFieldKind::Position ? kPositionCaption : kCaption;
        row.caption = &LEWidgets::Caption(name + row.id + "Caption", *row.root, {caption, kRowHeight - 8},
                                          LEItemFields::Caption(field));
        ui::RectOf(row.caption->gameObject()).Place({0, 0.5f}, {0, 0}, {caption, kRowHeight - 8});
        const float fieldWidth = kWidth - 32 - caption - 10;
        switch (field.kind) {
            case ItemFieldKind::Type:
                row.dropdown = &LEWidgets::Dropdown(name + "Type", *row.root, {fieldWidth, kRowHeight - 8},
                                                    Names(typeNames));
                ui::RectOf(row.dropdown->gameObject()).Place({1, 0.5f}, {0, 0}, {fieldWidth, kRowHeight - 8});
                // Index 0 marks the names as those of the first kind in LEItemRecord, and SIZE_MAX
                // matches no kind. If the mark differs from the kind being shown, Show fills the
                // list again, so a panel built with another kind's names merely gets a refill the
                // first time.
                row.optionsKind = typeNames.empty() ? SIZE_MAX : 0;
                // This can be bound before the row is stored, because TypeUpdated finds its row by
                // id and needs no index.
                row.dropdown->onValueChanged.Subscribe([this](int index) { TypeUpdated(index); });
                break;
            case ItemFieldKind::Position:
                // "X [  ]  Y [  ]" in the field's column.
                for (int c = 0; c < 2; ++c) {
                    const std::string axis = c == 0 ? "X" : "Y";
                    // One half holds a label 24 wide, then the input from 28 on. The input ends at
                    // 28 + half - 34 = half - 6, so 6 remain free before the next half begins.
                    const float half = fieldWidth / 2, input = half - 34;
                    const float left = caption + 10 + static_cast<float>(c) * half;
                    auto& label = LEWidgets::Caption(name + axis + "Label", *row.root, {24, kRowHeight - 8}, axis);
                    ui::RectOf(label.gameObject()).Place({0, 0.5f}, {left, 0}, {24, kRowHeight - 8});
                    row.inputs[c] = &LEWidgets::NumberInput(name + axis + "Position", *row.root, {input, kRowHeight - 8});
                    ui::RectOf(row.inputs[c]->gameObject()).Place({0, 0.5f}, {left + 28, 0}, {input, kRowHeight - 8});
                }
                break;
            default: {
                // FieldUpdated reads an Amount with ParseWhole, so its input is made for whole
                // numbers to match.
                const bool whole = field.kind == ItemFieldKind::Amount;
                row.inputs[0] = &LEWidgets::NumberInput(name + std::string(field.key), *row.root,
                                                        {fieldWidth, kRowHeight - 8}, whole);
                ui::RectOf(row.inputs[0]->gameObject()).Place({1, 0.5f}, {0, 0}, {fieldWidth, kRowHeight - 8});
                break;
            }
        }
        rows.push_back(row);
    }
    // Handlers are bound by row index: the vector is complete now.
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            // A type row has no input at all, and rows other than Position have no second one.
            if (!rows[i].inputs[c]) continue;
            rows[i].inputs[c]->onEndEdit.Subscribe([this, i, c](const std::string& text) { FieldUpdated(i, c, text); });
        }
        switch (rows[i].field.kind) {
            case ItemFieldKind::Type: typeDropdown = rows[i].dropdown; break;
            case ItemFieldKind::Position: xPositionInput = rows[i].inputs[0], yPositionInput = rows[i].inputs[1]; break;
            case ItemFieldKind::Rotation: zRotationInput = rows[i].inputs[0]; break;
            case ItemFieldKind::Amount: amountInput = rows[i].inputs[0]; break;
            // Number fields are told apart by key: the spacing key goes to spacingMultiplierInput,
            // any other key to curveHeightInput. With several others the last row would win.
            case ItemFieldKind::Number:
                (rows[i].field.key == SweetRunKind::SpacingKey ? spacingMultiplierInput : curveHeightInput) =
                    rows[i].inputs[0];
                break;
            case ItemFieldKind::Points: break;
        }
    }
    removeButton = &LEWidgets::BarButton(name + "Remove", *inspectorPanel, "Remove", 200);
    duplicateButton = &LEWidgets::BarButton(name + "Duplicate", *inspectorPanel, "Duplicate", 200);
    removeButton->onClick.Subscribe([this] { RemoveOnClick(); });
    duplicateButton->onClick.Subscribe([this] { DuplicateOnClick(); });
    // No items are set yet, so this lays out all the rows. It needs the buttons, hence its place
    // after them.
    Layout();
    inspectorPanel->SetActive(false);
}

// y is the distance from the panel's top edge. One item with three shown rows puts the buttons at
// 70 + 3 * 60 + 8 = 258 and makes the panel 258 + 52 + 16 = 326 high; the count line of a multiple
// selection adds 44.
void LEItemInspector::Layout() {
    // Rows the selection shares, one under another; the buttons under the last.
    float y = kTop;
    const bool several = items_.size() > 1;
    countText->gameObject().SetActive(several);
    if (several) {
        ui::RectOf(countText->gameObject()).Place({0.5f, 1}, {0, -y}, {width_ - 32, 40});
        y += 44;
    }
    for (Row& row : rows) {
        // RowShared is false without records, so the empty case of Build has to be let through
        // here.
        const bool shown = items_.empty() || RowShared(row);
        row.root->SetActive(shown);
        if (!shown) continue;
        ui::RectOf(*row.root).Place({0.5f, 1}, {0, -y}, {width_ - 32, kRowHeight - 8});
        y += kRowHeight;
    }
    y += 8;
    ui::RectOf(removeButton->gameObject()).Place({0.5f, 1}, {-116, -y}, {220, 52});
    ui::RectOf(duplicateButton->gameObject()).Place({0.5f, 1}, {116, -y}, {220, 52});
    y += 52 + 16;
    ui::RectOf(*inspectorPanel).Place({1, 1}, {-LEInspectorLayout::kMargin, -LEInspectorLayout::kTop}, {width_, y});
}

// The result points into the kind's own field list. Null means that this kind has no such field.
const ItemField* LEItemInspector::FieldOf(const LEItemRecord& record, const Row& row) const {
    for (const ItemField& field : LEItemFields::FieldsOf(record)) {
        if (LEItemFields::SharedId(field) == row.id) return &field;
    }
    return nullptr;
}

// Instances without a record are left out, so the result can be shorter than items_, or empty.
std::vector<LEItemRecord> LEItemInspector::Records() const {
    std::vector<LEItemRecord> records;
    for (LEBaseInstance* item : items_) {
        if (auto record = LEItemFields::RecordOf(item)) records.push_back(*record);
    }
    return records;
}

// The callers dereference FieldOf for each record without a check, and may do so because this has
// returned true first. With two kinds selected, Position can stay while Type goes, even if both
// kinds have a type.
bool LEItemInspector::RowShared(const Row& row) const {
    std::vector<LEItemRecord> records = Records();
    if (records.empty()) return false;
    for (const LEItemRecord& record : records) {
        if (!FieldOf(record, row)) return false;
        if (!LEItemFields::SharedAcrossKinds(row.field) && record.index() != records.front().index()) return false;
    }
    return true;
}

void LEItemInspector::Show(LEBaseInstance* instance) { Show(std::vector<LEBaseInstance*>{instance}); }

void LEItemInspector::Show(std::vector<LEBaseInstance*> instances) {
    std::erase(instances, nullptr);
    // This runs while items_ still holds the previous items, so that a Hide reached through it can
    // take their callbacks away. After the assignment below they could no longer be found.
    if (LEInspectors::Instance) LEInspectors::Instance->HideAll();
    items_ = std::move(instances);
    if (items_.size() > 1) {
        titleText->SetText(std::to_string(items_.size()) + " Items");
        countText->SetText(std::to_string(items_.size()) + " items selected");
    } else {
        titleText->SetText(title_);
    }
    // The type list of a multi-selection holds the names of the kind they share.
    std::vector<LEItemRecord> records = Records();
    for (Row& row : rows) {
        if (!row.dropdown || records.empty() || !RowShared(row)) continue;
        if (row.optionsKind != records.front().index()) {
            row.dropdown->ClearOptions();
            row.dropdown->AddOptions(Names(LEItemFields::TypeNamesOf(records.front())));
            row.optionsKind = records.front().index();
        }
    }
    Layout();
    // The options must be filled by now, since a type is selected by its index in that list.
    UpdateInspectorUI();
    inspectorPanel->SetActive(true);
    // An instance has one slot for this callback, so the panel that set it last is the one
    // refreshed. It captures this panel, and Hide sets it back to null.
    for (LEBaseInstance* item : items_) item->inspectorUpdateCallback = [this] { UpdateInspectorUI(); };
}

// The instances in items_ must still exist, as each is written to. A repeated call finds the list
// empty, and a call before Build finds no panel.
void LEItemInspector::Hide() {
    for (LEBaseInstance* item : items_) item->inspectorUpdateCallback = nullptr;
    items_.clear();
    if (inspectorPanel) inspectorPanel->SetActive(false);
}

bool LEItemInspector::IsShown() const { return inspectorPanel && inspectorPanel->activeSelf(); }

LEItemInspector::Row* LEItemInspector::RowOf(std::string_view id) {
    for (Row& row : rows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

void LEItemInspector::UpdateInspectorUI() {
    std::vector<LEItemRecord> records = Records();
    if (records.empty()) return;
    for (Row& row : rows) {
        // A hidden row keeps the text of an earlier selection. That has no effect, because the
        // handlers check RowShared as well.
        if (!RowShared(row)) continue;
        for (int c = 0; c < LEItemFields::ComponentCount(row.field); ++c) {
            // One value when every item has it; blank when they differ.
            bool same = true;
            const double first = LEItemFields::Get(records.front(), *FieldOf(records.front(), row), c);
            for (const LEItemRecord& record : records) {
                // The stored values are compared, not the rounded texts: 1.401 and 1.404 would
                // both show as 1.4, yet they count as different and leave the field blank.
                same = same && LEItemFields::Get(record, *FieldOf(record, row), c) == first;
            }
            if (row.dropdown) {
                // The drop-down needs some index, so for differing types it takes the first item's
                // and just the caption is replaced.
                row.dropdown->SetValueWithoutNotify(static_cast<int>(first));
                if (!same) {
                    if (auto* caption = row.dropdown->gameObject().GetComponentInChildren<ui::Label>(true)) {
                        caption->SetText("(several)");
                    }
                }
                continue;
            }
            std::string text;
            if (same) text = row.field.kind == ItemFieldKind::Amount ? LEFieldText::Whole(first) : LEFieldText::Number(first);
            // Also kept when blank: leaving a "(several)" field without typing then compares two
            // empty texts in FieldUpdated and writes nothing.
            row.shownText[c] = text;
            if (row.inputs[c]) {
                row.inputs[c]->placeholder = same ? "" : "(several)";
                row.inputs[c]->SetTextWithoutNotify(text);
            }
        }
    }
}

void LEItemInspector::TypeUpdated(int index) {
    // Placed before the early returns, so it also applies when the picked type changes nothing.
    LEInspectors::BlockSceneClickThisFrame();
    std::vector<LEItemRecord> records = Records();
    Row* row = RowOf("Type");
    if (records.empty() || !row || !RowShared(*row)) return;
    struct Change {
        LEItemRecord record;
        double before;
    };
    std::vector<Change> changes;
    for (const LEItemRecord& record : records) {
        const double before = LEItemFields::Get(record, *FieldOf(record, *row), 0);
        // Items that have the type already are left out: with types 0, 2 and 2 and a pick of 2,
        // only the first is written.
        if (before != index) changes.push_back({record, before});
    }
    if (changes.empty()) return;  // the type it has already: nothing is rebuilt
    const ItemField field = row->field;
    std::vector<LEInspectors::ItemChange> writes;
    for (const Change& c : changes) {
        writes.emplace_back(c.record, [record = c.record, field, index] { LEItemFields::Set(record, field, 0, index); });
    }
    LEInspectors::ChangeItems(EditName(titleText->text, *row, 0), writes);
    // A ground, decal, powerup or letter gives up the selection with its old look.
    if (IsShown()) UpdateInspectorUI();
}

void LEItemInspector::FieldUpdated(size_t rowIndex, int component, const std::string& text) {
    if (rowIndex >= rows.size()) return;
    Row& row = rows[rowIndex];
    std::vector<LEItemRecord> records = Records();
    if (records.empty() || !RowShared(row)) return;
    // Leaving a field untouched changes nothing (a shown value is rounded).
    if (text == row.shownText[component]) return;
    const std::string what = EditName(titleText->text, row, component);
    std::optional<double> value;
    if (row.field.kind == ItemFieldKind::Amount) {
        if (auto whole = LEFieldText::ParseWhole(text)) value = static_cast<double>(*whole);
    } else {
        value = LEFieldText::ParseNumber(text);
    }
    // Nothing has been written at this point. The refresh puts the records' value back in place of
    // the text that could not be read.
    if (!value) {
        engine::Log::Error("LEItemInspector:: " + what + ": \"" + text + "\" is not " +
                           (row.field.kind == ItemFieldKind::Amount ? "a whole number" : "a number") +
                           "; the value stays " + (row.shownText[component].empty() ? "as it was" : row.shownText[component]));
        UpdateInspectorUI();
        return;
    }
    // A typed 5000000000 becomes 1000000000 before any record sees it; the limit fits a 32-bit
    // integer.
    if (row.field.kind == ItemFieldKind::Amount) value = std::clamp(*value, -1e9, 1e9);
    std::vector<LEInspectors::ItemChange> writes;
    for (const LEItemRecord& record : records) {
        // The field is looked up per record, because another kind describes the same row with a
        // field of its own. Record, field and value are captured as copies, so a write does not
        // depend on the row.
        writes.emplace_back(record, [record, field = *FieldOf(record, row), component, v = *value] {
            LEItemFields::Set(record, field, component, v);
        });
    }
    LEInspectors::ChangeItems(what, writes);
    // The record's rounding or clamping comes back into the field.
    UpdateInspectorUI();
}

void LEItemInspector::RemoveOnClick() {
    if (items_.empty()) return;
    // Removing can lead to Hide, which empties items_, so the call works on a copy.
    std::vector<LEBaseInstance*> items = items_;
    LEInspectors::RemoveItems(items);
}

void LEItemInspector::DuplicateOnClick() {
    if (items_.empty()) return;
    // A copy here too: if the duplicates get shown, items_ is replaced during the call.
    std::vector<LEBaseInstance*> items = items_;
    LEInspectors::DuplicateItems(items);
}
