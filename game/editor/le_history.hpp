#pragma once
// The editor's undo and redo. Every change of the document is an LEEdit that holds
// only what it touched: a record's value before and after, a list's order before
// and after, or a record it took out of the document (kept alive, so undo puts the
// very same record back and every pointer to it stays good). Edits are applied
// through the records' setters, so the instances, rows and inspectors redraw as
// they do for a change made by hand.
//
// How to record an edit (inspectors, shortcuts, panels): do not call a record's
// setter directly; wrap it, and the history keeps the step when anything changed:
//
//     history.ChangeItem(LEItemRef(&ground), "Ground Type", [&] { ground.SetType(t); });
//     history.ChangeTile(tile, "Rename Tile", [&] { tile.SetName(name); });
//     history.ChangeSegment(segment, "Stage Number", [&] { segment.SetStageNumber(n); });
//     LEItemRef added = history.AddItem(tile, GroundData{}, "Add Ground");
//     history.RemoveItem(tile, item, "Delete");
//     { LEHistory::Group group(history, "Move 3 Items"); ...several of the above... }
//
// Master list changes go through LEMain (CreateNewTile, DeleteTileFromMasterList ...),
// which records them here. Loading files clears the history.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/event.hpp"
#include "game/editor/le_records.hpp"

class LEBaseInstance;
class LEMain;

// Any item record of a tile, and its whole value.
using LEItemRef = std::variant<LEGroundData*, LEDecalData*, LEGummyData*, LEObstacleData*, LEPowerupData*, LELetterData*>;
using LEItemValue = std::variant<GroundData, DecalData, GummyRunRecord, ObstacleData, PowerupData, LetterData>;

LEItemValue ItemValueOf(const LEItemRef& item);
// Sets every field through the record's setters (the type first).
void ApplyItemValue(const LEItemRef& item, const LEItemValue& value);
bool SameItemValue(const LEItemValue& a, const LEItemValue& b);
engine::Vec2 ItemPositionOf(const LEItemValue& value);
void SetItemValuePosition(LEItemValue& value, engine::Vec2 position);
// The item record an instance shows, with its tile; none for tiles and segments.
struct LEItemOfInstance {
    LEItemRef item;
    LETileData* tile = nullptr;
};
std::optional<LEItemOfInstance> ItemOfInstance(const LEBaseInstance* instance);
// The tile record holding item, searched in the master list.
LETileData* TileHolding(const LEMain& main, const LEItemRef& item);

// What a segment's inspector and list edit, as one value.
struct LESegmentFields {
    std::string name;
    SegmentType type = SegmentType::Endless;
    int stageNumber = 1;
    EnvironmentType environment = EnvironmentType::Park;
    bool canTest = true;
    std::vector<LETileData*> tiles;
    static LESegmentFields Of(const LESegmentData& segment);
    void ApplyTo(LESegmentData& segment) const;
    bool operator==(const LESegmentFields&) const = default;
};

class LEEdit {
public:
    explicit LEEdit(std::string label) : label(std::move(label)) {}
    virtual ~LEEdit() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    std::string label;
};

class LEHistory {
public:
    explicit LEHistory(LEMain* main = nullptr) : main_(main) {}
    LEHistory(const LEHistory&) = delete;
    LEHistory& operator=(const LEHistory&) = delete;
    void SetMain(LEMain* main) { main_ = main; }

    // Keeps an edit that has already been made (a drag at its release). Ignored
    // while an undo or redo runs, and inside a group it joins the group.
    void Push(std::unique_ptr<LEEdit> edit);
    // Makes the edit (Redo) and keeps it.
    void Do(std::unique_ptr<LEEdit> edit);

    // Wraps a change of one record's fields; true when anything changed (kept then).
    template <typename Fn>
    bool ChangeItem(const LEItemRef& item, std::string label, Fn&& change) {
        KeepOpenChange();
        LEItemValue before = ItemValueOf(item);
        change();
        return KeepItemChange(item, before, std::move(label));
    }
    bool SetItem(const LEItemRef& item, const LEItemValue& after, std::string label);
    // Keeps the change of an item made already (a drag, at its release) from the
    // value it had before; false when it is the same.
    bool KeepItemChange(const LEItemRef& item, const LEItemValue& before, std::string label);
    template <typename Fn>
    bool ChangeTile(LETileData& tile, std::string label, Fn&& change) {
        KeepOpenChange();
        std::string before = tile.name;
        change();
        return KeepTileRename(tile, before, std::move(label));
    }
    template <typename Fn>
    bool ChangeSegment(LESegmentData& segment, std::string label, Fn&& change) {
        KeepOpenChange();
        LESegmentFields before = LESegmentFields::Of(segment);
        change();
        return KeepSegmentChange(segment, before, std::move(label));
    }
    // A new item with this value at the end of its list (the instances show and
    // select it); returns the new record.
    LEItemRef AddItem(LETileData& tile, const LEItemValue& value, std::string label);
    void RemoveItem(LETileData& tile, const LEItemRef& item, std::string label);

    // Master lists (LEMain calls these; undo clears the workspace when it shows
    // the record taken out).
    LETileData& AddTile(std::unique_ptr<LETileData> tile, std::string label);
    void RemoveTile(LETileData* tile, std::string label);
    LESegmentData& AddSegment(std::unique_ptr<LESegmentData> segment, std::string label);
    void RemoveSegment(LESegmentData* segment, std::string label);

    // Several edits as one step. Groups nest; the outermost one keeps the step.
    class Group {
    public:
        Group(LEHistory& history, std::string label);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        LEHistory& history_;
    };

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::string UndoLabel() const { return undo_.empty() ? std::string() : undo_.back().edit->label; }
    std::string RedoLabel() const { return redo_.empty() ? std::string() : redo_.back().edit->label; }
    size_t UndoCount() const { return undo_.size(); }
    size_t RedoCount() const { return redo_.size(); }
    // True while an undo or redo is being applied: callbacks must not record then.
    bool Applying() const { return applying_; }
    void Clear();
    // Takes other's steps (a test run parks the history and the editor that comes
    // back takes it).
    void TakeFrom(LEHistory& other);

    // A change under way that is no step yet (a drag of items, kept at its release).
    // Before any other edit, undo, redo, save or hand-over, keep() makes it a step
    // of its own, so the steps stay in the order the changes were made; Clear (the
    // records are about to go) calls drop() instead. Ended by its owner with
    // EndOpenChange, without either being called.
    void BeginOpenChange(std::function<void()> keep, std::function<void()> drop);
    void EndOpenChange();
    bool HasOpenChange() const { return static_cast<bool>(openKeep_); }

    // The saved state: the files hold the document as it was after this step.
    void MarkSaved() {
        KeepOpenChange();
        savedState_ = State();
    }
    bool IsAtSavedState() const { return State() == savedState_; }
    // Changes whenever the document changes through the history (edit, undo, redo).
    uint64_t Version() const { return version_; }
    engine::Event<> onChanged;

    // The oldest steps are dropped past this many.
    size_t maxSteps = 5000;

private:
    void KeepOpenChange();
    bool KeepTileRename(LETileData& tile, const std::string& before, std::string label);
    bool KeepSegmentChange(LESegmentData& segment, const LESegmentFields& before, std::string label);
    uint64_t State() const;
    void Changed();

    struct Step {
        uint64_t id;
        std::unique_ptr<LEEdit> edit;
    };
    class GroupEdit;
    LEMain* main_;
    std::vector<Step> undo_, redo_;
    std::vector<std::unique_ptr<LEEdit>> openGroup_;
    std::string openGroupLabel_;
    int groupDepth_ = 0;
    bool applying_ = false;
    std::function<void()> openKeep_, openDrop_;
    uint64_t nextId_ = 1;
    uint64_t savedState_ = 0;
    uint64_t version_ = 0;

    friend class LEHistoryEdits;
};
