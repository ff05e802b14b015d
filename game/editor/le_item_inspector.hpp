#pragma once
// The inspector of the items of a tile: one class for every kind, its rows made
// from the kind's description of its fields (a drop-down for the type, x and y for
// the position, one field for a rotation, an amount or a number). Built with every
// kind's rows it inspects several items at once: it shows the rows they all share,
// leaves a field blank where their values differ, and writes a typed value to all.
// Fields act when editing ends; what they show is the record's value, rounded to
// two decimals, so an edit the record rounds or clamps comes back as kept.
#include <span>
#include <string>
#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/editor/le_item_fields.hpp"

class LEBaseInstance;

class LEItemInspector {
public:
    struct Row {
        ItemField field;  // the first kind's field of this row
        std::string id;   // LEItemFields::SharedId
        engine::GameObject* root = nullptr;
        engine::ui::Label* caption = nullptr;
        engine::ui::Dropdown* dropdown = nullptr;
        engine::ui::InputField* inputs[2] = {nullptr, nullptr};
        std::string shownText[2];
        size_t optionsKind = SIZE_MAX;  // whose type names the drop-down holds
    };

    engine::GameObject* inspectorPanel = nullptr;
    engine::ui::Label* titleText = nullptr;
    engine::ui::Label* countText = nullptr;  // "3 items selected"
    engine::ui::Button *removeButton = nullptr, *duplicateButton = nullptr;
    std::vector<Row> rows;
    // The controls by the names the designer knows them by; null where the kind has none.
    engine::ui::Dropdown* typeDropdown = nullptr;
    engine::ui::InputField *xPositionInput = nullptr, *yPositionInput = nullptr, *zRotationInput = nullptr,
                           *amountInput = nullptr, *spacingMultiplierInput = nullptr, *curveHeightInput = nullptr;

    // name: the panel's object name ("GroundInspector"); fields: the rows, in order.
    void Build(engine::GameObject& parent, const std::string& name, const std::string& title,
               std::span<const ItemField> fields, std::span<const std::string_view> typeNames);
    void Show(LEBaseInstance* instance);
    void Show(std::vector<LEBaseInstance*> instances);
    void Hide();
    bool IsShown() const;
    const std::vector<LEBaseInstance*>& shownItems() const { return items_; }
    // Every field set from the records, without firing the handlers.
    void UpdateInspectorUI();

    // The handlers of the controls.
    void TypeUpdated(int index);
    void FieldUpdated(size_t row, int component, const std::string& text);
    void RemoveOnClick();
    void DuplicateOnClick();

    // The row of a field (by LEItemFields::SharedId), or null.
    Row* RowOf(std::string_view id);

private:
    // The field of this row that an item has, or null.
    const ItemField* FieldOf(const LEItemRecord& record, const Row& row) const;
    bool RowShared(const Row& row) const;
    std::vector<LEItemRecord> Records() const;
    void Layout();
    std::vector<LEBaseInstance*> items_;
    std::string name_;
    std::string title_;
    float width_ = 0;
};
