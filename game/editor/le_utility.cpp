/*
 * Helpers that walk an item's object tree, or the tiles of the workspace, and act on what they
 * find. An item is made clickable in two steps: EnsureClickable adds a box to an object without
 * colliders, and ApplyMouseSelectorsToObject marks the colliders present at that moment, so the
 * box has to come first. The JSON overloads turn their value into raw text and share one function
 * that writes the pair. The search for an item's instance is built on the workspace walk.
 */
#include "game/editor/le_utility.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/editor/le_instances.hpp"
#include "game/editor/le_main.hpp"
#include "game/editor/le_selectable_object.hpp"
#include "game/level/level_file_writer.hpp"

namespace LEUtility {

void ApplyMouseSelectorsToObject(engine::GameObject* object, LEBaseInstance* instance) {
    if (!object) {
        engine::Log::Info("NullRef: ApplyMouseSelectorsToObject");
        return;
    }
    try {
        for (engine::Collider* collider : object->GetComponentsInChildren<engine::Collider>(true)) {
            engine::GameObject& holder = collider->gameObject();
            // An object with two colliders comes up twice in this loop; the check also keeps it to
            // one marker.
            if (holder.GetComponent<LESelectableObject>()) continue;
            holder.AddComponent<LESelectableObject>().objectInstance = instance;
        }
    } catch (const std::exception&) {
        engine::Log::Info("Exception: ApplyMouseSelectorsToObject");
    }
}

void EnsureClickable(engine::GameObject* object) {
    if (!object || !object->GetComponentsInChildren<engine::Collider>(true).empty()) return;
    engine::Vec3 min, max;
    CalculateColliderBounds(object, min, max);
    // Without sprites both corners are zero, so such an object gets no box.
    if (max.x <= min.x || max.y <= min.y) return;
    // The box is in the object's frame (scaled with it): centre it on the sprites.
    engine::Vec3 at = object->transform().position();
    engine::Vec3 scale = object->transform().lossyScale();
    // Dividing by the scale turns world lengths into the object's own: sprites 2 wide at a scale
    // of 0.5 need a box 4 wide. A scale close to zero counts as 1, which avoids a huge or infinite
    // box.
    const float sx = std::abs(scale.x) > 1e-4f ? std::abs(scale.x) : 1, sy = std::abs(scale.y) > 1e-4f ? std::abs(scale.y) : 1;
    auto& box = object->AddComponent<engine::BoxCollider>(engine::Vec2((max.x - min.x) / sx, (max.y - min.y) / sy));
    box.offset = {((min.x + max.x) / 2 - at.x) / sx, ((min.y + max.y) / 2 - at.y) / sy};
    box.isTrigger = true;
}

void CalculateColliderBounds(const engine::GameObject* object, engine::Vec3& min, engine::Vec3& max) {
    min = max = {};
    if (!object) return;
    bool any = false;
    for (auto* renderer : object->GetComponentsInChildren<engine::SpriteRenderer>()) {
        engine::Rect r = renderer->bounds();
        // The first sprite replaces the zero corners; merging it with them would stretch a box
        // from x 5 to 6 into one from 0 to 6.
        if (!any) {
            min = {r.x, r.y, 0};
            max = {r.x + r.w, r.y + r.h, 0};
            any = true;
            continue;
        }
        min.x = std::min(min.x, r.x), min.y = std::min(min.y, r.y);
        max.x = std::max(max.x, r.x + r.w), max.y = std::max(max.y, r.y + r.h);
    }
}

namespace {
// The value goes in as it stands, so callers must already have quoted it if it is a string.
void Append(std::string_view key, const std::string& raw, std::string& text, bool comma) {
    text += LevelJson::QuoteJSONString(key);
    text += ": ";
    text += raw;
    if (comma) text += ",";
}
}  // namespace

void AppendKeyValueJSONPair(std::string_view key, const std::string& value, std::string& text, bool comma) {
    Append(key, LevelJson::QuoteJSONString(value), text, comma);
}
void AppendKeyValueJSONPair(std::string_view key, int value, std::string& text, bool comma) {
    Append(key, std::to_string(value), text, comma);
}
void AppendKeyValueJSONPair(std::string_view key, float value, std::string& text, bool comma) {
    Append(key, LevelJson::NumberToJSON(value), text, comma);
}
void AppendKeyValueJSONPair(std::string_view key, engine::Vec2 value, std::string& text, bool comma) {
    Append(key, LevelJson::QuoteJSONString(LevelJson::Vector2ToJSON(value)), text, comma);
}
// Pass text as a std::string: a bare string literal converts to bool first and would end up in
// this overload.
void AppendKeyValueJSONPair(std::string_view key, bool value, std::string& text, bool comma) {
    Append(key, value ? "true" : "false", text, comma);
}

std::string Vector2ToJSON(engine::Vec2 value) { return LevelJson::Vector2ToJSON(value); }

engine::Vec2 JSONToVector2(std::string_view text) { return LevelJson::JSONToVector2(text).value_or(engine::Vec2{}); }

namespace {
// The lists must hold no null entries. A new kind of item needs its own loop here, or
// InstanceOfItem cannot find it.
void VisitTile(LETileInstance& tile, const std::function<void(LEBaseInstance&)>& visit) {
    for (auto& i : tile.groundInstances) visit(*i);
    for (auto& i : tile.decalInstances) visit(*i);
    for (auto& i : tile.gummyInstances) visit(*i);
    for (auto& i : tile.obstacleInstances) visit(*i);
    for (auto& i : tile.powerupInstances) visit(*i);
    for (auto& i : tile.letterInstances) visit(*i);
}
}  // namespace

void ForEachItemInstance(const LEMain& main, const std::function<void(LEBaseInstance&)>& visit) {
    if (LETileInstance* tile = main.WorkspaceTile()) VisitTile(*tile, visit);
    if (LESegmentInstance* segment = main.WorkspaceSegment()) {
        for (auto& tile : segment->tileInstances) VisitTile(*tile, visit);
    }
}

LEBaseInstance* InstanceOfItem(const LEMain& main, const LEItemRef& item) {
    LEBaseInstance* found = nullptr;
    ForEachItemInstance(main, [&](LEBaseInstance& instance) {
        // The walk cannot be stopped early, so once there is a match the remaining calls return at
        // once and the first match wins.
        if (found) return;
        if (auto of = ItemOfInstance(&instance); of && of->item == item) found = &instance;
    });
    return found;
}

}  // namespace LEUtility
