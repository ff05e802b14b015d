#pragma once
// Small operations the editor's scene code shares: binding click markers to an
// instance's colliders, an object's outline, the editor's JSON text pieces, and
// finding the item instances shown in the workspace.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/scene/game_object.hpp"
#include "game/editor/le_history.hpp"

class LEBaseInstance;
class LEMain;

namespace LEUtility {

// Puts a marker naming instance on every collider of object and its children that
// has none (an existing marker keeps its instance). Failures are logged, never thrown.
void ApplyMouseSelectorsToObject(engine::GameObject* object, LEBaseInstance* instance);
// Gives object a trigger box over its sprites when it has no collider at all, so
// every item can be clicked.
void EnsureClickable(engine::GameObject* object);

// The box around every sprite under object, world units; zeros when there is none.
void CalculateColliderBounds(const engine::GameObject* object, engine::Vec3& min, engine::Vec3& max);

// One "key": value pair of the editor's JSON text, a comma after it when asked.
void AppendKeyValueJSONPair(std::string_view key, const std::string& value, std::string& text, bool includeTrailingComma);
void AppendKeyValueJSONPair(std::string_view key, int value, std::string& text, bool includeTrailingComma);
void AppendKeyValueJSONPair(std::string_view key, float value, std::string& text, bool includeTrailingComma);
void AppendKeyValueJSONPair(std::string_view key, engine::Vec2 value, std::string& text, bool includeTrailingComma);
void AppendKeyValueJSONPair(std::string_view key, bool value, std::string& text, bool includeTrailingComma);
std::string Vector2ToJSON(engine::Vec2 value);
// (0, 0) for text that is not two numbers.
engine::Vec2 JSONToVector2(std::string_view text);

// Every item instance in the workspace (decals too), tile by tile.
void ForEachItemInstance(const LEMain& main, const std::function<void(LEBaseInstance&)>& visit);
// The instance in the workspace that shows the record; null when none does.
LEBaseInstance* InstanceOfItem(const LEMain& main, const LEItemRef& item);

}  // namespace LEUtility
