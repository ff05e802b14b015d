/*
 * Lays out the start-up picture on one canvas and returns pointers to the parts a caller may need
 * to switch off. Build sets everything up once; afterwards the movement comes from components:
 * animators swap the runners' sprites, RotateMe turns the spinner and ThreeDots extends the
 * caption.
 */
#include "game/ui/loading_screen.hpp"

#include <string>
#include <vector>

#include "engine/render/animator.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/ui/menu_theme.hpp"
#include "game/ui/widgets/three_dots.hpp"

namespace LoadingScreen {
namespace {

using engine::GameObject;
using engine::ui::Image;

// A picture that runs through its frames, as the heroine's sprites do in a run.
void AddRunCycle(Image& image, const std::string& prefix, int frames, float frameRate) {
    // The names are built once and copied into the clip's function, which goes on running after
    // this call has returned.
    std::vector<std::string> names;
    for (int i = 0; i < frames; ++i) names.push_back(prefix + std::to_string(i));
    auto& animator = image.gameObject().AddComponent<engine::Animator>();
    // The length is one full pass: 4 frames at 12 a second last about 0.33 s, at 10 a second 0.4
    // s.
    animator.AddClip({.name = "Run", .loop = true,
                      .custom = [names, frameRate](GameObject& o, float t) {
                          auto* picture = o.GetComponent<Image>();
                          // At 12 frames a second, t = 0.30 gives 3.6, so frame 3; t = 0.34 gives
                          // 4.08, which wraps to frame 0. There must be at least one frame, or the
                          // remainder divides by zero.
                          size_t frame = static_cast<size_t>(t * frameRate) % names.size();
                          if (picture) picture->sprite = names[frame];
                      },
                      .length = static_cast<float>(frames) / frameRate});
}

}  // namespace

Panels Build(engine::Scene& scene) {
    using namespace MenuTheme;
    Panels panels;
    // Order 0 keeps this below the consent form and the message box, whose defaults are 45 and 50.
    GameObject& canvas = engine::ui::CreateCanvas("LoadingCanvas", 0, &scene);

    GameObject& main = CreateScreenRoot("MainPanel", canvas);
    // The 2:1 backdrop covers the 16:9 reference screen and grows to cover wider phones.
    Image& backdrop = CreateBackdrop("Backdrop", main, "background_park");
    Place(backdrop.gameObject(), {0.5f, 0.5f}, {0, 0});
    Image& logo = CreateIcon("Logo", main, "logo", {1000, 391});
    Place(logo.gameObject(), {0.5f, 1}, {0, -60});
    // Returned apart from its panel so it can be hidden while the backdrop stays.
    panels.logo = &logo.gameObject();
    Image& cat = CreateIcon("Cat", main, "cranky_cat_run_0", {220, 220});
    Place(cat.gameObject(), {0.5f, 0}, {-230, 190});
    AddRunCycle(cat, "cranky_cat_run_", 4, 12);
    Image& nanu = CreateIcon("Nanu", main, "cranky_nanu_run_0", {340, 340});
    Place(nanu.gameObject(), {0.5f, 0}, {60, 190});
    AddRunCycle(nanu, "cranky_nanu_run_", 4, 10);
    panels.mainPanel = &main;

    // A root of its own lets the spinner and caption be switched off without the picture.
    GameObject& loading = CreateScreenRoot("LoadingPanel", canvas);
    Image& spinner = CreateIcon("Spinner", loading, "loading_spinner", {110, 110});
    Place(spinner.gameObject(), {1, 0}, {-420, 60});
    spinner.gameObject().AddComponent<RotateMe>().rotationSpeed = 300;
    auto& text = CreatePlacedText("LoadingText", loading, {300, 90}, kHeadingSize, {1, 0}, {-90, 70}, kWhite);
    // Aligned left so the word stays in place while the dots lengthen the line.
    text.alignment = engine::TextAlign::Left;
    text.bold = true;
    text.SetText("Loading");
    // The dots start counting when their object is switched on: set them up first.
    text.gameObject().SetActive(false);
    auto& dots = text.gameObject().AddComponent<ThreeDots>();
    dots.myText = &text;
    dots.prefixText = "Loading";
    text.gameObject().SetActive(true);
    panels.loadingPanel = &loading;
    return panels;
}

}  // namespace LoadingScreen
