/*
 * Builds the editor's object tree in one pass and wires it together. LEMain is the hub: the bar's
 * buttons, the panels and the message box callbacks are stored in it, and the shortcuts call its
 * methods. The panels live inside one component on the main canvas, and LEMain holds their
 * addresses. A change of selection travels from LEMain to the inspectors through a subscription
 * made here. The order of creation matters, because it settles what covers what on the canvas and
 * what starts after LEMain.
 */
#include "game/editor/le_scene.hpp"

#include "engine/render/camera.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/editor/le_fairness_view.hpp"
#include "game/editor/le_file_guard.hpp"
#include "game/editor/le_inspectors.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_panels.hpp"
#include "game/editor/le_templates.hpp"
#include "game/level/decal_templates.hpp"
#include "game/level/ground_templates.hpp"
#include "game/level/obstacle_templates.hpp"
#include "game/services/kw_ienum_utility.hpp"
#include "game/ui/kw_msg_box.hpp"

namespace LEScene {
namespace {

namespace ui = engine::ui;
using engine::GameObject;

// The fairness legend's top (just under the main bar, level with the panels) and
// room for a few lines.
constexpr float kLegendTop = 96;
constexpr float kLegendHeight = 66;

// The panels live as long as the scene; LEMain reaches them through plain pointers.
struct Panels : engine::Behaviour<Panels> {
    Panels() = default;
    // A copy starts with fresh, unbuilt panels instead of the source's, so two components never
    // share one set of widget pointers through copying.
    Panels(const Panels&) : engine::Behaviour<Panels>() {}
    LERenamerPanel renamer;
    LEDataListWindow dataList;
    LESegmentTestListPanel testList;
    LEExportListPanel exportList;
    LEHierarchyPanel hierarchy;
    LELogWindow log;
    LEInspectors inspectors;
};

}  // namespace

// Objects are held by reference while the function runs, and the lambdas registered here keep
// using main and panels after it returns. Those two must therefore stay at their addresses for as
// long as the callbacks can fire.
void Build(engine::Scene& scene) {
    auto& cameraObject = scene.CreateObject("Editor Camera");
    cameraObject.SetTag("MainCamera");
    // A tile (9.99 wide) fills the view right of the hierarchy.
    cameraObject.transform().SetLocalPosition({3.2f, 0.4f, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 5.2f;
    camera.backgroundColor = engine::Color::FromRGBA8(62, 70, 84);

    // LETemplates asks these three components for ground, decals and obstacles through their
    // static instances, and returns null for a kind whose instance is missing.
    scene.CreateObject("GroundTemplates").AddComponent<GroundTemplates>();
    scene.CreateObject("DecalTemplates").AddComponent<DecalTemplates>();
    scene.CreateObject("ObstacleTemplates").AddComponent<ObstacleTemplates>();
    auto& templatesObject = scene.CreateObject("LETemplates");
    templatesObject.AddComponent<LETemplates>();

    auto& canvas = ui::CreateCanvas("LECanvas", 10, &scene);
    // The panels are plain members of this component, so the pointers given to main further down
    // are valid only while it exists.
    auto& panels = canvas.AddComponent<Panels>();

    // The main bar across the top.
    auto& bar = ui::CreatePanel("MainBar", canvas, {1920, 88}, {0.10f, 0.11f, 0.13f, 0.97f});
    // Anchored to both top corners with no extra width, the bar follows the canvas's width instead
    // of keeping the 1920 it was created with. The pivot at the top edge makes its 88 units hang
    // downward.
    ui::RectOf(bar.gameObject()).SetAnchors({0, 1}, {1, 1});
    ui::RectOf(bar.gameObject()).pivot = {0.5f, 1};
    ui::RectOf(bar.gameObject()).sizeDelta = {0, 88};
    ui::RectOf(bar.gameObject()).anchoredPosition = {0, 0};
    auto& buttons = ui::CreateElement("MainBarButtons", bar.gameObject(), {1880, 56});
    ui::RectOf(buttons).Place({0, 1}, {12, -6}, {1880, 56});
    auto& row = buttons.AddComponent<ui::HorizontalLayoutGroup>();
    // The thirteen buttons below are 1685 wide together, and twelve gaps of 8 bring the row to
    // 1781 of its 1880. One more button fits up to a width of 91, since it brings another gap of
    // 8; a wider one needs narrower neighbours.
    row.spacing = 8;
    row.controlChildCrossSize = false;
    row.fitContent = false;
    // LEMain is made in the middle of the bar because the buttons are stored straight into its
    // fields. The panel pointers and callbacks follow only near the end of this function.
    auto& main = scene.CreateObject("LEMain").AddComponent<LEMain>();
    main.newSegmentButton = &LEWidgets::BarButton("NewSegment", buttons, "New Segment", 190);
    main.newTileButton = &LEWidgets::BarButton("NewTile", buttons, "New Tile", 130);
    main.newTileInSegmentButton = &LEWidgets::BarButton("NewTileInSegment", buttons, "Tile In Segment", 215);
    main.moveTileUpButton = &LEWidgets::BarButton("MoveTileUp", buttons, "Tile Up", 110);
    main.moveTileDownButton = &LEWidgets::BarButton("MoveTileDown", buttons, "Tile Down", 140);
    main.saveDataButton = &LEWidgets::BarButton("Save", buttons, "Save", 90);
    main.viewSegmentsListButton = &LEWidgets::BarButton("Segments", buttons, "Segments", 140);
    main.viewTilesListButton = &LEWidgets::BarButton("Tiles", buttons, "Tiles", 90);
    main.testButton = &LEWidgets::BarButton("Test", buttons, "Test Run", 130);
    main.exportDataButton = &LEWidgets::BarButton("Export", buttons, "Export", 110);
    main.nukeDataButton = &LEWidgets::BarButton("Nuke", buttons, "Erase All", 130);
    main.toggeLogcatButton = &LEWidgets::BarButton("ToggleLog", buttons, "Log", 80);
    main.clearLogcatButton = &LEWidgets::BarButton("ClearLog", buttons, "Clear Log", 130);
    main.statusText = &ui::CreateLabel("Status", bar.gameObject(), {1880, 26}, "", 20,
                                       {0.75f, 0.78f, 0.84f, 1});
    // Rich text is off so that markup characters in a message show as typed. Wrapping is off
    // because the label has room for one line, 26 units high.
    main.statusText->richText = false;
    main.statusText->wrap = false;
    ui::RectOf(main.statusText->gameObject()).Place({0, 0}, {14, 2}, {1880, 26});

    // The fairness legend under the main bar, over the view it explains: in the gap
    // between the hierarchy and the inspectors, and made before the panels so that
    // the lists and the renamer cover it.
    auto& fairness = scene.CreateObject("LEFairnessView").AddComponent<LEFairnessView>();
    fairness.legend = &ui::CreateLabel("FairnessLegend", canvas, {900, kLegendHeight}, "", 18, {1, 0.92f, 0.8f, 1});
    fairness.legend->richText = false;
    fairness.legend->wrap = true;
    fairness.legend->autoSize = true;
    fairness.legend->verticalAlignment = engine::TextVAlign::Top;
    auto& legendRect = ui::RectOf(fairness.legend->gameObject());
    legendRect.SetAnchors({0, 1}, {1, 1});
    legendRect.pivot = {0.5f, 1};
    // The offsets are measured from the canvas's top corners: the lower edge lies at -96 - 66 =
    // -162 and the upper at -96, which leaves a strip 66 high. The left and right edges keep 10
    // units clear of the hierarchy and of the inspector column, whatever the canvas's width.
    legendRect.SetOffsetMin({LEHierarchyPanel::kRight + 10, -kLegendTop - kLegendHeight});
    legendRect.SetOffsetMax({-(LEInspectorLayout::kWidth + LEInspectorLayout::kMargin + 10), -kLegendTop});

    // What is built later covers what was built earlier, so the renamer comes after the list
    // windows and can lie over them. Keep that in mind before moving a line.
    panels.hierarchy.Build(canvas);
    panels.inspectors.Build(canvas);
    panels.log.Build(canvas);
    panels.dataList.Build(canvas);
    panels.testList.Build(canvas, "Test Run", "Play");
    panels.exportList.Build(canvas, "Export", "Export");
    panels.renamer.Build(canvas);
    main.grid.Build(canvas);

    // The inspectors test renamerPanel before they open the name prompt, so a rename button does
    // nothing while that pointer is unset.
    main.cameraObject = &cameraObject;
    main.renamerPanel = &panels.renamer;
    main.dataListWindow = &panels.dataList;
    main.segmentTestListPanel = &panels.testList;
    main.exportlistPanel = &panels.exportList;
    main.hierarchyPanel = &panels.hierarchy;
    main.logcatObject = &panels.log;
    main.inspectors = &panels.inspectors;
    // The inspector follows the selection: one object's own, or the fields several items share.
    main.onSelectionChanged.Subscribe([&main, &panels] { panels.inspectors.ShowFor(main.GetSelection()); });

    // What each button of the bar does, and its keys.
    auto& tipCanvas = ui::CreateCanvas("LETooltipCanvas", 40, &scene);
    auto& tooltips = tipCanvas.AddComponent<LETooltips>();
    tooltips.Build(tipCanvas);
    // The keys are looked up in main when a tooltip asks for them, not copied here, so shortcuts
    // registered after this line are found too.
    tooltips.shortcutKeys = [&main](std::string_view name) { return main.ShortcutKeysText(name); };
    // The bar's own keys, named as the tooltips name them.
    using engine::Key;
    // The shortcut actions run long after this function has returned, so each holds its own copy
    // of this pointer.
    LEMain* m = &main;
    // N and O are each registered twice, and the pairs differ only in the second flag. A new
    // shortcut must differ from the others in its key or in at least one flag.
    main.AddShortcut({Key::N, true, true, false, "New Segment", [m] { m->CreateNewSegmentInWorkspace(); }});
    main.AddShortcut({Key::N, true, false, false, "New Tile", [m] { m->CreateNewTileInWorkspace(); }});
    main.AddShortcut({Key::T, true, true, false, "New Tile In Segment", [m] { m->CreateNewTileInCurrentSegment(); }});
    main.AddShortcut({Key::Up, false, false, true, "Move Tile Up", [m] { m->MoveSelectedTile(true); }});
    main.AddShortcut({Key::Down, false, false, true, "Move Tile Down", [m] { m->MoveSelectedTile(false); }});
    main.AddShortcut({Key::O, true, true, false, "Segments List", [m] { m->ViewSegmentsListOnClick(); }});
    // The bar passes false here, while the segment inspector's Existing Tile button opens the same
    // list with true.
    main.AddShortcut({Key::O, true, false, false, "Tiles List", [m] { m->ViewTilesListOnClick(false); }});
    main.AddShortcut({Key::F5, false, false, false, "Test Run", [m] { m->TestOnClick(); }});
    main.AddShortcut({Key::E, true, false, false, "Export", [m] { m->ExportData(); }});
    main.AddShortcut({Key::L, true, false, false, "Toggle Log", [m] { m->ToggleLogcatOnClick(); }});
    // The last argument is a shortcut's name and has to be spelled as in AddShortcut, because the
    // lookup goes by that text and not by the button's caption: the button reads "Tile Up", the
    // shortcut "Move Tile Up".
    tooltips.Add(main.newSegmentButton, "Create a segment and open it", "New Segment");
    tooltips.Add(main.newTileButton, "Create a tile and open it alone", "New Tile");
    tooltips.Add(main.newTileInSegmentButton, "Create a tile at the end of the open segment", "New Tile In Segment");
    tooltips.Add(main.moveTileUpButton, "Move the selected tile one place earlier in its segment", "Move Tile Up");
    tooltips.Add(main.moveTileDownButton, "Move the selected tile one place later in its segment", "Move Tile Down");
    tooltips.Add(main.saveDataButton, "Save both level files", "Save");
    tooltips.Add(main.viewSegmentsListButton, "Open or delete a segment", "Segments List");
    tooltips.Add(main.viewTilesListButton, "Open, add or delete a tile", "Tiles List");
    tooltips.Add(main.testButton, "Play the ticked segments in the game", "Test Run");
    tooltips.Add(main.exportDataButton, "Write chosen segments and their tiles to the export folder", "Export");
    // Erase All names no shortcut, and none is registered for it above, so its tooltip is given
    // the description alone.
    tooltips.Add(main.nukeDataButton, "Erase every segment and tile (asks first)");
    tooltips.Add(main.toggeLogcatButton, "Show or hide the log", "Toggle Log");
    tooltips.Add(main.clearLogcatButton, "Empty the log");

    // The message box's grow-in tweens through it.
    scene.CreateObject("KWIEnumUtility").AddComponent<KWIEnumUtility>();
    // The two callbacks set at the end of this function show their messages through this box, so
    // it is built before they are handed to main.
    KWMsgBox::Build(scene, 60);
    // After LEMain, so it starts once the files are loaded.
    scene.CreateObject("LEFileGuard").AddComponent<LEFileGuard>();
    // The box's response is narrowed to a bool: Yes gives true, and a different response gives
    // false. The inner lambda copies answer, so the function is still there if the response comes
    // after askYesNo has returned.
    main.askYesNo = [](const std::string& title, const std::string& message, std::function<void(bool)> answer) {
        KWMsgBox::Show(title, message, KWMsgBoxType::YesNo,
                       [answer](KWMsgBoxResponse response) { answer(response == KWMsgBoxResponse::Yes); });
    };
    // No callback is passed, so the caller is not told when the message is closed.
    main.tellOk = [](const std::string& title, const std::string& message) {
        KWMsgBox::Show(title, message, KWMsgBoxType::Ok);
    };
}

}  // namespace LEScene
