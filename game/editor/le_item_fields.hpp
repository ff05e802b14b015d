#pragma once
// What an inspector can read and write of an item, taken from its kind's single
// description (level_item_kinds.hpp): which fields it has, their labels, the type
// names of its drop-down, and reading and writing a field through the record's
// setters. The item inspectors are built from these, so a new field in a
// description is a new row in its inspector.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/editor/le_history.hpp"
#include "game/editor/le_records.hpp"

class LEBaseInstance;

// One item record of any kind, as the edit history names it.
using LEItemRecord = LEItemRef;

namespace LEItemFields {

// The record an item instance shows; none for tiles and segments.
std::optional<LEItemRecord> RecordOf(const LEBaseInstance* instance);

std::span<const ItemField> FieldsOf(const LEItemRecord& record);
std::span<const std::string_view> TypeNamesOf(const LEItemRecord& record);
// "Ground", "Sweet Run", ...
std::string KindTitle(const LEItemRecord& record);
// Which kind the record is (its place in LEItemRecord).
inline size_t KindIndex(const LEItemRecord& record) { return record.index(); }

// The row a field is shown in when several items are inspected together. Items of
// different kinds share their positions and rotations; the other fields (the type
// among them) are shared only by items of one kind.
std::string SharedId(const ItemField& field);
bool SharedAcrossKinds(const ItemField& field);
// Every kind's fields, one per row id, in the kinds' order.
std::vector<ItemField> AllRows();
// The row's caption: "Type", "Position", "Z Rotation", "Spacing Multiplier".
std::string Caption(const ItemField& field);
// Position has two components (x, y); every other field one.
int ComponentCount(const ItemField& field);

double Get(const LEItemRecord& record, const ItemField& field, int component);
// Through the record's setter: false, changing nothing, for a value it refuses.
// The record may round or clamp what it keeps.
bool Set(const LEItemRecord& record, const ItemField& field, int component, double value);

}  // namespace LEItemFields

// How the inspectors show and read numbers.
namespace LEFieldText {
// Two decimals, halves away from zero, no trailing zeros: 1.4, 2, -0.13.
std::string Number(double value);
std::string Whole(double value);
// The whole text as a number (blanks around it allowed); none for anything else,
// also for a number no float can hold.
std::optional<double> ParseNumber(std::string_view text);
std::optional<long long> ParseWhole(std::string_view text);
}  // namespace LEFieldText
