/*
 * Builds one stretch of the level from its data, a category per update, and takes it down once the
 * player has left it behind. Ground, decals and obstacles are drawn from the object pool, while
 * sweets, powerups and letters come from spawn functions held by the tile controller. Apart from
 * the sweets, pieces hang under the tile's mesh object and are listed so that DestroyTile can hand
 * them back. Reuse then gives the same tile new data and a new mesh. ReservePieces belongs before
 * play: it sizes the pool and the lists for the tiles to come.
 */
#include "game/level/tile.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/core/game_constants.hpp"
#include "game/core/temp_data.hpp"
#include "game/level/decal_templates.hpp"
#include "game/level/ground_templates.hpp"
#include "game/level/obstacle_templates.hpp"
#include "game/level/tile_controller.hpp"
#include "game/services/kw_pooling_manager.hpp"

namespace {

// Without a controller the spawn functions are empty, so callers test the function they need and
// need no null check on the controller.
const TileContentSources& Sources() {
    static const TileContentSources none;
    auto* controller = TileController::Instance();
    return controller ? controller->contentSources : none;
}

}  // namespace

// Sets this tile's own back link; previous->NextTile is not touched. The mesh must exist before
// MakeRoom, which reserves its child slots.
Tile::Tile(engine::Vec2 position, TileData data, Tile* previous)
    : Data(std::move(data)), TilePosition(position), PreviousTile(previous) {
    deactivatePosition = TilePosition.x + DeactivateDistance;
    TileMesh = &engine::GameObject::Create(Data.Name);
    TileMesh->transform().SetLocalPosition({TilePosition.x, TilePosition.y, 0});
    MakeRoom();
}

Tile::~Tile() { Unlink(); }

// Each link is cleared only if it still points here, since a neighbour may already be joined to
// another tile. The two neighbours are not joined to each other.
void Tile::Unlink() {
    // Neighbours must not keep a pointer to a tile that is gone.
    if (PreviousTile && PreviousTile->NextTile == this) PreviousTile->NextTile = nullptr;
    if (NextTile && NextTile->PreviousTile == this) NextTile->PreviousTile = nullptr;
    if (TempData::playerCurrentTile == this) TempData::playerCurrentTile = nullptr;
    PreviousTile = NextTile = nullptr;
}

// Expects a tile that DestroyTile has emptied: the lists are cleared without returning their
// pieces, and TileMesh is overwritten without destroying the old mesh. Unlink comes first because
// it needs the old links. After the swap, data holds the old contents, which go to
// GiveBackTileRoom.
void Tile::Reuse(engine::Vec2 position, TileData&& data, Tile* previous) {
    Unlink();
    std::swap(Data, data);
    GiveBackTileRoom(std::move(data));
    TilePosition = position;
    PreviousTile = previous;
    NextTile = nullptr;
    hasVisited = false;
    TileGround.clear();
    TileDecal.clear();
    TileObstacle.clear();
    TilePowerups.clear();
    TileLetters.clear();
    TileGummies.clear();
    createStage = CreationStage::Start;
    deactivatePosition = TilePosition.x + DeactivateDistance;
    TileMesh = &engine::GameObject::Create(Data.Name);
    TileMesh->transform().SetLocalPosition({TilePosition.x, TilePosition.y, 0});
    MakeRoom();
}

// Reserves for the larger of this tile's counts and the highest ones ReservePieces has seen: with
// room.grounds at 5, a tile of 3 still gets 5. Later data then fits without the lists growing.
// Sweets are left out of the child count because they are not parented.
void Tile::MakeRoom() {
    size_t grounds = std::max(room.grounds, Data.groundData.size());
    size_t decals = std::max(room.decals, Data.decalData.size());
    size_t obstacles = std::max(room.obstacles, Data.obstacleData.size());
    size_t powerups = std::max(room.powerups, Data.powerupData.size());
    size_t letters = std::max(room.letters, Data.letterData.size());
    TileGround.reserve(grounds);
    TileDecal.reserve(decals);
    TileObstacle.reserve(obstacles);
    TilePowerups.reserve(powerups);
    TileLetters.reserve(letters);
    TileMesh->transform().ReserveChildren(grounds + decals + obstacles + powerups + letters);
}

// Finds, for each template, the most copies that any tilesAtOnce neighbouring tiles need together,
// and tops the pool up to that number. Templates are looked up for TempData::currentEnvironment,
// so it must be set before the call.
void Tile::ReservePieces(const std::vector<TileDataPtr>& tiles, int tilesAtOnce) {
    auto* pool = KWPoolingManager::Manager();
    auto* grounds = GroundTemplates::Instance();
    auto* decals = DecalTemplates::Instance();
    auto* obstacles = ObstacleTemplates::Instance();
    if (!pool || tiles.empty()) return;
    EnvironmentType environment = TempData::currentEnvironment;
    std::vector<std::vector<const engine::GameObject*>> piecesOf;
    for (const TileDataPtr& tile : tiles) {
        // Added even for a null tile, so that the positions in piecesOf match those in tiles.
        auto& pieces = piecesOf.emplace_back();
        if (!tile) continue;
        room.grounds = std::max(room.grounds, tile->groundData.size());
        room.decals = std::max(room.decals, tile->decalData.size());
        room.obstacles = std::max(room.obstacles, tile->obstacleData.size());
        room.powerups = std::max(room.powerups, tile->powerupData.size());
        room.letters = std::max(room.letters, tile->letterData.size());
        if (grounds) {
            for (const GroundData& g : tile->groundData) {
                pieces.push_back(grounds->GetGroundTemplate(g.Type, environment));
            }
        }
        if (decals) {
            for (const DecalData& d : tile->decalData) pieces.push_back(decals->GetDecalTemplate(d.Type));
        }
        if (obstacles) {
            for (const ObstacleData& o : tile->obstacleData) {
                pieces.push_back(obstacles->GetObstacleTemplate(o.Type, environment));
            }
        }
    }
    std::vector<std::pair<const engine::GameObject*, int>> most;
    size_t count = piecesOf.size();
    // Capped at the number of tiles so that no tile is counted twice in one window; a tilesAtOnce
    // below 1 counts as 1.
    size_t window = std::min(count, static_cast<size_t>(std::max(tilesAtOnce, 1)));
    for (size_t start = 0; start < count; ++start) {
        std::vector<std::pair<const engine::GameObject*, int>> here;
        for (size_t k = 0; k < window; ++k) {
            // The modulo treats the tiles as a ring, the last followed by the first. With 2, 0 and
            // 1 copies and a window of 2, the sums are 2, 1 and 3, so 3 are needed; a pool holding
            // 1 gets 2 more.
            for (const engine::GameObject* asset : piecesOf[(start + k) % count]) {
                if (!asset) continue;
                auto it = std::find_if(here.begin(), here.end(), [asset](const auto& e) { return e.first == asset; });
                if (it == here.end()) {
                    here.emplace_back(asset, 1);
                } else {
                    ++it->second;
                }
            }
        }
        for (const auto& [asset, n] : here) {
            auto it = std::find_if(most.begin(), most.end(), [asset](const auto& e) { return e.first == asset; });
            if (it == most.end()) {
                most.emplace_back(asset, n);
            } else {
                it->second = std::max(it->second, n);
            }
        }
    }
    for (const auto& [asset, n] : most) {
        int have = pool->CountOfTemplateType(asset);
        if (have < n) pool->ExpandPool(asset, n - have, true);
    }
}

void Tile::OnUpdate() {
    BuildNextStage();
    // Passing deactivatePosition is not enough: a tile whose right edge is still in view stays,
    // and so does one the player has not visited.
    if (hasVisited && deactivatePosition < TempData::playerCurrentPosition.x && !InView()) DestroyTile();
}

bool Tile::InView() const {
    auto* controller = TileController::Instance();
    return controller && TilePosition.x + GameConstants::TileWidth > controller->viewLeftEdge;
}

// One step per call spreads the work over updates. Start builds nothing, so ground appears on the
// second call and End is reached on the seventh. The stage moves on even if a build step finds no
// templates, so that step is not tried again.
void Tile::BuildNextStage() {
    switch (createStage) {
        case CreationStage::Start: createStage = CreationStage::Ground; break;
        case CreationStage::Ground: BuildGround(); createStage = CreationStage::Decals; break;
        case CreationStage::Decals: BuildDecals(); createStage = CreationStage::Obstacle; break;
        case CreationStage::Obstacle: BuildObstacles(); createStage = CreationStage::Gummy; break;
        case CreationStage::Gummy: BuildGummies(); createStage = CreationStage::Powerup; break;
        case CreationStage::Powerup: BuildPowerups(); createStage = CreationStage::Letter; break;
        case CreationStage::Letter: BuildLetters(); createStage = CreationStage::End; break;
        case CreationStage::End: break;
    }
}

// A null result tells the callers to leave the piece out. Parenting happens in the delayed call,
// which holds a plain pointer to the mesh, so the mesh must still exist when it runs.
PooledObject* Tile::TakeFromPool(const engine::GameObject* asset) const {
    auto* pool = KWPoolingManager::Manager();
    if (!asset || !pool || !TileMesh) return nullptr;
    PooledObject* pooled = pool->CreateObject(asset);
    engine::Transform* mesh = &TileMesh->transform();
    pooled->DelayedCall([pooled, mesh] { pooled->Object->transform().SetParent(mesh, false); });
    return pooled;
}

void Tile::BuildGround() {
    auto* templates = GroundTemplates::Instance();
    if (!templates) return;
    for (const GroundData& ground : Data.groundData) {
        // A missing template is logged by the lookup; the piece is left out.
        if (PooledObject* pooled = TakeFromPool(templates->GetGroundTemplate(ground.Type, TempData::currentEnvironment))) {
            TileGround.emplace_back(pooled, ground, this);
        }
    }
}

void Tile::BuildDecals() {
    auto* templates = DecalTemplates::Instance();
    if (!templates) return;
    for (const DecalData& decal : Data.decalData) {
        if (PooledObject* pooled = TakeFromPool(templates->GetDecalTemplate(decal.Type))) {
            TileDecal.emplace_back(pooled, decal, this);
        }
    }
}

void Tile::BuildObstacles() {
    auto* templates = ObstacleTemplates::Instance();
    if (!templates) return;
    for (const ObstacleData& obstacle : Data.obstacleData) {
        if (PooledObject* pooled =
                TakeFromPool(templates->GetObstacleTemplate(obstacle.Type, TempData::currentEnvironment))) {
            TileObstacle.emplace_back(pooled, obstacle, this);
        }
    }
}

// For objects placed without a parent. With no mesh it adds the plain offset: a tile at (20, 1)
// turns (2, 3) into (22, 4).
engine::Vec3 Tile::ToWorld(engine::Vec2 local) const {
    return TileMesh ? TileMesh->transform().TransformPoint({local.x, local.y, 0})
                    : engine::Vec3{TilePosition.x + local.x, TilePosition.y + local.y, 0};
}

void Tile::BuildGummies() {
    const auto& spawn = Sources().spawnGummy;
    if (!spawn) return;
    for (const GummyData& run : Data.gummyData) {
        for (engine::Vec2 location : run.Locations) {
            // Sweets stay unparented: they outlive the tile until they are collected or passed.
            if (engine::GameObject* sweet = spawn(run.Type)) sweet->transform().SetPosition(ToWorld(location));
        }
    }
}

void Tile::BuildPowerups() {
    const auto& spawn = Sources().spawnPowerup;
    if (!spawn || !TileMesh) return;
    for (const PowerupData& powerup : Data.powerupData) {
        if (engine::GameObject* object = spawn(powerup.Type)) {
            // Parent first, because the local position is measured from the mesh.
            object->transform().SetParent(&TileMesh->transform(), false);
            object->transform().SetLocalPosition({powerup.Position.x, powerup.Position.y, 0});
            TilePowerups.push_back(object);
        }
    }
}

void Tile::BuildLetters() {
    const auto& spawn = Sources().spawnLetter;
    if (!spawn || !TileMesh) return;
    for (const LetterData& letter : Data.letterData) {
        if (engine::GameObject* object = spawn(letter.Type)) {
            object->transform().SetParent(&TileMesh->transform(), false);
            object->transform().SetLocalPosition({letter.Position.x, letter.Position.y, 0});
            TileLetters.push_back(object);
        }
    }
}

// Pieces go back before the mesh they hang under is destroyed. If the controller does not remove
// the tile, the mesh stays and a later update can come here again; the emptied lists keep anything
// from being returned twice.
void Tile::DestroyTile() {
    for (Ground& ground : TileGround) ground.Destroy();
    for (Decal& decal : TileDecal) decal.Destroy();
    for (Obstacle& obstacle : TileObstacle) obstacle.Destroy();
    const auto& sources = Sources();
    for (engine::GameObject* powerup : TilePowerups) {
        if (sources.destroyPowerup) sources.destroyPowerup(powerup);
    }
    for (engine::GameObject* letter : TileLetters) {
        if (sources.destroyLetter) sources.destroyLetter(letter);
    }
    TileGround.clear();
    TileDecal.clear();
    TileObstacle.clear();
    TilePowerups.clear();
    TileLetters.clear();
    engine::GameObject* mesh = TileMesh;
    auto* controller = TileController::Instance();
    // After a successful removal this tile is only kept alive until the controller's pass ends.
    if (controller && controller->RemoveTileFromActiveList(this)) {
        if (mesh) engine::GameObject::Destroy(mesh);
        TileMesh = nullptr;
    }
}

// Swaps obstacles from 0 to 10 units ahead of the player, both ends included, for silver coins:
// with the player at x 30, one at 35 is swapped, those at 29 and 41 are not.
void Tile::SpawnCoinPowerupCoins(engine::Vec3 playerPosition) {
    const auto& spawn = Sources().spawnGummy;
    for (Obstacle& obstacle : TileObstacle) {
        PooledObject* pooled = obstacle.ObstacleObject();
        // Already turned into coins by an earlier powerup: no second grid on top.
        if (!pooled || !pooled->Object || !pooled->Object->activeSelf()) continue;
        float d = pooled->Object->transform().position().x - playerPosition.x;
        if (d < 0 || d > 10) continue;
        if (spawn) {
            for (engine::Vec2 offset : obstacle.GetCoinReplacementLocations(0.4f)) {
                if (engine::GameObject* coin = spawn(GummyType::SilverCoin)) {
                    // The offset is relative to the obstacle and its position to the tile, so both
                    // are added before converting to world space.
                    coin->transform().SetPosition(ToWorld(offset + obstacle.Data().Position));
                }
            }
        }
        // It stays listed and goes back to the pool with the tile.
        pooled->Object->SetActive(false);
    }
}
