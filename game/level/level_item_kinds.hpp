#pragma once
// Each kind of item a tile holds, described once: the array it lives in, its key
// names, its type enumeration and whether it turns. The level files' reader and
// writer, and the editor's records, are all driven from these descriptions, so a
// key name is written down in this file and nowhere else.
#include <array>
#include <string_view>

#include "game/level/level_item_data.hpp"

// The value kinds an item's fields can have (what an inspector shows for each).
enum class ItemFieldKind { Type, Position, Rotation, Amount, Number, Points };

struct ItemField {
    std::string_view key;
    ItemFieldKind kind;
};

template <typename Data>
struct LevelItemKind;

template <>
struct LevelItemKind<GroundData> {
    using Type = GroundType;
    static constexpr std::string_view Label = "ground";
    static constexpr std::string_view Node = "Ground";
    static constexpr std::string_view TypeKey = "GroundType";
    static constexpr std::string_view PositionKey = "GroundPosition";
    static constexpr std::string_view RotationKey = "GroundRotation";
    static constexpr bool HasRotation = true;
};

template <>
struct LevelItemKind<DecalData> {
    using Type = DecalType;
    static constexpr std::string_view Label = "decal";
    static constexpr std::string_view Node = "Decals";
    static constexpr std::string_view TypeKey = "DecalType";
    static constexpr std::string_view PositionKey = "DecalPosition";
    static constexpr std::string_view RotationKey = "DecalRotation";
    static constexpr bool HasRotation = true;
};

template <>
struct LevelItemKind<ObstacleData> {
    using Type = ObstacleType;
    static constexpr std::string_view Label = "obstacle";
    static constexpr std::string_view Node = "Obstacles";
    static constexpr std::string_view TypeKey = "ObstacleType";
    static constexpr std::string_view PositionKey = "ObstaclePosition";
    static constexpr std::string_view RotationKey = "ObstacleRotation";
    static constexpr bool HasRotation = true;
};

template <>
struct LevelItemKind<PowerupData> {
    using Type = PowerupType;
    static constexpr std::string_view Label = "powerup";
    static constexpr std::string_view Node = "Powerups";
    static constexpr std::string_view TypeKey = "PowerupType";
    static constexpr std::string_view PositionKey = "PowerupPosition";
    static constexpr std::string_view RotationKey = "";
    static constexpr bool HasRotation = false;
};

template <>
struct LevelItemKind<LetterData> {
    using Type = LetterType;
    static constexpr std::string_view Label = "letter";
    static constexpr std::string_view Node = "Letters";
    static constexpr std::string_view TypeKey = "LetterType";
    static constexpr std::string_view PositionKey = "LetterPosition";
    static constexpr std::string_view RotationKey = "";
    static constexpr bool HasRotation = false;
};

// A sweet run is the one kind with two forms: the points the game reads and the
// construction the editor edits. Both share the type key.
struct SweetRunKind {
    using Type = GummyType;
    static constexpr std::string_view Label = "sweet run";
    static constexpr std::string_view GameNode = "GummyBearsGameData";
    static constexpr std::string_view EditorNode = "GummyBearsEditorData";
    static constexpr std::string_view TypeKey = "GummyType";
    static constexpr std::string_view PointsKey = "GummyAllPosition";  // no final s in the file
    static constexpr std::string_view RootPositionKey = "GummyRootPosition";
    static constexpr std::string_view AmountKey = "GummyAmount";
    static constexpr std::string_view SpacingKey = "GummySpacingMultiplier";
    static constexpr std::string_view CurveHeightKey = "GummyCurveHeight";
    static constexpr bool HasRotation = false;
    static constexpr ItemField EditorFields[] = {{TypeKey, ItemFieldKind::Type},
                                                 {RootPositionKey, ItemFieldKind::Position},
                                                 {AmountKey, ItemFieldKind::Amount},
                                                 {SpacingKey, ItemFieldKind::Number},
                                                 {CurveHeightKey, ItemFieldKind::Number}};
};

// The placed kinds' editable fields, in the file's member order.
template <typename Data>
constexpr auto ItemFieldsOf() {
    using K = LevelItemKind<Data>;
    if constexpr (K::HasRotation) {
        return std::array<ItemField, 3>{ItemField{K::TypeKey, ItemFieldKind::Type},
                                        ItemField{K::PositionKey, ItemFieldKind::Position},
                                        ItemField{K::RotationKey, ItemFieldKind::Rotation}};
    } else {
        return std::array<ItemField, 2>{ItemField{K::TypeKey, ItemFieldKind::Type},
                                        ItemField{K::PositionKey, ItemFieldKind::Position}};
    }
}

// The tiles file's and segments file's own keys.
namespace LevelKeys {
inline constexpr std::string_view FileTypeKey = "FileName";
inline constexpr std::string_view FileTypeValueTiles = "TileDataFile";
inline constexpr std::string_view FileTypeValueSegments = "SegmentDataFile";
inline constexpr std::string_view TileNode = "Tiles";
inline constexpr std::string_view TileName = "Name";
inline constexpr std::string_view SegmentNode = "Segments";
inline constexpr std::string_view SegmentName = "Name";
inline constexpr std::string_view SegmentEnvironment = "Environment";
inline constexpr std::string_view SegmentType = "Type";
inline constexpr std::string_view SegmentStageNumber = "SegmentStageNumber";
inline constexpr std::string_view CanTestSegment = "CanTestSegment";
inline constexpr std::string_view SegmentTiles = "Tiles";
}  // namespace LevelKeys
