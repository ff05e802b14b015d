/*
 * Keeps four yes/no settings as saved values and tells listeners when one changes. Each value is a
 * function-local static, built with its key and default on first use, and all the setters go
 * through Set. The key strings name the stored entries, so renaming one would lose the player's
 * choice.
 */
#include "game/services/player_options.hpp"

#include "game/progression/save_data.hpp"

namespace PlayerOptions {
namespace {
SaveData::KWSaveBool& ReduceFlashingValue() {
    static SaveData::KWSaveBool value("ReduceFlashing", false);
    return value;
}
SaveData::KWSaveBool& ObstacleOutlineValue() {
    static SaveData::KWSaveBool value("HighContrastObstacles", false);
    return value;
}
SaveData::KWSaveBool& ShowGhostValue() {
    static SaveData::KWSaveBool value("ShowGhost", true);
    return value;
}
SaveData::KWSaveBool& FullscreenValue() {
    static SaveData::KWSaveBool value("Fullscreen", false);
    return value;
}
void Set(SaveData::KWSaveBool& value, bool on) {
    // Setting the present value again neither saves nor notifies. A real change is stored before
    // the event, so listeners already read the new value.
    if (value.Get() == on) return;
    value.Set(on);
    changed().Invoke();
}
}  // namespace

bool ReduceFlashing() { return ReduceFlashingValue().Get(); }
void SetReduceFlashing(bool on) { Set(ReduceFlashingValue(), on); }
bool ObstacleOutline() { return ObstacleOutlineValue().Get(); }
void SetObstacleOutline(bool on) { Set(ObstacleOutlineValue(), on); }
bool ShowGhost() { return ShowGhostValue().Get(); }
void SetShowGhost(bool on) { Set(ShowGhostValue(), on); }
bool Fullscreen() { return FullscreenValue().Get(); }
void SetFullscreen(bool on) { Set(FullscreenValue(), on); }

engine::Event<>& changed() {
    static engine::Event<> event;
    return event;
}

}  // namespace PlayerOptions
