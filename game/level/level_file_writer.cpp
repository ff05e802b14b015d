// The level files' writer. The only files that touch nlohmann::json here are this
// one (normalising) and the parser.
#include "game/level/level_file_writer.hpp"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "game/level/level_enum_text.hpp"
#include "game/level/level_item_kinds.hpp"

// Turns tile and segment records into the text of the level files, and picks out the tiles an
// export needs. The text is built from the inside out by appending to strings: small helpers
// round, quote and separate values, the tile and segment functions assemble one record each, and
// the Build functions wrap a whole list. The Write functions then pass that compact text through
// NormaliseJSON, which parses it and prints it indented. No state is kept between calls. Sweet
// runs are expanded to points here, so a tile carries both the finished positions and the settings
// behind them.
std::vector<engine::Vec2> GenerateGummyPositions(const GummyRunRecord& run) {
    const int n = run.Amount < 1 ? 1 : run.Amount;
    const engine::Vec2 start = run.RootPosition;
    // A single sweet needs no spacing, and leaving here keeps the division by n - 1 below away
    // from zero.
    if (n < 2) return {start};
    // Neighbours sit 0.4 apart times the multiplier: 5 sweets at 1.5 span 1.5 * 1.6 = 2.4, which
    // is 0.6 between each pair.
    const float length = run.SpacingMultiplier * (static_cast<float>(n - 1) * 0.4f);
    const engine::Vec2 end = start + engine::Vec2(length, 0);
    std::vector<engine::Vec2> points;
    points.reserve(static_cast<size_t>(n));
    const float step = 1.0f / static_cast<float>(n - 1);
    if (run.CurveHeight == 0) {
        for (int i = 0; i < n; ++i) points.push_back(engine::Lerp(start, end, static_cast<float>(i) * step));
    } else {
        // Control point of a quadratic curve, which rises only half as far as its control: with
        // CurveHeight 2 the point at t = 0.5 is offset by 1, and both ends stay level with the
        // root. Because the control lies midway in x, the sweets stay evenly spaced in x.
        const engine::Vec2 control = (start + end) / 2 + engine::Vec2(0, run.CurveHeight);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) * step;
            points.push_back(engine::Lerp(engine::Lerp(start, control, t), engine::Lerp(control, end, t), t));
        }
    }
    return points;
}

namespace LevelJson {
namespace {

// Works on whole hundredths, so no float formatting or locale is involved. The sign is written
// apart from the digits because integer division would lose it: -0.05 gives -5, then "-", "0",
// ".", "05". A value that rounds to zero, such as -0.004, comes out as "0.00" without a minus.
std::string FixedTwo(float value) {
    long long hundredths = HundredthsOf(value);
    std::string text = hundredths < 0 ? "-" : "";
    unsigned long long magnitude = hundredths < 0 ? static_cast<unsigned long long>(-hundredths)
                                                  : static_cast<unsigned long long>(hundredths);
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + magnitude % 100 / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

// Looks at the last character that is not blank to tell whether a container has just been opened.
// Empty text counts as open, so no comma is put in front of a first value. A brace inside a name
// cannot mislead it, since a quoted string ends with its quote.
bool EndsOpen(const std::string& json) {
    for (auto it = json.rbegin(); it != json.rend(); ++it) {
        if (*it == ' ' || *it == '\n' || *it == '\t' || *it == '\r') continue;
        return *it == '{' || *it == '[';
    }
    return true;
}

void SeparateFromPrevious(std::string& json) {
    if (!EndsOpen(json)) json += ',';
}

template <typename E>
std::string EnumValueName(E value) {
    // A value outside the enumeration is written as value 0, the same value the
    // game would read it as.
    return EnumName(IsDefined(value) ? value : static_cast<E>(0));
}

// The callback must return one finished JSON value per item. An empty list gives "[]".
template <typename Item, typename Fn>
std::string ArrayOf(const std::vector<Item>& items, Fn&& write) {
    std::string json = "[";
    for (const Item& item : items) AppendJSONElement(json, write(item));
    json += ']';
    return json;
}

// A placed item (ground, decal, obstacle, powerup, letter) in its kind's keys.
template <typename Data>
std::string PlacedItem(const Data& data) {
    using Kind = LevelItemKind<Data>;
    std::string json = "{";
    AppendKeyValueJSONPair(json, Kind::TypeKey, EnumValueName(data.Type));
    AppendKeyValueJSONPair(json, Kind::PositionKey, Vector2ToJSON(data.Position));
    // For a kind without rotation this branch is discarded at compile time, so its data type need
    // not have a Rotation member.
    if constexpr (Kind::HasRotation) AppendKeyRawJSONPair(json, Kind::RotationKey, NumberToJSON(data.Rotation));
    json += '}';
    return json;
}

// The element type alone selects the node name and item keys through LevelItemKind. An empty list
// still writes its node, with an empty array.
template <typename Data>
void AppendPlacedItems(std::string& json, const std::vector<Data>& items) {
    AppendKeyRawJSONPair(json, LevelItemKind<Data>::Node, ArrayOf(items, [](const Data& d) { return PlacedItem(d); }));
}

}  // namespace

long long HundredthsOf(float value) {
    if (!std::isfinite(value)) return 0;
    // Scaled in single precision: a typed 1.005 (stored just below) is the half it
    // looks like, and rounds away from zero as the inspector shows it.
    float scaled = value * 100.0f;
    // Keeps llround within the range of long long, and also catches a finite value that became
    // infinite when scaled. Such a coordinate is written as 0.
    if (std::fabs(scaled) > 9.0e15f) return 0;
    return std::llround(scaled);
}

// Shares HundredthsOf with FixedTwo, so a coordinate rounded in memory agrees with the one
// written: 1.234 becomes 123 hundredths, then 1.23.
float RoundPositionCoordinate(float value) { return static_cast<float>(HundredthsOf(value)) / 100.0f; }

std::string Vector2ToJSON(engine::Vec2 value) { return FixedTwo(value.x) + "," + FixedTwo(value.y); }

// Reads the "x,y" form back, allowing spaces and tabs around either number. It splits at the first
// comma, so "1,2,3" fails because "2,3" is not wholly a number.
std::optional<engine::Vec2> JSONToVector2(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view part) -> std::optional<float> {
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
        if (part.empty()) return std::nullopt;
        float value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::fixed);
        // The whole part must be consumed: in fixed format "1e3" stops at the e and is refused.
        // The finite test is needed because from_chars accepts "inf" and "nan".
        if (ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
        return value;
    };
    auto x = number(text.substr(0, comma));
    auto y = number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return engine::Vec2(*x, *y);
}

// Writes the shortest text that reads back as the same float, unlike coordinates, which are cut to
// two decimals. JSON has no form for infinity or NaN, so these become 0, and the zero test also
// turns -0 into plain 0.
std::string NumberToJSON(float value) {
    if (!std::isfinite(value) || value == 0) return "0";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string QuoteJSONString(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                // Without the unsigned cast, bytes of 0x80 and up would be negative where char is
                // signed and be escaped as control characters. They pass through unchanged
                // instead, which keeps UTF-8 sequences whole.
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

void AppendKeyValueJSONPair(std::string& json, std::string_view key, std::string_view value) {
    AppendKeyRawJSONPair(json, key, QuoteJSONString(value));
}

// The raw value must already be valid JSON, such as a number, boolean or finished array, as
// nothing here quotes or checks it.
void AppendKeyRawJSONPair(std::string& json, std::string_view key, std::string_view rawValue) {
    SeparateFromPrevious(json);
    json += QuoteJSONString(key);
    json += ':';
    json += rawValue;
}

void AppendJSONElement(std::string& json, std::string_view rawValue) {
    SeparateFromPrevious(json);
    json += rawValue;
}

std::string TileJSONString(const TileFileRecord& tile) {
    using K = SweetRunKind;
    std::string json = "{";
    AppendKeyValueJSONPair(json, LevelKeys::TileName, tile.Name);
    AppendPlacedItems(json, tile.Ground);
    AppendPlacedItems(json, tile.Decals);
    // The game's form of each run: type and computed points, each rounded to two decimals.
    AppendKeyRawJSONPair(json, K::GameNode, ArrayOf(tile.Gummies, [](const GummyRunRecord& run) {
        std::string item = "{";
        AppendKeyValueJSONPair(item, K::TypeKey, EnumValueName(run.Type));
        std::string points = "[";
        for (engine::Vec2 p : GenerateGummyPositions(run)) AppendJSONElement(points, QuoteJSONString(Vector2ToJSON(p)));
        points += ']';
        AppendKeyRawJSONPair(item, K::PointsKey, points);
        item += '}';
        return item;
    }));
    AppendKeyRawJSONPair(json, K::EditorNode, ArrayOf(tile.Gummies, [](const GummyRunRecord& run) {
        std::string item = "{";
        AppendKeyValueJSONPair(item, K::TypeKey, EnumValueName(run.Type));
        AppendKeyValueJSONPair(item, K::RootPositionKey, Vector2ToJSON(run.RootPosition));
        AppendKeyRawJSONPair(item, K::AmountKey, std::to_string(run.Amount));
        // Spacing and curve height keep full precision because an error in spacing grows along the
        // run: 1.234 cut to 1.23 would shorten a run of 101 sweets from 49.36 to 49.2.
        AppendKeyRawJSONPair(item, K::SpacingKey, NumberToJSON(run.SpacingMultiplier));
        AppendKeyRawJSONPair(item, K::CurveHeightKey, NumberToJSON(run.CurveHeight));
        item += '}';
        return item;
    }));
    AppendPlacedItems(json, tile.Obstacles);
    AppendPlacedItems(json, tile.Powerups);
    AppendPlacedItems(json, tile.Letters);
    json += '}';
    return json;
}

std::string SegmentJSONString(const SegmentFileRecord& segment) {
    std::string json = "{";
    AppendKeyValueJSONPair(json, LevelKeys::SegmentName, segment.Name);
    AppendKeyValueJSONPair(json, LevelKeys::SegmentEnvironment, EnumValueName(segment.Environment));
    AppendKeyValueJSONPair(json, LevelKeys::SegmentType, EnumValueName(segment.Type));
    // The stage number is written as a quoted string, while the test flag below is a bare boolean.
    AppendKeyValueJSONPair(json, LevelKeys::SegmentStageNumber, std::to_string(segment.StageNumber));
    AppendKeyRawJSONPair(json, LevelKeys::CanTestSegment, segment.CanTestSegment ? "true" : "false");
    std::string tiles = "[";
    for (const std::string& name : segment.Tiles) AppendJSONElement(tiles, QuoteJSONString(name));
    tiles += ']';
    AppendKeyRawJSONPair(json, LevelKeys::SegmentTiles, tiles);
    json += '}';
    return json;
}

std::string BuildTilesText(std::span<const TileFileRecord> tiles) {
    std::string json = "{";
    AppendKeyValueJSONPair(json, LevelKeys::FileTypeKey, LevelKeys::FileTypeValueTiles);
    std::string array = "[";
    for (const TileFileRecord& tile : tiles) AppendJSONElement(array, TileJSONString(tile));
    array += ']';
    AppendKeyRawJSONPair(json, LevelKeys::TileNode, array);
    json += '}';
    return json;
}

std::string BuildSegmentsText(std::span<const SegmentFileRecord> segments) {
    std::string json = "{";
    AppendKeyValueJSONPair(json, LevelKeys::FileTypeKey, LevelKeys::FileTypeValueSegments);
    std::string array = "[";
    for (const SegmentFileRecord& segment : segments) AppendJSONElement(array, SegmentJSONString(segment));
    array += ']';
    AppendKeyRawJSONPair(json, LevelKeys::SegmentNode, array);
    json += '}';
    return json;
}

std::optional<std::string> NormaliseJSON(std::string_view text) {
    // Exceptions are turned off, so bad text gives a discarded document. The ordered type keeps
    // keys in the order they were appended; the plain json type would sort them.
    auto document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    // A name with broken UTF-8 must not abort the save.
    return document.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// An empty string means the built text did not parse. An empty list of tiles still gives a
// non-empty file with its type and an empty array.
std::string WriteTilesFile(std::span<const TileFileRecord> tiles) {
    return NormaliseJSON(BuildTilesText(tiles)).value_or(std::string());
}

std::string WriteSegmentsFile(std::span<const SegmentFileRecord> segments) {
    return NormaliseJSON(BuildSegmentsText(segments)).value_or(std::string());
}

// Copies every given segment and gathers the tiles they name, once each, in order of first use.
// Segments listing a, b and then b, c, x, with x unknown, give tiles a, b, c and missing x.
ExportSelection SelectForExport(std::span<const SegmentFileRecord> segments, std::span<const TileFileRecord> allTiles) {
    ExportSelection selection;
    std::unordered_map<std::string_view, const TileFileRecord*> byName;
    // When two tiles share a name, emplace keeps the first. The keys are views into allTiles,
    // which must stay unchanged during the call.
    for (const TileFileRecord& tile : allTiles) byName.emplace(tile.Name, &tile);
    std::unordered_set<std::string_view> taken;
    std::unordered_set<std::string> missing;
    for (const SegmentFileRecord& segment : segments) {
        selection.segments.push_back(segment);
        for (const std::string& name : segment.Tiles) {
            auto found = byName.find(name);
            if (found == byName.end()) {
                if (missing.insert(name).second) selection.missingTiles.push_back(name);
                continue;
            }
            if (taken.insert(found->first).second) selection.tiles.push_back(*found->second);
        }
    }
    return selection;
}

}  // namespace LevelJson
