// The level files' reader (one of the few files that include nlohmann::json).
#include "game/level/level_file_parser.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "game/level/level_enum_text.hpp"
#include "game/level/level_file_writer.hpp"
#include "game/level/level_item_kinds.hpp"

using nlohmann::json;

namespace {

const std::string kTilesFile(LevelJson::TilesFileName);
const std::string kSegmentsFile(LevelJson::SegmentsFileName);

std::string Quoted(std::string_view text) {
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + string.
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out.append(text);
    out += '"';
    return out;
}

// The one place a file's text becomes a document; the error names the byte.
bool ParseDocument(std::string_view text, json& document, std::string& error) {
    // json::parse throws on malformed text. Catching the library's base exception here turns that
    // into false plus a message, so the parsers below can return a result that carries the
    // problem.
    try {
        document = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
}

// The text is written the way the writer writes positions: "-1.50,2.00".
bool IsCanonicalNumber(std::string_view s) {
    // Accepts an optional minus, one or more digits, a point and exactly two digits. So "-1.50"
    // and "12.00" pass, while "1.5", ".50", "+1.50" and "1.500" do not.
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (digits == 0 || i >= s.size() || s[i] != '.') return false;
    ++i;
    return s.size() - i == 2 && s[i] >= '0' && s[i] <= '9' && s[i + 1] >= '0' && s[i + 1] <= '9';
}

bool IsCanonicalPosition(std::string_view s) {
    // Splits at the first comma; a second comma ends up in the right half and fails the number
    // test there, as a space in either half does.
    auto comma = s.find(',');
    return comma != std::string_view::npos && IsCanonicalNumber(s.substr(0, comma)) &&
           IsCanonicalNumber(s.substr(comma + 1));
}

// Reading one record; problems are filed against the record's name.
class RecordReader {
public:
    // Keeps references to file and problems, so both must outlive the reader. The parsers make a
    // fresh reader for each array element, which is what resets bad_; notices may be null, and
    // then notices are dropped.
    RecordReader(LevelParseMode mode, const std::string& file, std::string where,
                 std::vector<LevelDataProblem>& problems, std::vector<LevelDataProblem>* notices)
        : mode_(mode), file_(file), where_(std::move(where)), problems_(problems), notices_(notices) {}

    // Tells of problems filed outside an entry only. A tile whose second ground piece was skipped
    // is still not bad.
    bool bad() const { return bad_; }
    // Inside an item entry a problem spoils only that entry: the tile keeps the rest.
    void BeginEntry() { inEntry_ = true, entryBad_ = false; }
    // Returns true when the entry may be kept, and puts the reader back to filing problems against
    // the whole record.
    bool EndEntry() {
        inEntry_ = false;
        return !entryBad_;
    }
    bool strict() const { return mode_ == LevelParseMode::Strict; }
    bool editor() const { return mode_ == LevelParseMode::Editor; }
    void SetWhere(std::string where) { where_ = std::move(where); }

    // Where the reader stands decides the damage: between BeginEntry and EndEntry a problem costs
    // that entry, elsewhere it marks the record bad. The reader only records this; dropping the
    // entry or record is left to the caller, and the editor parsers keep records marked bad.
    void Problem(std::string what) {
        if (inEntry_) {
            problems_.push_back({file_, where_, std::move(what) + "; entry skipped"});
            entryBad_ = true;
        } else {
            problems_.push_back({file_, where_, std::move(what)});
            bad_ = true;
        }
    }

    // Told in the game's reading only (the strict one reports problems instead).
    void Notice(std::string what) {
        if (notices_) notices_->push_back({file_, where_, std::move(what)});
    }

    // Reads an enumerated member, falling back to value 0. The fallback is kept only when no
    // problem is filed; otherwise the entry goes with it. So an item type out of range costs the
    // entry in the strict and editor modes, while the game's reading goes on with the first value.
    template <typename E>
    E Enum(const json& object, std::string_view key, const std::string& item) {
        auto it = object.find(key);
        std::string text;
        if (it == object.end()) {
            if (strict()) {
                Problem(item + " has no " + std::string(key));
            } else if (notices_) {
                notices_->push_back({file_, where_, item + " has no " + std::string(key) + "; read as " +
                                                        EnumName(static_cast<E>(0))});
            }
            return static_cast<E>(0);
        }
        if (it->is_string()) {
            text = it->get_ref<const std::string&>();
        } else if (it->is_number_integer() && !strict()) {
            text = std::to_string(it->get<long long>());
        } else {
            Problem(item + ": " + std::string(key) + " is not a string");
            return static_cast<E>(0);
        }
        auto read = ReadEnumText<E>(text);
        switch (read.kind) {
            // A number in quotes is accepted in the strict mode too; it is only the unquoted
            // integer that mode refuses.
            case EnumTextKind::Name:
            case EnumTextKind::Number: break;
            case EnumTextKind::OutOfRange:
                if (strict() || editor()) {
                    Problem(item + ": " + std::string(key) + " " + Quoted(text) + " is not a " +
                            std::string(EnumTypeName<E>()) + " value");
                } else if (notices_) {
                    notices_->push_back({file_, where_,
                                         item + ": " + std::string(key) + " " + Quoted(text) + " is not a " +
                                             std::string(EnumTypeName<E>()) + " value; read as " +
                                             EnumName(static_cast<E>(0))});
                }
                break;
            case EnumTextKind::Unknown:
                // Text that is neither a name nor a number leaves read.value at 0, and outside the
                // strict and editor modes the item keeps that.
                if (strict() || editor()) Problem(item + ": unknown " + std::string(key) + " " + Quoted(text));
                break;
        }
        return read.value;
    }

    // A position member; a missing or unreadable one makes the record malformed.
    engine::Vec2 Position(const json& value, const std::string& what) {
        if (!value.is_string()) {
            Problem(what + " is not a position string");
            // The empty vector is a filler so the caller can go on and report further problems;
            // the one just filed keeps it out of the result.
            return {};
        }
        const std::string& text = value.get_ref<const std::string&>();
        auto position = LevelJson::JSONToVector2(text);
        if (!position) {
            Problem(what + " " + Quoted(text) + " is not a position (two numbers separated by a comma)");
            return {};
        }
        // Readable is not enough in the strict mode: the text must also have the writer's form, so
        // "1.5,2.0" is reported there.
        if (strict() && !IsCanonicalPosition(text)) {
            Problem(what + " " + Quoted(text) + " is not written with two decimals");
        }
        return *position;
    }

    engine::Vec2 PositionMember(const json& object, std::string_view key, const std::string& item) {
        auto it = object.find(key);
        if (it == object.end()) {
            Problem(item + " has no " + std::string(key));
            return {};
        }
        return Position(*it, item + ": " + std::string(key));
    }

    float Rotation(const json& object, std::string_view key, const std::string& item) {
        auto it = object.find(key);
        if (it == object.end()) return 0;
        if (!it->is_number()) {
            Problem(item + ": " + std::string(key) + " " + it->dump() + " is not a number");
            return 0;
        }
        double value = it->get<double>();
        // Tested after narrowing, because a value such as 1e300 is finite as a double but becomes
        // infinite as a float.
        if (!std::isfinite(static_cast<float>(value))) {
            Problem(item + ": " + std::string(key) + " " + it->dump() + " is out of range");
            return 0;
        }
        return static_cast<float>(value);
    }

    // The array under key, or null when it is missing (an empty list).
    const json* Array(const json& object, std::string_view key) {
        auto it = object.find(key);
        if (it == object.end()) return nullptr;
        // The callers ask for arrays outside any entry, so a list of the wrong type marks the
        // whole record bad, whereas a missing one is simply empty.
        if (!it->is_array()) {
            Problem(std::string(key) + " is not an array");
            return nullptr;
        }
        return &*it;
    }

private:
    LevelParseMode mode_;
    const std::string& file_;
    std::string where_;
    std::vector<LevelDataProblem>& problems_;
    std::vector<LevelDataProblem>* notices_;
    bool bad_ = false;
    bool inEntry_ = false;
    bool entryBad_ = false;
};

// Walks one list of a tile and calls fill for each object in it, with the element and a label made
// of the item name and its place. The place counts from 1 and includes skipped elements, so it
// matches the position in the file.
template <typename Record, typename Fill>
void ReadItems(RecordReader& reader, const json& tile, std::string_view key, std::string_view itemName,
               std::vector<Record>& out, Fill&& fill) {
    const json* array = reader.Array(tile, key);
    if (!array) return;
    out.reserve(array->size());
    size_t index = 0;
    for (const json& element : *array) {
        std::string item = std::string(itemName) + " " + std::to_string(++index);
        reader.BeginEntry();
        if (!element.is_object()) {
            reader.Problem(item + " is not an object");
            // The answer is known to be false; the call is for leaving entry mode, so that after a
            // last bad element later problems again count against the tile.
            reader.EndEntry();
            continue;
        }
        Record record = fill(element, item);
        if (reader.EndEntry()) out.push_back(std::move(record));
    }
}

// A placed item (ground, decal, obstacle, powerup, letter) read from its kind's keys.
template <typename Data>
void ReadPlacedItems(RecordReader& reader, const json& tile, std::vector<Data>& out) {
    using Kind = LevelItemKind<Data>;
    ReadItems(reader, tile, Kind::Node, Kind::Label, out, [&](const json& item, const std::string& what) {
        Data data;
        data.Type = reader.Enum<typename Kind::Type>(item, Kind::TypeKey, what);
        data.Position = reader.PositionMember(item, Kind::PositionKey, what);
        // Compiled only for kinds that declare a rotation, so a data type without a Rotation
        // member can use the same template.
        if constexpr (Kind::HasRotation) data.Rotation = reader.Rotation(item, Kind::RotationKey, what);
        return data;
    });
}

// A sweet run's game form: its type and every point.
GummyData ReadSweetRunGameForm(RecordReader& reader, const json& item, const std::string& what) {
    GummyData gummy;
    gummy.Type = reader.Enum<GummyType>(item, SweetRunKind::TypeKey, what);
    auto points = item.find(SweetRunKind::PointsKey);
    if (points == item.end()) {
        if (reader.strict()) reader.Problem(what + " has no " + std::string(SweetRunKind::PointsKey));
    } else if (!points->is_array()) {
        reader.Problem(what + ": " + std::string(SweetRunKind::PointsKey) + " is not an array");
    } else {
        gummy.Locations.reserve(points->size());
        size_t p = 0;
        for (const json& point : *points) {
            // A bad point does not end the loop: each further one is reported too, and the whole
            // run is skipped in the end instead of losing single points.
            gummy.Locations.push_back(reader.Position(point, what + ": point " + std::to_string(++p)));
        }
    }
    return gummy;
}

// A sweet run's editor form; false (with the problem filed) when it cannot be built.
bool ReadSweetRunEditorForm(RecordReader& reader, const json& element, const std::string& item, GummyRunRecord& run) {
    // Type and position problems are filed but do not end the reading, so true does not mean the
    // entry is free of problems. False means amount, spacing or curve height could not be read and
    // run is only partly filled.
    run.Type = reader.Enum<GummyType>(element, SweetRunKind::TypeKey, item);
    run.RootPosition = reader.PositionMember(element, SweetRunKind::RootPositionKey, item);
    auto amount = element.find(SweetRunKind::AmountKey);
    if (amount == element.end() || !amount->is_number_integer()) {
        reader.Problem(item + ": " + std::string(SweetRunKind::AmountKey) + " " +
                       (amount == element.end() ? std::string("(missing)") : amount->dump()) + " is not an integer");
        return false;
    }
    // Range-checked as long long before the cast, so 5000000000 is refused instead of being cut to
    // some int. The upper bound also limits how many points GenerateGummyPositions is asked for.
    long long n = amount->get<long long>();
    if (n < 1 || n > kMaxGummiesPerRun) {
        reader.Problem(item + ": " + std::string(SweetRunKind::AmountKey) + " " + std::to_string(n) +
                       " is outside 1.." + std::to_string(kMaxGummiesPerRun));
        return false;
    }
    run.Amount = static_cast<int>(n);
    auto number = [&](std::string_view key, float& out) {
        auto it = element.find(key);
        if (it == element.end() || !it->is_number() || !std::isfinite(static_cast<float>(it->get<double>()))) {
            reader.Problem(item + ": " + std::string(key) + " " +
                           (it == element.end() ? std::string("(missing)") : it->dump()) + " is not a number");
            return false;
        }
        out = static_cast<float>(it->get<double>());
        return true;
    };
    if (!number(SweetRunKind::SpacingKey, run.SpacingMultiplier)) return false;
    if (!number(SweetRunKind::CurveHeightKey, run.CurveHeight)) return false;
    return true;
}

// The editor form must give the very points the game form holds.
void CheckEditorForm(RecordReader& reader, const json& tile, const TileData& data) {
    // Called in the strict mode, once the game form has been read and the tile is not marked bad.
    // It works outside any entry, so each difference found marks the tile bad. A tile with neither
    // list passes, as a missing list counts as 0.
    const json* array = reader.Array(tile, SweetRunKind::EditorNode);
    size_t count = array ? array->size() : 0;
    // Runs are paired by index, so unequal counts leave nothing to compare. A game-form run that
    // was skipped is missing from gummyData and counts as absent.
    if (count != data.gummyData.size()) {
        reader.Problem(std::string(SweetRunKind::EditorNode) + " holds " + std::to_string(count) + " sweet runs, " +
                       std::string(SweetRunKind::GameNode) + " " + std::to_string(data.gummyData.size()));
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const json& element = (*array)[i];
        std::string item = "sweet run " + std::to_string(i + 1) + " (editor form)";
        if (!element.is_object()) {
            reader.Problem(item + " is not an object");
            continue;
        }
        GummyRunRecord run;
        if (!ReadSweetRunEditorForm(reader, element, item, run)) continue;
        const GummyData& game = data.gummyData[i];
        if (run.Type != game.Type) reader.Problem(item + ": GummyType differs from the game form");
        // The points are compared as the writer would print them, so float differences too small
        // to show in that text do not count. The size test comes first and keeps the index p
        // within both lists.
        auto points = GenerateGummyPositions(run);
        bool same = points.size() == game.Locations.size();
        for (size_t p = 0; same && p < points.size(); ++p) {
            same = LevelJson::Vector2ToJSON(points[p]) == LevelJson::Vector2ToJSON(game.Locations[p]);
        }
        if (!same) reader.Problem(item + " does not give the positions of the game form");
    }
}

}  // namespace

// A sweet run counts by its points, not as one piece: two ground pieces, one decal and a run of
// five make 8.
int PieceCount(const TileData& tile) {
    size_t count = tile.groundData.size() + tile.decalData.size() + tile.obstacleData.size() +
                   tile.powerupData.size() + tile.letterData.size();
    for (const GummyData& run : tile.gummyData) count += run.Locations.size();
    // Clamped first, because a larger count could turn negative as an int and then pass the budget
    // test.
    return static_cast<int>(std::min<size_t>(count, static_cast<size_t>(INT32_MAX)));
}

// Returns the first breach as text to follow the tile's name, or an empty string when the tile is
// within its limits. The count is tested before the positions.
std::string TileBudgetProblem(const TileData& tile) {
    int pieces = PieceCount(tile);
    if (pieces > kMaxPiecesPerTile) {
        return "holds " + std::to_string(pieces) + " pieces, over the budget of " +
               std::to_string(kMaxPiecesPerTile) + " a tile may hold";
    }
    // Written as a negated comparison so that NaN, for which both comparisons are false, counts as
    // far. A piece exactly at kMaxPieceOffset is allowed.
    auto far = [](engine::Vec2 p) { return !(std::fabs(p.x) <= kMaxPieceOffset && std::fabs(p.y) <= kMaxPieceOffset); };
    auto farText = [](const char* what, engine::Vec2 p) {
        return std::string("has ") + what + " at " + LevelJson::Vector2ToJSON(p) + ", more than " +
               std::to_string(static_cast<int>(kMaxPieceOffset)) + " units from the tile";
    };
    for (const auto& g : tile.groundData) if (far(g.Position)) return farText("ground", g.Position);
    for (const auto& d : tile.decalData) if (far(d.Position)) return farText("a decal", d.Position);
    for (const auto& o : tile.obstacleData) if (far(o.Position)) return farText("an obstacle", o.Position);
    for (const auto& p : tile.powerupData) if (far(p.Position)) return farText("a powerup", p.Position);
    for (const auto& l : tile.letterData) if (far(l.Position)) return farText("a letter", l.Position);
    for (const auto& run : tile.gummyData) {
        for (engine::Vec2 at : run.Locations) if (far(at)) return farText("a sweet", at);
    }
    return {};
}

namespace {

// A member the game does not know is most often a misspelt list, which would
// otherwise read as an empty one without a word. The editor lists it as
// unreadable, since saving writes only what it read.
void TellUnreadMembers(RecordReader& reader, const json& tile) {
    // The list covers both sweet-run forms: the game and the editor each read one, and neither
    // should complain about the other's.
    constexpr std::string_view kKnown[] = {LevelKeys::TileName,           LevelItemKind<GroundData>::Node,
                                           LevelItemKind<DecalData>::Node, LevelItemKind<ObstacleData>::Node,
                                           LevelItemKind<PowerupData>::Node, LevelItemKind<LetterData>::Node,
                                           SweetRunKind::GameNode,          SweetRunKind::EditorNode};
    bool anyList = false;
    for (const auto& [key, value] : tile.items()) {
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
            if (reader.editor()) {
                // Marks the reader bad, but ParseTileRecordsText does not act on that, so the tile
                // is still listed with what was read.
                reader.Problem("unknown member " + Quoted(key) + " is not read; saving leaves it out");
            } else {
                reader.Notice("unknown member " + Quoted(key) + " is not read");
            }
        } else if (key != LevelKeys::TileName) {
            anyList = true;
        }
    }
    if (!anyList && !reader.editor()) reader.Notice("has no item lists; read as an empty tile");
}

}  // namespace

// Turns the tiles file into tile data in three stages: the document must parse and hold the tile
// array, then each element is read by its own RecordReader, then the tile is checked as a whole.
// Bad entries cost only themselves, while a bad tile is left out and the rest goes on. The
// accepted tiles come out in file order and again by name.
TilesParseResult ParseTilesText(std::string_view text, LevelParseMode mode) {
    TilesParseResult result;
    json document;
    std::string error;
    if (!ParseDocument(text, document, error)) {
        result.problems.push_back({kTilesFile, "", "not valid JSON: " + error});
        return result;
    }
    if (!document.is_object()) {
        result.problems.push_back({kTilesFile, "", "the top level is not an object"});
        return result;
    }
    auto tiles = document.find(LevelKeys::TileNode);
    if (tiles == document.end() || !tiles->is_array()) {
        result.problems.push_back({kTilesFile, "", "there is no \"Tiles\" array"});
        return result;
    }
    // From here on problems no longer stop the parse, so a caller can tell a file with bad tiles
    // from one that gave nothing.
    result.fileRead = true;
    if (mode == LevelParseMode::Strict) {
        auto fileName = document.find(LevelKeys::FileTypeKey);
        if (fileName == document.end() || *fileName != LevelKeys::FileTypeValueTiles) {
            result.problems.push_back({kTilesFile, "", "FileName is not \"TileDataFile\""});
        }
    }
    result.tiles.reserve(tiles->size());
    result.dictionary.reserve(tiles->size());
    size_t index = 0;
    for (const json& element : *tiles) {
        ++index;
        RecordReader reader(mode, kTilesFile, "tile #" + std::to_string(index), result.problems, &result.notices);
        if (!element.is_object()) {
            reader.Problem("is not an object");
            continue;
        }
        auto name = element.find(LevelKeys::TileName);
        if (name == element.end() || !name->is_string()) {
            reader.Problem("has no Name");
            continue;
        }
        auto tile = std::make_shared<TileData>();
        tile->Name = name->get_ref<const std::string&>();
        reader.SetWhere("tile " + Quoted(tile->Name));
        if (tile->Name.empty() && mode == LevelParseMode::Strict) reader.Problem("the name is empty");
        // The first accepted tile keeps the name. Rejected tiles never enter the dictionary, so a
        // later tile may take the name of one that failed.
        if (result.dictionary.count(tile->Name)) {
            reader.Problem("the name is used by an earlier tile (tile #" + std::to_string(index) + " left out)");
            continue;
        }

        TellUnreadMembers(reader, element);
        ReadItems(reader, element, SweetRunKind::GameNode, SweetRunKind::Label, tile->gummyData,
                  [&](const json& item, const std::string& what) { return ReadSweetRunGameForm(reader, item, what); });
        ReadPlacedItems(reader, element, tile->groundData);
        ReadPlacedItems(reader, element, tile->decalData);
        ReadPlacedItems(reader, element, tile->obstacleData);
        ReadPlacedItems(reader, element, tile->powerupData);
        ReadPlacedItems(reader, element, tile->letterData);
        // Skipped for a tile already marked bad, where a comparison of the two forms would only
        // add follow-up problems.
        if (mode == LevelParseMode::Strict && !reader.bad()) CheckEditorForm(reader, element, *tile);
        // Needs the lists filled, so it comes last; entries skipped on the way no longer count
        // against the budget. It applies in each mode.
        if (std::string over = TileBudgetProblem(*tile); !over.empty()) reader.Problem(over);
        if (reader.bad()) {
            result.rejectedNames.push_back(tile->Name);
            continue;
        }
        // The dictionary copies the shared pointer before push_back moves it away; the other way
        // round, tile would already be empty here. Both containers then share one TileData.
        result.dictionary.emplace(tile->Name, tile);
        result.tiles.push_back(std::move(tile));
    }
    return result;
}

namespace {

// Environment and role are read strictly: a segment filed under a wrong role
// would be played in the wrong mode.
template <typename E>
bool StrictEnum(RecordReader& reader, const json& object, std::string_view key, E& out) {
    // Unlike RecordReader::Enum this has no fallback: a failure files a problem, leaves out
    // unchanged and returns false, while names and in-range numbers pass.
    auto it = object.find(key);
    if (it == object.end()) {
        reader.Problem("has no " + std::string(key));
        return false;
    }
    std::string text;
    if (it->is_string()) {
        text = it->get_ref<const std::string&>();
    } else if (it->is_number_integer() && !reader.strict()) {
        text = std::to_string(it->get<long long>());
    } else {
        reader.Problem(std::string(key) + " is not a string");
        return false;
    }
    auto read = ReadEnumText<E>(text);
    if (read.kind == EnumTextKind::Name || read.kind == EnumTextKind::Number) {
        out = read.value;
        return true;
    }
    reader.Problem(std::string(key) + " " + Quoted(text) + " is not a " + std::string(EnumTypeName<E>()) + " name");
    return false;
}

// The stage number's integer, or 0 when it is missing or not a number.
int StageNumberOf(RecordReader& reader, const json& object, SegmentType type) {
    auto it = object.find(LevelKeys::SegmentStageNumber);
    std::optional<long long> number;
    if (it != object.end()) {
        if (it->is_string()) {
            const std::string& text = it->get_ref<const std::string&>();
            long long value = 0;
            // The end test demands that the whole text is the number: "12" gives 12, while "12a"
            // and "+3" give none.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) number = value;
        } else if (it->is_number_integer()) {
            number = it->get<long long>();
        }
    }
    // Bounds the value before the cast to int and before the caller subtracts 1, so neither can
    // overflow.
    if (number && (*number < -1000000 || *number > 1000000)) number.reset();
    if (reader.strict()) {
        if (!number) {
            reader.Problem("SegmentStageNumber is missing or not a whole number");
        } else if (type == SegmentType::Stages && *number < 1) {
            reader.Problem("SegmentStageNumber " + std::to_string(*number) + " of a stage is below 1");
        }
    }
    // Without a usable number only the strict mode files a problem; the others go on with 0, which
    // the caller turns into -1.
    return number ? static_cast<int>(*number) : 0;
}

}  // namespace

// Reads the segments and links each to its tiles through the dictionary, so the tiles file has to
// be parsed first. Since no entry is ever opened here, each problem marks the segment bad: one
// unknown tile name drops the whole segment rather than leaving a gap in it.
SegmentsParseResult ParseSegmentsText(std::string_view text, const TilesDictionaryMap& tiles, bool onlyTestSegments,
                                      LevelParseMode mode) {
    SegmentsParseResult result;
    json document;
    std::string error;
    if (!ParseDocument(text, document, error)) {
        result.problems.push_back({kSegmentsFile, "", "not valid JSON: " + error});
        return result;
    }
    if (!document.is_object()) {
        result.problems.push_back({kSegmentsFile, "", "the top level is not an object"});
        return result;
    }
    auto segments = document.find(LevelKeys::SegmentNode);
    if (segments == document.end() || !segments->is_array()) {
        result.problems.push_back({kSegmentsFile, "", "there is no \"Segments\" array"});
        return result;
    }
    result.fileRead = true;
    if (mode == LevelParseMode::Strict) {
        auto fileName = document.find(LevelKeys::FileTypeKey);
        if (fileName == document.end() || *fileName != LevelKeys::FileTypeValueSegments) {
            result.problems.push_back({kSegmentsFile, "", "FileName is not \"SegmentDataFile\""});
        }
    }
    std::unordered_set<std::string> seenNames;
    size_t index = 0;
    for (const json& element : *segments) {
        ++index;
        RecordReader reader(mode, kSegmentsFile, "segment #" + std::to_string(index), result.problems, nullptr);
        if (!element.is_object()) {
            reader.Problem("is not an object");
            continue;
        }
        auto canTest = element.find(LevelKeys::CanTestSegment);
        // Anything but a plain true, including a missing member or the text "true", counts as not
        // ticked.
        bool ticked = canTest != element.end() && canTest->is_boolean() && canTest->get<bool>();
        // Stands before the name and the other checks, so with onlyTestSegments set an object that
        // is not ticked adds no problems.
        if (onlyTestSegments && !ticked) continue;

        auto name = element.find(LevelKeys::SegmentName);
        if (name == element.end() || !name->is_string()) {
            reader.Problem("has no Name");
            continue;
        }
        SegmentFileEntry entry;
        entry.data.Name = name->get_ref<const std::string&>();
        entry.canTest = ticked;
        reader.SetWhere("segment " + Quoted(entry.data.Name));
        if (mode == LevelParseMode::Strict) {
            if (entry.data.Name.empty()) reader.Problem("the name is empty");
            // Names are noted on first sight, even of a segment that is rejected later, which
            // differs from the tiles' rule. Outside the strict mode a repeated name is no reason
            // to drop a segment.
            if (!seenNames.insert(entry.data.Name).second) reader.Problem("the name is used by an earlier segment");
            if (canTest != element.end() && !canTest->is_boolean()) reader.Problem("CanTestSegment is not true or false");
        }
        bool known = StrictEnum(reader, element, LevelKeys::SegmentEnvironment, entry.environment);
        // The call stands left of && so that the type is read, and its problem filed, even when
        // the environment already failed.
        known = StrictEnum(reader, element, LevelKeys::SegmentType, entry.type) && known;
        // The file counts stages from 1, the data from 0: "3" becomes 2, and a missing number
        // becomes -1.
        entry.data.StageNumber = StageNumberOf(reader, element, entry.type) - 1;

        if (const json* names = reader.Array(element, LevelKeys::SegmentTiles)) {
            entry.tileNames.reserve(names->size());
            entry.data.Tiles.reserve(names->size());
            size_t position = 0;
            for (const json& tileName : *names) {
                ++position;
                if (!tileName.is_string()) {
                    reader.Problem("tile " + std::to_string(position) + " of the list is not a name");
                    continue;
                }
                const std::string& key = tileName.get_ref<const std::string&>();
                // tileNames records each name as listed, found or not, while data.Tiles gets only
                // those found. In a segment that is kept the two match one to one.
                entry.tileNames.push_back(key);
                auto found = tiles.find(key);
                if (found == tiles.end()) {
                    reader.Problem("names tile " + Quoted(key) + ", which is not in the tiles file");
                    continue;
                }
                entry.data.Tiles.push_back(found->second);
            }
        }
        if (mode == LevelParseMode::Strict && entry.tileNames.empty()) reader.Problem("has no tiles");
        if (reader.bad() || !known) continue;
        result.segments.push_back(std::move(entry));
    }
    return result;
}

namespace {

// The document's array under key, or a problem naming the file.
const json* TopArray(const json& document, std::string_view key, const std::string& file,
                     std::vector<LevelDataProblem>& problems) {
    // Returns a pointer into document, which must outlive its use. Null means that a problem for
    // the whole file has been filed.
    if (!document.is_object()) {
        problems.push_back({file, "", "the top level is not an object"});
        return nullptr;
    }
    auto it = document.find(key);
    if (it == document.end() || !it->is_array()) {
        problems.push_back({file, "", "there is no " + Quoted(key) + " array"});
        return nullptr;
    }
    return &*it;
}

}  // namespace

// Reads tiles for editing, not for play: sweet runs come from the editor form, and there is no
// budget check. Only an element that is no object, has no name or repeats one is left out. Other
// problems are listed while the tile stays, because reader.bad() is not consulted.
TileRecordsParseResult ParseTileRecordsText(std::string_view text) {
    TileRecordsParseResult result;
    json document;
    std::string error;
    if (!ParseDocument(text, document, error)) {
        result.problems.push_back({kTilesFile, "", "not valid JSON: " + error});
        return result;
    }
    const json* tiles = TopArray(document, LevelKeys::TileNode, kTilesFile, result.problems);
    if (!tiles) return result;
    result.fileRead = true;
    std::unordered_set<std::string> seen;
    size_t index = 0;
    for (const json& element : *tiles) {
        ++index;
        RecordReader reader(LevelParseMode::Editor, kTilesFile, "tile #" + std::to_string(index), result.problems,
                            nullptr);
        if (!element.is_object()) {
            reader.Problem("is not an object; left out");
            continue;
        }
        auto name = element.find(LevelKeys::TileName);
        if (name == element.end() || !name->is_string()) {
            reader.Problem("has no Name; left out");
            continue;
        }
        TileFileRecord tile;
        tile.Name = name->get_ref<const std::string&>();
        reader.SetWhere("tile " + Quoted(tile.Name));
        if (!seen.insert(tile.Name).second) {
            reader.Problem("the name is used by an earlier tile; this one is left out");
            continue;
        }
        TellUnreadMembers(reader, element);
        ReadPlacedItems(reader, element, tile.Ground);
        ReadPlacedItems(reader, element, tile.Decals);
        ReadItems(reader, element, SweetRunKind::EditorNode, SweetRunKind::Label, tile.Gummies,
                  [&](const json& item, const std::string& what) {
                      GummyRunRecord run;
                      // The return value can be ignored: each failure has filed a problem, and
                      // ReadItems drops the entry for it.
                      ReadSweetRunEditorForm(reader, item, what, run);
                      return run;
                  });
        // A run the game form holds but the editor form does not cannot be edited.
        auto game = element.find(SweetRunKind::GameNode);
        auto editorForm = element.find(SweetRunKind::EditorNode);
        // Counts the raw lists, including runs that could not be read; a missing or mistyped list
        // counts as 0. With three game runs and one editor run the message speaks of 2.
        size_t gameRuns = game != element.end() && game->is_array() ? game->size() : 0;
        size_t editorRuns = editorForm != element.end() && editorForm->is_array() ? editorForm->size() : 0;
        if (gameRuns > editorRuns) {
            reader.Problem(std::to_string(gameRuns - editorRuns) +
                           " sweet run(s) hold only the game form (" + std::string(SweetRunKind::GameNode) +
                           "); the editor cannot read them");
        }
        ReadPlacedItems(reader, element, tile.Obstacles);
        ReadPlacedItems(reader, element, tile.Powerups);
        ReadPlacedItems(reader, element, tile.Letters);
        result.tiles.push_back(std::move(tile));
    }
    return result;
}

// Keeps the segment as the file states it: tiles stay names, with no look-up in the tiles file,
// and the stage number is not shifted to count from 0. Repeated segment names are kept.
SegmentRecordsParseResult ParseSegmentRecordsText(std::string_view text) {
    SegmentRecordsParseResult result;
    json document;
    std::string error;
    if (!ParseDocument(text, document, error)) {
        result.problems.push_back({kSegmentsFile, "", "not valid JSON: " + error});
        return result;
    }
    const json* segments = TopArray(document, LevelKeys::SegmentNode, kSegmentsFile, result.problems);
    if (!segments) return result;
    result.fileRead = true;
    size_t index = 0;
    for (const json& element : *segments) {
        ++index;
        RecordReader reader(LevelParseMode::Editor, kSegmentsFile, "segment #" + std::to_string(index), result.problems,
                            nullptr);
        if (!element.is_object()) {
            reader.Problem("is not an object; left out");
            continue;
        }
        auto name = element.find(LevelKeys::SegmentName);
        if (name == element.end() || !name->is_string()) {
            reader.Problem("has no Name; left out");
            continue;
        }
        SegmentFileRecord segment;
        segment.Name = name->get_ref<const std::string&>();
        reader.SetWhere("segment " + Quoted(segment.Name));
        bool known = StrictEnum(reader, element, LevelKeys::SegmentEnvironment, segment.Environment);
        known = StrictEnum(reader, element, LevelKeys::SegmentType, segment.Type) && known;
        // StrictEnum has already said what is wrong; this adds that the segment is gone, which a
        // bad stage number or tile name would not cause.
        if (!known) {
            reader.Problem("left out: the editor cannot show its environment or type");
            continue;
        }
        auto stage = element.find(LevelKeys::SegmentStageNumber);
        long long number = 1;
        bool readable = false;
        if (stage != element.end() && stage->is_string()) {
            const std::string& t = stage->get_ref<const std::string&>();
            // from_chars can store 12 from "12a" before the end test fails, hence the reset to 1
            // below.
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), number);
            readable = !t.empty() && ec == std::errc() && end == t.data() + t.size() && number >= -1000000 &&
                       number <= 1000000;
        }
        if (!readable) {
            reader.Problem("SegmentStageNumber " + (stage == element.end() ? std::string("(missing)") : stage->dump()) +
                           " is not a whole number; read as 1");
            number = 1;
        }
        segment.StageNumber = static_cast<int>(number);
        auto canTest = element.find(LevelKeys::CanTestSegment);
        segment.CanTestSegment = canTest != element.end() && canTest->is_boolean() && canTest->get<bool>();
        if (const json* names = reader.Array(element, LevelKeys::SegmentTiles)) {
            size_t position = 0;
            for (const json& tileName : *names) {
                ++position;
                if (!tileName.is_string()) {
                    // Only this name is lost; ParseSegmentsText would refuse the whole segment.
                    reader.Problem("tile " + std::to_string(position) + " of the list is not a name; left out");
                    continue;
                }
                segment.Tiles.push_back(tileName.get<std::string>());
            }
        }
        result.segments.push_back(std::move(segment));
    }
    return result;
}
