#include "game/level/stage_score.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/game_constants.hpp"
#include "game/level/level_walk.hpp"
#include "game/progression/character_data.hpp"

namespace StageScore {
namespace {

namespace GC = GameConstants;

// The run starts with the heroine 2 units before the first tile and the tile
// timer three tenths in, so the "End" tile becomes hers 0.3 of a tile and 2 units
// before its start; the level end's fade then lasts half a second.
constexpr float kStartX = -2.0f;
constexpr float kEndBeforeOrigin = 0.3f * GC::TileWidth - kStartX - 0.5f * GC::PlayerRunSpeed;
// Frenzy and the magnet pull what comes within this far ahead.
constexpr float kPullAhead = 6.5f;
constexpr int kLetterPoints = 30000;
constexpr float kEnergyPerPickup = 10.0f;
// The black cat flies 0.4 ahead of her and changes a sweet 4.5 to 9 ahead of itself.
constexpr float kCatAhead = 0.4f, kFishFrom = 4.5f, kFishTo = 9.0f;
constexpr float kCatEvery = 8.0f, kCatAbilityTime = 4.0f, kCatRetry = 1.0f;
// How high Wonder Nanu's flight takes her body's top: lifted at 2 u/s below 0.7,
// at a quarter of her gravity.
constexpr float kFlightTop = 0.7f + 2.0f * 2.0f / (2.0f * 9.81f * 0.5f) + 0.351f + 0.449f;

// The robot's volley: it rises for 0.3 s, then fires one missile after another,
// 0.333 s each, while its 5 s last; each lands 3 ahead of the robot, 0.4 ahead of her.
constexpr float kVolleyRise = 0.3f, kMissileFlight = 0.333f, kMissileReach = 3.4f;
constexpr int kMissilesPerVolley = 15;

bool IsCoin(GummyType t) {
    return t == GummyType::SilverCoin || t == GummyType::GoldCoin || t == GummyType::LargeGoldCoin;
}

int BasePoints(GummyType t) {
    switch (t) {
        case GummyType::GummyBear: return GC::GummyBearScoreMultiplier;
        case GummyType::BlueCheesecake: return GC::BlueCheesecakeScoreMultiplier;
        case GummyType::OrangeCheesecake: return GC::OrangeCheesecakeScoreMultiplier;
        case GummyType::SilverCoin: return GC::SilverCoinScoreMultiplier;
        case GummyType::GoldCoin: return GC::GoldCoinScoreMultiplier;
        case GummyType::LargeGoldCoin: return GC::GoldCoinLargeScoreMultiplier;
        case GummyType::LargeSweetBlue: return GC::LargeSweetBlueScoreMultiplier;
        case GummyType::LargeSweetOrange: return GC::LargeSweetOrangeMultiplier;
        case GummyType::LargeSweetPurple: return GC::LargeSweetPurpleMultiplier;
    }
    return 0;
}

float Radius(const TemplateDescription* d) { return LevelWalk::PickupRadius(d); }

int Health(const CatalogueEntry& entry, int level) {
    if (entry.healthValues.empty()) return 100;
    return entry.healthValues[static_cast<size_t>(std::clamp(level, 1, static_cast<int>(entry.healthValues.size())) - 1)];
}

struct Span {
    float from, to;
    bool Holds(float x) const { return x > from && x <= to; }
};

Result ScoreCrankyNanu(const Layout& layout, const CharacterCatalogue& catalogue, int level, int petLevel) {
    const auto& pickups = layout.pickups;
    const float speed = GC::PlayerRunSpeed;
    // Frenzy: the 175th sweet she touches outside it starts it; for 7 s she pulls
    // everything ahead, reachable or not, at her multiplier.
    std::vector<Span> frenzy;  // where it runs
    int counter = 0;
    for (const PlacedPickup& p : pickups) {
        if (!frenzy.empty() && p.position.x <= frenzy.back().to + kPullAhead) continue;
        if (!p.reachable || p.kind != PlacedPickup::Kind::Gummy || IsCoin(p.gummy)) continue;
        if (++counter >= GC::GummiesToFrenzy) {
            frenzy.push_back({p.position.x, p.position.x + GC::FrenzyMaxTime * speed});
            counter = 0;
        }
    }
    auto frenzyAt = [&](float x) -> const Span* {
        for (const Span& s : frenzy) {
            if (s.Holds(x)) return &s;
        }
        return nullptr;
    };
    auto pulled = [&](float x) {
        for (const Span& s : frenzy) {
            if (x > s.from && x <= s.to + kPullAhead) return true;
        }
        return false;
    };
    // The cat: every 8 s of charge the nearest gummy bear or blue cheesecake in its
    // range becomes a fish cookie; it waits while Frenzy runs.
    std::vector<bool> fish(pickups.size(), false);
    const float endTime = (layout.endX - kStartX) / speed;
    for (float fire = kCatEvery; fire < endTime;) {
        if (const Span* s = frenzyAt(kStartX + fire * speed)) fire = (s->to - kStartX) / speed;
        float tryAt = fire;
        for (; tryAt < fire + kCatAbilityTime; tryAt += kCatRetry) {
            const float cat = kStartX + tryAt * speed + kCatAhead;
            int nearest = -1;
            for (size_t i = 0; i < pickups.size(); ++i) {
                const PlacedPickup& p = pickups[i];
                const float ahead = p.position.x - cat;
                if (p.kind != PlacedPickup::Kind::Gummy || fish[i] || ahead < kFishFrom || ahead > kFishTo) continue;
                if (p.gummy != GummyType::GummyBear && p.gummy != GummyType::BlueCheesecake) continue;
                if (pulled(p.position.x)) continue;
                nearest = static_cast<int>(i);
                break;  // by x: the first in range is the nearest
            }
            if (nearest >= 0) {
                fish[static_cast<size_t>(nearest)] = true;
                break;
            }
        }
        fire += kCatEvery;
    }

    const float multiplier = CharacterData::FrenzyScoreModifierForLevel(level);
    const int fishPoints = CharacterData::CatPickupScoreMultiplierForLevel(petLevel);
    Result result;
    result.seconds = endTime;
    result.energy = static_cast<float>(Health(catalogue.crankyNanu, level));
    long long total = 0;
    for (size_t i = 0; i < pickups.size(); ++i) {
        const PlacedPickup& p = pickups[i];
        const bool inFrenzy = frenzyAt(p.position.x) != nullptr;
        if (!p.reachable && !(p.kind == PlacedPickup::Kind::Gummy && pulled(p.position.x))) continue;
        switch (p.kind) {
            case PlacedPickup::Kind::Letter: total += kLetterPoints; break;
            case PlacedPickup::Kind::Powerup:
                if (p.powerup == PowerupType::Energy) result.energy += kEnergyPerPickup;
                break;
            case PlacedPickup::Kind::Gummy:
                if (fish[i]) total += fishPoints;
                else total += inFrenzy ? static_cast<int>(static_cast<float>(BasePoints(p.gummy)) * multiplier)
                                       : BasePoints(p.gummy);
                break;
        }
    }
    result.best = static_cast<int>(std::min<long long>(total, 2147483647));
    return result;
}

Result ScoreWonderNanu(const Layout& layout, const CharacterCatalogue& catalogue, int level, int petLevel) {
    // She flies from the start for 7 s at 5 u/s, then runs 28 s at 3.5, and so on;
    // in flight every sweet low enough is hers and is worth her flight bonus more.
    struct Leg {
        float t, x, speed;
        bool flying;
    };
    std::vector<Leg> legs;
    for (float t = 0, x = kStartX; x < layout.endX;) {
        const bool flying = legs.empty() || !legs.back().flying;
        const float seconds = flying ? GC::IronNanuMaxTime : GC::IronNanuActivateTime;
        const float speed = flying ? GC::IronNanuFlyingSpeed : GC::PlayerRunSpeed;
        legs.push_back({t, x, speed, flying});
        t += seconds;
        x += seconds * speed;
    }
    auto legAtX = [&](float px) -> const Leg& {
        size_t i = 0;
        while (i + 1 < legs.size() && legs[i + 1].x < px) ++i;
        return legs[i];
    };
    auto xAt = [&](float t) {
        size_t i = 0;
        while (i + 1 < legs.size() && legs[i + 1].t <= t) ++i;
        return legs[i].x + (t - legs[i].t) * legs[i].speed;
    };
    auto flying = [&](float px) { return px > kStartX && legAtX(px).flying; };
    const Leg& last = legAtX(layout.endX);
    const int petBonus = CharacterData::RobotSweetBonusForLevel(petLevel);
    const int flightBonus = CharacterData::FlightBonusForLevel(level);
    auto sweet = [&](GummyType type, float px) {
        return BasePoints(type) + (IsCoin(type) ? 0 : petBonus + (flying(px) ? flightBonus : 0));
    };
    Result result;
    result.seconds = last.t + (layout.endX - last.x) / last.speed;
    result.energy = static_cast<float>(Health(catalogue.wonderNanu, level));
    long long total = 0;
    for (const PlacedPickup& p : layout.pickups) {
        const bool inFlight = flying(p.position.x);
        const bool low = p.position.y - p.radius <= kFlightTop;
        switch (p.kind) {
            case PlacedPickup::Kind::Letter:
                if (p.reachable || (inFlight && low)) total += kLetterPoints;
                break;
            case PlacedPickup::Kind::Powerup:  // passed by in flight
                if (p.reachable && !inFlight && p.powerup == PowerupType::Energy) result.energy += kEnergyPerPickup;
                break;
            case PlacedPickup::Kind::Gummy:
                if (p.reachable || (inFlight && low)) total += sweet(p.gummy, p.position.x);
                break;
        }
    }
    // The robot's volleys: at the start and every interval of its level, 15
    // missiles over 5 s, each bursting into at least two gummy bears 3.4 ahead of
    // her, low enough to run or jump through.
    const float interval = CharacterData::RobotMissileIntervalForLevel(petLevel);
    for (float volley = 0; volley < result.seconds; volley += interval) {
        for (int k = 0; k < kMissilesPerVolley; ++k) {
            const float burst = xAt(volley + kVolleyRise + static_cast<float>(k + 1) * kMissileFlight) + kMissileReach;
            if (burst < layout.endX) total += 2 * sweet(GummyType::GummyBear, burst);
        }
    }
    result.best = static_cast<int>(std::min<long long>(total, 2147483647));
    return result;
}

}  // namespace

Layout LayOut(const SegmentFileEntry& stage, const TemplateCatalog& catalog, ReachCache& cache) {
    Layout layout;
    layout.environment = stage.environment;
    const float width = GC::TileWidth;
    const auto& tiles = stage.data.Tiles;
    for (size_t k = 0; k < tiles.size(); ++k) {
        const TileData& tile = *tiles[k];
        std::vector<PlacedPickup> local;
        for (const GummyData& run : tile.gummyData) {
            const float r = Radius(catalog.GetGummyTemplate(run.Type));
            for (engine::Vec2 at : run.Locations) {
                PlacedPickup p;
                p.position = at;
                p.radius = r;
                p.gummy = run.Type;
                local.push_back(p);
            }
        }
        for (const PowerupData& powerup : tile.powerupData) {
            PlacedPickup p;
            p.kind = PlacedPickup::Kind::Powerup;
            p.position = powerup.Position;
            p.radius = Radius(catalog.GetPowerupTemplate(powerup.Type));
            p.powerup = powerup.Type;
            local.push_back(p);
        }
        for (const LetterData& letter : tile.letterData) {
            PlacedPickup p;
            p.kind = PlacedPickup::Kind::Letter;
            p.position = letter.Position;
            p.radius = Radius(catalog.GetLetterTemplate());
            local.push_back(p);
        }
        auto key = std::make_pair(tile.Name, static_cast<int>(stage.environment));
        auto found = cache.find(key);
        if (found == cache.end()) {
            std::vector<LevelWalk::Pickup> circles;
            for (const PlacedPickup& p : local) circles.push_back({p.position, p.radius});
            const LevelWalk::Geometry geometry = LevelWalk::BuildGeometry(tile, catalog, stage.environment);
            found = cache.emplace(key, LevelWalk::Reachable(geometry, circles, 0, width)).first;
        }
        const float origin = static_cast<float>(k) * width;
        for (size_t i = 0; i < local.size(); ++i) {
            local[i].reachable = i < found->second.size() && found->second[i];
            local[i].position.x += origin;
            layout.pickups.push_back(local[i]);
        }
    }
    layout.endX = tiles.empty() ? 0 : static_cast<float>(tiles.size() - 1) * width - kEndBeforeOrigin;
    std::erase_if(layout.pickups, [&](const PlacedPickup& p) { return p.position.x >= layout.endX; });
    std::stable_sort(layout.pickups.begin(), layout.pickups.end(),
                     [](const PlacedPickup& a, const PlacedPickup& b) { return a.position.x < b.position.x; });
    return layout;
}

Result Score(const Layout& layout, const CharacterCatalogue& catalogue, int heroineLevel, int petLevel) {
    if (layout.environment == EnvironmentType::City) return ScoreWonderNanu(layout, catalogue, heroineLevel, petLevel);
    return ScoreCrankyNanu(layout, catalogue, heroineLevel, petLevel);
}

}  // namespace StageScore
