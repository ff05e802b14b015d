#pragma once
// The items a tile holds, as the game reads them from the tiles file. Plain data;
// positions are relative to the tile's origin, rotations in degrees about z.
#include <vector>

#include "engine/core/math.hpp"
#include "game/core/enums.hpp"

struct GroundData {
    GroundType Type = GroundType::GroundChunk;
    engine::Vec2 Position;
    float Rotation = 0;
};

struct DecalData {
    DecalType Type = DecalType::Arrow;
    engine::Vec2 Position;
    float Rotation = 0;
};

struct ObstacleData {
    ObstacleType Type = ObstacleType::Jump;
    engine::Vec2 Position;
    float Rotation = 0;
};

// One run of sweets or coins: every sweet's final position, in the editor's order.
struct GummyData {
    GummyType Type = GummyType::GummyBear;
    std::vector<engine::Vec2> Locations;
};

struct PowerupData {
    PowerupType Type = PowerupType::Random;
    engine::Vec2 Position;
};

struct LetterData {
    LetterType Type = LetterType::A;
    engine::Vec2 Position;
};
