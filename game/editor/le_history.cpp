/*
 * Records changes to items, tiles and segments as edits that can be undone and redone. A change
 * enters either through Do, which carries it out and records it, or through the Keep methods,
 * which record one already made; both end in Push, which files the edit in the open group or on
 * the undo stack. Undo and Redo move a step between the two stacks and set applying_ meanwhile, so
 * that nothing they trigger is recorded. Edits point straight at records, which works because a
 * removed record is owned by its edit and keeps its address.
 */
#include "game/editor/le_history.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"

// ---- Item values ----------------------------------------------------------------

namespace {

// Maps a record type to the value type it stores, for ApplyItemValue. The general template has no
// body, so a record kind without a mapping fails to compile.
template <typename Record>
struct ValueOfRecord;
template <typename Data>
struct ValueOfRecord<LEItemData<Data>> {
    using type = Data;
};
template <>
struct ValueOfRecord<LEGummyData> {
    using type = GummyRunRecord;
};

template <typename Data>
bool SameData(const Data& a, const Data& b) {
    if (a.Type != b.Type || !(a.Position == b.Position)) return false;
    // Rotation is read only for kinds that have one. Comparison is exact, so even the smallest
    // move counts as a change.
    if constexpr (LevelItemKind<Data>::HasRotation) return a.Rotation == b.Rotation;
    return true;
}

bool SameData(const GummyRunRecord& a, const GummyRunRecord& b) {
    return a.Type == b.Type && a.RootPosition == b.RootPosition && a.Amount == b.Amount &&
           a.SpacingMultiplier == b.SpacingMultiplier && a.CurveHeight == b.CurveHeight;
}

}  // namespace

// The record pointer inside item must not be null; it is followed without a check.
LEItemValue ItemValueOf(const LEItemRef& item) {
    return std::visit([](auto* record) -> LEItemValue { return record->value(); }, item);
}

void ApplyItemValue(const LEItemRef& item, const LEItemValue& value) {
    std::visit(
        [&](auto* record) {
            using Record = std::remove_pointer_t<decltype(record)>;
            using Value = typename ValueOfRecord<Record>::type;
            const Value* v = std::get_if<Value>(&value);
            // A value of another kind than the record, or a null record, changes nothing.
            if (!v || !record) return;
            if constexpr (std::is_same_v<Record, LEGummyData>) {
                record->SetType(v->Type);
                record->SetStartPosition(v->RootPosition);
                record->SetAmount(v->Amount);
                record->SetSpacingMultiplier(v->SpacingMultiplier);
                record->SetCurveHeight(v->CurveHeight);
            } else {
                record->SetType(v->Type);
                record->SetStartPosition(v->Position);
                if constexpr (Record::Kind::HasRotation) record->SetStartRotation(v->Rotation);
            }
        },
        item);
}

bool SameItemValue(const LEItemValue& a, const LEItemValue& b) {
    // Checked first because std::get below throws when b holds another kind.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& va) {
            using V = std::decay_t<decltype(va)>;
            return SameData(va, std::get<V>(b));
        },
        a);
}

engine::Vec2 ItemPositionOf(const LEItemValue& value) {
    return std::visit(
        [](const auto& v) -> engine::Vec2 {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, GummyRunRecord>) {
                return v.RootPosition;
            } else {
                return v.Position;
            }
        },
        value);
}

// Changes only the value in hand; the record in the tile follows once ApplyItemValue is called
// with it.
void SetItemValuePosition(LEItemValue& value, engine::Vec2 position) {
    std::visit(
        [&](auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, GummyRunRecord>) {
                v.RootPosition = position;
            } else {
                v.Position = position;
            }
        },
        value);
}

// Tries each item kind in turn. An instance without a parent tile still yields its item, with a
// null tile; null or another kind of instance yields nothing.
std::optional<LEItemOfInstance> ItemOfInstance(const LEBaseInstance* instance) {
    if (!instance) return std::nullopt;
    auto tileOf = [](const LETileInstance* t) { return t ? t->Data : nullptr; };
    if (auto* i = dynamic_cast<const LEGroundInstance*>(instance)) return LEItemOfInstance{i->Data, tileOf(i->parentTile)};
    if (auto* i = dynamic_cast<const LEDecalInstance*>(instance)) return LEItemOfInstance{i->Data, tileOf(i->parentTile)};
    if (auto* i = dynamic_cast<const LEGummyInstance*>(instance)) return LEItemOfInstance{i->Data, tileOf(i->parentTile)};
    if (auto* i = dynamic_cast<const LEObstacleInstance*>(instance)) {
        return LEItemOfInstance{i->Data, tileOf(i->parentTile)};
    }
    if (auto* i = dynamic_cast<const LEPowerupInstance*>(instance)) {
        return LEItemOfInstance{i->Data, tileOf(i->parentTile)};
    }
    if (auto* i = dynamic_cast<const LELetterInstance*>(instance)) return LEItemOfInstance{i->Data, tileOf(i->parentTile)};
    return std::nullopt;
}

// Searches the tiles in the master list, so an item that an edit currently holds outside its tile
// gives null.
LETileData* TileHolding(const LEMain& main, const LEItemRef& item) {
    for (const auto& tile : main.masterTilesList) {
        bool held = std::visit([&](auto* record) { return tile->Holds(record); }, item);
        if (held) return tile.get();
    }
    return nullptr;
}

// The tile list is copied as pointers, not as tiles: a snapshot restores which tiles are used and
// in what order, not their contents.
LESegmentFields LESegmentFields::Of(const LESegmentData& s) {
    return {s.name, s.type, s.stageNumber, s.environment, s.canTest, s.thisSegmentTiles};
}

void LESegmentFields::ApplyTo(LESegmentData& s) const {
    s.SetName(name);
    s.SetType(type);
    s.SetStageNumber(stageNumber);
    s.SetEnvironment(environment);
    s.SetCanTest(canTest);
    s.SetTiles(tiles);
}

// ---- The edits ------------------------------------------------------------------

namespace {

// Keeps both whole values instead of a difference, so any number of undos and redos lands on
// exactly the same two states.
class ItemValueEdit : public LEEdit {
public:
    ItemValueEdit(LEItemRef item, LEItemValue before, LEItemValue after, std::string label)
        : LEEdit(std::move(label)), item_(item), before_(std::move(before)), after_(std::move(after)) {}
    void Undo() override { ApplyItemValue(item_, before_); }
    void Redo() override { ApplyItemValue(item_, after_); }

private:
    LEItemRef item_;
    LEItemValue before_, after_;
};

class TileRenameEdit : public LEEdit {
public:
    TileRenameEdit(LETileData& tile, std::string before, std::string after, std::string label)
        : LEEdit(std::move(label)), tile_(tile), before_(std::move(before)), after_(std::move(after)) {}
    void Undo() override { tile_.SetName(before_); }
    void Redo() override { tile_.SetName(after_); }

private:
    // A reference stays good while the tile is out of the master list, since the edit that took it
    // out owns the same object.
    LETileData& tile_;
    std::string before_, after_;
};

class SegmentEdit : public LEEdit {
public:
    SegmentEdit(LESegmentData& segment, LESegmentFields before, LESegmentFields after, std::string label)
        : LEEdit(std::move(label)), segment_(segment), before_(std::move(before)), after_(std::move(after)) {}
    void Undo() override { before_.ApplyTo(segment_); }
    void Redo() override { after_.ApplyTo(segment_); }

private:
    LESegmentData& segment_;
    LESegmentFields before_, after_;
};

// Something put in or taken out: an adding edit's Redo puts it in, a removing one's
// takes it out. While out, the edit owns it.
class PresenceEdit : public LEEdit {
public:
    void Undo() override { adding_ ? TakeOut() : PutIn(); }
    void Redo() override { adding_ ? PutIn() : TakeOut(); }

protected:
    PresenceEdit(bool adding, std::string label) : LEEdit(std::move(label)), adding_(adding) {}
    virtual void PutIn() = 0;
    virtual void TakeOut() = 0;

private:
    bool adding_;
};

// A record of one of the editor's master lists put back at its place, or taken out.
template <typename T>
void PutBackInto(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T>& owned, size_t& index) {
    // The list may be shorter than when the place was noted: index 5 in a list of 3 becomes 3, an
    // append. Inserting past the end would be undefined.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}
template <typename T>
void TakeOutOf(std::vector<std::unique_ptr<T>>& list, const T* record, std::unique_ptr<T>& owned, size_t& index) {
    // The record must be in the list, since the result is followed unchecked; the callers test
    // with Holds first.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; });
    index = static_cast<size_t>(it - list.begin());
    // Ownership moves out before the erase, which would otherwise destroy the record.
    owned = std::move(*it);
    list.erase(it);
}
template <typename T>
bool Holds(const std::vector<std::unique_ptr<T>>& list, const T* record) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == record; });
}

// An item put into or taken out of a tile.
template <typename Record>
class ItemPresenceEdit : public PresenceEdit {
public:
    // adding: Redo inserts `owned` at index; otherwise Redo takes `record` out.
    ItemPresenceEdit(LETileData& tile, Record* record, std::unique_ptr<Record> owned, size_t index, bool adding,
                     std::string label)
        : PresenceEdit(adding, std::move(label)), tile_(tile), record_(record), owned_(std::move(owned)),
          index_(index) {}

private:
    void PutIn() override {
        // owned_ tells which side the item is on: set means out, held here; empty means in the
        // tile. A repeated PutIn or TakeOut therefore does nothing.
        if (owned_) tile_.InsertItem(std::move(owned_), index_);
    }
    void TakeOut() override {
        // Notes the item's place as it leaves, so that PutIn returns it to the same position among
        // its neighbours.
        if (!owned_) owned_ = tile_.DetachItem(record_, &index_);
    }
    LETileData& tile_;
    Record* record_;
    std::unique_ptr<Record> owned_;
    size_t index_;
};

// True both when the tile itself is open and when the open segment uses it; in either case the
// workspace refers to the tile about to go.
bool WorkspaceShowsTile(LEMain& main, const LETileData* tile) {
    if (auto* t = main.WorkspaceTile()) return t->Data == tile;
    if (auto* s = main.WorkspaceSegment()) {
        return std::find(s->Data->thisSegmentTiles.begin(), s->Data->thisSegmentTiles.end(), tile) !=
               s->Data->thisSegmentTiles.end();
    }
    return false;
}

// The tile and segment edits work on the editor of now (LEMain::Instance): the
// history outlives a test run, its editor does not.
class TilePresenceEdit : public PresenceEdit {
public:
    TilePresenceEdit(LETileData* tile, std::unique_ptr<LETileData> owned, size_t index, bool adding,
                     std::string label)
        : PresenceEdit(adding, std::move(label)), tile_(tile), owned_(std::move(owned)), index_(index) {}

private:
    void PutIn() override {
        LEMain* main = LEMain::Instance;
        if (!main || !owned_) return;
        // The tile returns to the master list before any segment points at it again.
        PutBackInto(main->masterTilesList, owned_, index_);
        // Each segment gets its whole earlier list back, which restores order and repeated uses as
        // well as membership.
        for (auto& [segment, tiles] : uses_) segment->SetTiles(tiles);
        uses_.clear();
        main->RefreshStatus();
    }
    void TakeOut() override {
        LEMain* main = LEMain::Instance;
        if (!main || owned_ || !Holds(main->masterTilesList, tile_)) return;
        // The workspace is emptied while the tile is still in place, before its data leaves the
        // lists.
        if (WorkspaceShowsTile(*main, tile_)) main->ClearWorkspace();
        uses_.clear();
        for (auto& segment : main->masterSegmentsList) {
            auto& tiles = segment->thisSegmentTiles;
            if (std::find(tiles.begin(), tiles.end(), tile_) == tiles.end()) continue;
            // Copies the list before it is changed. A segment with tiles A, B, A stores all three
            // here and is left with just B when A is taken out.
            uses_.emplace_back(segment.get(), tiles);
            std::vector<LETileData*> without = tiles;
            std::erase(without, tile_);
            segment->SetTiles(std::move(without));
        }
        TakeOutOf(main->masterTilesList, tile_, owned_, index_);
        main->RefreshStatus();
    }
    LETileData* tile_;
    std::unique_ptr<LETileData> owned_;
    size_t index_;
    // The segments that used the tile, with their lists before it was taken out.
    std::vector<std::pair<LESegmentData*, std::vector<LETileData*>>> uses_;
};

// Works like the tile edit on the segment list, but has no other records' lists to mend.
class SegmentPresenceEdit : public PresenceEdit {
public:
    SegmentPresenceEdit(LESegmentData* segment, std::unique_ptr<LESegmentData> owned, size_t index, bool adding,
                        std::string label)
        : PresenceEdit(adding, std::move(label)), segment_(segment), owned_(std::move(owned)), index_(index) {}

private:
    void PutIn() override {
        LEMain* main = LEMain::Instance;
        if (!main || !owned_) return;
        PutBackInto(main->masterSegmentsList, owned_, index_);
        main->RefreshStatus();
    }
    void TakeOut() override {
        LEMain* main = LEMain::Instance;
        if (!main || owned_ || !Holds(main->masterSegmentsList, segment_)) return;
        if (auto* shown = main->WorkspaceSegment(); shown && shown->Data == segment_) main->ClearWorkspace();
        // The index given at construction of a removing edit is only a placeholder; this call
        // fills in the real one for PutIn.
        TakeOutOf(main->masterSegmentsList, segment_, owned_, index_);
        main->RefreshStatus();
    }
    LESegmentData* segment_;
    std::unique_ptr<LESegmentData> owned_;
    size_t index_;
};

}  // namespace

class LEHistory::GroupEdit : public LEEdit {
public:
    GroupEdit(std::string label, std::vector<std::unique_ptr<LEEdit>> edits)
        : LEEdit(std::move(label)), edits_(std::move(edits)) {}
    void Undo() override {
        // Backwards, because later edits can build on earlier ones: in a group that adds a tile
        // and then an item to it, the item has to come out before the tile does.
        for (auto it = edits_.rbegin(); it != edits_.rend(); ++it) (*it)->Undo();
    }
    void Redo() override {
        for (auto& edit : edits_) edit->Redo();
    }

private:
    std::vector<std::unique_ptr<LEEdit>> edits_;
};

// ---- The history ----------------------------------------------------------------

void LEHistory::BeginOpenChange(std::function<void()> keep, std::function<void()> drop) {
    // An earlier open change becomes a step of its own before its callbacks are replaced;
    // otherwise it could no longer be undone.
    KeepOpenChange();
    openKeep_ = std::move(keep);
    openDrop_ = std::move(drop);
}

// Forgets the open change without calling either callback, for when the change has been settled by
// other means.
void LEHistory::EndOpenChange() {
    openKeep_ = nullptr;
    openDrop_ = nullptr;
}

void LEHistory::KeepOpenChange() {
    // While an edit is being undone or redone the change stays open, because Push would refuse its
    // record.
    if (!openKeep_ || applying_) return;
    // Taken first: keeping it records through this history again.
    auto keep = std::move(openKeep_);
    // A moved-from std::function is not guaranteed to be empty, so both are set to null
    // explicitly. Without that, keep() could reach Push, come back here and run a second time.
    EndOpenChange();
    keep();
}

// Records an edit whose effect is already in place; it does not run it. Null edits, and those
// arriving during an undo or redo, are dropped.
void LEHistory::Push(std::unique_ptr<LEEdit> edit) {
    if (!edit || applying_) return;
    // The open change began earlier, so it has to lie beneath this edit in the order of undoing.
    KeepOpenChange();
    if (groupDepth_ > 0) {
        // Inside a group the edit only waits; the redo stack is left alone until the group closes
        // and pushes its result.
        openGroup_.push_back(std::move(edit));
        return;
    }
    // A new step ends the steps that were undone; what they held goes with them.
    redo_.clear();
    // Ids are not reused: after steps 4 and 5, undoing 5 and making a new change gives 6, so State
    // cannot confuse the new state with the abandoned one.
    undo_.push_back({nextId_++, std::move(edit)});
    // The oldest steps go first: 51 steps against a limit of 50 lose one from the front.
    // Destroying a removing edit also frees the record it held.
    if (undo_.size() > maxSteps) undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(undo_.size() - maxSteps));
    Changed();
}

void LEHistory::Do(std::unique_ptr<LEEdit> edit) {
    if (!edit) return;
    // During an undo or redo the edit is discarded without being run, which is why the Add methods
    // insert directly in that case.
    if (applying_) return;
    // Must come before the edit runs, so that the open change records its result without this
    // edit's effect mixed in.
    KeepOpenChange();
    // The first run and a later redo share this one path, so they cannot differ.
    edit->Redo();
    Push(std::move(edit));
}

// For a change already made to the record, such as a drag: the caller passes the value from before
// and the new one is read from the record. When both are equal no step is made.
bool LEHistory::KeepItemChange(const LEItemRef& item, const LEItemValue& before, std::string label) {
    LEItemValue after = ItemValueOf(item);
    if (SameItemValue(before, after)) return false;
    Push(std::make_unique<ItemValueEdit>(item, before, std::move(after), std::move(label)));
    return true;
}

bool LEHistory::SetItem(const LEItemRef& item, const LEItemValue& after, std::string label) {
    return ChangeItem(item, std::move(label), [&] { ApplyItemValue(item, after); });
}

bool LEHistory::KeepTileRename(LETileData& tile, const std::string& before, std::string label) {
    if (tile.name == before) return false;
    Push(std::make_unique<TileRenameEdit>(tile, before, tile.name, std::move(label)));
    return true;
}

// Compares the segment's present fields with the snapshot taken before, so several fields changed
// together become one step and no change becomes none.
bool LEHistory::KeepSegmentChange(LESegmentData& segment, const LESegmentFields& before, std::string label) {
    LESegmentFields after = LESegmentFields::Of(segment);
    if (after == before) return false;
    Push(std::make_unique<SegmentEdit>(segment, before, std::move(after), std::move(label)));
    return true;
}

LEItemRef LEHistory::AddItem(LETileData& tile, const LEItemValue& value, std::string label) {
    KeepOpenChange();
    return std::visit(
        [&](const auto& v) -> LEItemRef {
            using V = std::decay_t<decltype(v)>;
            using Record = std::conditional_t<std::is_same_v<V, GummyRunRecord>, LEGummyData, LEItemData<V>>;
            // Gummy values get their own record type; other kinds share the item template.
            auto owned = std::make_unique<Record>(v);
            // Taken before ownership moves into the edit and then the tile. The address stays the
            // same through later undos and redos, so the returned reference can be kept while the
            // item or its edit lives.
            Record* raw = owned.get();
            size_t index = tile.Items<Record>().size();
            if (applying_) {
                tile.InsertItem(std::move(owned), index);  // inside an undo: no step of its own
            } else {
                Do(std::make_unique<ItemPresenceEdit<Record>>(tile, raw, std::move(owned), index, true,
                                                              std::move(label)));
            }
            return raw;
        },
        value);
}

void LEHistory::RemoveItem(LETileData& tile, const LEItemRef& item, std::string label) {
    KeepOpenChange();
    std::visit(
        [&](auto* record) {
            using Record = std::remove_pointer_t<decltype(record)>;
            // An item that is null or not in this tile is ignored, so TakeOut can count on finding
            // it.
            if (!record || !tile.Holds(record)) return;
            if (applying_) {
                tile.DetachItem(record);  // freed: no step keeps it
                return;
            }
            // The 0 is replaced when the item is detached: removing the third item notes index 2,
            // and undo puts it back there.
            Do(std::make_unique<ItemPresenceEdit<Record>>(tile, record, nullptr, 0, false, std::move(label)));
        },
        item);
}

LETileData& LEHistory::AddTile(std::unique_ptr<LETileData> tile, std::string label) {
    KeepOpenChange();
    LETileData* raw = tile.get();
    // The present size as index means the end of the list; the edit keeps it for the insertion.
    size_t index = main_ ? main_->masterTilesList.size() : 0;
    if (main_) {
        if (applying_) {
            main_->masterTilesList.push_back(std::move(tile));
        } else {
            Do(std::make_unique<TilePresenceEdit>(raw, std::move(tile), index, true, std::move(label)));
        }
    }
    return *raw;
}

void LEHistory::RemoveTile(LETileData* tile, std::string label) {
    // Unlike RemoveItem, this does nothing at all during an undo or redo.
    if (!main_ || !tile || applying_) return;
    // The edit itself closes a workspace showing the tile and strips it from segments, so undo can
    // bring those uses back too.
    Do(std::make_unique<TilePresenceEdit>(tile, nullptr, 0, false, std::move(label)));
}

LESegmentData& LEHistory::AddSegment(std::unique_ptr<LESegmentData> segment, std::string label) {
    KeepOpenChange();
    LESegmentData* raw = segment.get();
    size_t index = main_ ? main_->masterSegmentsList.size() : 0;
    if (main_) {
        if (applying_) {
            main_->masterSegmentsList.push_back(std::move(segment));
        } else {
            Do(std::make_unique<SegmentPresenceEdit>(raw, std::move(segment), index, true, std::move(label)));
        }
    }
    return *raw;
}

// Removes by way of an edit that takes ownership, so pointers to the segment in older steps stay
// valid while that edit exists.
void LEHistory::RemoveSegment(LESegmentData* segment, std::string label) {
    if (!main_ || !segment || applying_) return;
    Do(std::make_unique<SegmentPresenceEdit>(segment, nullptr, 0, false, std::move(label)));
}

LEHistory::Group::Group(LEHistory& history, std::string label) : history_(history) {
    // Runs before the depth rises, so at the outermost level a change left open becomes its own
    // step and not part of the group.
    history_.KeepOpenChange();
    // Only the outermost group resets the list and sets the label; nested ones add their edits to
    // it and their labels are dropped.
    if (history_.groupDepth_++ == 0) {
        history_.openGroup_.clear();
        history_.openGroupLabel_ = std::move(label);
    }
}

LEHistory::Group::~Group() {
    // Leaving a nested group records nothing yet. At the outermost level the depth is now 0, so
    // Push below reaches the undo stack and does not add to a group again.
    if (--history_.groupDepth_ > 0) return;
    auto edits = std::move(history_.openGroup_);
    history_.openGroup_.clear();
    if (edits.empty()) return;
    if (edits.size() == 1) {
        // A lone edit is pushed as it is and keeps its own label; the group's label is used from
        // two edits on.
        history_.Push(std::move(edits.front()));
    } else {
        history_.Push(std::make_unique<GroupEdit>(std::move(history_.openGroupLabel_), std::move(edits)));
    }
}

bool LEHistory::Undo() {
    // Refused inside a group because its edits are not on the stack yet; undoing would reach past
    // them to an older step.
    if (applying_ || groupDepth_ > 0) return false;
    // Makes an unfinished change the newest step, so that it is what gets undone and not the step
    // before it.
    KeepOpenChange();
    if (undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // Setters and callbacks run by the edit may call back into this history; the flag keeps them
    // from recording and from starting another undo.
    applying_ = true;
    step.edit->Undo();
    applying_ = false;
    if (main_) engine::Log::Info("LEMain:: undo " + step.edit->label);
    // The step keeps its id on the other stack, so redoing it brings back the same State value.
    redo_.push_back(std::move(step));
    Changed();
    return true;
}

bool LEHistory::Redo() {
    if (applying_ || groupDepth_ > 0) return false;
    // If this records a step, Push empties the redo stack and the check below returns false: a new
    // change ends what could be redone.
    KeepOpenChange();
    if (redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    applying_ = true;
    step.edit->Redo();
    applying_ = false;
    if (main_) engine::Log::Info("LEMain:: redo " + step.edit->label);
    undo_.push_back(std::move(step));
    Changed();
    return true;
}

void LEHistory::TakeFrom(LEHistory& other) {
    // The other history's open change is settled first so that it travels along as a step.
    other.KeepOpenChange();
    undo_ = std::move(other.undo_);
    redo_ = std::move(other.redo_);
    // Keeps new ids clear of the ones taken over: with 3 here and 8 there, the next step gets 8.
    nextId_ = std::max(nextId_, other.nextId_);
    savedState_ = other.savedState_;
    other.undo_.clear();
    other.redo_.clear();
    other.savedState_ = 0;
    Changed();
}

void LEHistory::Clear() {
    // Clearing abandons the open change, so drop is called and not keep, which would record a step
    // in a history being emptied.
    if (openDrop_) {
        auto drop = std::move(openDrop_);
        // Both callbacks are gone before drop runs, so code it calls finds no open change.
        EndOpenChange();
        drop();
    }
    EndOpenChange();
    undo_.clear();
    redo_.clear();
    openGroup_.clear();
    // Matches what State returns for an empty undo stack.
    savedState_ = 0;
    Changed();
}

// The id of the newest step in effect: undo goes back to the id beneath it, redo returns to the
// later one, and 0 means no step is on the stack.
uint64_t LEHistory::State() const { return undo_.empty() ? 0 : undo_.back().id; }

void LEHistory::Changed() {
    // Counts upwards on undo too, whereas State can return to an earlier value. It rises before
    // the listeners run, so they already see the new number.
    ++version_;
    onChanged.Invoke();
    if (main_) main_->RefreshStatus();
}
