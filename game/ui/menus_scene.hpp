#pragma once
// Builds the menus of a scene: the screens on one canvas, the message box, the
// consent form, the placeholder adverts and the frame-rate overlay.
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class IMenuManager;

namespace MenusScene {

// Every screen of this unit, wired into the manager (main scene).
void BuildMenus(engine::Scene& scene, IMenuManager& manager);
// The consent form on a first launch, the message box and the advert screens (loading scene).
// hiddenUnderConsent: parts of the loading screen that would show through the consent form.
void BuildLoadingMenus(engine::Scene& scene, std::vector<engine::GameObject*> hiddenUnderConsent = {});

}  // namespace MenusScene
