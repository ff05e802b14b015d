#pragma once
// The editor's windows around the scene: the name prompt, the list of tiles or
// segments, the test-run and export lists, the hierarchy of the workspace and the
// log window. Each is a struct of its widgets with the actions its buttons run.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/ui_factory.hpp"

class LEBaseInstance;
class LESegmentData;

// A row of a list window: a tick box with the item's name.
struct LEDataListObject {
    engine::ui::Toggle* itemToggle = nullptr;
    engine::ui::Label* itemName = nullptr;
};

// Builds rows and panels in the editor's look.
namespace LEWidgets {
engine::ui::Image& Window(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                          const std::string& title, engine::ui::Label** titleOut = nullptr);
engine::ui::Button& BarButton(const std::string& name, engine::GameObject& parent, const std::string& text,
                              float width = 170);
// A bar button whose top middle stands at `at` from the top middle of its parent.
engine::ui::Button& BarButtonAt(const std::string& name, engine::GameObject& parent, const std::string& text,
                                float width, engine::Vec2 at);
engine::ui::ScrollView& List(const std::string& name, engine::GameObject& parent, engine::Vec2 size);
LEDataListObject ListRow(engine::GameObject& content, const std::string& text);
// A field's caption: plain text, left-aligned, one line.
engine::ui::Label& Caption(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                           const std::string& text);
// A number field (whole numbers only with whole).
engine::ui::InputField& NumberInput(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                                    bool whole = false);
engine::ui::Dropdown& Dropdown(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                               const std::vector<std::string>& options);
}  // namespace LEWidgets

// The name prompt: refuses an empty name, blanks at either end and a name taken.
class LERenamerPanel {
public:
    engine::GameObject* panel = nullptr;
    engine::ui::Label* titleText = nullptr;
    engine::ui::InputField* nameInput = nullptr;
    engine::ui::Button *confirmButton = nullptr, *closeButton = nullptr;
    engine::ui::Label* duplicateTextObject = nullptr;  // the refusal, shown while the name is refused
    std::vector<std::string> listForDuplicateCheck;
    std::function<void(const std::string&)> onCompleteAction;
    bool isDuplicateName = false;

    void Build(engine::GameObject& parent);
    void Open(const std::string& title, const std::string& presetName, std::vector<std::string> names,
              std::function<void(const std::string&)> onComplete);
    // Why the name cannot be used, or empty when it can.
    std::string CheckName(const std::string& name) const;
    void RunCheck();
    void ConfirmOnClick();
    void CloseOnClick();
    bool IsOpen() const;
};

class LEDataListWindow {
public:
    engine::GameObject* panel = nullptr;
    engine::ui::Label *titleText = nullptr, *addToWorkspaceButtonText = nullptr;
    engine::ui::Button *closeButton = nullptr, *deleteItemButton = nullptr, *addToWorkspaceButton = nullptr;
    engine::GameObject* listContent = nullptr;
    std::vector<LEDataListObject> itemObjectList;
    bool addToSegment = false;
    bool showingTileList = false;

    void Build(engine::GameObject& parent);
    void OpenTilesList(bool addToSegment);
    void OpenSegmentsList();
    int ChosenIndex() const;
    void Choose(int index);
    void DeleteItemOnClick();
    void AddToWorkspaceOnClick();
    void CloseOnClick();
    bool IsOpen() const;
    // While open, the rows are the master list again after an undo or redo (LEMain
    // calls it once a frame); the chosen row stays on the name it had.
    void FollowRecords();

private:
    void Fill(const std::vector<std::string>& names);
    uint64_t shownVersion_ = 0;
};

// The segments ticked for a test run (kept in the records: each tick is an edit) or
// for an export (not).
class LESegmentListPanel {
public:
    engine::GameObject* panel = nullptr;
    engine::ui::Button *closeButton = nullptr, *continueButton = nullptr, *toggleAllButton = nullptr;
    engine::ui::Label* countText = nullptr;
    engine::GameObject* listContent = nullptr;
    std::vector<LEDataListObject> itemObjectList;
    bool toggleAllOn = true;
    int amountSelected = 0;

    void Build(engine::GameObject& parent, const std::string& title, const std::string& continueText);
    void OpenSegmentsList();
    void ToggleAllOnClick();
    void CloseOnClick();
    bool IsOpen() const;
    void Tick(int row, bool on);

protected:
    virtual void SetCurrentTestSelections() = 0;
    virtual void ContinueOnClick() = 0;
    // A row's tick changed by the designer, or all of them by Toggle All.
    virtual void RowTicked(size_t, bool) {}
    virtual void AllTicked() {}
    virtual ~LESegmentListPanel() = default;
    // One row per segment, ticked as the segment's test tick.
    void FillRows();
    void CountTicks();
};

class LESegmentTestListPanel : public LESegmentListPanel {
public:
    void SetCurrentTestSelections() override;
    void ContinueOnClick() override;
    // While open, the rows show the records again after an undo or redo (LEMain
    // calls it once a frame).
    void FollowRecords();

protected:
    void RowTicked(size_t row, bool on) override;
    void AllTicked() override;

private:
    uint64_t shownVersion_ = 0;
};

class LEExportListPanel : public LESegmentListPanel {
public:
    std::vector<LESegmentData*> itemsToExport;
    void SetCurrentTestSelections() override;
    void ContinueOnClick() override;
};

class LEHierarchyPanel {
public:
    // Where the panel stands, in canvas units from the top left.
    static constexpr float kLeft = 12, kTop = 100, kWidth = 440;
    static constexpr float kRight = kLeft + kWidth;
    struct Row {
        LEBaseInstance* objectInstance = nullptr;
        engine::ui::Button* instanceButton = nullptr;
        engine::ui::Label* instanceNameText = nullptr;
        int hierarchyIndent = 0;
    };
    engine::GameObject* panel = nullptr;
    engine::GameObject* listContent = nullptr;
    std::vector<Row> hierarchyObjectList;

    void Build(engine::GameObject& parent);
    void ClearHierarchy();
    void AddToHierarchy(LEBaseInstance* instance, int indentation);
    static std::string RowLabel(const LEBaseInstance& instance, int indent);
    // The row showing instance, or -1.
    int RowOf(const LEBaseInstance* instance) const;
};

// While the pointer rests on a button of the main bar, a line under it says what
// the button does and the keys of its shortcut.
class LETooltips : public engine::Behaviour<LETooltips> {
public:
    struct Tip {
        engine::ui::Button* button = nullptr;
        std::string text;          // what the button does
        std::string shortcutName;  // the name of its shortcut in the editor's table, or empty
    };
    static constexpr float kDelay = 0.35f;  // seconds of rest before it shows
    std::vector<Tip> tips;
    engine::GameObject* box = nullptr;
    engine::ui::Label* label = nullptr;
    // The keys of a shortcut by name ("Ctrl+S"), or empty; set with the scene.
    std::function<std::string(std::string_view)> shortcutKeys;

    LETooltips() = default;
    LETooltips(const LETooltips&) : engine::Behaviour<LETooltips>() {}

    // On a canvas of its own, over every panel.
    void Build(engine::GameObject& canvas);
    void Add(engine::ui::Button* button, std::string text, std::string shortcutName = {});
    // "Save the level files (Ctrl+S)".
    std::string TextOf(const Tip& tip) const;
    void Update() override;
    bool IsShown() const { return box && box->activeSelf(); }

private:
    const engine::ui::Button* hovered_ = nullptr;
    float restingFor_ = 0;
};

// Lines from outside (names, file errors) are shown as written: no tags.
class LELogWindow {
public:
    static constexpr size_t kMaxLines = 200;
    engine::GameObject* panel = nullptr;
    engine::ui::Label* logsText = nullptr;
    engine::ui::Label *errorLogsAmountText = nullptr, *infoLogsAmountText = nullptr;
    engine::ui::ScrollView* scroll = nullptr;
    std::deque<std::string> lines;

    void Build(engine::GameObject& parent);
    void Add(engine::LogLevel level, std::string_view text);
    void Clear();
    void SetCounts(int errors, int infos);
    void Show(bool show);
    bool IsShown() const;
};
