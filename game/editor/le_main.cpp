/*
 * Runs the level editor's scene: it holds the master lists of segments and tiles, the one root
 * open in the workspace, the selection and the shortcuts, and it loads, saves, exports and starts
 * test runs. Workspace instances point to records in the master lists, so the workspace is closed
 * before records are dropped. New and deleted records go through history, which makes them steps
 * to undo. Start connects the controls and then takes back a parked session or loads the files;
 * after that Update handles input and LateUpdate draws the frames. Selecting goes through
 * SetSelection, while ForgetInstance takes out an instance that is going away.
 */
#include "game/editor/le_main.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_constants.hpp"
#include "engine/platform/files.hpp"
#include "engine/platform/os.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/immediate_draw.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/focus_navigator.hpp"
#include "game/core/temp_data.hpp"
#include "game/editor/le_clipboard.hpp"
#include "game/editor/le_inspectors.hpp"
#include "game/editor/le_panels.hpp"
#include "game/level/level_file_parser.hpp"
#include "game/level/level_file_writer.hpp"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Both forms are passed in because not every plural just adds an s ("entry", "entries"). Zero
// takes the plural: "0 tiles".
std::string CountOf(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void LEMain::Awake() {
    Instance = this;
    // Made here so that it exists when Start gives it the camera and the grid.
    cameraController = std::make_unique<LECameraController>();
}

void LEMain::OnDestroy() {
    // From here on ForgetInstance still takes instances out, but no longer refreshes the status or
    // calls the selection's listeners.
    destroying_ = true;
    engine::ui::FocusNavigator::Current().paused = false;
    // The sink captures this object, so it has to be removed before the object goes. A negative
    // number means that none was added.
    if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
    logSink_ = -1;
    // Instances let go of the records before the records go.
    if (hierarchyPanel) hierarchyPanel->ClearHierarchy();
    HideAllInspectors();
    // Emptied directly instead of through SetSelection, which would send focus calls to the
    // instances and invoke the listeners in the middle of the teardown.
    selected_ = nullptr;
    selection_.clear();
    workspaceCurrentRoot.reset();
    if (parkOnDestroy_) {
        // The instances are gone; the records and the steps wait for the editor's return.
        parkedSession = std::make_unique<ParkedSession>();
        // The records move together with the steps that refer to them. The lists own them through
        // pointers, so a move leaves each record at its address, and the references from segments
        // to tiles and from steps to records stay valid.
        parkedSession->segments = std::move(masterSegmentsList);
        parkedSession->tiles = std::move(masterTilesList);
        parkedSession->history.TakeFrom(history);
    }
    // The steps go before the records they refer to. After parking, both have been moved out
    // already and there is nothing left to drop.
    history.Clear();
    masterSegmentsList.clear();
    masterTilesList.clear();
    // Another LEMain may have put itself here in the meantime; its pointer must stay.
    if (Instance == this) Instance = nullptr;
}

void LEMain::Start() {
    // The arrows pan and nudge here and Enter ends a field's edit: walking a focus
    // over the panels with them would press bar and grid buttons by the way.
    engine::ui::FocusNavigator::Current().paused = true;
    // The controls are optional: one that was not connected just leaves its function without a
    // button.
    if (newSegmentButton) newSegmentButton->onClick.Subscribe([this] { CreateNewSegmentInWorkspace(); });
    if (newTileButton) newTileButton->onClick.Subscribe([this] { CreateNewTileInWorkspace(); });
    if (saveDataButton) saveDataButton->onClick.Subscribe([this] { SaveData(); });
    if (viewSegmentsListButton) viewSegmentsListButton->onClick.Subscribe([this] { ViewSegmentsListOnClick(); });
    if (viewTilesListButton) viewTilesListButton->onClick.Subscribe([this] { ViewTilesListOnClick(false); });
    if (testButton) testButton->onClick.Subscribe([this] { TestOnClick(); });
    if (nukeDataButton) nukeDataButton->onClick.Subscribe([this] { NukeAllData(); });
    if (exportDataButton) exportDataButton->onClick.Subscribe([this] { ExportData(); });
    if (toggeLogcatButton) toggeLogcatButton->onClick.Subscribe([this] { ToggleLogcatOnClick(); });
    if (clearLogcatButton) clearLogcatButton->onClick.Subscribe([this] { ClearLogcatOnClick(); });
    if (newTileInSegmentButton) newTileInSegmentButton->onClick.Subscribe([this] { CreateNewTileInCurrentSegment(); });
    if (moveTileUpButton) moveTileUpButton->onClick.Subscribe([this] { MoveSelectedTile(true); });
    if (moveTileDownButton) moveTileDownButton->onClick.Subscribe([this] { MoveSelectedTile(false); });
    using engine::Key;
    // Not in the middle of a drag: the drag's step is not kept yet.
    auto idle = [] { return !engine::Input::GetMouseButton(engine::MouseButton::Left); };
    AddShortcut({Key::Z, true, false, false, "Undo", [this, idle] { if (idle()) history.Undo(); }});
    // Redo has two entries. ShortcutKeysText returns the first match by name, so Ctrl+Y is the one
    // it gives.
    AddShortcut({Key::Y, true, false, false, "Redo", [this, idle] { if (idle()) history.Redo(); }});
    AddShortcut({Key::Z, true, true, false, "Redo", [this, idle] { if (idle()) history.Redo(); }});
    AddShortcut({Key::F, true, false, false, "Frame Selection", [this] {
                     if (cameraController) cameraController->FrameSelection();
                 }});
    AddShortcut({Key::S, true, false, false, "Save", [this] { SaveData(); }});
    LEClipboard::AddShortcuts(*this);
    if (cameraController) {
        cameraController->mainCamera = cameraObject ? cameraObject->GetComponent<engine::Camera>() : nullptr;
        cameraController->grid = &grid;
    }
    // A folder set before Start is kept; just an empty one is replaced by the default.
    if (contentDir.empty()) contentDir = engine::Files::ContentDir();
    if (userDataDir.empty()) userDataDir = engine::Files::UserDataDir();
    // The log window hears everything from here on, the load included: what the
    // load could not read is what the designer most needs to see.
    logSink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) { DebugLogs(level, text); });
    ClearLogcatOnClick();
    if (logcatObject) logcatObject->Show(false);
    // Taking the session back instead of loading keeps the undo steps, which LoadData would clear.
    if (parkedSession) {
        masterSegmentsList = std::move(parkedSession->segments);
        masterTilesList = std::move(parkedSession->tiles);
        history.TakeFrom(parkedSession->history);
        parkedSession.reset();
        engine::Log::Info("LEMain:: back from the test run with " + CountOf(history.UndoCount(), "step", "steps") +
                          " to undo");
    } else {
        LoadData();
    }
    // This needs the records in place, since the view refers to its segment or tile by name. It is
    // emptied afterwards so that it is applied once.
    if (savedView.valid) {
        RestoreView(savedView);
        savedView = {};
    }
    RefreshStatus();
}

void LEMain::Update() {
    DispatchShortcuts();
    if (cameraController) cameraController->OnUpdate();
    if (segmentTestListPanel) segmentTestListPanel->FollowRecords();
    if (dataListWindow) dataListWindow->FollowRecords();
    // With no item selected the arrows pan the view (with items they nudge them).
    if (!cameraObject || KeyboardCapturedByText()) return;
    // One item anywhere in the selection stops the pan. A selected tile or segment does not.
    for (LEBaseInstance* instance : selection_) {
        if (ItemOfInstance(instance)) return;
    }
    // Alt or Ctrl with an arrow is a shortcut (Alt+Down moves the tile), not a pan.
    using engine::Input;
    using engine::Key;
    if (Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt) || Input::GetKey(Key::LeftControl) ||
        Input::GetKey(Key::RightControl)) {
        return;
    }
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    if (!camera) return;
    // The speed follows the zoom and not the frame rate: an orthographic size of 5 gives 7.5 units
    // a second. Unscaled time keeps the pan working when the game's time is slowed or stopped.
    const float step = camera->orthographicSize * 1.5f * engine::Time::unscaledDeltaTime();
    engine::Vec3 p = cameraObject->transform().position();
    if (engine::Input::GetKey(engine::Key::Left)) p.x -= step;
    if (engine::Input::GetKey(engine::Key::Right)) p.x += step;
    if (engine::Input::GetKey(engine::Key::Up)) p.y += step;
    if (engine::Input::GetKey(engine::Key::Down)) p.y -= step;
    cameraObject->transform().SetPosition(p);
}

void LEMain::LateUpdate() {
    if (cameraController && cameraController->mainCamera) grid.Draw(*cameraController->mainCamera);
    // Each tile's 9.99-unit stretch, so the designer sees where one ends.
    auto frame = [](const LETileInstance& tile) {
        // The box starts 1.2 below the tile's position and is 7.2 high, so it reaches from y - 1.2
        // to y + 6, and one tile width to the right.
        engine::Vec3 at = tile.GetRealWorldPos();
        engine::ImmediateDraw::Box({at.x, at.y - 1.2f, GameConstants::TileWidth, 7.2f}, {1, 1, 1, 0.35f}, false, 1);
    };
    if (auto* segment = WorkspaceSegment()) {
        for (const auto& tile : segment->tileInstances) frame(*tile);
    } else if (auto* tile = WorkspaceTile()) {
        frame(*tile);
    }
    if (selected_) {
        engine::Rect r;
        // Asked again in each frame, so the outline follows an instance that moves. Without bounds
        // nothing is changed here; SetSelection has already switched the outline off for a new
        // selection.
        if (selected_->OutlineBounds(r)) SetObjectToRenderBounds({r.x, r.y}, {r.x + r.w, r.y + r.h});
    }
    DrawOutline();
    // The others of a multiple selection: a thinner frame than the primary's.
    for (LEBaseInstance* instance : selection_) {
        engine::Rect r;
        if (instance != selected_ && instance->OutlineBounds(r)) {
            engine::ImmediateDraw::Box(r, {1, 0.55f, 1, 1}, false, 2);
        }
    }
    if (cameraController && cameraController->boxSelecting()) {
        const engine::Rect box = cameraController->SelectionBox();
        engine::ImmediateDraw::Box(box, {0.55f, 0.8f, 1, 0.15f}, true);
        engine::ImmediateDraw::Box(box, {0.55f, 0.8f, 1, 0.9f}, false, 1);
    }
}

// ---- Creating -------------------------------------------------------------------

void LEMain::CreateNewSegmentInWorkspace() {
    if (IsWorkspaceOccupied()) {
        engine::Log::Error("Cannot add a new segment whilst one is already in the scene!");
        return;
    }
    if (!renamerPanel) return;
    // With three segments in the list the suggested name is "New Segment 3". The record is not
    // made until the dialog calls back with a name, so closing the dialog without one leaves no
    // trace.
    renamerPanel->Open("Create New Segment", "New Segment " + std::to_string(masterSegmentsList.size()),
                       SegmentNames(), [this](const std::string& name) { AddToWorkspace(CreateNewSegment(name)); });
}

void LEMain::CreateNewTileInWorkspace() {
    if (IsWorkspaceOccupied()) {
        engine::Log::Error("Cannot add a new Tile to an already occupied workspace!");
        return;
    }
    if (!renamerPanel) return;
    renamerPanel->Open("Create New Tile", "New Tile " + std::to_string(masterTilesList.size()), TileNames(),
                       [this](const std::string& name) { AddToWorkspace(CreateNewTile(name)); });
}

void LEMain::CreateNewTileInSegment(LESegmentInstance* segment) {
    if (!renamerPanel || !segment) return;
    // The callback keeps the segment's plain address, so this instance must still be open when the
    // name is confirmed.
    renamerPanel->Open("Create New Tile", "New Tile " + std::to_string(masterTilesList.size()), TileNames(),
                       [this, segment](const std::string& name) {
                           auto tile = CreateNewTile(name);
                           // Taken before the move, because afterwards the segment owns the tile
                           // and the local pointer is null.
                           LETileInstance* raw = tile.get();
                           segment->AddTileToSegment(std::move(tile));
                           SetSelectedHierarchyObject(raw);
                       });
}

// The record goes to the history, which hands back a reference to it. The instance returned here
// just points to that record: closing the workspace destroys the instance while the record stays
// in the master list.
std::unique_ptr<LESegmentInstance> LEMain::CreateNewSegment(const std::string& name) {
    auto record = std::make_unique<LESegmentData>();
    record->name = name;
    LESegmentData& segment = history.AddSegment(std::move(record), "New Segment " + Quoted(name));
    engine::Log::Info("LEMain:: created segment " + Quoted(name));
    return std::make_unique<LESegmentInstance>(&segment);
}

std::unique_ptr<LETileInstance> LEMain::CreateNewTile(const std::string& name) {
    auto record = std::make_unique<LETileData>();
    record->name = name;
    LETileData& tile = history.AddTile(std::move(record), "New Tile " + Quoted(name));
    engine::Log::Info("LEMain:: created tile " + Quoted(name));
    return std::make_unique<LETileInstance>(&tile);
}

void LEMain::AddToWorkspace(std::unique_ptr<LESegmentInstance> segment) {
    LESegmentInstance* raw = segment.get();
    // This destroys a root that is still there without the deselecting that RemoveFromWorkspace
    // does, so the workspace should be empty by now. The list is rebuilt before the new root is
    // selected, so its row exists when the listeners are called.
    workspaceCurrentRoot = std::move(segment);
    raw->AddToScene(nullptr, {});
    UpdateHierarchyList();
    SetSelectedHierarchyObject(raw);
    RefreshStatus();
}

void LEMain::AddToWorkspace(std::unique_ptr<LETileInstance> tile) {
    LETileInstance* raw = tile.get();
    workspaceCurrentRoot = std::move(tile);
    raw->AddToScene(nullptr, {});
    UpdateHierarchyList();
    SetSelectedHierarchyObject(raw);
    RefreshStatus();
}

LESegmentInstance* LEMain::WorkspaceSegment() const {
    return dynamic_cast<LESegmentInstance*>(workspaceCurrentRoot.get());
}

LETileInstance* LEMain::WorkspaceTile() const { return dynamic_cast<LETileInstance*>(workspaceCurrentRoot.get()); }

void LEMain::AddTileToCurrentSegment(LETileData* data) {
    LESegmentInstance* segment = WorkspaceSegment();
    if (!segment || !data) return;
    // A new instance of an existing record. The same tile can stand in a segment more than once,
    // with an instance for each place and one record behind them.
    auto tile = std::make_unique<LETileInstance>(data);
    LETileInstance* raw = tile.get();
    segment->AddTileToSegment(std::move(tile));
    SetSelectedHierarchyObject(raw);
    UpdateHierarchyList();
}

void LEMain::CreateNewTileInCurrentSegment() {
    if (LESegmentInstance* segment = WorkspaceSegment()) {
        CreateNewTileInSegment(segment);
    } else {
        engine::Log::Error("LEMain:: Open a segment first: a new tile goes at its end");
    }
}

void LEMain::MoveSelectedTile(bool up) {
    // A selected item stands for the tile it belongs to. A tile opened by itself has no parent
    // segment, and so no order to move in.
    LETileInstance* tile = LEInspectors::TileOf(selected_);
    if (!tile || !tile->ParentSegment) {
        engine::Log::Error("LEMain:: Select a tile of the open segment (or an item of it) to move it");
        return;
    }
    LEInspectors::MoveTile(tile, up);
}

void LEMain::RemoveFromWorkspace(LEBaseInstance* root) {
    if (root && root == workspaceCurrentRoot.get()) {
        // The selection and the rows point to instances that the reset below destroys, so both are
        // emptied first.
        SetSelectedHierarchyObject(nullptr);
        if (hierarchyPanel) hierarchyPanel->ClearHierarchy();
        workspaceCurrentRoot.reset();
    }
    // Reached also when the given root is not the open one; then the panels are merely refreshed.
    UpdateHierarchyList();
    HideAllInspectors();
    RefreshStatus();
}

void LEMain::ClearWorkspace() {
    if (workspaceCurrentRoot) RemoveFromWorkspace(workspaceCurrentRoot.get());
    selected_ = nullptr;
    drawRendererBounds = false;
}

void LEMain::DeleteSegmentFromMasterList(LESegmentData* data) {
    // Whatever is open is closed, because open instances may point to the record that is about to
    // leave the list.
    ClearWorkspace();
    // Copied now, since the log line is written after the removal.
    std::string name = data ? data->name : std::string();
    history.RemoveSegment(data, "Delete Segment " + Quoted(name));
    engine::Log::Info("LEMain:: deleted segment " + Quoted(name));
    RefreshStatus();
}

void LEMain::DeleteTileFromMasterList(LETileData* data) {
    ClearWorkspace();
    // Out of every segment and the master list as one step (undo puts it back in all).
    std::string name = data ? data->name : std::string();
    history.RemoveTile(data, "Delete Tile " + Quoted(name));
    engine::Log::Info("LEMain:: deleted tile " + Quoted(name));
    RefreshStatus();
}

void LEMain::DeleteTileAsking(LETileData* data, std::function<void()> after) {
    if (!data) return;
    std::vector<std::string> users;
    size_t uses = 0;
    for (auto& segment : masterSegmentsList) {
        // Counts places, not segments: a tile that stands twice in one segment and once in another
        // gives "used 3 times by 2 segments".
        size_t n = std::count(segment->thisSegmentTiles.begin(), segment->thisSegmentTiles.end(), data);
        if (n > 0) users.push_back(segment->name);
        uses += n;
    }
    // Everything is captured by value, because the question may be answered after this function
    // has returned.
    auto remove = [this, data, after] {
        DeleteTileFromMasterList(data);
        if (after) after();
    };
    // A tile no segment uses is deleted without a question.
    if (users.empty()) {
        remove();
        return;
    }
    std::string message = "Tile " + Quoted(data->name) + " is used " + CountOf(uses, "time", "times") + " by " +
                          CountOf(users.size(), "segment", "segments") + ":";
    // At most five names are listed: the first follows a space, the others a comma, and a sixth
    // user turns the rest into dots.
    for (size_t i = 0; i < users.size() && i < 5; ++i) message += (i ? ", " : " ") + users[i];
    if (users.size() > 5) message += ", ...";
    message += ". Deleting it removes it from them. Delete it?";
    AskYesNo("Delete Tile", message, [remove](bool yes) {
        if (yes) remove();
    });
}

// The first match wins. The level files refer to tiles by name, and loading turns those names into
// pointers through this.
LETileData* LEMain::GetTileByName(const std::string& name) const {
    for (const auto& tile : masterTilesList) {
        if (tile->name == name) return tile.get();
    }
    return nullptr;
}

LESegmentData* LEMain::GetSegmentByName(const std::string& name) const {
    for (const auto& segment : masterSegmentsList) {
        if (segment->name == name) return segment.get();
    }
    return nullptr;
}

std::vector<std::string> LEMain::TileNames() const {
    std::vector<std::string> names;
    for (const auto& tile : masterTilesList) names.push_back(tile->name);
    return names;
}

std::vector<std::string> LEMain::SegmentNames() const {
    std::vector<std::string> names;
    for (const auto& segment : masterSegmentsList) names.push_back(segment->name);
    return names;
}

// ---- Selection ------------------------------------------------------------------

void LEMain::SetSelectedHierarchyObject(LEBaseInstance* instance) {
    // Selecting the selection again deselects it.
    if (instance && instance == selected_) instance = nullptr;
    SetSelection(instance ? std::vector<LEBaseInstance*>{instance} : std::vector<LEBaseInstance*>{});
}

bool LEMain::IsInSelection(const LEBaseInstance* instance) const {
    return instance && std::find(selection_.begin(), selection_.end(), instance) != selection_.end();
}

// Replaces the whole selection in a fixed order: the list is tidied, the primary chosen, those
// leaving are told, the inspectors are closed, and then those arriving are told. A primary that is
// null or not in the list is replaced by the last entry, so A and B without a primary make B the
// primary.
void LEMain::SetSelection(std::vector<LEBaseInstance*> instances, LEBaseInstance* primary) {
    std::erase(instances, nullptr);
    for (size_t i = 0; i < instances.size(); ++i) {  // once each, first place kept
        // Going backwards, an erase does not shift entries still to be looked at. A, B, A becomes
        // A, B.
        for (size_t j = instances.size(); j-- > i + 1;) {
            if (instances[j] == instances[i]) instances.erase(instances.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
    if (!primary || std::find(instances.begin(), instances.end(), primary) == instances.end()) {
        primary = instances.empty() ? nullptr : instances.back();
    }
    const bool primaryChanges = primary != selected_;
    std::vector<LEBaseInstance*> previous = std::move(selection_);
    LEBaseInstance* previousPrimary = selected_;
    // Both members are empty during the calls below, so an instance that asks about the selection
    // while losing focus does not find itself in it.
    selection_.clear();
    selected_ = nullptr;
    // Those that leave lose focus; the primary's inspector closes if it changes.
    for (LEBaseInstance* old : previous) {
        const bool stays = std::find(instances.begin(), instances.end(), old) != instances.end();
        // A primary that stays selected but loses its rank is told as well, and gains focus again
        // below as one of the others. If B hands over to A within the same pair, B loses and
        // regains focus, then A gains it as the primary.
        if (!stays || (old == previousPrimary && primaryChanges)) old->OnObjectFocusLost();
    }
    if (primaryChanges || !previous.empty()) HideAllInspectors();
    selection_ = instances;
    selected_ = primary;
    // The others first, the primary last: its inspector is the one left open.
    for (LEBaseInstance* now : selection_) {
        const bool was = std::find(previous.begin(), previous.end(), now) != previous.end();
        if (now != primary && (!was || now == previousPrimary)) now->OnObjectFocusGained();
    }
    // Called even when the primary is the same as before, because HideAllInspectors has just
    // closed its inspector.
    if (primary) primary->OnObjectFocusGained();
    drawRendererBounds = false;
    engine::Rect r;
    if (selected_ && selected_->OutlineBounds(r)) SetObjectToRenderBounds({r.x, r.y}, {r.x + r.w, r.y + r.h});
    RefreshStatus();
    onSelectionChanged.Invoke();
}

void LEMain::AddToSelection(LEBaseInstance* instance) {
    if (!instance) return;
    std::vector<LEBaseInstance*> next = selection_;
    // An instance that is already selected gets in twice for a moment. SetSelection keeps its
    // first place, and the instance still becomes the primary.
    next.push_back(instance);
    SetSelection(std::move(next), instance);
}

void LEMain::RemoveFromSelection(LEBaseInstance* instance) {
    if (!IsInSelection(instance)) return;
    std::vector<LEBaseInstance*> next = selection_;
    std::erase(next, instance);
    // Null lets SetSelection choose the last of the remaining instances as the new primary.
    SetSelection(std::move(next), instance == selected_ ? nullptr : selected_);
}

// For an instance on its way out: unlike SetSelection, this makes no focus calls and just removes
// the pointers held here.
void LEMain::ForgetInstance(LEBaseInstance* instance) {
    // A row must not call a gone instance; the next rebuild drops the row.
    if (hierarchyPanel) {
        for (auto& row : hierarchyPanel->hierarchyObjectList) {
            if (row.objectInstance == instance) row.objectInstance = nullptr;
        }
    }
    if (!IsInSelection(instance) && selected_ != instance) return;
    std::erase(selection_, instance);
    if (selected_ == instance) {
        // The same rule as in SetSelection: the last one left becomes the primary, so a selection
        // that is not empty has one.
        selected_ = selection_.empty() ? nullptr : selection_.back();
        drawRendererBounds = false;
    }
    if (destroying_) return;
    RefreshStatus();
    onSelectionChanged.Invoke();
}

// ---- Shortcuts ------------------------------------------------------------------

std::string LEShortcut::KeysText() const {
    std::string text;
    if (ctrl) text += "Ctrl+";
    if (shift) text += "Shift+";
    if (alt) text += "Alt+";
    return text + engine::KeyName(key);
}

std::string LEMain::ShortcutKeysText(std::string_view name) const {
    for (const LEShortcut& s : shortcuts) {
        if (s.name == name) return s.KeysText();
    }
    return {};
}

bool LEMain::KeyboardCapturedByText() const {
    // An open rename dialog takes the keyboard even while its text field is not the one being
    // edited.
    if (renamerPanel && renamerPanel->IsOpen()) return true;
    return engine::ui::EventSystem::Current().keyboardCaptured();
}

bool LEMain::DispatchShortcuts() {
    auto& events = engine::ui::EventSystem::Current();
    // Ahead of the early return, so the event system is also ticked in frames in which a text
    // field has the keyboard.
    events.TickOncePerFrame();
    if (KeyboardCapturedByText()) return false;
    using engine::Input;
    using engine::Key;
    // A modifier that went down or up this frame counts as held: a quick Ctrl+Z can
    // come and go between two frames, or let go of Ctrl in the frame Z went down.
    auto held = [](Key a, Key b) {
        return Input::GetKey(a) || Input::GetKey(b) || Input::GetKeyDown(a) || Input::GetKeyDown(b) ||
               Input::GetKeyUp(a) || Input::GetKeyUp(b);
    };
    const bool ctrl = held(Key::LeftControl, Key::RightControl);
    const bool shift = held(Key::LeftShift, Key::RightShift);
    const bool alt = held(Key::LeftAlt, Key::RightAlt);
    bool ran = false;
    // A copy: an action may add shortcuts.
    const std::vector<LEShortcut> table = shortcuts;
    for (const LEShortcut& s : table) {
        // The modifiers must match exactly. Otherwise Ctrl+Shift+Z would run the Ctrl+Z entry for
        // Undo as well as its own.
        if (s.ctrl != ctrl || s.shift != shift || s.alt != alt || !s.action) continue;
        const bool pressed = s.repeats ? events.KeyPressedOrRepeated(s.key) : events.KeyPressed(s.key);
        if (!pressed || events.KeyUsed(s.key)) continue;
        // Marked before the action runs, so whatever the action sets off finds the key taken. Of
        // two entries with the same keys, the first in the table gets it.
        events.UseKey(s.key);
        s.action();
        ran = true;
    }
    return ran;
}

// Shows the root's inspector and leaves the selection as it is.
void LEMain::SelectRootWorkspaceItem() {
    HideAllInspectors();
    if (inspectors && workspaceCurrentRoot) inspectors->ShowFor(workspaceCurrentRoot.get());
}

void LEMain::HideAllInspectors() {
    if (inspectors) inspectors->HideAll();
}

void LEMain::UpdateHierarchyList() {
    if (!hierarchyPanel) return;
    // The list is rebuilt from nothing each time, and an empty workspace leaves it empty. The
    // depth given to GetHierarchy starts at 0 with the root.
    hierarchyPanel->ClearHierarchy();
    if (!workspaceCurrentRoot) return;
    std::vector<HierarchyData> entries;
    workspaceCurrentRoot->GetHierarchy(entries, 0);
    for (const HierarchyData& entry : entries) hierarchyPanel->AddToHierarchy(entry.instance, entry.indentation);
}

void LEMain::ViewSegmentsListOnClick() {
    if (dataListWindow) dataListWindow->OpenSegmentsList();
}

void LEMain::ViewTilesListOnClick(bool toAddToSegment) {
    if (dataListWindow) dataListWindow->OpenTilesList(toAddToSegment);
}

void LEMain::TestOnClick() {
    if (segmentTestListPanel) segmentTestListPanel->OpenSegmentsList();
}

void LEMain::ToggleLogcatOnClick() {
    if (logcatObject) logcatObject->Show(!logcatObject->IsShown());
}

void LEMain::ClearLogcatOnClick() {
    debugLogs.clear();
    // The counters go back together with the lines, and the window gets the same zeros, so all
    // three agree.
    errorLogsAmount = infoLogsAmount = 0;
    if (logcatObject) {
        logcatObject->Clear();
        logcatObject->SetCounts(0, 0);
    }
}

void LEMain::SetObjectToRenderBounds(engine::Vec2 min, engine::Vec2 max) {
    rendererToDrawBoundsMin = min;
    rendererToDrawBoundsMax = max;
    drawRendererBounds = true;
}

void LEMain::DrawOutline() {
    if (!drawRendererBounds) return;
    const engine::Color magenta{1, 0, 1, 1};
    const float x0 = rendererToDrawBoundsMin.x, y0 = rendererToDrawBoundsMin.y;
    const float x1 = rendererToDrawBoundsMax.x, y1 = rendererToDrawBoundsMax.y;
    if (drawSingle) {
        engine::ImmediateDraw::Line({x0, y0}, {x0, y1}, magenta);
        engine::ImmediateDraw::Line({x0, y1}, {x1, y1}, magenta);
        engine::ImmediateDraw::Line({x1, y1}, {x1, y0}, magenta);
        engine::ImmediateDraw::Line({x1, y0}, {x0, y0}, magenta);
        return;
    }
    // For a rectangle from (0, 0) to (4, 2) and a width of 0.1, the left quad runs from x = -0.1
    // to 0, and its outer edge from y = -0.1 to 2.1. The slanted ends meet those of the neighbours
    // without overlapping.
    const float w = outlineWidth;
    // Four quads outside the rectangle, mitred at the corners.
    engine::ImmediateDraw::Quad({x0, y0}, {x0, y1}, {x0 - w, y1 + w}, {x0 - w, y0 - w}, magenta);
    engine::ImmediateDraw::Quad({x0, y1}, {x1, y1}, {x1 + w, y1 + w}, {x0 - w, y1 + w}, magenta);
    engine::ImmediateDraw::Quad({x1, y1}, {x1, y0}, {x1 + w, y0 - w}, {x1 + w, y1 + w}, magenta);
    engine::ImmediateDraw::Quad({x1, y0}, {x0, y0}, {x0 - w, y0 - w}, {x1 + w, y0 - w}, magenta);
}

// ---- Log window -----------------------------------------------------------------

void LEMain::DebugLogs(engine::LogLevel level, std::string_view text) {
    // A handler that logs would call itself.
    if (logging_) return;
    logging_ = true;
    debugLogs.push_back({std::string(text), level});
    // The oldest line goes, but the counters below are not reduced. They tell how much was logged
    // since the last clearing, not how many lines are held.
    if (debugLogs.size() > LELogWindow::kMaxLines) debugLogs.erase(debugLogs.begin());
    // An error opens the window if it is closed. All other levels, warnings among them, count as
    // info.
    if (level == engine::LogLevel::Error) {
        ++errorLogsAmount;
        if (logcatObject && !logcatObject->IsShown()) logcatObject->Show(true);
    } else {
        ++infoLogsAmount;
    }
    if (logcatObject) {
        logcatObject->Add(level, text);
        logcatObject->SetCounts(errorLogsAmount, infoLogsAmount);
    }
    logging_ = false;
}

void LEMain::RefreshStatus() {
    if (!statusText) return;
    std::string status = CountOf(masterSegmentsList.size(), "segment", "segments") + ", " +
                         CountOf(masterTilesList.size(), "tile", "tiles");
    if (auto* segment = WorkspaceSegment()) {
        status += "   |   Segment " + segment->Data->name + " (" + EnumName(segment->Data->environment) + ", " +
                  EnumName(segment->Data->type) + ", stage " + std::to_string(segment->Data->stageNumber) + ")";
    } else if (auto* tile = WorkspaceTile()) {
        status += "   |   Tile " + tile->Data->name + " (" + CountOf(static_cast<size_t>(tile->Data->ItemCount()),
                                                                      "item", "items") + ")";
    }
    if (selection_.size() > 1) {
        // The primary can be used unchecked here, because SetSelection and ForgetInstance leave no
        // selection of several without one.
        status += "   |   Selected: " + std::to_string(selection_.size()) + " (" + selected_->GetHierarchyName() + " and others)";
    } else if (selected_) {
        status += "   |   Selected: " + selected_->GetHierarchyName();
    }
    if (!unreadable_.empty()) status += "   |   " + CountOf(unreadable_.size(), "unreadable entry", "unreadable entries");
    statusText->SetText(status);
}

// The answer may come during this call or long after it, depending on askYesNo. Callers put what
// follows into the callback and capture by value what it needs.
void LEMain::AskYesNo(const std::string& title, const std::string& message, std::function<void(bool)> answer) {
    if (askYesNo) {
        askYesNo(title, message, std::move(answer));
    } else {
        // Nobody to ask: the safe answer.
        engine::Log::Warning("LEMain:: " + title + ": " + message + " (no one to ask; not done)");
        answer(false);
    }
}

void LEMain::TellOk(const std::string& title, const std::string& message) {
    if (tellOk) tellOk(title, message);
}

// ---- Files ----------------------------------------------------------------------

std::string LEMain::ExportFolder() const {
    return (std::filesystem::path(userDataDir) / std::string(EditorExportFolder)).string();
}

std::string LEMain::BackupFolder() const {
    return (std::filesystem::path(userDataDir) / std::string(EditorBackupFolder)).string();
}

bool LEMain::LoadData() {
    if (!masterSegmentsList.empty() || !masterTilesList.empty()) {
        ClearWorkspace();
        masterSegmentsList.clear();
        masterTilesList.clear();
    }
    unreadable_.clear();
    // The steps refer to the records just dropped.
    history.Clear();
    // Must come before the files are looked at: after an interrupted save, a file could be missing
    // and would be replaced by an empty list below.
    if (auto recovered = LEFiles::RecoverInterruptedSave(contentDir)) engine::Log::Warning(*recovered);
    const std::string tilesPath = (std::filesystem::path(contentDir) / LevelJson::TilesFileName).string();
    const std::string segmentsPath = (std::filesystem::path(contentDir) / LevelJson::SegmentsFileName).string();
    // Both are checked before either is created, so each file is judged by what was there at the
    // start.
    const bool haveTiles = engine::Files::Exists(tilesPath), haveSegments = engine::Files::Exists(segmentsPath);
    if (!haveTiles || !haveSegments) {
        // Each missing file starts as an empty list; a file that exists is not touched.
        if (!haveTiles && !engine::Files::WriteTextAtomic(tilesPath, LevelJson::WriteTilesFile({}))) {
            engine::Log::Error("LEMain:: LoadData: cannot create " + tilesPath);
        }
        if (!haveSegments && !engine::Files::WriteTextAtomic(segmentsPath, LevelJson::WriteSegmentsFile({}))) {
            engine::Log::Error("LEMain:: LoadData: cannot create " + segmentsPath);
        }
    }
    auto tilesText = engine::Files::ReadText(tilesPath);
    auto segmentsText = engine::Files::ReadText(segmentsPath);
    if (!tilesText || !segmentsText) {
        engine::Log::Error("LEMain:: LoadData: cannot read " + (!tilesText ? tilesPath : segmentsPath));
        // This entry makes the next save ask first. The lists are empty now, and saving them would
        // replace a file that may still hold levels.
        unreadable_.push_back({std::string(!tilesText ? LevelJson::TilesFileName : LevelJson::SegmentsFileName), "",
                               "the file cannot be read"});
        return false;
    }
    return LoadRecords(*tilesText, *segmentsText, contentDir);
}

bool LEMain::LoadRecords(std::string_view tilesText, std::string_view segmentsText, const std::string& from) {
    if (!masterSegmentsList.empty() || !masterTilesList.empty()) {
        ClearWorkspace();
        masterSegmentsList.clear();
        masterTilesList.clear();
    }
    unreadable_.clear();
    history.Clear();
    restoredUnsaved_ = false;
    TileRecordsParseResult tiles = ParseTileRecordsText(tilesText);
    SegmentRecordsParseResult segments = ParseSegmentRecordsText(segmentsText);
    for (const LevelDataProblem& p : tiles.problems) unreadable_.push_back(p);
    for (const LevelDataProblem& p : segments.problems) unreadable_.push_back(p);
    // The tiles come before the segments, because a segment's tile names are turned into pointers
    // to these records.
    for (const TileFileRecord& record : tiles.tiles) masterTilesList.push_back(std::make_unique<LETileData>(record));
    for (const SegmentFileRecord& record : segments.segments) {
        auto segment = std::make_unique<LESegmentData>();
        segment->name = record.Name;
        segment->environment = record.Environment;
        segment->type = record.Type;
        segment->stageNumber = record.StageNumber;
        segment->canTest = record.CanTestSegment;
        for (const std::string& name : record.Tiles) {
            if (LETileData* tile = GetTileByName(name)) {
                segment->thisSegmentTiles.push_back(tile);
            } else {
                std::string what = "SegmentData:: CreateFromJSONString: Cannot find tile in master list named " +
                                   Quoted(name) + " for segment " + Quoted(record.Name);
                // The segment is loaded without this tile: with A, B and C named and B unknown, it
                // holds A and C. A save would write just those two, so the loss is noted and
                // SaveDataThen asks first.
                unreadable_.push_back({std::string(LevelJson::SegmentsFileName), "segment " + Quoted(record.Name),
                                       "names tile " + Quoted(name) + ", which the editor could not read"});
                engine::Log::Error(what);
            }
        }
        masterSegmentsList.push_back(std::move(segment));
    }
    for (const LevelDataProblem& p : tiles.problems) engine::Log::Error("LEMain:: LoadData: " + p.ToString());
    for (const LevelDataProblem& p : segments.problems) engine::Log::Error("LEMain:: LoadData: " + p.ToString());
    if (!tiles.fileRead || !segments.fileRead) {
        // Not JSON (or not the file): an error, never an empty list a save would write.
        engine::Log::Error("LEMain:: LoadData: the level files could not be read; saving over them asks first");
    }
    engine::Log::Info("LEMain:: loaded " + CountOf(masterTilesList.size(), "tile", "tiles") + " and " +
                      CountOf(masterSegmentsList.size(), "segment", "segments") + " from " + from);
    RefreshStatus();
    onLoaded.Invoke();
    // The result speaks of the two files as a whole. Single entries that failed are found in
    // unreadable_, which the caller has to look at separately.
    return tiles.fileRead && segments.fileRead;
}

std::pair<std::string, std::string> LEMain::DocumentTexts() const {
    std::vector<SegmentFileRecord> segments;
    for (const auto& s : masterSegmentsList) segments.push_back(s->ToFileRecord());
    std::vector<TileFileRecord> tiles;
    for (const auto& t : masterTilesList) tiles.push_back(t->ToFileRecord());
    // Tiles first, then segments; the caller unpacks the pair in this order.
    return {LevelJson::WriteTilesFile(tiles), LevelJson::WriteSegmentsFile(segments)};
}

bool LEMain::SaveData() {
    // Shared with the callback, which may run after this function has returned, when a local
    // variable would be gone.
    auto saved = std::make_shared<bool>(false);
    SaveDataThen([saved](bool ok) { *saved = ok; });
    return *saved;  // false while the question is still open
}

// Without unreadable entries this saves at once and calls done before returning. Otherwise done
// waits for the answer, and a refusal reaches it as false.
void LEMain::SaveDataThen(std::function<void(bool)> done) {
    if (unreadable_.empty()) {
        bool ok = SaveDataConfirmed();
        if (done) done(ok);
        return;
    }
    std::string message = "The files hold " + CountOf(unreadable_.size(), "entry", "entries") +
                          " the editor could not read (see the log). Saving now drops " +
                          (unreadable_.size() == 1 ? "it" : "them") + ". Save anyway?";
    AskYesNo("Save Over Unreadable Entries", message, [this, done](bool yes) {
        bool ok = false;
        if (yes) {
            ok = SaveDataConfirmed();
        } else {
            engine::Log::Warning("LEMain:: save cancelled; nothing was written");
        }
        if (done) done(ok);
    });
}

bool LEMain::SaveDataConfirmed() {
    engine::Log::Info("Saving JSON Data");
    const auto [tilesText, segmentsText] = DocumentTexts();
    // Both texts go into one call, since the segments refer to the tiles by name and the two files
    // have to match.
    LEFiles::SaveResult result = LEFiles::SavePair(contentDir, tilesText, segmentsText, BackupFolder());
    if (!result.ok) {
        engine::Log::Error("LEMain:: SaveData: NOT saved: " + result.error + ". The files in " + contentDir +
                           " are as they were.");
        TellOk("Save Failed", "Nothing was saved: " + result.error + ". The level files are as they were.");
        return false;
    }
    // The files now hold exactly what is in memory, so there is nothing unreadable left to ask
    // about. After a failed save this line is not reached, and the next save asks again.
    unreadable_.clear();
    history.MarkSaved();
    restoredUnsaved_ = false;
    engine::Log::Info("LEMain:: saved " + CountOf(masterTilesList.size(), "tile", "tiles") + " and " +
                      CountOf(masterSegmentsList.size(), "segment", "segments") + " to " + contentDir +
                      (result.backupFolder.empty() ? std::string() : "; the previous files are in " + result.backupFolder));
    RefreshStatus();
    onSaved.Invoke();
    return true;
}

void LEMain::ExportData() {
    // Done before the list opens, so a folder that cannot be made is reported before any segment
    // is picked.
    if (!engine::Files::EnsureDirectory(ExportFolder())) {
        engine::Log::Error("LEMain:: ExportData: cannot create " + ExportFolder());
        return;
    }
    if (exportlistPanel) exportlistPanel->OpenSegmentsList();
}

bool LEMain::ExportTiles(const std::vector<LESegmentData*>& segmentsToExport) {
    // From memory: the content folder is not saved first.
    std::vector<SegmentFileRecord> segments;
    std::vector<TileFileRecord> tiles;
    std::vector<const LETileData*> taken;
    for (const LESegmentData* segment : segmentsToExport) {
        if (!segment) continue;
        segments.push_back(segment->ToFileRecord());
        for (const LETileData* tile : segment->thisSegmentTiles) {
            // Compared by address: a tile used by two of the chosen segments, or twice in one, is
            // written once.
            if (std::find(taken.begin(), taken.end(), tile) != taken.end()) continue;
            taken.push_back(tile);
            tiles.push_back(tile->ToFileRecord());
        }
    }
    const std::string folder = ExportFolder();
    LEFiles::SaveResult result =
        LEFiles::SavePair(folder, LevelJson::WriteTilesFile(tiles), LevelJson::WriteSegmentsFile(segments), "");
    if (!result.ok) {
        engine::Log::Error("LEMain:: ExportTiles: NOT exported: " + result.error);
        TellOk("Export Failed", "Nothing was exported: " + result.error);
        return false;
    }
    engine::Log::Info("LEMain:: exported " + CountOf(segments.size(), "segment", "segments") + " and " +
                      CountOf(tiles.size(), "tile", "tiles") + " to " + folder);
    const std::string tilesFile = (std::filesystem::path(folder) / LevelJson::TilesFileName).string();
    // The files are written by now, so a file browser that does not open is a warning and the
    // export still counts as done.
    if (!engine::OS::RevealInFileBrowser(tilesFile)) {
        engine::Log::Warning("LEMain:: ExportTiles: could not open the file browser on " + folder);
    }
    return true;
}

void LEMain::NukeAllData() {
    std::string message = "This erases all " + CountOf(masterSegmentsList.size(), "segment", "segments") + " and " +
                          CountOf(masterTilesList.size(), "tile", "tiles") +
                          " and saves the empty files (the current files go to the backups). Erase everything?";
    AskYesNo("Erase Everything", message, [this](bool yes) {
        if (yes) NukeAllDataConfirmed();
    });
}

void LEMain::NukeAllDataConfirmed() {
    // The open instances go first, then the segments, then the tiles, so no segment uses a tile
    // any more by the time it is removed.
    ClearWorkspace();
    {
        // One step, so Ctrl+Z brings everything back (the empty files stay saved
        // until the next save).
        LEHistory::Group group(history, "Erase All");
        while (!masterSegmentsList.empty()) history.RemoveSegment(masterSegmentsList.back().get(), "Erase All");
        while (!masterTilesList.empty()) history.RemoveTile(masterTilesList.back().get(), "Erase All");
    }
    unreadable_.clear();
    // Called directly instead of through SaveDataThen, because the user has already confirmed the
    // erasing.
    SaveDataConfirmed();
    RefreshStatus();
}

// ---- Test run -------------------------------------------------------------------

bool LEMain::StartTestRun() {
    // Just the names of the segments marked for testing are gathered, to refuse an empty run and
    // to log the count.
    std::vector<std::string> ticked;
    for (const auto& segment : masterSegmentsList) {
        if (segment->canTest) ticked.push_back(segment->name);
    }
    if (ticked.empty()) {
        engine::Log::Error("LESegmentTestListPanel:: Cannot test 0 segments!");
        return false;
    }
    SaveDataThen([this, count = ticked.size()](bool saved) {
        if (!saved) {
            engine::Log::Error("LEMain:: the test run needs a save first; it did not start");
            return;
        }
        // The view, the parking and the flag for the game must all be set before the scene is
        // loaded: the change of scene destroys this object, and OnDestroy looks at parkOnDestroy_.
        savedView = CaptureView();
        parkOnDestroy_ = true;
        TempData::fromLevelEditor = true;
        engine::Log::Info("LEMain:: test run of " + CountOf(count, "segment", "segments"));
        engine::SceneManager::Instance().LoadScene("MainScene");
    });
    // True means that the run was asked for, not that it has begun. The save may have failed, or
    // its question may still be open.
    return true;
}

LEViewState LEMain::CaptureView() const {
    LEViewState view;
    view.valid = true;
    if (auto* segment = WorkspaceSegment()) {
        view.rootIsSegment = true;
        // The root is kept by name and the selection by row number, because the instances
        // themselves do not outlive the scene.
        view.rootName = segment->Data->name;
    } else if (auto* tile = WorkspaceTile()) {
        view.rootName = tile->Data->name;
    }
    if (hierarchyPanel && selected_) view.selectedRow = hierarchyPanel->RowOf(selected_);
    if (cameraObject) {
        view.cameraPosition = cameraObject->transform().position();
        if (auto* camera = cameraObject->GetComponent<engine::Camera>()) view.cameraSize = camera->orthographicSize;
    }
    if (cameraController) view.zoomPercentage = cameraController->currentZoomPercentage;
    view.gridStep = grid.step;
    return view;
}

void LEMain::RestoreView(const LEViewState& view) {
    if (!view.valid) return;
    if (!view.rootName.empty()) {
        if (view.rootIsSegment) {
            // A name that is no longer in the list leaves the workspace empty, and the rest of the
            // view is still restored.
            if (LESegmentData* segment = GetSegmentByName(view.rootName)) {
                AddToWorkspace(std::make_unique<LESegmentInstance>(segment));
            }
        } else if (LETileData* tile = GetTileByName(view.rootName)) {
            AddToWorkspace(std::make_unique<LETileInstance>(tile));
        }
    }
    // AddToWorkspace has selected the root. Without this line, a saved row 0 would select the root
    // a second time, and SetSelectedHierarchyObject would take that as a wish to deselect it.
    SetSelectedHierarchyObject(nullptr);
    if (hierarchyPanel && view.selectedRow >= 0 &&
        static_cast<size_t>(view.selectedRow) < hierarchyPanel->hierarchyObjectList.size()) {
        SetSelectedHierarchyObject(hierarchyPanel->hierarchyObjectList[static_cast<size_t>(view.selectedRow)].objectInstance);
    }
    if (cameraObject) {
        cameraObject->transform().SetPosition(view.cameraPosition);
        // A size that is not above zero was not captured from a camera, so the present one stays.
        if (auto* camera = cameraObject->GetComponent<engine::Camera>(); camera && view.cameraSize > 0) {
            camera->orthographicSize = view.cameraSize;
        }
    }
    // Set along with the camera's size, so that the controller's own figure agrees with what is on
    // screen.
    if (cameraController) cameraController->currentZoomPercentage = view.zoomPercentage;
    grid.SetStep(view.gridStep);
}
