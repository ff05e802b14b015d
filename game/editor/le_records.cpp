/*
 * Holds the edited level as tiles made of items and segments made of tiles, and tells the scene
 * instances about each change. A setter checks or adjusts the new value, returns early when
 * nothing would change, stores it and only then calls the instances, which can read the finished
 * state back. Tiles own their items through unique_ptr, so an item's address stays the same while
 * its list grows or shrinks; segments only point at tiles. Creating and inserting notify after the
 * item is in its list, removing and detaching before it leaves. Records are built from file
 * records and turned back into them for saving.
 */
#include "game/editor/le_records.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "game/editor/le_instances.hpp"
#include "game/level/level_file_parser.hpp"

namespace {

// Needed ahead of the equality tests: NaN is unequal even to itself, so it would count as a change
// every time.
bool Finite(engine::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Positions are kept as the file will hold them, so what the inspector shows,
// what is saved and what is read back are one value.
engine::Vec2 Rounded(engine::Vec2 p) {
    return {LevelJson::RoundPositionCoordinate(p.x), LevelJson::RoundPositionCoordinate(p.y)};
}

// Broadcasts go to a copy: a subscriber may leave the list while it is told.
template <typename List, typename Fn>
void Broadcast(const List& subscribers, Fn&& fn) {
    // `auto` drops the reference, so this is a real copy of the pointers. An instance that
    // subscribes during the broadcast is not called in this round.
    auto copy = subscribers;
    for (auto* s : copy) fn(*s);
}

}  // namespace

// ---- Item records ---------------------------------------------------------------

template <typename Data>
bool LEItemData<Data>::SetType(Type type) {
    // Returning false means refused; setting the value already held returns true without a
    // broadcast.
    if (!IsDefined(type)) return false;
    if (type == value_.Type) return true;
    value_.Type = type;
    Broadcast(subscribedInstances, [&](Instance& i) { i.OnTypeChanged(type); });
    return true;
}

// Rounding comes before the comparison, so a drag too small to alter the rounded position tells
// nobody. The instances receive the rounded position, not the one passed in.
template <typename Data>
bool LEItemData<Data>::SetStartPosition(engine::Vec2 position) {
    if (!Finite(position)) return false;
    position = Rounded(position);
    if (position == value_.Position) return true;
    value_.Position = position;
    Broadcast(subscribedInstances, [&](Instance& i) { i.OnStartPositionChanged(position); });
    return true;
}

template <typename Data>
bool LEItemData<Data>::SetStartRotation(float degrees) {
    // The branch has to be chosen at compile time: for a kind without rotation the other one is
    // discarded, so its Data needs no Rotation member.
    if constexpr (!Kind::HasRotation) {
        return false;
    } else {
        if (!std::isfinite(degrees)) return false;
        if (degrees == value_.Rotation) return true;
        value_.Rotation = degrees;
        Broadcast(subscribedInstances, [&](Instance& i) { i.OnStartRotationChanged(degrees); });
        return true;
    }
}

// The setters are defined in this file and not in the header, so other files can link only to the
// kinds instantiated here. A new kind of item needs its own line.
template class LEItemData<GroundData>;
template class LEItemData<DecalData>;
template class LEItemData<ObstacleData>;
template class LEItemData<PowerupData>;
template class LEItemData<LetterData>;

// ---- Sweet runs -----------------------------------------------------------------

LEGummyData::LEGummyData() {
    // Set before the positions are generated, so a new run starts with four sweets and a matching
    // position list.
    run_.Amount = 4;
    UpdateGummyBearPositions();
}

// Starts from the default run and passes each field through its setter, so a refused value leaves
// the default standing: an undefined type keeps the default type, while an Amount of 0 is raised
// to 1. No instance is subscribed yet, so the broadcasts reach nobody.
LEGummyData::LEGummyData(const GummyRunRecord& run) : LEGummyData() {
    SetType(run.Type);
    SetStartPosition(run.RootPosition);
    SetAmount(run.Amount);
    SetSpacingMultiplier(run.SpacingMultiplier);
    SetCurveHeight(run.CurveHeight);
}

// positions_ is derived from run_ alone. A setter that changes the run's shape must call this
// before it broadcasts, or instances reading GummyBearPositions() would get the old layout.
void LEGummyData::UpdateGummyBearPositions() { positions_ = GenerateGummyPositions(run_); }

// The positions are left as they are, since a new type only changes what stands on them.
bool LEGummyData::SetType(GummyType type) {
    if (!IsDefined(type)) return false;
    if (type == run_.Type) return true;
    run_.Type = type;
    Broadcast(subscribedGummyBearInstances, [&](LEGummyInstance& i) { i.OnTypeChanged(type); });
    return true;
}

bool LEGummyData::SetStartPosition(engine::Vec2 position) {
    if (!Finite(position)) return false;
    position = Rounded(position);
    if (position == run_.RootPosition) return true;
    run_.RootPosition = position;
    UpdateGummyBearPositions();
    Broadcast(subscribedGummyBearInstances, [&](LEGummyInstance& i) { i.OnStartPositionChanged(position); });
    return true;
}

bool LEGummyData::SetAmount(int amount) {
    // Out-of-range amounts are clamped, not refused, so this setter always returns true. On a run
    // of 1, asking for 0 gives 1 again and ends at the next line without a broadcast.
    amount = std::clamp(amount, 1, kMaxGummiesPerRun);
    if (amount == run_.Amount) return true;
    run_.Amount = amount;
    UpdateGummyBearPositions();
    Broadcast(subscribedGummyBearInstances, [&](LEGummyInstance& i) { i.OnAmountChanged(amount); });
    return true;
}

bool LEGummyData::SetSpacingMultiplier(float value) {
    // Must come before the lower limit: std::max(0.1f, NaN) yields 0.1, which would turn a bad
    // number into a valid spacing.
    if (!std::isfinite(value)) return false;
    // 0.05 and negative values both become 0.1.
    value = std::max(0.1f, value);
    if (value == run_.SpacingMultiplier) return true;
    run_.SpacingMultiplier = value;
    UpdateGummyBearPositions();
    Broadcast(subscribedGummyBearInstances, [&](LEGummyInstance& i) { i.OnSpacingMultiplierChanged(value); });
    return true;
}

// Any finite height is accepted, negative ones included.
bool LEGummyData::SetCurveHeight(float value) {
    if (!std::isfinite(value)) return false;
    if (value == run_.CurveHeight) return true;
    run_.CurveHeight = value;
    UpdateGummyBearPositions();
    Broadcast(subscribedGummyBearInstances, [&](LEGummyInstance& i) { i.OnCurveHeightChanged(value); });
    return true;
}

// ---- Tiles ----------------------------------------------------------------------

LETileData::LETileData(const TileFileRecord& record) : name(record.Name) {
    // Each value passes through its record's constructor, and so through the setters' checks. List
    // order follows the file.
    for (const auto& g : record.Ground) thisTileGround.push_back(std::make_unique<LEGroundData>(g));
    for (const auto& d : record.Decals) thisTileDecal.push_back(std::make_unique<LEDecalData>(d));
    for (const auto& r : record.Gummies) thisTileGummyBears.push_back(std::make_unique<LEGummyData>(r));
    for (const auto& o : record.Obstacles) thisTileObstacles.push_back(std::make_unique<LEObstacleData>(o));
    for (const auto& p : record.Powerups) thisTilePowerups.push_back(std::make_unique<LEPowerupData>(p));
    for (const auto& l : record.Letters) thisTileLetters.push_back(std::make_unique<LELetterData>(l));
}

namespace {

// Shared by all the CreateNew functions. The copy starts with no subscribers, and the instances
// are told once the record is in the list.
template <typename Record, typename OnCreated>
Record& CreateIn(std::vector<std::unique_ptr<Record>>& list, const Record* copy,
                 const std::vector<LETileInstance*>& tiles, OnCreated&& onCreated) {
    list.push_back(copy ? std::make_unique<Record>(*copy) : std::make_unique<Record>());
    // Refers to the record on the heap, not to the list slot, so it stays valid if the vector
    // reallocates.
    Record& record = *list.back();
    Broadcast(tiles, [&](LETileInstance& t) { onCreated(t, &record); });
    return record;
}

template <typename Record, typename OnRemoved>
void RemoveFrom(std::vector<std::unique_ptr<Record>>& list, Record* data, const std::vector<LETileInstance*>& tiles,
                OnRemoved&& onRemoved) {
    // A null pointer or a record of another tile is not found, and nothing happens.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == data; });
    if (it == list.end()) return;
    // The instances let go of the record before it is freed.
    Broadcast(tiles, [&](LETileInstance& t) { onRemoved(t, data); });
    // Searched again because a callback that changed the list would have invalidated `it`.
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == data; }));
}

}  // namespace

// Kind is pasted into the two function names, and Data selects the instance's callback. Runs of
// sweets are written out below because their callbacks have names of their own.
#define LE_TILE_ITEM_OPERATIONS(Kind, Record, List, Data)                                                   \
    Record& LETileData::CreateNew##Kind(const Record* dataToCopy) {                                         \
        return CreateIn(List, dataToCopy, subscribedTiles,                                                  \
                        [](LETileInstance& t, Record* r) { t.OnItemCreated<Data>(r); });                    \
    }                                                                                                       \
    void LETileData::Remove##Kind(Record* data) {                                                           \
        RemoveFrom(List, data, subscribedTiles, [](LETileInstance& t, Record* r) { t.OnItemRemoved<Data>(r); }); \
    }
LE_TILE_ITEM_OPERATIONS(Ground, LEGroundData, thisTileGround, GroundData)
LE_TILE_ITEM_OPERATIONS(Decal, LEDecalData, thisTileDecal, DecalData)
LE_TILE_ITEM_OPERATIONS(Obstacle, LEObstacleData, thisTileObstacles, ObstacleData)
LE_TILE_ITEM_OPERATIONS(Powerup, LEPowerupData, thisTilePowerups, PowerupData)
LE_TILE_ITEM_OPERATIONS(Letter, LELetterData, thisTileLetters, LetterData)
#undef LE_TILE_ITEM_OPERATIONS

LEGummyData& LETileData::CreateNewGummyBear(const LEGummyData* dataToCopy) {
    return CreateIn(thisTileGummyBears, dataToCopy, subscribedTiles,
                    [](LETileInstance& t, LEGummyData* r) { t.OnGummyBearCreated(r); });
}

void LETileData::RemoveGummyBear(LEGummyData* data) {
    RemoveFrom(thisTileGummyBears, data, subscribedTiles,
               [](LETileInstance& t, LEGummyData* r) { t.OnGummyBearRemoved(r); });
}

namespace {

// Picks the callback from the record's type, so InsertItem can be written once for all six kinds.
template <typename Record>
void TellCreated(const std::vector<LETileInstance*>& tiles, Record* record) {
    if constexpr (std::is_same_v<Record, LEGummyData>) {
        Broadcast(tiles, [&](LETileInstance& t) { t.OnGummyBearCreated(record); });
    } else {
        Broadcast(tiles, [&](LETileInstance& t) { t.OnItemCreated(record); });
    }
}

template <typename Record>
void TellRemoved(const std::vector<LETileInstance*>& tiles, Record* record) {
    if constexpr (std::is_same_v<Record, LEGummyData>) {
        Broadcast(tiles, [&](LETileInstance& t) { t.OnGummyBearRemoved(record); });
    } else {
        Broadcast(tiles, [&](LETileInstance& t) { t.OnItemRemoved(record); });
    }
}

}  // namespace

// An index past the end is cut to the list's size: 5 in a list of three becomes 3, which appends.
template <typename Record>
Record& LETileData::InsertItem(std::unique_ptr<Record> record, size_t index) {
    auto& list = Items<Record>();
    index = std::min(index, list.size());
    // Taken before the move, which leaves `record` null.
    Record* raw = record.get();
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(record));
    TellCreated(subscribedTiles, raw);
    return *raw;
}

// The instances are told while the record is still alive and in the list; afterwards the caller
// owns it. Passing the result and its index to InsertItem restores the old order.
template <typename Record>
std::unique_ptr<Record> LETileData::DetachItem(Record* record, size_t* index) {
    auto& list = Items<Record>();
    auto find = [&] { return std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; }); };
    if (find() == list.end()) return nullptr;
    TellRemoved(subscribedTiles, record);
    auto it = find();  // the instances may have changed nothing, but look again
    // Written only on success; when the record is not found, the caller's variable keeps its
    // value.
    if (index) *index = static_cast<size_t>(it - list.begin());
    // Moved out first, since erasing a slot that still owned the record would free it.
    std::unique_ptr<Record> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// The header only declares these two templates, so each record type has to be instantiated here
// for other files to link.
#define LE_TILE_ITEM_TEMPLATES(Record)                                                      \
    template Record& LETileData::InsertItem<Record>(std::unique_ptr<Record>, size_t);      \
    template std::unique_ptr<Record> LETileData::DetachItem<Record>(Record*, size_t*);
LE_TILE_ITEM_TEMPLATES(LEGroundData)
LE_TILE_ITEM_TEMPLATES(LEDecalData)
LE_TILE_ITEM_TEMPLATES(LEGummyData)
LE_TILE_ITEM_TEMPLATES(LEObstacleData)
LE_TILE_ITEM_TEMPLATES(LEPowerupData)
LE_TILE_ITEM_TEMPLATES(LELetterData)
#undef LE_TILE_ITEM_TEMPLATES

void LETileData::SetName(const std::string& newName) {
    if (newName == name) return;
    name = newName;
    Broadcast(subscribedTiles, [](LETileInstance& t) { t.OnNameChanged(); });
}

// A run of sweets counts as one item, whatever its amount.
int LETileData::ItemCount() const {
    return static_cast<int>(thisTileGround.size() + thisTileDecal.size() + thisTileGummyBears.size() +
                            thisTileObstacles.size() + thisTilePowerups.size() + thisTileLetters.size());
}

TileFileRecord LETileData::ToFileRecord() const {
    TileFileRecord record;
    record.Name = name;
    for (const auto& g : thisTileGround) record.Ground.push_back(g->value());
    for (const auto& d : thisTileDecal) record.Decals.push_back(d->value());
    for (const auto& r : thisTileGummyBears) record.Gummies.push_back(r->value());
    for (const auto& o : thisTileObstacles) record.Obstacles.push_back(o->value());
    for (const auto& p : thisTilePowerups) record.Powerups.push_back(p->value());
    for (const auto& l : thisTileLetters) record.Letters.push_back(l->value());
    return record;
}

// ---- Segments -------------------------------------------------------------------

void LESegmentData::RemoveTile(LETileInstance* tile) {
    // Takes the instance and not the record: a segment may list one tile several times, and the
    // record would not say which one is meant. The removal itself is left to the segment's
    // instance.
    if (!segmentInstance) {
        engine::Log::Error("Cannot delete tile due to null segmentInstance");
        return;
    }
    segmentInstance->RemoveTileFromSegment(tile);
}

namespace {

// A segment without an instance just keeps the new data. Only SetName passes true for nameChanged.
void TellSegment(LESegmentData& segment, bool nameChanged) {
    if (LESegmentInstance* instance = segment.segmentInstance) instance->OnDataChanged(nameChanged);
}

}  // namespace

void LESegmentData::SetName(const std::string& newName) {
    if (newName == name) return;
    name = newName;
    TellSegment(*this, true);
}

void LESegmentData::SetEnvironment(EnvironmentType value) {
    // An undefined value is dropped silently; unlike the item setters, these return nothing.
    if (!IsDefined(value) || value == environment) return;
    environment = value;
    if (segmentInstance) segmentInstance->UpdateEnvironment();
    TellSegment(*this, false);
}

void LESegmentData::SetType(SegmentType value) {
    if (!IsDefined(value) || value == type) return;
    type = value;
    TellSegment(*this, false);
}

void LESegmentData::SetStageNumber(int value) {
    if (value == stageNumber) return;
    stageNumber = value;
    TellSegment(*this, false);
}

void LESegmentData::SetCanTest(bool value) {
    if (value == canTest) return;
    canTest = value;
    TellSegment(*this, false);
}

void LESegmentData::SetTiles(std::vector<LETileData*> tiles) {
    // Compares pointers in order, so going from A, B to B, A is a change, while the same tiles in
    // the same order rebuild nothing.
    if (tiles == thisSegmentTiles) return;
    thisSegmentTiles = std::move(tiles);
    if (segmentInstance) segmentInstance->RebuildTiles();
    TellSegment(*this, false);
}

SegmentFileRecord LESegmentData::ToFileRecord() const {
    SegmentFileRecord record;
    record.Name = name;
    record.Environment = environment;
    record.Type = type;
    record.StageNumber = stageNumber;
    record.CanTestSegment = canTest;
    // Tiles are written by name, so a renamed tile appears under its new name the next time the
    // segment is written. The pointers must still be valid here.
    for (const LETileData* tile : thisSegmentTiles) record.Tiles.push_back(tile->name);
    return record;
}
