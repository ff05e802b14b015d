// The editor's inspectors driven as the designer drives them: the pointer on the
// buttons and fields, text typed, editing ended with Enter or by leaving.
#include "game/editor/le_inspectors.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/platform/files.hpp"
#include "engine/render/text.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_driver.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_panels.hpp"
#include "game/run/game_scenes.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Key;
using engine::Files;
using engine::ui::UiDriver;

// Each test runs against the loaded editor scene and a content copy of its own. UiDriver supplies
// clicks and keys, and error lines logged after set-up gather in errorLines, so a test can count
// refusals or demand silence.
class LEInspectorsTest : public testing_support::HeadlessTest {
protected:
    engine::Vec2 ScreenSize() const override { return {1280, 720}; }

    // The base must be set up first, since the content copy, the scene and app come from it.
    // contentDir is pointed at the copy before the two steps, so what runs in them already works
    // on the copy.
    void SetUp() override {
        HeadlessTest::SetUp();
        content = UseEditableContentCopy();
        LoadGameScene(GameScenes::LevelEditorScene);
        ASSERT_NE(LEMain::Instance, nullptr);
        LEMain::Instance->contentDir = content;
        Step(2);
        ui = std::make_unique<UiDriver>(*app);
        // The sink is added after the scene has loaded and stepped, so errorLines starts empty for
        // the test body. The lambda holds this, which is why the returned id is kept for removal
        // in TearDown.
        errors = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errorLines.emplace_back(text);
        });
    }
    // The sink goes first because it writes into this fixture. The driver refers to app, so it is
    // dropped before the base takes the app down.
    void TearDown() override {
        engine::Log::RemoveSink(errors);
        ui.reset();
        HeadlessTest::TearDown();
    }

    // Both accessors dereference without a check. The assertion in SetUp covers main(): when it
    // fails, googletest skips the test body.
    LEMain& main() { return *LEMain::Instance; }
    LEInspectors& inspectors() { return *LEInspectors::Instance; }

    // A new tile alone in the workspace, made through the bar and the renamer.
    LETileInstance& NewTile(const std::string& name) {
        // These are EXPECT checks because the ASSERT macros return without a value and so cannot
        // be used in a method that returns a reference.
        EXPECT_TRUE(ui->Click("NewTile"));
        // Ctrl+A selects what the name field already holds, so the typed name replaces it instead
        // of being added to it.
        ui->Press(Key::A, {Key::LeftControl});
        ui->Type(name);
        ui->Press(Key::Return);
        ui->Frames(2);
        EXPECT_NE(main().WorkspaceTile(), nullptr);
        return *main().WorkspaceTile();
    }
    // Types into a field and ends the edit with Enter.
    void TypeInto(const std::string& field, const std::string& text) {
        // A failed ASSERT leaves this helper but not the test that called it, so the field name is
        // printed to tell which edit was skipped.
        ASSERT_TRUE(ui->Click(field)) << field;
        ui->Press(Key::A, {Key::LeftControl});
        ui->Type(text);
        ui->Press(Key::Return);
        // The frame lets the ended edit reach the record and the field's text before the caller
        // reads them.
        ui->Frames(1);
    }
    std::string TextOf(const std::string& field) {
        // A wrong field name gives back a text naming that field, so the comparison in the test
        // fails with a readable message and no null pointer is followed.
        auto* input = engine::ui::FindInputField(field);
        return input ? input->text() : "<no field " + field + ">";
    }

    std::string content;
    std::unique_ptr<UiDriver> ui;
    // TearDown runs even when SetUp stops at its assertion, and it then passes this -1 in place of
    // a real sink id.
    int errors = -1;
    std::vector<std::string> errorLines;
};

// One row per kind: the tile inspector's button, the inspector it opens, and the
// rows its description gives it.
struct KindCase {
    const char* addButton;
    const char* inspector;
    // The same number serves as the argument of ItemInspector and as the expected result of
    // KindIndex, so both must count the kinds in one order.
    size_t kind;
    // Row ids in display order. The comparison is between whole vectors, so a row moved to another
    // place fails as well as a missing one.
    std::vector<std::string> rows;
    // Whether the inspector has a zRotationInput. It must agree with the "Rotation" entry in rows,
    // because the test looks that row up when this is true.
    bool rotation;
    // Whether the inspector is still shown after the type has been changed from the drop-down.
    bool keepsSelection;
    // googletest finds this by argument lookup and prints the inspector's name for a failing row
    // instead of the bytes of the struct.
    friend void PrintTo(const KindCase& k, std::ostream* os) { *os << k.inspector; }
};

class LEItemInspectorKinds : public LEInspectorsTest, public ::testing::WithParamInterface<KindCase> {};

// One item is taken through its whole life in the inspector: added by button, moved by typing,
// turned if it can be, given another type, and at last looked up in the tile's JSON.
TEST_P(LEItemInspectorKinds, AddedItemOpensItsInspectorWhoseFieldsWriteTheRecordWhenEditingEnds) {
    const KindCase& k = GetParam();
    LETileInstance& tile = NewTile("Kinds");
    ASSERT_TRUE(ui->Click(k.addButton));
    ui->Frames(1);
    LEItemInspector& inspector = inspectors().ItemInspector(k.kind);
    ASSERT_TRUE(inspector.IsShown()) << k.inspector;
    EXPECT_EQ(inspectors().Shown(), &inspector);
    ASSERT_EQ(inspector.shownItems().size(), 1u);
    // The record is fetched once and read to the end of the test, even after a type change has
    // closed the inspector and shownItems no longer leads to it.
    auto record = LEItemFields::RecordOf(inspector.shownItems()[0]);
    ASSERT_TRUE(record);
    EXPECT_EQ(LEItemFields::KindIndex(*record), k.kind);
    std::vector<std::string> rows;
    for (const auto& row : inspector.rows) rows.push_back(row.id);
    EXPECT_EQ(rows, k.rows);
    EXPECT_EQ(inspector.zRotationInput != nullptr, k.rotation);

    // Field names are the inspector's name followed by the field, for instance
    // GroundInspectorXPosition.
    const std::string x = std::string(k.inspector) + "XPosition", y = std::string(k.inspector) + "YPosition";
    // Typing alone changes nothing: the field acts when editing ends.
    ASSERT_TRUE(ui->Click(x));
    ui->Press(Key::A, {Key::LeftControl});
    ui->Type("3.14159");
    ui->Frames(1);
    // The last argument picks the component of the field: 0 is x and 1 is y. After typing it is
    // still the 0 a new item starts with.
    EXPECT_EQ(LEItemFields::Get(*record, inspector.RowOf("Position")->field, 0), 0.0);
    ui->Press(Key::Return);
    ui->Frames(1);
    // The record itself takes the rounded value: 3.14159 is stored as 3.14, so what is saved
    // equals what the field shows.
    EXPECT_FLOAT_EQ(static_cast<float>(LEItemFields::Get(*record, inspector.RowOf("Position")->field, 0)), 3.14f);
    EXPECT_EQ(TextOf(x), "3.14");
    // Leaving the field by clicking another ends the edit too.
    ASSERT_TRUE(ui->Click(y));
    ui->Press(Key::A, {Key::LeftControl});
    ui->Type("-1.005");
    // The click on x moves the focus and so ends the edit of y. Escape then leaves x without
    // typing, and x keeps its 3.14, as the JSON check at the end confirms.
    ASSERT_TRUE(ui->Click(x));
    ui->Press(Key::Escape);
    ui->Frames(1);
    // The half goes away from zero, so -1.005 becomes -1.01. The nearest binary number lies
    // slightly closer to zero than -1.005, so rounding that number directly would give -1.00.
    EXPECT_FLOAT_EQ(static_cast<float>(LEItemFields::Get(*record, inspector.RowOf("Position")->field, 1)), -1.01f);
    EXPECT_EQ(TextOf(y), "-1.01");
    if (k.rotation) {
        // The rotation field's name ends in the record's own key, which differs by kind. For an
        // obstacle it is ObstacleRotation, giving ObstacleInspectorObstacleRotation.
        TypeInto(std::string(k.inspector) + std::string(inspector.RowOf("Rotation")->field.key), "90");
        EXPECT_EQ(LEItemFields::Get(*record, inspector.RowOf("Rotation")->field, 0), 90.0);
    }
    // The type from the drop-down: the option picked by the pointer.
    ASSERT_TRUE(ui->Click(std::string(k.inspector) + "Type"));
    ASSERT_TRUE(inspector.typeDropdown->IsExpanded());
    // List entries are named by an index counted from zero, so "Item 2" is the third option and
    // the record's type reads 2 afterwards.
    ASSERT_TRUE(ui->Click("Item 2"));
    ui->Frames(1);
    EXPECT_EQ(LEItemFields::Get(*record, inspector.RowOf("Type")->field, 0), 2.0);
    // A sweet run and an obstacle keep the selection through a new look; the others give it up.
    EXPECT_EQ(inspector.IsShown(), k.keepsSelection);
    // The file holds what the inspector showed.
    EXPECT_NE(tile.Data->ConstructJSONString().find("\"3.14,-1.01\""), std::string::npos)
        << tile.Data->ConstructJSONString();
    // The message is evaluated when the check fails, and then the list has an entry, so front() is
    // not called on an empty vector.
    EXPECT_TRUE(errorLines.empty()) << errorLines.front();
}

// The test picks "Item 2" for each row, so a kind added here needs at least three types. The
// closing lambda names the tests after the inspector, and googletest wants those names unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, LEItemInspectorKinds,
    ::testing::Values(KindCase{"TileAddGround", "GroundInspector", 0, {"Type", "Position", "Rotation"}, true, false},
                      KindCase{"TileAddDecal", "DecalInspector", 1, {"Type", "Position", "Rotation"}, true, false},
                      KindCase{"TileAddSweetRun", "GummyInspector", 2,
                               {"Type", "Position", "GummyAmount", "GummySpacingMultiplier", "GummyCurveHeight"}, false, true},
                      KindCase{"TileAddObstacle", "ObstacleInspector", 3, {"Type", "Position", "Rotation"}, true, true},
                      KindCase{"TileAddPowerup", "PowerupInspector", 4, {"Type", "Position"}, false, false},
                      KindCase{"TileAddLetter", "LetterInspector", 5, {"Type", "Position"}, false, false}),
    [](const auto& info) { return std::string(info.param.inspector); });

TEST(LEFieldTextTest, NumbersShowTwoDecimalsRoundedHalfAwayFromZeroWithoutTrailingZeros) {
    struct Case {
        double value;
        const char* shown;
    };
    // 1.005 has no exact binary form and the nearest double is a little smaller, yet it must show
    // as 1.01. -0.001 rounds to zero and must lose its minus sign, and -12.999 rounds to -13.00
    // and then sheds the zeros.
    for (const Case& c : {Case{0.125, "0.13"}, Case{-0.125, "-0.13"}, Case{1.23456, "1.23"}, Case{1.40, "1.4"},
                          Case{2.00, "2"}, Case{0, "0"}, Case{-0.001, "0"}, Case{-0.05, "-0.05"}, Case{1.005, "1.01"},
                          Case{-12.999, "-13"}, Case{100.1, "100.1"}}) {
        EXPECT_EQ(LEFieldText::Number(c.value), c.shown) << c.value;
    }
}

// Spaces around the number, a leading plus and a missing zero before the point are taken.
// Exponents, nan and inf are refused although the C library's parsers accept them, and so is the
// long row of nines, although a double could hold it.
TEST(LEFieldTextTest, OnlyAWholeNumberTextIsANumber) {
    EXPECT_EQ(LEFieldText::ParseNumber(" 1.5 "), 1.5);
    EXPECT_EQ(LEFieldText::ParseNumber("-2"), -2.0);
    EXPECT_EQ(LEFieldText::ParseNumber("+.5"), 0.5);
    for (const char* bad : {"", "-", ".", "1.2.3", "abc", "1,5", "nan", "inf", "1e5",
                            "9999999999999999999999999999999999999999999"}) {
        EXPECT_FALSE(LEFieldText::ParseNumber(bad)) << bad;
    }
    EXPECT_EQ(LEFieldText::ParseWhole("12"), 12);
    // "1.5" is refused, not cut down to 1, and a number too large for an integer is refused, not
    // wrapped round.
    for (const char* bad : {"", "-", "1.5", "x", "99999999999999999999999"}) EXPECT_FALSE(LEFieldText::ParseWhole(bad)) << bad;
}

// Two ways of turning down a value are told apart here. A number below the limit is raised to the
// limit without an error, while a text that is no number leaves the record as it was and logs one
// error.
TEST_F(LEInspectorsTest, TheSweetRunsFieldsComeBackAsTheRecordKeepsThem) {
    NewTile("Sweets");
    ASSERT_TRUE(ui->Click("TileAddSweetRun"));
    ui->Frames(1);
    LEItemInspector& inspector = inspectors().gummyInspector;
    ASSERT_TRUE(inspector.IsShown());
    // std::get throws if the record is of another kind. The pointer leads to the live record, so
    // later reads see what the typed edits stored.
    auto* run = std::get<LEGummyData*>(*LEItemFields::RecordOf(inspector.shownItems()[0]));
    TypeInto("GummyInspectorGummySpacingMultiplier", "0");
    // The spacing has a lower limit of 0.1. The field must show that limit after the edit, not the
    // 0 that was typed.
    EXPECT_FLOAT_EQ(run->GetSpacingMultiplier(), 0.1f);
    EXPECT_EQ(TextOf("GummyInspectorGummySpacingMultiplier"), "0.1");
    TypeInto("GummyInspectorGummyAmount", "0");
    // A run keeps at least one piece, so an amount of 0 turns into 1.
    EXPECT_EQ(run->GetAmount(), 1);
    EXPECT_EQ(TextOf("GummyInspectorGummyAmount"), "1");
    TypeInto("GummyInspectorGummyAmount", "7");
    EXPECT_EQ(run->GetAmount(), 7);
    // The positions are worked out from the amount, so seven pieces must give seven positions.
    EXPECT_EQ(run->GummyBearPositions().size(), 7u);
    TypeInto("GummyInspectorGummyCurveHeight", "1.255");
    EXPECT_EQ(TextOf("GummyInspectorGummyCurveHeight"), "1.26");
    EXPECT_TRUE(errorLines.empty());
    // Not a number: the value stays, the field shows it again, the log says why.
    TypeInto("GummyInspectorGummyAmount", "-");
    EXPECT_EQ(run->GetAmount(), 7);
    EXPECT_EQ(TextOf("GummyInspectorGummyAmount"), "7");
    // errorLines is not cleared between edits: this refusal makes one line, and the lone point
    // typed below makes the second.
    ASSERT_EQ(errorLines.size(), 1u);
    EXPECT_NE(errorLines[0].find("\"-\" is not a whole number"), std::string::npos) << errorLines[0];
    TypeInto("GummyInspectorXPosition", ".");
    EXPECT_EQ(run->GetStartPosition().x, 0.0f);
    EXPECT_EQ(TextOf("GummyInspectorXPosition"), "0");
    EXPECT_EQ(errorLines.size(), 2u);
}

// The field shows two decimals while the record holds more. Writing the shown text back on leaving
// would turn 12.345 into 12.35 though nobody typed anything.
TEST_F(LEInspectorsTest, LeavingAFieldUntouchedKeepsAValueTheFieldShowsRounded) {
    LETileInstance& tile = NewTile("Rotations");
    ASSERT_TRUE(ui->Click("TileAddObstacle"));
    ui->Frames(1);
    LEObstacleData& obstacle = *tile.Data->thisTileObstacles.at(0);
    obstacle.SetStartRotation(12.345f);
    // No frame is run after the setter, so the field has to follow a change made directly on the
    // record at once.
    EXPECT_EQ(TextOf("ObstacleInspectorObstacleRotation"), "12.35");
    ASSERT_TRUE(ui->Click("ObstacleInspectorObstacleRotation"));
    ui->Press(Key::Return);
    ui->Frames(1);
    EXPECT_FLOAT_EQ(obstacle.GetStartRotation(), 12.345f);
}

// The multi inspector keeps the rows that the selected items have in common, shows a value where
// they agree and a blank where they differ, and writes a typed value to the items it was shown
// for.
TEST_F(LEInspectorsTest, SeveralItemsShowTheFieldsTheyShareAndTakeATypedValueTogether) {
    LETileInstance& tile = NewTile("Several");
    LETileData& data = *tile.Data;
    data.CreateNewGround().SetStartPosition({1, 2});
    data.CreateNewDecal().SetStartPosition({3, 2});
    data.CreateNewGummyBear().SetStartPosition({5, 2});
    data.CreateNewGround().SetStartPosition({7, 2});
    // These pointers do not own the instances; the tile does. An index in groundInstances matches
    // the same index in thisTileGround, which the checks below rely on.
    LEBaseInstance* ground = tile.groundInstances[0].get();
    LEBaseInstance* ground2 = tile.groundInstances[1].get();
    LEBaseInstance* decal = tile.decalInstances[0].get();
    LEBaseInstance* run = tile.gummyInstances[0].get();
    // Rows that do not apply are switched off, not removed from the list, so the active state of
    // the root has to be asked.
    auto shownRows = [&] {
        std::vector<std::string> rows;
        for (const auto& row : inspectors().multiInspector.rows) {
            if (row.root->activeSelf()) rows.push_back(row.id);
        }
        return rows;
    };
    struct Case {
        std::vector<LEBaseInstance*> items;
        std::vector<std::string> rows;
    };
    // A ground and a decal lose the Type row because their type lists differ. Adding a sweet run,
    // which has no rotation, leaves Position. Two grounds share all three rows.
    for (const Case& c : {Case{{ground, decal}, {"Position", "Rotation"}},
                          Case{{ground, decal, run}, {"Position"}},
                          Case{{ground, ground2}, {"Type", "Position", "Rotation"}}}) {
        inspectors().ShowFor(c.items);
        ASSERT_TRUE(inspectors().multiInspector.IsShown());
        EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(inspectors().multiInspector.countText->text, std::to_string(c.items.size()) + " items selected");
        ui->Frames(1);
    }
    // The same y shows; the x differs and shows blank.
    inspectors().ShowFor({ground, decal, run});
    ui->Frames(1);
    // The y values are 2, 2 and 2, so the field shows 2. The x values are 1, 3 and 5, so it stays
    // blank.
    EXPECT_EQ(TextOf("MultiInspectorYPosition"), "2");
    EXPECT_EQ(TextOf("MultiInspectorXPosition"), "");
    TypeInto("MultiInspectorXPosition", "4.5");
    // The typed x reaches the three items while their y stays 2: a component that was not edited
    // must not be overwritten.
    EXPECT_EQ(data.thisTileGround[0]->GetStartPosition(), engine::Vec2(4.5f, 2));
    EXPECT_EQ(data.thisTileDecal[0]->GetStartPosition(), engine::Vec2(4.5f, 2));
    EXPECT_EQ(data.thisTileGummyBears[0]->GetStartPosition(), engine::Vec2(4.5f, 2));
    // The second ground is not among the shown items, so it must keep its 7.
    EXPECT_EQ(data.thisTileGround[1]->GetStartPosition(), engine::Vec2(7, 2));
    EXPECT_EQ(TextOf("MultiInspectorXPosition"), "4.5");
    // Two grounds share their type list, which holds the ground types.
    inspectors().ShowFor({ground, ground2});
    ui->Frames(1);
    ASSERT_EQ(inspectors().multiInspector.typeDropdown->options.size(), 6u);
    EXPECT_EQ(inspectors().multiInspector.typeDropdown->options[5].text, "PlatformLong");
}

// Whether the text, drawn at the field's size, fits between the field's paddings.
bool FitsIn(engine::ui::InputField& field, const std::string& text) {
    const float scale = engine::ui::CanvasOf(field.gameObject()) ? engine::ui::CanvasOf(field.gameObject())->scale() : 1.0f;
    // The width and the two paddings are in canvas units, and the scale turns them into the units
    // in which the text is measured. The font size below is scaled likewise, so both sides can be
    // compared.
    const float inner = (engine::ui::RectOf(field.gameObject()).sizeDelta.x - 2 * field.padding) * scale;
    return engine::Text::Measure(text, field.fontSize * scale).x <= inner;
}

TEST_F(LEInspectorsTest, EveryFieldHoldsItsSeveralPlaceholderAndAWideNumberWhole) {
    LETileInstance& tile = NewTile("Narrow");
    LETileData& data = *tile.Data;
    // Two runs that differ in every field, a ground and a decal that differ in rotation.
    LEGummyData& a = data.CreateNewGummyBear();
    LEGummyData& b = data.CreateNewGummyBear();
    b.SetType(GummyType::SilverCoin);
    b.SetStartPosition({2, 3});
    // Amount and spacing are set relative to the first run, so the two differ whatever values a
    // new run starts with.
    b.SetAmount(a.GetAmount() + 2);
    b.SetSpacingMultiplier(a.GetSpacingMultiplier() + 1);
    b.SetCurveHeight(1);
    a.SetCurveHeight(0.5f);
    data.CreateNewGround().SetStartPosition({1, 1});
    data.CreateNewDecal().SetStartRotation(30);
    struct Case {
        std::vector<LEBaseInstance*> items;
        size_t blanks;  // fields left blank, showing the placeholder
    };
    // For the two runs the five blanks are x, y, amount, spacing and curve height; the type is a
    // drop-down and does not count. For the ground and the decal the three are x, y and rotation.
    for (const Case& c : {Case{{tile.gummyInstances[0].get(), tile.gummyInstances[1].get()}, 5},
                          Case{{tile.groundInstances[0].get(), tile.decalInstances[0].get()}, 3}}) {
        inspectors().ShowFor(c.items);
        ui->Frames(1);
        size_t blanks = 0;
        for (const auto& row : inspectors().multiInspector.rows) {
            if (!row.root->activeSelf()) continue;
            for (auto* input : row.inputs) {
                // A row may hold empty input slots, so the pointer is checked before its text is
                // read.
                if (!input || !input->text().empty()) continue;
                ++blanks;
                EXPECT_EQ(input->placeholder, "(several)");
                EXPECT_TRUE(FitsIn(*input, input->placeholder)) << input->gameObject().name() << " cuts it";
            }
        }
        EXPECT_EQ(blanks, c.blanks);
    }
    // Every number field of every item inspector shows a long number whole.
    for (size_t kind = 0; kind < 6; ++kind) {
        // Indexes 0 to 5 are the six kinds listed in the KindCase rows. The sample has a sign,
        // three digits, a point and two decimals, the most decimals a field shows.
        for (const auto& row : inspectors().ItemInspector(kind).rows) {
            for (auto* input : row.inputs) {
                if (input) {
                    EXPECT_TRUE(FitsIn(*input, "-123.45")) << input->gameObject().name();
                }
            }
        }
    }
}

// The same button takes a tile out of whatever holds it, so its label has to change with the
// holder: the workspace for a lone tile, the segment for a tile inside one.
TEST_F(LEInspectorsTest, TheTileInspectorSaysWhereTheTileIsRemovedFrom) {
    NewTile("Alone");
    ASSERT_TRUE(inspectors().tileInspector.IsShown());
    EXPECT_EQ(inspectors().tileInspector.tileNameText->text, "Name: Alone");
    EXPECT_EQ(inspectors().tileInspector.removeTileButtonText->text, "Remove From Workspace");
    ASSERT_TRUE(ui->Click("TileRemove"));
    EXPECT_FALSE(main().IsWorkspaceOccupied());
    // Removing the tile clears the workspace but does not delete the tile. It stays in the master
    // list, and the segment below takes it from there.
    EXPECT_NE(main().GetTileByName("Alone"), nullptr);

    ASSERT_TRUE(ui->Click("NewSegment"));
    // Nothing is typed: Enter accepts the name the renamer offers.
    ui->Press(Key::Return);
    ui->Frames(2);
    ASSERT_NE(main().WorkspaceSegment(), nullptr);
    ASSERT_TRUE(inspectors().segmentInspector.IsShown());
    main().AddTileToCurrentSegment(main().GetTileByName("Alone"));
    ui->Frames(1);
    ASSERT_TRUE(inspectors().tileInspector.IsShown());
    EXPECT_EQ(inspectors().tileInspector.removeTileButtonText->text, "Remove From Segment");
    ASSERT_TRUE(ui->Click("TileRemove"));
    EXPECT_TRUE(main().WorkspaceSegment()->Data->thisSegmentTiles.empty());
    // With the tile gone, the inspector falls back to the segment that held it.
    EXPECT_TRUE(inspectors().segmentInspector.IsShown());
}

TEST_F(LEInspectorsTest, TheSegmentInspectorEditsEnvironmentTypeAndStage) {
    ASSERT_TRUE(ui->Click("NewSegment"));
    ui->Press(Key::Return);
    ui->Frames(2);
    LESegmentInstance* segment = main().WorkspaceSegment();
    ASSERT_NE(segment, nullptr);
    main().AddTileToCurrentSegment(main().masterTilesList[0].get());
    // Adding a tile moves the selection to that tile, so the segment has to be selected again to
    // bring its inspector back.
    main().SetSelectedHierarchyObject(segment);
    ui->Frames(1);
    LESegmentInspector& inspector = inspectors().segmentInspector;
    ASSERT_TRUE(inspector.IsShown());
    EXPECT_EQ(inspector.stageNumberInput->text(), "1");
    // The stage follows every keystroke.
    ASSERT_TRUE(ui->Click("SegmentStageNumber"));
    ui->Press(Key::A, {Key::LeftControl});
    // The first key replaces the selected "1" and the second is appended, giving 12. The frame
    // between them lets the field act on each key separately.
    ui->Type("1");
    ui->Frames(1);
    ui->Type("2");
    ui->Frames(1);
    EXPECT_EQ(segment->Data->stageNumber, 12);
    ui->Press(Key::Return);
    ui->Frames(1);
    EXPECT_EQ(segment->Data->stageNumber, 12);
    // Not a stage: refused at the end of the edit.
    TypeInto("SegmentStageNumber", "0");
    // The 0 must not reach the record while it is being typed either, and the one error counted
    // below means it is reported once, not at both the key and the Enter.
    EXPECT_EQ(segment->Data->stageNumber, 12);
    EXPECT_EQ(inspector.stageNumberInput->text(), "12");
    EXPECT_EQ(errorLines.size(), 1u);

    // The environment it already has rebuilds nothing: the tile's objects stay.
    engine::GameObject* before = segment->tileInstances[0]->SceneObject();
    // The handler is called directly with the environment the segment already has. An unchanged
    // object pointer afterwards shows that the tile was not rebuilt.
    inspector.EnvironmentUpdated(static_cast<int>(EnvironmentType::Park));
    ui->Frames(1);
    EXPECT_EQ(segment->tileInstances[0]->SceneObject(), before);
    ASSERT_TRUE(ui->Click("SegmentEnvironment"));
    ASSERT_TRUE(ui->Click("Item 4"));
    ui->Frames(1);
    EXPECT_EQ(segment->Data->environment, EnvironmentType::Snow);
    ASSERT_TRUE(ui->Click("SegmentType"));
    ASSERT_TRUE(ui->Click("Item 1"));
    ui->Frames(1);
    EXPECT_EQ(segment->Data->type, SegmentType::Stages);
    // The file stores the environment by its name, not by its number in the list.
    EXPECT_NE(segment->Data->ConstructJSONString().find("\"Environment\":\"Snow\""), std::string::npos)
        << segment->Data->ConstructJSONString();
}

}  // namespace

namespace {

TEST_F(LEInspectorsTest, EachInspectorEditIsOneStepThatCtrlZTakesBack) {
    LETileInstance& tile = NewTile("Steps");
    LETileData& data = *tile.Data;
    LEHistory& history = main().history;
    // Creating the tile may already have added steps, so the checks count from here and not from
    // zero.
    const size_t start = history.UndoCount();
    ASSERT_TRUE(ui->Click("TileAddGround"));
    ui->Frames(1);
    EXPECT_EQ(history.UndoCount(), start + 1);
    TypeInto("GroundInspectorXPosition", "2.5");
    EXPECT_EQ(history.UndoCount(), start + 2);
    // An edit the record does not take is no step.
    TypeInto("GroundInspectorXPosition", "2.501");
    EXPECT_EQ(history.UndoCount(), start + 2);
    ui->Press(Key::Z, {Key::LeftControl});
    ui->Frames(1);
    // This is the first Ctrl+Z, and it lands on 0, the x before the typed 2.5. The ground itself
    // remains, because adding it was a step of its own.
    EXPECT_EQ(data.thisTileGround.at(0)->GetStartPosition().x, 0.0f);
    EXPECT_EQ(TextOf("GroundInspectorXPosition"), "0");
    ui->Press(Key::Y, {Key::LeftControl});
    ui->Frames(1);
    EXPECT_EQ(data.thisTileGround.at(0)->GetStartPosition().x, 2.5f);

    // Several items typed at once: one step for all of them.
    data.CreateNewDecal();
    data.CreateNewObstacle();
    std::vector<LEBaseInstance*> items = {tile.groundInstances[0].get(), tile.decalInstances[0].get(),
                                          tile.obstacleInstances[0].get()};
    main().SetSelection(items);
    ui->Frames(1);
    ASSERT_TRUE(inspectors().multiInspector.IsShown());
    // The count is taken after the decal and obstacle are created, so the one step expected below
    // is the typed y alone.
    const size_t before = history.UndoCount();
    TypeInto("MultiInspectorYPosition", "3");
    EXPECT_EQ(history.UndoCount(), before + 1);
    EXPECT_EQ(data.thisTileObstacles[0]->GetStartPosition().y, 3.0f);
    ASSERT_TRUE(history.Undo());
    // One Undo has to bring back the y of the three items together, and the shared field must show
    // the common 0 again.
    for (LEBaseInstance* item : items) EXPECT_EQ(item->GetPosition().y, 0.0f);
    EXPECT_EQ(TextOf("MultiInspectorYPosition"), "0");

    // A rename through the tile inspector and the renamer.
    main().SetSelection({&tile});
    ui->Frames(1);
    ASSERT_TRUE(ui->Click("TileRename"));
    ui->Press(Key::A, {Key::LeftControl});
    ui->Type("Steps Renamed");
    ui->Press(Key::Return);
    ui->Frames(1);
    EXPECT_EQ(data.name, "Steps Renamed");
    EXPECT_EQ(inspectors().tileInspector.tileNameText->text, "Name: Steps Renamed");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(data.name, "Steps");
    // Undo must refresh the label as well as the record, since the inspector stays open on the
    // renamed tile.
    EXPECT_EQ(inspectors().tileInspector.tileNameText->text, "Name: Steps");
}

// The stage is written at each key, so the record passes through 2 on its way to 27. The history
// must join these writes into one step.
TEST_F(LEInspectorsTest, AStageTypedKeyByKeyIsOneStep) {
    ASSERT_TRUE(ui->Click("NewSegment"));
    ui->Press(Key::Return);
    ui->Frames(2);
    LESegmentData& segment = *main().WorkspaceSegment()->Data;
    const size_t start = main().history.UndoCount();
    ASSERT_TRUE(ui->Click("SegmentStageNumber"));
    ui->Press(Key::A, {Key::LeftControl});
    ui->Type("2");
    ui->Frames(1);
    ui->Type("7");
    ui->Frames(1);
    ui->Press(Key::Return);
    ui->Frames(1);
    EXPECT_EQ(segment.stageNumber, 27);
    EXPECT_EQ(main().history.UndoCount(), start + 1);
    ASSERT_TRUE(main().history.Undo());
    // Undo goes back to 1, the stage before the edit began, and not to the 2 in between.
    EXPECT_EQ(segment.stageNumber, 1);
    EXPECT_EQ(inspectors().segmentInspector.stageNumberInput->text(), "1");
    // The environment from its list, undone.
    ASSERT_TRUE(ui->Click("SegmentEnvironment"));
    ASSERT_TRUE(ui->Click("Item 6"));
    ui->Frames(1);
    EXPECT_EQ(segment.environment, EnvironmentType::Volcano);
    ui->Press(Key::Z, {Key::LeftControl});
    ui->Frames(1);
    EXPECT_EQ(segment.environment, EnvironmentType::Park);
    // Park is entry 0, so the drop-down has to move back from entry 6 along with the record.
    EXPECT_EQ(inspectors().segmentInspector.environmentDropdown->value(), 0);
}

}  // namespace
