#pragma once
// The editor's records: the document the designer edits. Every change goes through
// a setter that refuses what the file cannot hold, stores the value and tells the
// scene instances showing the record; instances hold no state of their own, so a
// command that swaps an old value back (undo) redraws everything the same way.
// Item records are one template over the level item descriptions.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/level_item_kinds.hpp"

template <typename Data>
class LEItemInstance;
class LEGummyInstance;
class LETileInstance;
class LESegmentInstance;

// One ground, decal, obstacle, powerup or letter of a tile.
template <typename Data>
class LEItemData {
public:
    using Kind = LevelItemKind<Data>;
    using Type = typename Kind::Type;
    using Instance = LEItemInstance<Data>;

    LEItemData() = default;
    explicit LEItemData(const Data& value) {
        SetType(value.Type);
        SetStartPosition(value.Position);
        if constexpr (Kind::HasRotation) SetStartRotation(value.Rotation);
    }
    // A copy has its own, empty subscriber list.
    LEItemData(const LEItemData& other) : LEItemData(other.value_) {}
    LEItemData& operator=(const LEItemData&) = delete;

    const Data& value() const { return value_; }
    Type GetType() const { return value_.Type; }
    engine::Vec2 GetStartPosition() const { return value_.Position; }

    // Each setter returns false, changing nothing, for a value the file cannot hold.
    bool SetType(Type type);
    bool SetStartPosition(engine::Vec2 position);
    // Kinds without a rotation (powerups, letters) refuse it and read 0. Not a
    // constraint: clang 14 instantiates constrained members in an explicit
    // instantiation all the same.
    bool SetStartRotation(float degrees);
    float GetStartRotation() const {
        if constexpr (Kind::HasRotation) {
            return value_.Rotation;
        } else {
            return 0;
        }
    }

    std::vector<Instance*> subscribedInstances;

private:
    Data value_{};
};

using LEGroundData = LEItemData<GroundData>;
using LEDecalData = LEItemData<DecalData>;
using LEObstacleData = LEItemData<ObstacleData>;
using LEPowerupData = LEItemData<PowerupData>;
using LELetterData = LEItemData<LetterData>;

// A run of sweets or coins: edited as its construction, written in both forms.
class LEGummyData {
public:
    LEGummyData();
    explicit LEGummyData(const GummyRunRecord& run);
    LEGummyData(const LEGummyData& other) : LEGummyData(other.run_) {}
    LEGummyData& operator=(const LEGummyData&) = delete;

    const GummyRunRecord& value() const { return run_; }
    GummyType GetType() const { return run_.Type; }
    engine::Vec2 GetStartPosition() const { return run_.RootPosition; }
    int GetAmount() const { return run_.Amount; }
    float GetSpacingMultiplier() const { return run_.SpacingMultiplier; }
    float GetCurveHeight() const { return run_.CurveHeight; }
    const std::vector<engine::Vec2>& GummyBearPositions() const { return positions_; }

    bool SetType(GummyType type);
    bool SetStartPosition(engine::Vec2 position);
    // At least 1 and at most the game's limit of sweets in a run.
    bool SetAmount(int amount);
    // At least 0.1.
    bool SetSpacingMultiplier(float value);
    bool SetCurveHeight(float value);

    std::vector<LEGummyInstance*> subscribedGummyBearInstances;

private:
    void UpdateGummyBearPositions();
    GummyRunRecord run_;
    std::vector<engine::Vec2> positions_;
};

class LETileData {
public:
    LETileData() = default;
    explicit LETileData(const TileFileRecord& record);
    LETileData(const LETileData&) = delete;
    LETileData& operator=(const LETileData&) = delete;

    std::string name = "UnNamedTile";
    std::vector<std::unique_ptr<LEGroundData>> thisTileGround;
    std::vector<std::unique_ptr<LEDecalData>> thisTileDecal;
    std::vector<std::unique_ptr<LEGummyData>> thisTileGummyBears;
    std::vector<std::unique_ptr<LEObstacleData>> thisTileObstacles;
    std::vector<std::unique_ptr<LEPowerupData>> thisTilePowerups;
    std::vector<std::unique_ptr<LELetterData>> thisTileLetters;
    std::vector<LETileInstance*> subscribedTiles;

    // Appends a copy of dataToCopy (defaults without one) and tells every tile
    // instance, which shows and selects it. Returns the new record.
    LEGroundData& CreateNewGround(const LEGroundData* dataToCopy = nullptr);
    LEDecalData& CreateNewDecal(const LEDecalData* dataToCopy = nullptr);
    LEGummyData& CreateNewGummyBear(const LEGummyData* dataToCopy = nullptr);
    LEObstacleData& CreateNewObstacle(const LEObstacleData* dataToCopy = nullptr);
    LEPowerupData& CreateNewPowerup(const LEPowerupData* dataToCopy = nullptr);
    LELetterData& CreateNewLetter(const LELetterData* dataToCopy = nullptr);
    // Removes the record if the tile holds it, telling every tile instance first.
    void RemoveGround(LEGroundData* data);
    void RemoveDecal(LEDecalData* data);
    void RemoveGummyBear(LEGummyData* data);
    void RemoveObstacle(LEObstacleData* data);
    void RemovePowerup(LEPowerupData* data);
    void RemoveLetter(LELetterData* data);

    // The list of one kind of item, for code written once over all six.
    template <typename Record>
    std::vector<std::unique_ptr<Record>>& Items();
    // Puts a record at index (the end when past it) and tells every tile instance,
    // as CreateNew does; undo puts a removed record back where it was this way.
    template <typename Record>
    Record& InsertItem(std::unique_ptr<Record> record, size_t index);
    // Takes the record out without freeing it (the history keeps it); its index in
    // *index. Null when the tile does not hold it.
    template <typename Record>
    std::unique_ptr<Record> DetachItem(Record* record, size_t* index = nullptr);
    template <typename Record>
    bool Holds(const Record* record) const;

    // Renames the tile and tells its instances (hierarchy rows, scene object).
    void SetName(const std::string& newName);

    int ItemCount() const;
    TileFileRecord ToFileRecord() const;
    std::string ConstructJSONString() const { return LevelJson::TileJSONString(ToFileRecord()); }
};

template <typename Record>
std::vector<std::unique_ptr<Record>>& LETileData::Items() {
    if constexpr (std::is_same_v<Record, LEGroundData>) return thisTileGround;
    else if constexpr (std::is_same_v<Record, LEDecalData>) return thisTileDecal;
    else if constexpr (std::is_same_v<Record, LEGummyData>) return thisTileGummyBears;
    else if constexpr (std::is_same_v<Record, LEObstacleData>) return thisTileObstacles;
    else if constexpr (std::is_same_v<Record, LEPowerupData>) return thisTilePowerups;
    else return thisTileLetters;
}

template <typename Record>
bool LETileData::Holds(const Record* record) const {
    const auto& list = const_cast<LETileData*>(this)->Items<Record>();
    for (const auto& r : list) {
        if (r.get() == record) return true;
    }
    return false;
}

class LESegmentData {
public:
    LESegmentData() = default;
    LESegmentData(const LESegmentData&) = delete;
    LESegmentData& operator=(const LESegmentData&) = delete;

    std::vector<LETileData*> thisSegmentTiles;  // shared with the master list, may repeat
    std::string name = "UnNamedSegment";
    LESegmentInstance* segmentInstance = nullptr;
    bool canTest = true;
    SegmentType type = SegmentType::Endless;
    // Counted from 1; a new segment is stage 1 (0 fails the content check).
    int stageNumber = 1;
    EnvironmentType environment = EnvironmentType::Park;

    void RemoveTile(LETileInstance* tile);
    // The setters tell the segment's instance, so the scene, its row and its
    // inspector follow (undo goes through them too).
    void SetName(const std::string& newName);
    void SetEnvironment(EnvironmentType value);
    void SetType(SegmentType value);
    void SetStageNumber(int value);
    void SetCanTest(bool value);
    // A new order or set of tiles: the instance rebuilds its tiles.
    void SetTiles(std::vector<LETileData*> tiles);
    SegmentFileRecord ToFileRecord() const;
    std::string ConstructJSONString() const { return LevelJson::SegmentJSONString(ToFileRecord()); }
};
