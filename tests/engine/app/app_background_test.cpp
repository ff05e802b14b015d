// What a frame shows where nothing is drawn: the first camera's background when it
// clears, otherwise the app's sky blue.
#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/game_object.hpp"
#include "test_support.hpp"

namespace engine {
namespace {

class AppBackground : public testing_support::HeadlessTest {
protected:
    // A headless run draws only the frames that are looked at. Drawing every one here means the
    // pixel read after Step() comes from the frame that step made with the row's cameras.
    bool RenderEveryFrame() const override { return true; }
};

TEST_F(AppBackground, TheFirstCameraThatClearsGivesTheBackgroundElseTheAppsSky) {
    const Color sky = Color::FromRGBA8(135, 206, 235);
    const Color red = Color::FromRGBA8(200, 30, 40);
    const Color green = Color::FromRGBA8(20, 180, 60);
    struct CameraRow {
        int depth;
        bool clears;
        Color background;
    };
    struct Row {
        const char* name;
        std::vector<CameraRow> cameras;
        Color expected;
    };
    // The cameras are made in the order listed, and in the rows with two of them the higher depth
    // comes first, so creation order cannot pass for depth order. In the fourth row red (depth 0)
    // clears first and green (depth 1) over it; going by creation would leave red.
    const Row rows[] = {
        {"no camera", {}, sky},
        {"a camera that clears", {{0, true, red}}, red},
        {"a camera that does not clear", {{0, false, red}}, sky},
        {"the lower depth clears first, the higher one over it", {{1, true, green}, {0, true, red}}, green},
        {"only the higher depth clears", {{1, true, green}, {0, false, red}}, green},
        {"only the lower depth clears", {{1, false, green}, {0, true, red}}, red},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GameObject*> made;
        for (const CameraRow& c : row.cameras) {
            GameObject& o = GameObject::Create("Camera");
            Camera& cam = o.AddComponent<Camera>();
            cam.depth = c.depth;
            cam.clearBackground = c.clears;
            cam.backgroundColor = c.background;
            made.push_back(&o);
        }
        Step();
        Color at = app->renderer().ReadPixel(10, 10);
        EXPECT_EQ(at.R8(), row.expected.R8());
        EXPECT_EQ(at.G8(), row.expected.G8());
        EXPECT_EQ(at.B8(), row.expected.B8());
        // A camera left over could clear the next row's frame too, so this row's go, and a step
        // passes, before the next row makes its own.
        for (GameObject* o : made) GameObject::Destroy(o);
        Step();
    }
}

}  // namespace
}  // namespace engine
