/*
 * Lets one field description read and write any item record through doubles, and turns those
 * numbers into text and back. RecordOf goes from a scene instance to a variant of raw record
 * pointers, FieldsOf and TypeNamesOf say what that record offers, and Get and Set visit the
 * variant to reach the matching accessor. KindOf ties each record type to its kind and field list
 * at compile time. The variant owns nothing, so a record must outlive any LEItemRecord that points
 * at it.
 */
#include "game/editor/le_item_fields.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "game/editor/le_instances.hpp"

namespace LEItemFields {
namespace {

template <typename Record>
struct KindOf;
// Item records take their fields from their data type; the gummy record is no LEItemData and needs
// the specialization below.
template <typename Data>
struct KindOf<LEItemData<Data>> {
    using Kind = LevelItemKind<Data>;
    static constexpr auto fields = ItemFieldsOf<Data>();
};
template <>
struct KindOf<LEGummyData> {
    using Kind = SweetRunKind;
    static constexpr std::span<const ItemField> fields = SweetRunKind::EditorFields;
};

// The visitors receive a pointer, so the pointer comes off before const and reference do;
// otherwise KindOf would find no specialization.
template <typename Record>
using Plain = std::remove_cvref_t<std::remove_pointer_t<Record>>;

// Capitalizes the first letter of each space-separated word, ASCII only: "gummy bear" becomes
// "Gummy Bear".
std::string TitleOf(std::string_view label) {
    std::string title(label);
    bool start = true;
    for (char& c : title) {
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        start = c == ' ';
    }
    return title;
}

// Leaves out untouched on a mismatch, so calls can be chained with || until one fits.
template <typename Data>
bool From(const LEBaseInstance* instance, std::optional<LEItemRecord>& out) {
    if (auto* item = dynamic_cast<const LEItemInstance<Data>*>(instance)) {
        out = item->Data;
        return true;
    }
    return false;
}

}  // namespace

// Empty for null and for instances that stand for no item, such as tiles and segments.
std::optional<LEItemRecord> RecordOf(const LEBaseInstance* instance) {
    std::optional<LEItemRecord> out;
    if (!instance) return out;
    if (auto* run = dynamic_cast<const LEGummyInstance*>(instance)) return LEItemRecord(run->Data);
    // Only the side effect on out matters here; || stops at the first matching type.
    From<GroundData>(instance, out) || From<DecalData>(instance, out) || From<ObstacleData>(instance, out) ||
        From<PowerupData>(instance, out) || From<LetterData>(instance, out);
    return out;
}

std::span<const ItemField> FieldsOf(const LEItemRecord& record) {
    return std::visit([](auto* r) { return std::span<const ItemField>(KindOf<Plain<decltype(r)>>::fields); }, record);
}

std::span<const std::string_view> TypeNamesOf(const LEItemRecord& record) {
    return std::visit([](auto* r) { return AllEnumNames<typename KindOf<Plain<decltype(r)>>::Kind::Type>(); }, record);
}

std::string KindTitle(const LEItemRecord& record) {
    return std::visit([](auto* r) { return TitleOf(KindOf<Plain<decltype(r)>>::Kind::Label); }, record);
}

// Identity of a row across kinds: type, position and rotation fold into one id each whatever their
// key, while the other fields stay apart by key.
std::string SharedId(const ItemField& field) {
    switch (field.kind) {
        case ItemFieldKind::Type: return "Type";
        case ItemFieldKind::Position: return "Position";
        case ItemFieldKind::Rotation: return "Rotation";
        default: return std::string(field.key);
    }
}

std::string Caption(const ItemField& field) {
    switch (field.kind) {
        case ItemFieldKind::Type: return "Type";
        case ItemFieldKind::Position: return "Position";
        case ItemFieldKind::Rotation: return "Z Rotation";
        default: break;
    }
    // The key without its kind's word, split at its capitals: "GummyCurveHeight" -> "Curve Height".
    std::string_view key = field.key;
    // The search starts at 1 because the key's own first letter may be a capital. In
    // "GummyCurveHeight" it stops at index 5, the C.
    size_t start = 1;
    while (start < key.size() && !(key[start] >= 'A' && key[start] <= 'Z')) ++start;
    // A key with no later capital is a single word and is kept whole, or the caption would be
    // empty.
    if (start >= key.size()) start = 0;
    std::string caption;
    for (size_t i = start; i < key.size(); ++i) {
        if (i > start && key[i] >= 'A' && key[i] <= 'Z') caption += ' ';
        caption += key[i];
    }
    return caption;
}

// Type is left out although its SharedId is common to the kinds: its values index a different enum
// in each.
bool SharedAcrossKinds(const ItemField& field) {
    return field.kind == ItemFieldKind::Position || field.kind == ItemFieldKind::Rotation;
}

// Union of the fields of all record types, in the variant's order. For a repeated SharedId the
// first field found stays, so its key stands for the later ones.
std::vector<ItemField> AllRows() {
    std::vector<ItemField> rows;
    auto add = [&rows](std::span<const ItemField> fields) {
        for (const ItemField& f : fields) {
            bool known = std::any_of(rows.begin(), rows.end(), [&](const ItemField& r) { return SharedId(r) == SharedId(f); });
            if (!known) rows.push_back(f);
        }
    };
    // Expands over the variant's alternatives, so a type added to LEItemRecord joins the rows
    // without a change here.
    [&]<size_t... I>(std::index_sequence<I...>) {
        (add(KindOf<Plain<std::variant_alternative_t<I, LEItemRecord>>>::fields), ...);
    }(std::make_index_sequence<std::variant_size_v<LEItemRecord>>());
    return rows;
}

int ComponentCount(const ItemField& field) { return field.kind == ItemFieldKind::Position ? 2 : 1; }

// A field the record does not have reads as 0. Component matters only for positions: 0 is x,
// anything else y.
double Get(const LEItemRecord& record, const ItemField& field, int component) {
    return std::visit(
        [&](auto* r) -> double {
            using R = Plain<decltype(r)>;
            switch (field.kind) {
                case ItemFieldKind::Type: return static_cast<double>(static_cast<int>(r->GetType()));
                case ItemFieldKind::Position: {
                    engine::Vec2 p = r->GetStartPosition();
                    return component == 0 ? p.x : p.y;
                }
                case ItemFieldKind::Rotation:
                    // Checked at compile time, since a record type without a rotation getter must
                    // still compile in this visitor.
                    if constexpr (requires { r->GetStartRotation(); }) return r->GetStartRotation();
                    return 0;
                case ItemFieldKind::Amount:
                    if constexpr (std::is_same_v<R, LEGummyData>) return r->GetAmount();
                    return 0;
                case ItemFieldKind::Number:
                    if constexpr (std::is_same_v<R, LEGummyData>) {
                        // Any Number key other than the spacing key means the curve height, so a
                        // third such field needs its own branch here and in Set.
                        return field.key == SweetRunKind::SpacingKey ? r->GetSpacingMultiplier() : r->GetCurveHeight();
                    }
                    return 0;
                case ItemFieldKind::Points: return 0;
            }
            return 0;
        },
        record);
}

// False when the value is rejected here or the record lacks the field; otherwise the result is the
// record setter's own.
bool Set(const LEItemRecord& record, const ItemField& field, int component, double value) {
    if (!std::isfinite(value)) return false;
    const auto number = static_cast<float>(value);
    // A finite double can still be too large for a float, as 1e39 is, so the narrowed value is
    // tested again.
    if (!std::isfinite(number)) return false;
    return std::visit(
        [&](auto* r) -> bool {
            using R = Plain<decltype(r)>;
            switch (field.kind) {
                case ItemFieldKind::Type: {
                    using Type = typename KindOf<R>::Kind::Type;
                    // Whole and within a million, so the cast to int is well defined. Whether the
                    // enum has such a value is not checked here.
                    if (value != std::floor(value) || std::fabs(value) > 1e6) return false;
                    return r->SetType(static_cast<Type>(static_cast<int>(value)));
                }
                case ItemFieldKind::Position: {
                    // The setter takes both axes, so the current position is read first to keep
                    // the one not being edited.
                    engine::Vec2 p = r->GetStartPosition();
                    (component == 0 ? p.x : p.y) = number;
                    return r->SetStartPosition(p);
                }
                case ItemFieldKind::Rotation:
                    if constexpr (requires { r->SetStartRotation(number); }) return r->SetStartRotation(number);
                    return false;
                case ItemFieldKind::Amount:
                    if constexpr (std::is_same_v<R, LEGummyData>) {
                        if (value != std::floor(value)) return false;
                        // The clamp keeps the cast within int: 5e12 reaches SetAmount as
                        // 1000000000.
                        return r->SetAmount(static_cast<int>(std::clamp(value, -1e9, 1e9)));
                    }
                    return false;
                case ItemFieldKind::Number:
                    if constexpr (std::is_same_v<R, LEGummyData>) {
                        return field.key == SweetRunKind::SpacingKey ? r->SetSpacingMultiplier(number)
                                                                     : r->SetCurveHeight(number);
                    }
                    return false;
                case ItemFieldKind::Points: return false;
            }
            return false;
        },
        record);
}

}  // namespace LEItemFields

namespace LEFieldText {

// At most two decimals, without trailing zeros: 150 hundredths give "1.5", 200 give "2" and 5 give
// "0.05".
std::string Number(double value) {
    long long hundredths = LevelJson::HundredthsOf(static_cast<float>(value));
    const bool negative = hundredths < 0;
    // The sign is handled apart because -25 / 100 is 0 and would lose its minus. Negating as
    // unsigned also covers the lowest long long, which has no positive counterpart.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(hundredths)
                                            : static_cast<unsigned long long>(hundredths);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100);
    unsigned long long rest = magnitude % 100;
    if (rest != 0) {
        text += '.';
        text += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
    }
    return text;
}

// Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3".
std::string Whole(double value) { return std::to_string(static_cast<long long>(std::llround(value))); }

namespace {
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}
}  // namespace

// The whole text must be a plain decimal with a point, whatever the locale: "1e5" and "1,5" leave
// characters over and yield nothing.
std::optional<double> ParseNumber(std::string_view text) {
    text = Trimmed(text);
    // from_chars accepts a minus but no leading plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The finite test is needed because from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return value;
}

// "12.0" is refused because parsing stops at the point, and a number too large for long long fails
// rather than wrapping.
std::optional<long long> ParseWhole(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace LEFieldText
