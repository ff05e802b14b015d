#pragma once
// The level editor's one controller: the master lists of segments and tiles, the
// workspace (the one segment or tile built in the scene), the selection and its
// outline, the files, and the log window.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/core/event.hpp"
#include "engine/input/input.hpp"
#include "game/editor/le_camera_controller.hpp"
#include "game/editor/le_files.hpp"
#include "game/editor/le_grid.hpp"
#include "game/editor/le_history.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_records.hpp"
#include "game/level/level_data_problem.hpp"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

class LERenamerPanel;
class LEDataListWindow;
class LESegmentTestListPanel;
class LEExportListPanel;
class LEHierarchyPanel;
class LELogWindow;
class LEInspectors;

// Key names of the file format, as the editor's code refers to them; the values
// come from the level item descriptions.
struct LEConstants {
    static constexpr std::string_view FileTypeKey = LevelKeys::FileTypeKey;
    static constexpr std::string_view FileTypeValueSegments = LevelKeys::FileTypeValueSegments;
    static constexpr std::string_view FileTypeValueTiles = LevelKeys::FileTypeValueTiles;
    static constexpr std::string_view FileNameSegments = LevelJson::SegmentsFileName;
    static constexpr std::string_view FileNameTiles = LevelJson::TilesFileName;
};

// What the editor hands over to the test run and gets back after it.
struct LEViewState {
    bool valid = false;
    bool rootIsSegment = false;
    std::string rootName;
    int selectedRow = -1;  // the selection's row in the hierarchy
    engine::Vec3 cameraPosition;
    float cameraSize = 0;
    float zoomPercentage = LECameraController::StartZoomPercentage;
    float gridStep = 0;
};

// One keyboard shortcut of the editor. The modifiers must match exactly, so Ctrl+Z
// and Ctrl+Shift+Z are two entries. Panels add theirs with LEMain::AddShortcut.
struct LEShortcut {
    engine::Key key = engine::Key::Unknown;
    bool ctrl = false, shift = false, alt = false;
    std::string name;  // what it does, as tooltips name it: "Undo"
    std::function<void()> action;
    bool repeats = false;  // acts again while the key is held (nudging)
    // "Ctrl+Shift+Z", for tooltips.
    std::string KeysText() const;
};

class LEMain : public engine::Behaviour<LEMain> {
public:
    static inline LEMain* Instance = nullptr;
    static constexpr std::string_view EditorExportFolder = "EditorExportedData";
    static constexpr std::string_view EditorBackupFolder = "EditorBackups";

    // The master lists own the records; segments refer to master tiles.
    std::vector<std::unique_ptr<LESegmentData>> masterSegmentsList;
    std::vector<std::unique_ptr<LETileData>> masterTilesList;
    // Empty, or the one segment or tile instance built in the scene.
    std::unique_ptr<LEBaseInstance> workspaceCurrentRoot;

    // The outline of the selection, world corners.
    engine::Vec2 rendererToDrawBoundsMin, rendererToDrawBoundsMax;
    bool drawRendererBounds = false;
    bool drawSingle = false;
    float outlineWidth = 0.05f;

    struct LELogs {
        std::string message;
        engine::LogLevel type = engine::LogLevel::Info;
    };
    std::vector<LELogs> debugLogs;
    int errorLogsAmount = 0;
    int infoLogsAmount = 0;

    // Set with the scene.
    const engine::GameObject* tileBaseObject = nullptr;
    engine::GameObject* cameraObject = nullptr;
    LERenamerPanel* renamerPanel = nullptr;
    LEDataListWindow* dataListWindow = nullptr;
    LESegmentTestListPanel* segmentTestListPanel = nullptr;
    LEExportListPanel* exportlistPanel = nullptr;
    LEHierarchyPanel* hierarchyPanel = nullptr;
    LELogWindow* logcatObject = nullptr;
    LEInspectors* inspectors = nullptr;
    engine::ui::Label* statusText = nullptr;  // the bar's line: what is open, unsaved, problems
    engine::ui::Button *newSegmentButton = nullptr, *newTileButton = nullptr, *saveDataButton = nullptr,
                       *viewSegmentsListButton = nullptr, *viewTilesListButton = nullptr, *testButton = nullptr,
                       *nukeDataButton = nullptr, *exportDataButton = nullptr, *toggeLogcatButton = nullptr,
                       *clearLogcatButton = nullptr;
    // A new tile in the open segment; the selected tile one place earlier or later.
    engine::ui::Button *newTileInSegmentButton = nullptr, *moveTileUpButton = nullptr, *moveTileDownButton = nullptr;

    // Where the files are: the content folder edited, the backups and exports.
    std::string contentDir;
    std::string userDataDir;
    // Tests answer the Yes/No questions themselves; the scene shows the message box.
    std::function<void(const std::string& title, const std::string& message, std::function<void(bool)>)> askYesNo;
    std::function<void(const std::string& title, const std::string& message)> tellOk;

    // Every edit of the document goes through it (see le_history.hpp).
    LEHistory history{this};
    // The mouse in the scene and the view's grid.
    std::unique_ptr<LECameraController> cameraController;
    LEGrid grid;

    // Keyboard shortcuts, run once a frame; none while a text field has the keyboard.
    std::vector<LEShortcut> shortcuts;
    void AddShortcut(LEShortcut shortcut) { shortcuts.push_back(std::move(shortcut)); }
    // The keys of the first shortcut with this name ("" when none): tooltips.
    std::string ShortcutKeysText(std::string_view name) const;
    // Runs the shortcuts pressed this frame; true when one ran.
    bool DispatchShortcuts();
    // A text field (or the renamer) has the keyboard: shortcuts and nudges wait.
    bool KeyboardCapturedByText() const;

    LEMain() = default;
    // A clone is not a second editor: it starts empty.
    LEMain(const LEMain&) : engine::Behaviour<LEMain>() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Creating by name (the renamer asks) and directly.
    void CreateNewSegmentInWorkspace();
    void CreateNewTileInWorkspace();
    void CreateNewTileInSegment(LESegmentInstance* segment);
    std::unique_ptr<LESegmentInstance> CreateNewSegment(const std::string& name);
    std::unique_ptr<LETileInstance> CreateNewTile(const std::string& name);
    void AddToWorkspace(std::unique_ptr<LESegmentInstance> segment);
    void AddToWorkspace(std::unique_ptr<LETileInstance> tile);
    void AddTileToCurrentSegment(LETileData* data);
    // The main bar's: with no segment open, or no tile of it selected, it says so.
    void CreateNewTileInCurrentSegment();
    void MoveSelectedTile(bool up);
    void RemoveFromWorkspace(LEBaseInstance* root);
    void ClearWorkspace();
    bool IsWorkspaceOccupied() const { return workspaceCurrentRoot != nullptr; }
    LESegmentInstance* WorkspaceSegment() const;
    LETileInstance* WorkspaceTile() const;
    void DeleteSegmentFromMasterList(LESegmentData* data);
    void DeleteTileFromMasterList(LETileData* data);
    // Asks first when segments use the tile.
    void DeleteTileAsking(LETileData* data, std::function<void()> after = {});
    LETileData* GetTileByName(const std::string& name) const;
    LESegmentData* GetSegmentByName(const std::string& name) const;
    std::vector<std::string> TileNames() const;
    std::vector<std::string> SegmentNames() const;

    // Selection and panels. The selection is a list of instances in the order they
    // were picked; the primary one (the last picked) is the one the inspector shows
    // and GetSelectedHierarchyObject returns. Every selected instance has Selected set.
    // SetSelectedHierarchyObject selects only the instance; on the primary it
    // deselects everything.
    void SetSelectedHierarchyObject(LEBaseInstance* instance);
    LEBaseInstance* GetSelectedHierarchyObject() const { return selected_; }
    const std::vector<LEBaseInstance*>& GetSelection() const { return selection_; }
    bool IsInSelection(const LEBaseInstance* instance) const;
    // primary null: the last of instances.
    void SetSelection(std::vector<LEBaseInstance*> instances, LEBaseInstance* primary = nullptr);
    void AddToSelection(LEBaseInstance* instance);  // becomes the primary
    void RemoveFromSelection(LEBaseInstance* instance);
    void ClearSelection() { SetSelection({}); }
    // Fires after every change of the selection (the inspectors listen).
    engine::Event<> onSelectionChanged;
    // An instance that goes away leaves the selection (its destructor calls this).
    void ForgetInstance(LEBaseInstance* instance);
    void SelectRootWorkspaceItem();
    void HideAllInspectors();
    void UpdateHierarchyList();
    void ViewSegmentsListOnClick();
    void ViewTilesListOnClick(bool toAddToSegment = false);
    void TestOnClick();
    void ToggleLogcatOnClick();
    void ClearLogcatOnClick();
    void SetObjectToRenderBounds(engine::Vec2 min, engine::Vec2 max);
    void ResetObjectToRenderBounds() { drawRendererBounds = false; }

    // Files. Each says in the log window what it did; false when it did not.
    bool LoadData();
    // Replaces the document with the records of two file texts (from names where
    // they came from, for the log); false when either is not a level file.
    bool LoadRecords(std::string_view tilesText, std::string_view segmentsText, const std::string& from);
    // The two files' text of the document as it stands.
    std::pair<std::string, std::string> DocumentTexts() const;
    // Edits not in the files: the history away from the saved step, or work
    // restored from the recovery file and not saved since.
    bool HasUnsavedChanges() const { return restoredUnsaved_ || !history.IsAtSavedState(); }
    void MarkRestoredUnsaved() { restoredUnsaved_ = true; }
    // After a save into the content folder, and after every load.
    engine::Event<> onSaved, onLoaded;
    // Saves, asking first when a save would drop unreadable entries; done hears
    // whether the files were written. SaveData is true only for a save made at once.
    bool SaveData();
    void SaveDataThen(std::function<void(bool)> done);
    // Saves without asking about unreadable entries (the caller asked already).
    bool SaveDataConfirmed();
    void ExportData();
    bool ExportTiles(const std::vector<LESegmentData*>& segmentsToExport);
    void NukeAllData();
    void NukeAllDataConfirmed();
    // Entries of the files the editor could not read at the last load: a save over
    // them drops them, so it asks first.
    const std::vector<LevelDataProblem>& unreadableEntries() const { return unreadable_; }
    std::string ExportFolder() const;
    std::string BackupFolder() const;

    // The test run: save, then the main scene plays the ticked segments. False
    // when nothing is ticked.
    bool StartTestRun();

    static inline LEViewState savedView;
    // A test run parks the document and its history; the editor that comes back
    // takes them instead of loading the files (saved just before, so the same), and
    // Ctrl+Z goes on where it stopped.
    struct ParkedSession {
        std::vector<std::unique_ptr<LESegmentData>> segments;
        std::vector<std::unique_ptr<LETileData>> tiles;
        LEHistory history;
    };
    static inline std::unique_ptr<ParkedSession> parkedSession;
    // Tests start each editor afresh.
    static void ResetForTests() {
        parkedSession.reset();
        savedView = {};
    }
    LEViewState CaptureView() const;
    void RestoreView(const LEViewState& view);

    // The log window's handler of every log line.
    void DebugLogs(engine::LogLevel level, std::string_view text);
    void RefreshStatus();

private:
    void DrawOutline();
    void AskYesNo(const std::string& title, const std::string& message, std::function<void(bool)> answer);
    void TellOk(const std::string& title, const std::string& message);
    std::vector<LevelDataProblem> unreadable_;
    LEBaseInstance* selected_ = nullptr;
    std::vector<LEBaseInstance*> selection_;
    bool destroying_ = false;
    bool parkOnDestroy_ = false;
    bool restoredUnsaved_ = false;
    int logSink_ = -1;
    bool logging_ = false;
};
