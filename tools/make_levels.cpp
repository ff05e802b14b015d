// Built the first level content from code: content/templates.json,
// content/LevelData_Tiles.json and content/LevelData_Segments.json, written with
// the same helpers the level editor saves with. The shipped files are now the
// source of the levels and are edited in the level editor; this program rebuilds
// them from scratch and would throw those edits away, so it only writes when told
// to overwrite (or into a folder without level files):
//
//   make_levels --overwrite [CONTENT_DIR]
//   make_levels --into NEW_DIR
//
// Then `cranky-nanu --check-content DIR` walks the result and scores its stages.
//
// Level units: the ground's top is y 0 (ground pieces are 1.2 tall, centred at
// -0.6); an obstacle stands on the ground at half its height; a slide obstacle
// hangs with a 0.5 gap under it, which the sliding heroine (0.4 tall) fits under
// and the standing one (0.8) does not.
#include <cstdio>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/files.hpp"
#include "game/level/level_file_writer.hpp"

namespace {

using engine::Vec2;
using namespace LevelJson;

constexpr float kTile = 9.99f;
constexpr float kGroundCentreY = -0.6f;
constexpr float kSlideGap = 0.5f;

// ---- Template descriptions ------------------------------------------------------

struct Size {
    float w, h;
};

const std::map<GroundType, Size> kGroundSizes = {
    {GroundType::GroundChunk, {2, 1.2f}},       {GroundType::GroundLong, {5, 1.2f}},
    {GroundType::GroundFull, {kTile, 1.2f}},    {GroundType::PlatformShort, {1.5f, 0.35f}},
    {GroundType::PlatformRegular, {3, 0.35f}},  {GroundType::PlatformLong, {5, 0.35f}},
};
const std::map<ObstacleType, Size> kObstacleSizes = {
    {ObstacleType::Jump, {0.8f, 0.8f}},     {ObstacleType::Jump2, {0.9f, 0.7f}},
    {ObstacleType::JumpTall, {0.8f, 1.6f}}, {ObstacleType::JumpTall2, {0.9f, 1.5f}},
    {ObstacleType::Slide, {1.2f, 1.0f}},    {ObstacleType::SlideLong, {3, 1.0f}},
};

std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') {
            if (!out.empty()) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

std::string Collider(const char* shape, Size size, bool trigger, bool onFirstChild) {
    std::string json = "{";
    AppendKeyValueJSONPair(json, "Shape", shape);
    AppendKeyValueJSONPair(json, "Size", Vector2ToJSON({size.w, size.h}));
    AppendKeyValueJSONPair(json, "Offset", Vector2ToJSON({0, 0}));
    AppendKeyRawJSONPair(json, "IsTrigger", trigger ? "true" : "false");
    AppendKeyRawJSONPair(json, "OnFirstChild", onFirstChild ? "true" : "false");
    return json + "}";
}

std::string Template(const std::string& sprite, Size size, const char* tag, const char* layer,
                     const std::string& collider) {
    std::string json = "{";
    AppendKeyValueJSONPair(json, "Sprite", sprite);
    AppendKeyValueJSONPair(json, "Size", Vector2ToJSON({size.w, size.h}));
    AppendKeyValueJSONPair(json, "Tag", tag);
    AppendKeyValueJSONPair(json, "Layer", layer);
    if (!collider.empty()) AppendKeyRawJSONPair(json, "Collider", collider);
    return json + "}";
}

std::string TemplatesText() {
    std::string json = "{";
    AppendKeyValueJSONPair(json, "FileName", "TemplateDataFile");
    std::string layers = "{";
    for (auto [name, number] : std::vector<std::pair<const char*, int>>{
             {"Default", 0}, {"Ground", 8}, {"Obstacle", 9}, {"Pickup", 10}, {"Player", 11}}) {
        AppendKeyRawJSONPair(layers, name, std::to_string(number));
    }
    AppendKeyRawJSONPair(json, "Layers", layers + "}");

    const std::map<GroundType, const char*> groundSuffix = {
        {GroundType::GroundChunk, "ground_%s_chunk"},        {GroundType::GroundLong, "ground_%s_long"},
        {GroundType::GroundFull, "ground_%s_full"},          {GroundType::PlatformShort, "platform_%s_short"},
        {GroundType::PlatformRegular, "platform_%s_regular"}, {GroundType::PlatformLong, "platform_%s_long"},
    };
    std::string ground = "{";
    for (int e = 0; e < EnumCount<EnvironmentType>(); ++e) {
        const std::string environment = EnumName(static_cast<EnvironmentType>(e));
        std::string set = "{";
        for (auto [type, size] : kGroundSizes) {
            char sprite[96];
            std::snprintf(sprite, sizeof sprite, groundSuffix.at(type), Lower(environment).c_str());
            AppendKeyRawJSONPair(set, EnumName(type),
                                 Template(sprite, size, "Ground", "Ground", Collider("Box", size, false, false)));
        }
        AppendKeyRawJSONPair(ground, environment, set + "}");
    }
    AppendKeyRawJSONPair(json, "Ground", ground + "}");

    std::string obstacles = "{";
    for (const char* environment : {"Park", "City"}) {
        std::string set = "{";
        for (auto [type, size] : kObstacleSizes) {
            const bool slide = type == ObstacleType::Slide || type == ObstacleType::SlideLong;
            std::string sprite = "obstacle_" + Lower(environment) + "_" + Lower(EnumName(type));
            // The coin grid is read from the collider under the first child.
            AppendKeyRawJSONPair(set, EnumName(type),
                                 Template(sprite, size, slide ? "Slide" : "Jump", "Obstacle",
                                          Collider("Box", size, true, true)));
        }
        AppendKeyRawJSONPair(obstacles, environment, set + "}");
    }
    AppendKeyRawJSONPair(json, "Obstacles", obstacles + "}");

    std::string decals = "{";
    AppendKeyRawJSONPair(decals, "Arrow", Template("decal_arrow", {0.8f, 0.8f}, "Untagged", "Default", ""));
    AppendKeyRawJSONPair(decals, "FinishFlag", Template("decal_finish_flag", {1.0f, 2.0f}, "Untagged", "Default", ""));
    AppendKeyRawJSONPair(decals, "CheckpointFlag",
                         Template("decal_checkpoint_flag", {0.8f, 1.6f}, "Untagged", "Default", ""));
    AppendKeyRawJSONPair(json, "Decals", decals + "}");

    const std::vector<std::tuple<GummyType, const char*, float>> sweets = {
        {GummyType::GummyBear, "gummy_bear", 0.35f},          {GummyType::BlueCheesecake, "blue_cheesecake", 0.4f},
        {GummyType::OrangeCheesecake, "orange_cheesecake", 0.4f}, {GummyType::SilverCoin, "silver_coin", 0.3f},
        {GummyType::GoldCoin, "gold_coin", 0.3f},             {GummyType::LargeGoldCoin, "large_gold_coin", 0.6f},
        {GummyType::LargeSweetBlue, "large_sweet_blue", 0.8f}, {GummyType::LargeSweetOrange, "large_sweet_orange", 0.8f},
        {GummyType::LargeSweetPurple, "large_sweet_purple", 0.8f},
    };
    std::string gummies = "{";
    for (auto [type, sprite, size] : sweets) {
        AppendKeyRawJSONPair(gummies, EnumName(type),
                             Template(sprite, {size, size}, "GummyBear", "Pickup",
                                      Collider("Circle", {size, size}, true, false)));
    }
    AppendKeyRawJSONPair(json, "Gummies", gummies + "}");

    std::string powerups = "{";
    for (int t = 0; t < EnumCount<PowerupType>(); ++t) {
        std::string name = EnumName(static_cast<PowerupType>(t));
        AppendKeyRawJSONPair(powerups, name,
                             Template("powerup_" + Lower(name), {0.6f, 0.6f}, "Powerup", "Pickup",
                                      Collider("Circle", {0.6f, 0.6f}, true, false)));
    }
    AppendKeyRawJSONPair(json, "Powerups", powerups + "}");

    std::string letters = "{";
    AppendKeyRawJSONPair(letters, "Template",
                         Template("letter_a", {0.5f, 0.5f}, "Letter", "Pickup",
                                  Collider("Circle", {0.5f, 0.5f}, true, false)));
    std::string sprites = "{";
    for (int t = 0; t < EnumCount<LetterType>(); ++t) {
        std::string name = EnumName(static_cast<LetterType>(t));
        AppendKeyValueJSONPair(sprites, name, "letter_" + Lower(name));
    }
    AppendKeyRawJSONPair(letters, "Sprites", sprites + "}");
    AppendKeyRawJSONPair(json, "Letters", letters + "}");
    return NormaliseJSON(json + "}").value_or("");
}

// ---- Tiles ------------------------------------------------------------------------

class Tile {
public:
    explicit Tile(std::string name) { t_.Name = std::move(name); }
    const TileFileRecord& record() const { return t_; }

    // Ground over [x0, x1] at ground level, in long and chunk pieces (at least 2 wide).
    Tile& Floor(float x0, float x1) {
        if (x0 == 0 && x1 == kTile) return Piece(GroundType::GroundFull, 0);
        float x = x0;
        while (x1 - x >= 5) Piece(GroundType::GroundLong, x), x += 5;
        while (x < x1 - 0.001f) {
            // The last chunk is set flush with the end and overlaps the piece before it.
            float left = x + 2 > x1 ? x1 - 2 : x;
            Piece(GroundType::GroundChunk, left);
            x = left + 2;
        }
        return *this;
    }
    Tile& FullFloor() { return Floor(0, kTile); }
    // The heroine starts at x -2 above the first tile: ground under her and behind her
    // to past the left edge of the widest screen.
    Tile& RunStartFloor() { return Piece(GroundType::GroundFull, -2 * kTile).Piece(GroundType::GroundFull, -kTile).FullFloor(); }

    Tile& Platform(GroundType type, float left, float top) {
        Size size = kGroundSizes.at(type);
        t_.Ground.push_back({type, {left + size.w / 2, top - size.h / 2}, 0});
        return *this;
    }
    Tile& Obstacle(ObstacleType type, float centreX, float standOn = 0) {
        Size size = kObstacleSizes.at(type);
        const bool slide = type == ObstacleType::Slide || type == ObstacleType::SlideLong;
        float y = standOn + (slide ? kSlideGap : 0) + size.h / 2;
        t_.Obstacles.push_back({type, {centreX, y}, 0});
        return *this;
    }
    Tile& Row(GummyType type, float x, float y, int amount, float spacing = 1) {
        t_.Gummies.push_back({type, {x, y}, amount, spacing, 0});
        return *this;
    }
    Tile& Arc(GummyType type, float x, float y, int amount, float spacing, float curve) {
        t_.Gummies.push_back({type, {x, y}, amount, spacing, curve});
        return *this;
    }
    // Sweets along the single jump that clears an obstacle at centreX: they show
    // where to take off.
    Tile& JumpArc(float centreX, GummyType type = GummyType::GummyBear) {
        return Arc(type, centreX - 1.3f, 0.6f, 7, 2.6f / 2.4f, 2.5f);
    }
    // ...and along the double jump over a tall one.
    Tile& DoubleArc(float centreX, GummyType type = GummyType::BlueCheesecake) {
        return Arc(type, centreX - 1.8f, 0.8f, 9, 3.6f / 3.2f, 4.6f);
    }
    // A low row the sliding heroine sweeps up.
    Tile& SlideRow(float x0, float x1, GummyType type = GummyType::SilverCoin) {
        int n = static_cast<int>((x1 - x0) / 0.4f) + 1;
        return Row(type, x0, 0.25f, n);
    }
    Tile& Powerup(PowerupType type, float x, float y = 1.0f) {
        t_.Powerups.push_back({type, {x, y}});
        return *this;
    }
    Tile& Letter(LetterType type, float x, float y = 1.2f) {
        t_.Letters.push_back({type, {x, y}});
        return *this;
    }
    Tile& Decal(DecalType type, float x, float y) {
        t_.Decals.push_back({type, {x, y}, 0});
        return *this;
    }

private:
    Tile& Piece(GroundType type, float left) {
        Size size = kGroundSizes.at(type);
        t_.Ground.push_back({type, {left + size.w / 2, kGroundCentreY}, 0});
        return *this;
    }
    TileFileRecord t_;
};

using G = GummyType;
using O = ObstacleType;
using P = GroundType;

// A tile pattern and how hard it is (0 calm .. 5 hardest).
struct Pattern {
    int level;
    Tile tile;
};

std::vector<Pattern> Patterns() {
    std::vector<Pattern> p;
    auto add = [&](int level, Tile tile) { p.push_back({level, std::move(tile)}); };

    // Calm stretches: sweets only.
    add(0, Tile("Calm_Sweets").FullFloor().Row(G::GummyBear, 1.0f, 0.6f, 8).Row(G::GummyBear, 5.5f, 0.6f, 9));
    add(0, Tile("Calm_Arc").FullFloor().Arc(G::GummyBear, 1.0f, 0.6f, 9, 1.0f, 2.0f).Row(G::OrangeCheesecake, 6.0f,
                                                                                           0.6f, 6));
    add(0, Tile("Calm_Coins").FullFloor().Row(G::SilverCoin, 1.0f, 0.6f, 10).Row(G::GoldCoin, 6.0f, 1.2f, 5));
    add(0, Tile("Calm_Steps").FullFloor().Platform(P::PlatformRegular, 3.5f, 1.0f).Row(G::GummyBear, 3.7f, 1.5f, 7)
               .Row(G::GummyBear, 0.8f, 0.6f, 5).Row(G::BlueCheesecake, 7.5f, 0.6f, 4));

    // Level 1: one thing to do.
    add(1, Tile("Hop_Single").FullFloor().Obstacle(O::Jump, 5.5f).JumpArc(5.5f).Row(G::GummyBear, 0.8f, 0.6f, 5));
    add(1, Tile("Hop_Low").FullFloor().Obstacle(O::Jump2, 5.0f).JumpArc(5.0f).Row(G::SilverCoin, 7.5f, 0.6f, 5));
    add(1, Tile("Slide_Single").FullFloor().Obstacle(O::Slide, 5.0f).SlideRow(3.8f, 6.2f).Row(G::GummyBear, 0.8f,
                                                                                               0.6f, 5));
    add(1, Tile("Gap_Small").Floor(0, 4.25f).Floor(5.75f, kTile).JumpArc(5.0f).Row(G::GummyBear, 7.2f, 0.6f, 5));

    // Level 2: two things, or a wider one.
    add(2, Tile("Hop_Double").FullFloor().Obstacle(O::Jump, 3.2f).Obstacle(O::Jump, 7.2f).JumpArc(3.2f).JumpArc(7.2f));
    add(2, Tile("Slide_Long").FullFloor().Obstacle(O::SlideLong, 5.0f).SlideRow(3.4f, 6.6f, G::GoldCoin));
    add(2, Tile("Gap_Medium").Floor(0, 4.0f).Floor(6.0f, kTile).JumpArc(5.0f, G::BlueCheesecake)
               .Row(G::GummyBear, 7.0f, 0.6f, 6));
    add(2, Tile("Hop_Slide").FullFloor().Obstacle(O::Jump, 3.0f).JumpArc(3.0f).Obstacle(O::Slide, 7.2f)
               .SlideRow(6.0f, 8.4f));
    add(2, Tile("Platform_Step").Floor(0, 3.0f).Floor(7.0f, kTile).Platform(P::PlatformRegular, 3.5f, 1.0f)
               .Row(G::OrangeCheesecake, 3.8f, 1.5f, 7).Row(G::GummyBear, 0.8f, 0.6f, 4));

    // Level 3: the double jump.
    add(3, Tile("Tall_Single").FullFloor().Obstacle(O::JumpTall, 5.0f).DoubleArc(5.0f).Row(G::GummyBear, 0.8f, 0.6f, 4));
    add(3, Tile("Tall2_Single").FullFloor().Obstacle(O::JumpTall2, 5.0f).DoubleArc(5.0f, G::OrangeCheesecake));
    add(3, Tile("Gap_Wide").Floor(0, 3.5f).Floor(6.5f, kTile).DoubleArc(5.0f).Row(G::SilverCoin, 7.2f, 0.6f, 6));
    add(3, Tile("Slide_Hop").FullFloor().Obstacle(O::Slide, 2.8f).SlideRow(1.6f, 4.0f).Obstacle(O::Jump2, 7.0f)
               .JumpArc(7.0f));
    add(3, Tile("Platform_Gap").Floor(0, 3.0f).Floor(7.0f, kTile).Platform(P::PlatformShort, 4.25f, 1.0f)
               .Row(G::GummyBear, 4.4f, 1.5f, 4).Arc(G::GoldCoin, 2.0f, 0.8f, 6, 1.0f, 2.0f));

    // Level 4: quicker decisions and combinations.
    add(4, Tile("Tall_Slide").FullFloor().Obstacle(O::JumpTall, 2.8f).DoubleArc(2.8f).Obstacle(O::Slide, 7.4f)
               .SlideRow(6.2f, 8.6f));
    add(4, Tile("Hop_Triple").FullFloor().Obstacle(O::Jump, 1.8f).Obstacle(O::Jump2, 5.0f).Obstacle(O::Jump, 8.2f)
               .JumpArc(5.0f).JumpArc(8.2f, G::BlueCheesecake));
    add(4, Tile("Gap_Platform_High").Floor(0, 2.5f).Floor(7.5f, kTile).Platform(P::PlatformRegular, 3.5f, 1.6f)
               .Row(G::BlueCheesecake, 3.8f, 2.1f, 7)
               // Raised so its last sweet hangs over the platform, not in the gap below it.
               .Arc(G::GummyBear, 0.8f, 1.8f, 9, 3.6f / 3.2f, 3.6f));
    add(4, Tile("Slide_Double").FullFloor().Obstacle(O::Slide, 2.4f).Obstacle(O::SlideLong, 6.6f).SlideRow(1.2f, 3.6f)
               .SlideRow(5.2f, 8.0f, G::GoldCoin));

    // Level 5: everything at once.
    add(5, Tile("Tall_Gap").Floor(0, 5.2f).Floor(7.6f, kTile).Obstacle(O::JumpTall2, 2.4f).DoubleArc(2.4f)
               .JumpArc(6.4f, G::OrangeCheesecake));
    add(5, Tile("Mixed_Rush").FullFloor().Obstacle(O::Jump, 1.6f).Obstacle(O::Slide, 4.6f).Obstacle(O::Jump2, 8.2f)
               .SlideRow(3.4f, 5.8f).JumpArc(8.2f));
    add(5, Tile("Platform_Run").Floor(0, 2.0f).Floor(8.0f, kTile).Platform(P::PlatformShort, 2.6f, 1.0f)
               .Platform(P::PlatformShort, 5.4f, 1.4f).Row(G::GoldCoin, 2.8f, 1.5f, 3).Row(G::GoldCoin, 5.6f, 1.9f, 3)
               .Arc(G::LargeGoldCoin, 4.0f, 1.6f, 2, 2.0f, 0));
    add(5, Tile("Slide_Tall").FullFloor().Obstacle(O::SlideLong, 2.9f).SlideRow(1.6f, 4.4f, G::GoldCoin)
               .Obstacle(O::JumpTall, 7.4f).DoubleArc(7.4f));
    return p;
}

std::vector<Tile> SpecialTiles() {
    std::vector<Tile> t;
    // Run starts: ground under the heroine's start, and a welcome of sweets.
    t.push_back(Tile("Start_Meadow").RunStartFloor().Row(G::GummyBear, 1.0f, 0.6f, 6).Arc(G::GummyBear, 4.5f, 0.6f, 9,
                                                                                           1.0f, 1.6f));
    t.push_back(Tile("Start_Street").RunStartFloor().Row(G::SilverCoin, 1.0f, 0.6f, 8).Row(G::GummyBear, 5.0f, 0.6f, 10));
    // Stage ends, with the finish flag.
    t.push_back(Tile("Finish_End").FullFloor().Decal(DecalType::FinishFlag, 5.0f, 1.0f).Row(G::GoldCoin, 1.0f, 0.6f, 8)
                    .Arc(G::LargeGoldCoin, 6.5f, 0.8f, 3, 2.0f, 1.0f));
    t.push_back(Tile("Checkpoint_Rest").FullFloor().Decal(DecalType::CheckpointFlag, 5.0f, 0.8f)
                    .Row(G::GummyBear, 1.0f, 0.6f, 8).Row(G::BlueCheesecake, 6.5f, 0.6f, 5));
    // Powerups where they help.
    t.push_back(Tile("Power_Energy").FullFloor().Powerup(PowerupType::Energy, 5.0f).Row(G::GummyBear, 1.0f, 0.6f, 6));
    t.push_back(Tile("Power_Magnet").FullFloor().Powerup(PowerupType::Magnet, 2.0f)
                    .Arc(G::GummyBear, 3.5f, 1.4f, 5, 1.0f, 1.5f).Row(G::BlueCheesecake, 5.0f, 2.4f, 4, 1.5f)
                    .Row(G::OrangeCheesecake, 6.0f, 0.4f, 5, 1.5f));
    t.push_back(Tile("Power_Coin").FullFloor().Powerup(PowerupType::Coin, 2.0f).Obstacle(O::Jump, 5.5f)
                    .Obstacle(O::Jump2, 8.3f).JumpArc(5.5f));
    t.push_back(Tile("Power_Sprint").FullFloor().Powerup(PowerupType::Sprint, 3.0f).Row(G::SilverCoin, 4.0f, 0.6f, 14));
    t.push_back(Tile("Power_Giant").FullFloor().Powerup(PowerupType::Giant, 2.0f).Obstacle(O::Jump, 6.0f)
                    .Obstacle(O::Jump, 8.4f).JumpArc(6.0f));
    t.push_back(Tile("Power_Random").FullFloor().Powerup(PowerupType::Random, 5.0f, 1.6f)
                    .Arc(G::GummyBear, 3.0f, 0.6f, 11, 1.0f, 2.4f));
    // Bonus-word letters, each in a calm tile of its own.
    t.push_back(Tile("Letter_N").FullFloor().Letter(LetterType::N, 5.0f).Row(G::GummyBear, 1.0f, 0.6f, 6));
    t.push_back(Tile("Letter_A").FullFloor().Letter(LetterType::A, 5.0f, 1.8f).Arc(G::GummyBear, 3.2f, 0.6f, 9, 1.0f,
                                                                                   2.0f));
    t.push_back(Tile("Letter_U").FullFloor().Letter(LetterType::U, 5.0f).Row(G::SilverCoin, 1.0f, 0.6f, 6));
    // Bonus time: rich in sweets, no hazards.
    t.push_back(Tile("Bonus_Sweets").FullFloor().Row(G::LargeSweetBlue, 1.0f, 0.8f, 4, 5.0f).Row(G::GummyBear, 0.8f,
                                                                                                  1.6f, 22)
                    .Row(G::BlueCheesecake, 0.8f, 2.4f, 22).Row(G::OrangeCheesecake, 0.8f, 3.2f, 22));
    t.push_back(Tile("Bonus_Coins").FullFloor().Row(G::GoldCoin, 0.8f, 0.8f, 22).Row(G::SilverCoin, 0.8f, 1.6f, 22)
                    .Row(G::LargeGoldCoin, 1.5f, 2.6f, 4, 4.5f));
    t.push_back(Tile("Bonus_Arcs").FullFloor().Arc(G::LargeSweetPurple, 1.0f, 1.0f, 3, 7.0f, 2.0f)
                    .Arc(G::GummyBear, 0.8f, 0.6f, 22, 1.0f, 3.0f).Arc(G::LargeSweetOrange, 2.0f, 1.6f, 3, 5.0f, 1.0f)
                    .Row(G::BlueCheesecake, 0.8f, 3.4f, 22));
    // The tutorial. A stop tile holds the heroine 40% of a tile before its own
    // start, so its obstacle stands right after the start.
    t.push_back(Tile("Tutorial_Start").RunStartFloor().Row(G::GummyBear, 1.0f, 0.6f, 10));
    t.push_back(Tile("Tutorial_Run").FullFloor().Arc(G::GummyBear, 2.0f, 0.6f, 9, 1.0f, 1.6f));
    t.push_back(Tile("Tutorial_Stop_Jump").FullFloor().Obstacle(O::Jump, 1.0f).Row(G::GummyBear, 4.0f, 0.6f, 8));
    t.push_back(Tile("Tutorial_Rest_1").FullFloor().Row(G::BlueCheesecake, 1.0f, 0.6f, 8));
    t.push_back(Tile("Tutorial_Stop_Slide").FullFloor().Obstacle(O::Slide, 1.6f).SlideRow(0.8f, 2.4f)
                    .Row(G::GummyBear, 5.0f, 0.6f, 8));
    t.push_back(Tile("Tutorial_Rest_2").FullFloor().Row(G::OrangeCheesecake, 1.0f, 0.6f, 8));
    t.push_back(Tile("Tutorial_Stop_Jump_Double").FullFloor().Obstacle(O::JumpTall, 2.6f)
                    .Arc(G::BlueCheesecake, 1.2f, 1.6f, 6, 1.0f, 1.6f).Row(G::GummyBear, 6.0f, 0.6f, 6));
    t.push_back(Tile("Tutorial_Rest_3").FullFloor().Row(G::GoldCoin, 1.0f, 0.6f, 10));
    t.push_back(Tile("Tutorial_End").FullFloor().Decal(DecalType::FinishFlag, 5.0f, 1.0f).Row(G::GoldCoin, 1.0f, 0.6f, 8));
    return t;
}

// ---- Segments ---------------------------------------------------------------------

struct Library {
    std::map<int, std::vector<std::string>> byLevel;
};

// Picks the n-th tile of a difficulty level, cycling: same inputs, same level.
std::string Pick(const Library& library, int level, int& counter) {
    const auto& list = library.byLevel.at(level);
    return list[static_cast<size_t>(counter++) % list.size()];
}

// Wonder Nanu starts a City run flying: 7 s at 5 units a second takes her past the
// three calm tiles, so a fourth one gives her ground to come down on.
void AddFlightLanding(SegmentFileRecord& s, EnvironmentType environment) {
    if (environment == EnvironmentType::City) s.Tiles.push_back("Calm_Coins");
}

// ---- Stages -----------------------------------------------------------------------
//
// Stages score far more than endless runs: their star tables ask up to 15.5 M.
// A stage plays its own copies of the pattern tiles with richer sweets (a tier
// raises each small sweet one step: gummy bear, blue, orange), and rests between
// its intense stretches that hold a run of sweets on the ground and a treasure
// arc in the air: the heroine who jumps for it earns the third star.

GummyType Richer(GummyType type, int tier) {
    static const GummyType ladder[] = {G::GummyBear, G::BlueCheesecake, G::OrangeCheesecake};
    for (int i = 0; i < 3; ++i) {
        if (ladder[i] == type) return ladder[std::clamp(i + tier, 0, 2)];
    }
    return type;
}

// Tier -1 is leaner: the first stages ask little.
std::string TierName(const std::string& name, int tier) {
    return name + (tier < 0 ? "_L" : "_T" + std::to_string(tier));
}

TileFileRecord Enriched(const TileFileRecord& base, int tier) {
    TileFileRecord t = base;
    t.Name = TierName(base.Name, tier);
    for (GummyRunRecord& run : t.Gummies) run.Type = Richer(run.Type, tier);
    return t;
}

// A rest: sweets on the ground, then a treasure arc whose lowest sweets hang
// above the running heroine's head (1.4): a single jump takes them all.
Tile Rest(int variant, int tier) {
    const GummyType ground = Richer(G::GummyBear, tier), better = Richer(G::BlueCheesecake, tier);
    const GummyType treasure[] = {G::LargeSweetBlue, G::LargeSweetOrange, G::LargeSweetPurple};
    const GummyType big = treasure[std::clamp(tier, 0, 2)];
    Tile t(TierName("Rest_" + std::string(1, static_cast<char>('A' + variant)), tier));
    t.FullFloor();
    switch (variant) {
        case 0:
            t.Row(ground, 0.6f, 0.6f, 11).Arc(big, 5.2f, 1.5f, 3, 2.5f, 0.9f).Row(better, 8.3f, 0.6f, 4);
            break;
        case 1:
            t.Row(better, 0.6f, 0.6f, 8).Arc(ground, 4.1f, 1.5f, 7, 1.6f, 1.0f).Row(ground, 7.6f, 0.6f, 6);
            break;
        default:
            t.Platform(P::PlatformRegular, 4.0f, 1.0f).Row(ground, 0.6f, 0.6f, 8).Row(big, 4.4f, 1.6f, 3, 2.5f)
                .Row(better, 7.8f, 0.6f, 5);
            break;
    }
    return t;
}

struct StagePlan {
    int topLevel;   // the hardest pattern level it plays
    int intense;    // pattern tiles in a row
    int rest;       // calm tiles after each intense stretch
    int cycles;     // intense stretches
    int patternTier;  // sweet richness of its pattern tiles
    int restTier;     // ... and of its start and rests
    bool energy;      // an energy pickup in each rest (long stages)
};

// A stage: a calm start (about 9 s, longer in the City, where she flies first),
// then intense stretches of patterns climbing to the stage's top level, each
// followed by a rest two times its length, then the finish.
SegmentFileRecord Stage(const Library& library, EnvironmentType environment, const std::string& start, int number,
                        const StagePlan& plan) {
    SegmentFileRecord s;
    s.Name = EnumName(environment) + "_Stage_" + (number < 10 ? "0" : "") + std::to_string(number);
    s.Environment = environment;
    s.Type = SegmentType::Stages;
    s.StageNumber = number;
    const int tier = plan.restTier;
    s.Tiles = {TierName(start, tier), TierName("Calm_Sweets", tier), TierName("Calm_Arc", tier)};
    if (environment == EnvironmentType::City) s.Tiles.push_back(TierName("Calm_Coins", tier));
    int counter = number * 3;
    int rest = number;
    for (int c = 0; c < plan.cycles; ++c) {
        // The first stretches warm up below the top level.
        int level = plan.topLevel;
        if (c < plan.cycles / 3) level = std::max(1, plan.topLevel - 2);
        else if (c < plan.cycles - 1) level = std::max(1, plan.topLevel - 1);
        for (int i = 0; i < plan.intense; ++i) {
            s.Tiles.push_back(TierName(Pick(library, level, counter), plan.patternTier));
        }
        for (int i = 0; i < plan.rest; ++i) {
            if (plan.energy && i == 0) s.Tiles.push_back(TierName("Power_Energy", tier));
            else s.Tiles.push_back(Rest(rest++ % 3, tier).record().Name);
        }
    }
    s.Tiles.push_back("Finish_End");
    return s;
}

// An endless run: gentle first, then harder, with rests, powerups and the letters of the bonus word.
SegmentFileRecord Endless(const Library& library, EnvironmentType environment, const std::string& start, int length,
                          bool letters) {
    SegmentFileRecord s;
    s.Name = EnumName(environment) + "_Endless";
    s.Environment = environment;
    s.Type = SegmentType::Endless;
    s.Tiles = {start, "Calm_Sweets", "Calm_Coins"};
    AddFlightLanding(s, environment);
    const std::vector<std::string> extras = letters ? std::vector<std::string>{"Power_Energy", "Letter_N", "Letter_A",
                                                                               "Power_Magnet", "Letter_N", "Letter_U",
                                                                               "Power_Coin", "Power_Random", "Power_Giant"}
                                                    : std::vector<std::string>{"Power_Energy", "Power_Magnet",
                                                                               "Power_Coin", "Power_Random"};
    int counter = static_cast<int>(environment) * 2;
    int calm = static_cast<int>(environment);
    size_t extra = 0;
    int i = 0;
    // About two tiles in three are patterns; spread levels 1 to 5 over them.
    const int patterns = std::max(1, (length - 3) * 2 / 3);
    while (static_cast<int>(s.Tiles.size()) < length) {
        int level = 1 + i * 5 / patterns;
        if (level > 5) level = 5;
        s.Tiles.push_back(Pick(library, level, counter));
        ++i;
        // Rests grow rarer as the run gets harder.
        if (i % (level <= 2 ? 2 : 3) == 0) {
            s.Tiles.push_back(extra < extras.size() ? extras[extra++] : Pick(library, 0, calm));
        }
    }
    return s;
}

SegmentFileRecord Plain(std::string name, EnvironmentType environment, SegmentType type, std::vector<std::string> tiles) {
    SegmentFileRecord s;
    s.Name = std::move(name);
    s.Environment = environment;
    s.Type = type;
    s.Tiles = std::move(tiles);
    return s;
}

bool HasLevelFiles(const std::string& dir) {
    for (std::string_view file : {TilesFileName, SegmentsFileName}) {
        if (engine::Files::ReadText(dir + "/" + std::string(file))) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string dir;
    if (args.size() == 2 && args[0] == "--into") {
        dir = args[1];
        if (HasLevelFiles(dir)) {
            std::fprintf(stderr, "make_levels: %s already holds level files; it writes only into a folder without them\n",
                         dir.c_str());
            return 2;
        }
    } else if (!args.empty() && args.size() <= 2 && args[0] == "--overwrite") {
        dir = args.size() == 2 ? args[1] : "content";
    } else {
        std::fprintf(stderr,
                     "make_levels: the shipped level files are the source of the levels and are edited in the level\n"
                     "editor; this program rebuilds them from scratch and would lose those edits.\n"
                     "  make_levels --overwrite [CONTENT_DIR]   rebuild them anyway\n"
                     "  make_levels --into NEW_DIR              write into a folder without level files\n");
        return 2;
    }
    std::vector<TileFileRecord> tiles;
    Library library;
    for (Pattern& pattern : Patterns()) {
        library.byLevel[pattern.level].push_back(pattern.tile.record().Name);
        tiles.push_back(pattern.tile.record());
    }
    for (Tile& tile : SpecialTiles()) tiles.push_back(tile.record());
    // What stages may play: richer copies of every tile, and the rests.
    std::map<std::string, TileFileRecord> stageTiles;
    for (const TileFileRecord& tile : std::vector<TileFileRecord>(tiles)) {
        for (int tier = -1; tier <= 2; ++tier) stageTiles.emplace(TierName(tile.Name, tier), Enriched(tile, tier));
    }
    for (int tier = -1; tier <= 2; ++tier) {
        for (int variant = 0; variant < 3; ++variant) {
            TileFileRecord rest = Rest(variant, tier).record();
            stageTiles.emplace(rest.Name, rest);
        }
    }

    using E = EnvironmentType;
    using S = SegmentType;
    std::vector<SegmentFileRecord> segments;
    segments.push_back(Endless(library, E::Park, "Start_Meadow", 26, true));
    // Park: from one obstacle per tile at level 1 to level 5 combinations, longer
    // stretches and richer sweets as the star tables climb.
    const StagePlan park[10] = {
        {1, 1, 2, 2, -1, -1, false}, {1, 1, 2, 3, -1, -1, false}, {2, 1, 2, 3, -1, -1, false},
        {2, 1, 2, 5, 1, 0, false},   {3, 2, 4, 3, 0, 0, false},   {3, 2, 4, 3, 1, 0, false},
        {4, 2, 4, 3, 1, 1, false},   {4, 2, 4, 4, 1, 1, false},    {5, 3, 6, 3, 1, 1, true},
        {5, 3, 6, 3, 2, 1, true},
    };
    for (int n = 1; n <= 10; ++n) segments.push_back(Stage(library, E::Park, "Start_Meadow", n, park[n - 1]));
    segments.push_back(Plain("Park_Bonus_Sweets", E::Park, S::BonusTime, {"Bonus_Sweets", "Bonus_Arcs", "Bonus_Sweets"}));
    segments.push_back(Plain("Park_Bonus_Coins", E::Park, S::BonusTime, {"Bonus_Coins", "Bonus_Arcs", "Bonus_Coins"}));
    segments.push_back(Plain("Park_Tutorial", E::Park, S::TutorialOne,
                             {"Tutorial_Start", "Tutorial_Run", "Tutorial_Stop_Jump", "Tutorial_Rest_1",
                              "Tutorial_Stop_Slide", "Tutorial_Rest_2", "Tutorial_Stop_Jump_Double", "Tutorial_Rest_3",
                              "Tutorial_End"}));

    segments.push_back(Endless(library, E::City, "Start_Street", 24, true));
    const StagePlan city[5] = {
        {1, 1, 2, 3, 1, 1, false}, {2, 1, 2, 4, 1, 1, false}, {3, 2, 4, 2, 1, 1, false},
        {4, 2, 4, 3, 1, 1, false}, {5, 3, 6, 3, 1, 1, true},
    };
    for (int n = 1; n <= 5; ++n) segments.push_back(Stage(library, E::City, "Start_Street", n, city[n - 1]));
    segments.push_back(Plain("City_Bonus_Sweets", E::City, S::BonusTime, {"Bonus_Arcs", "Bonus_Sweets", "Bonus_Arcs"}));
    segments.push_back(Plain("City_Bonus_Coins", E::City, S::BonusTime, {"Bonus_Coins", "Bonus_Sweets", "Bonus_Coins"}));

    for (E environment : {E::CityNight, E::Night, E::Snow, E::Suburb, E::Volcano}) {
        segments.push_back(Endless(library, environment,
                                   environment == E::CityNight ? "Start_Street" : "Start_Meadow", 20, false));
    }

    // The stage tiles follow the others, each once, in the order the stages first play them.
    std::set<std::string> written;
    for (const TileFileRecord& tile : tiles) written.insert(tile.Name);
    for (const SegmentFileRecord& segment : segments) {
        for (const std::string& name : segment.Tiles) {
            auto found = stageTiles.find(name);
            if (found != stageTiles.end() && written.insert(name).second) tiles.push_back(found->second);
        }
    }

    bool ok = engine::Files::WriteTextAtomic(dir + "/templates.json", TemplatesText());
    ok = engine::Files::WriteTextAtomic(dir + "/" + std::string(TilesFileName), WriteTilesFile(tiles)) && ok;
    ok = engine::Files::WriteTextAtomic(dir + "/" + std::string(SegmentsFileName), WriteSegmentsFile(segments)) && ok;
    std::printf("make_levels: %zu tiles, %zu segments written to %s%s\n", tiles.size(), segments.size(), dir.c_str(),
                ok ? "" : " (a write FAILED)");
    return ok ? 0 : 1;
}
