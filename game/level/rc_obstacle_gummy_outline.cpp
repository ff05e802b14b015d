#include "game/level/rc_obstacle_gummy_outline.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "game/progression/kw_remote_config_data.hpp"
#include "game/services/player_options.hpp"

void RCObstacleGummyOutline::OnEnable() {
    if (!rendererToChange) {
        rendererToChange = gameObject().GetComponent<engine::SpriteRenderer>();
        if (!rendererToChange) rendererToChange = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    }
    if (!rendererToChange) return;
    auto& config = KWRemoteConfigData::Instance();
    // A player who finds obstacles hard to see has them outlined, light around dark,
    // whatever the remote value.
    bool highContrast = isObstacleOrCollectable && PlayerOptions::ObstacleOutline();
    rendererToChange->outline =
        highContrast || (isObstacleOrCollectable ? config.OutlineObstacles() : config.OutlineCollectables());
    rendererToChange->brightOutline = highContrast;
}
