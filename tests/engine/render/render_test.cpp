// Camera mapping and what the headless backend actually draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/immediate_draw.hpp"
#include "engine/render/panel_cache.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/routines/routine_scheduler.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {
namespace {

// A file path serves as a sprite name here, so the tests need no asset folder set up.
const std::string kWhiteSquare = std::string(CRANKY_FIXTURES_DIR) + "/white_square.svg";

// Compares red, green and blue only; alpha is ignored. The default tolerance is about 13 steps of
// 255, enough for rounding in rasterising and blending.
bool Near(Color a, Color b, float tolerance = 0.05f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

TEST(CameraMapping, FollowsTheScreenAspectWithoutStretching) {
    SceneManager::Instance().Reset();
    GameObject& o = GameObject::Create("Camera");
    o.transform().SetPosition({2, 1, -10});
    Camera& cam = o.AddComponent<Camera>();
    struct Row {
        Vec2 screen;
        float pixelsPerUnit;
    };
    // The view is 10 units high whatever the screen: 720 / 10 = 72 and 1080 / 10 = 108 pixels per
    // unit.
    for (Row row : {Row{{1280, 720}, 72}, Row{{1920, 1080}, 108}}) {
        SCOPED_TRACE(row.screen.x);
        Vec2 s = row.screen;
        EXPECT_FLOAT_EQ(cam.PixelsPerUnit(s), row.pixelsPerUnit);
        Vec2 centre = cam.WorldToScreen({2, 1, 0}, s);
        EXPECT_FLOAT_EQ(centre.x, s.x / 2);
        EXPECT_FLOAT_EQ(centre.y, s.y / 2);
        // Top-right corner: 5 up, 5 * 16/9 to the right; one unit is as wide as tall.
        Vec2 corner = cam.WorldToScreen({2 + 5 * 16.0f / 9.0f, 6, 0}, s);
        EXPECT_NEAR(corner.x, s.x, 1e-3f);
        EXPECT_NEAR(corner.y, 0, 1e-3f);
        Vec2 unitX = cam.WorldToScreen({3, 1, 0}, s) - centre;
        Vec2 unitY = cam.WorldToScreen({2, 2, 0}, s) - centre;
        // Screen y grows downwards and world y upwards, hence the sign. Equal lengths mean that
        // nothing is stretched.
        EXPECT_FLOAT_EQ(unitX.x, -unitY.y);
        // There and back again: a screen point turned into a world point must land on the same
        // pixel.
        Vec3 back = cam.ScreenToWorld({100, 200}, s);
        Vec2 again = cam.WorldToScreen(back, s);
        EXPECT_NEAR(again.x, 100, 1e-3f);
        EXPECT_NEAR(again.y, 200, 1e-3f);
        Rect view = cam.ViewRect(s);
        EXPECT_NEAR(view.w, 10 * 16.0f / 9.0f, 1e-4f);
        EXPECT_NEAR(view.h, 10, 1e-4f);
    }
    SceneManager::Instance().Reset();
}

TEST(SpriteCacheRules, PixelsPerUnitByLongestPrefix) {
    auto& cache = SpriteCache::Shared();
    cache.Reset();
    Sprite square(kWhiteSquare);  // a 100 x 100 SVG
    // With no rule set, 100 pixels make one unit. The rules below give 100 / 50 = 2 units, then
    // 100 / 200 = 0.5.
    EXPECT_FLOAT_EQ(square.worldSize().x, 1);
    cache.SetPixelsPerUnit("", 50);
    EXPECT_FLOAT_EQ(square.worldSize().y, 2);
    // Paths are names too; the longer prefix wins over the default.
    cache.SetPixelsPerUnit(kWhiteSquare.substr(0, 5), 200);
    EXPECT_FLOAT_EQ(square.worldSize().x, 0.5f);
    // This name does not share the longer prefix, so the rule for the empty prefix applies.
    EXPECT_FLOAT_EQ(cache.PixelsPerUnitOf("heroine_run_0"), 50);
    // A sprite that cannot be found measures one unit, even with the default set to 50.
    EXPECT_FLOAT_EQ(Sprite("no_such_sprite").worldSize().x, 1);
    cache.Reset();
    // The sprite was made before the rules changed, yet it follows them each time: its size is
    // worked out when asked for, not stored.
    EXPECT_FLOAT_EQ(square.worldSize().x, 1);
}

// A headless App of 320 x 180 with a camera at the origin: 18 pixels per unit.
class HeadlessRenderTest : public ::testing::Test {
protected:
    // The scene, the routines and the sprite cache are shared by the whole process, so what an
    // earlier test left is cleared before the App starts.
    void SetUp() override {
        SceneManager::Instance().Reset();
        RoutineScheduler::Instance().Clear();
        SpriteCache::Shared().Reset();
        AppConfig config;
        config.headless = true;
        config.backend.width = 320;
        config.backend.height = 180;
        app = std::make_unique<App>(config);
        ASSERT_TRUE(app->Init());
        GameObject& c = GameObject::Create("Main Camera");
        c.SetTag("MainCamera");
        c.transform().SetPosition({0, 0, -10});
        camera = &c.AddComponent<Camera>();
        // Black, so a pixel that nothing covers can be told from the coloured squares.
        camera->backgroundColor = Color::Black();
    }
    void TearDown() override {
        app.reset();
        SpriteCache::Shared().Reset();
        SceneManager::Instance().Reset();
    }
    // The image is white, so the tint shows as exactly the colour given. Without a size set, the
    // square is one unit, 18 px. The scene owns the returned renderer, which lasts until its
    // object is destroyed or the scene is reset.
    SpriteRenderer& Square(Vec2 at, Color color, int order = 0) {
        GameObject& o = GameObject::Create("Square");
        o.transform().SetPosition({at.x, at.y, 0});
        auto& r = o.AddComponent<SpriteRenderer>(Sprite(kWhiteSquare));
        r.color = color;
        r.sortingOrder = order;
        return r;
    }
    // Reads what the last Frame drew, so a change to the scene shows here only after another
    // Frame.
    Color Pixel(int x, int y) { return app->renderer().ReadPixel(x, y); }
    std::unique_ptr<App> app;
    Camera* camera = nullptr;
};

TEST_F(HeadlessRenderTest, SpriteShowsItsColourWhereTheCameraPutsIt) {
    SpriteRenderer& red = Square({2, 1}, {1, 0, 0});
    EXPECT_TRUE(red.sprite.exists());
    EXPECT_FLOAT_EQ(red.sprite.worldSize().x, 1);  // 100 px wide SVG
    app->Frame();
    // (2, 1) is at (160 + 36, 90 - 18); the square is 18 px wide.
    EXPECT_TRUE(Near(Pixel(196, 72), {1, 0, 0}));
    // The square reaches 9 px from its centre, so 12 px to the right is background.
    EXPECT_TRUE(Near(Pixel(196 + 12, 72), Color::Black()));
    EXPECT_TRUE(Near(Pixel(160, 90), Color::Black()));
}

TEST_F(HeadlessRenderTest, SpritesThatMeetAtAFractionalPixelLeaveNoGap) {
    // Ground pieces side by side: their shared edges fall between pixels as the camera moves.
    // 0.99 units are 17.82 px: a width with a fraction, as the ground pieces have.
    constexpr float kWidth = 0.99f;
    for (float start : {0.37f, 0.51f, 0.93f}) {
        SCOPED_TRACE(start);
        std::vector<GameObject*> row;
        for (int k = 0; k < 6; ++k) {
            SpriteRenderer& piece = Square({start + (k - 3) * kWidth, 0}, {1, 0, 0});
            piece.size = {kWidth, 1};
            row.push_back(&piece.gameObject());
        }
        // The row runs from start - 3.5 widths to start + 2.5 widths. For start 0.37 that is x
        // 104.29 to 211.21, and taking two pixels off each end leaves 106 to 209. The outer edges
        // are blended with the background and would fail for no gap at all.
        int first = static_cast<int>(160 + (start - 3.5f * kWidth) * 18) + 2;
        int last = static_cast<int>(160 + (start + 2.5f * kWidth) * 18) - 2;
        // The first frames scale a stepped raster, later ones copy one of the pieces' own size.
        for (int frame = 0; frame <= SpriteCache::kDrawsBeforeOwnSize; ++frame) {
            SCOPED_TRACE(frame);
            app->Frame();
            for (int x = first; x <= last; ++x) EXPECT_TRUE(Near(Pixel(x, 90), {1, 0, 0})) << "gap at x " << x;
        }
        // The old row has to be gone before the next is laid, or its red pieces would hide a gap.
        for (GameObject* o : row) GameObject::Destroy(o);
        app->Frame();
    }
}

TEST_F(HeadlessRenderTest, ASpriteStretchedToARectOfOtherProportionsFillsItFrameAfterFrame) {
    // Three units by one: 54 x 18 px around the centre; red left half, blue right half.
    for (const char* file : {"red_left_blue_right.svg", "red_left_blue_right_sized.svg"}) {
        SCOPED_TRACE(file);
        GameObject& o = GameObject::Create("Bar");
        auto& bar = o.AddComponent<SpriteRenderer>(Sprite(std::string(CRANKY_FIXTURES_DIR) + "/" + file));
        bar.size = {3, 1};
        // The first draws scale a stepped raster, later ones copy one stretched to the rect.
        for (int frame = 0; frame <= SpriteCache::kDrawsBeforeOwnSize; ++frame) {
            SCOPED_TRACE(frame);
            app->Frame();
            // The bar covers x 133 to 187 and y 81 to 99. The samples keep two pixels away from
            // the outer edges and from the seam at 160, where colours blend.
            for (int x : {135, 145, 158}) EXPECT_TRUE(Near(Pixel(x, 90), {1, 0, 0}, 0.1f)) << x;
            for (int x : {162, 175, 185}) EXPECT_TRUE(Near(Pixel(x, 90), {0, 0, 1}, 0.1f)) << x;
            // Each of these lies three pixels beyond one edge of the bar.
            for (Vec2 outside : {Vec2{130, 90}, Vec2{190, 90}, Vec2{160, 78}, Vec2{160, 102}}) {
                EXPECT_TRUE(Near(Pixel(static_cast<int>(outside.x), static_cast<int>(outside.y)), Color::Black()));
            }
            // Two pixels inside the top and bottom edges. A picture that was not stretched to the
            // rect's width and height would miss some of these points.
            EXPECT_TRUE(Near(Pixel(140, 83), {1, 0, 0}, 0.1f));  // the full height too
            EXPECT_TRUE(Near(Pixel(180, 97), {0, 0, 1}, 0.1f));
        }
        GameObject::Destroy(&o);
        app->Frame();
    }
}

TEST_F(HeadlessRenderTest, PastTheBudgetRastersNotDrawnForAWhileAreDropped) {
    auto& cache = SpriteCache::Shared();
    // 65,536 bytes. A raster costs four bytes a pixel, so 100 x 100 takes 40,000.
    cache.SetTextureBudget(64 << 10);
    ASSERT_NE(cache.Rasterize(kWhiteSquare, 100, 100), nullptr);  // 40,000 bytes
    EXPECT_EQ(cache.TextureBytes(), 40000u);
    // One frame more than the limit, so that the raster counts as unused when the next one is
    // made.
    for (int64_t i = 0; i <= SpriteCache::kUnusedFrames; ++i) app->Frame();
    // Over the budget: the old one goes.
    ASSERT_NE(cache.Rasterize(kWhiteSquare, 90, 90), nullptr);
    // 40,000 + 32,400 = 72,400 bytes is over the budget, and the old raster is the only one long
    // unused.
    EXPECT_EQ(cache.TextureCount(), 1u);
    EXPECT_EQ(cache.TextureBytes(), 32400u);
    // Within it: both stay.
    ASSERT_NE(cache.Rasterize(kWhiteSquare, 80, 80), nullptr);
    // 32,400 + 25,600 = 58,000 bytes fits.
    EXPECT_EQ(cache.TextureCount(), 2u);
    // Over it, but every raster was drawn just now: none is dropped.
    const Texture* latest = cache.Rasterize(kWhiteSquare, 70, 70);
    ASSERT_NE(latest, nullptr);
    // 77,600 bytes is over the budget, but no frame has passed since these were made. The budget
    // gives way rather than drop a raster that is in use.
    EXPECT_EQ(cache.TextureCount(), 3u);
    EXPECT_EQ(cache.TextureBytes(), 32400u + 25600u + 19600u);
    EXPECT_EQ(cache.Rasterize(kWhiteSquare, 70, 70), latest);  // kept, not made again
}

TEST_F(HeadlessRenderTest, HigherSortingOrderDrawsOnTop) {
    // Made in the opposite order to their sorting, so drawing by order of creation would put red
    // on top of green.
    Square({0, 0}, {0, 1, 0}, 2);
    Square({0, 0}, {1, 0, 0}, 1);
    Square({0.5f, 0}, {0, 0, 1}, 3).size = {0.4f, 0.4f};
    app->Frame();
    // Both large squares cover x 155, while the blue one, 7.2 px wide, starts at about 165.
    EXPECT_TRUE(Near(Pixel(155, 90), {0, 1, 0}));
    EXPECT_TRUE(Near(Pixel(169, 90), {0, 0, 1}));
}

TEST_F(HeadlessRenderTest, TurnedAndMirroredSprites) {
    // A 72 px square turned 45 degrees is a diamond reaching 51 px from its centre.
    SpriteRenderer& diamond = Square({-4, 0}, {1, 0, 0});
    diamond.transform().SetLocalScale({4, 4, 1});
    diamond.transform().SetLocalEulerAngles({0, 0, 45});
    const std::string halves = std::string(CRANKY_FIXTURES_DIR) + "/red_left_blue_right.svg";
    struct Row {
        const char* label;
        bool flipX;
        float scaleX;
        Color left;
    };
    // Either kind of mirroring puts blue on the left, and the two together put red back.
    const Row rows[] = {{"as drawn", false, 1, {1, 0, 0}}, {"flipX", true, 1, {0, 0, 1}},
                        {"negative scale", false, -1, {0, 0, 1}}, {"both cancel", true, -1, {1, 0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        GameObject& o = GameObject::Create("Halves");
        o.transform().SetPosition({4, 0, 0});
        o.transform().SetLocalScale({4 * row.scaleX, 4, 1});
        o.AddComponent<SpriteRenderer>(Sprite(halves)).flipX = row.flipX;
        app->Frame();
        // The object's centre is at 160 + 4 * 18 = 232, so 20 px to the left is well inside the
        // left half.
        EXPECT_TRUE(Near(Pixel(232 - 20, 90), row.left));
        // Hidden, or the next row's sprite would be drawn in the same place together with this
        // one.
        o.SetActive(false);
    }
    // The unturned square reaches 36 px from this centre and the diamond 51 px along the axes. A
    // point 46 px out is inside only if the square was turned. At 30 px both across and up, the
    // sum of 60 is past 51, so the turn has cut that corner off.
    int cx = 160 - 72;
    EXPECT_TRUE(Near(Pixel(cx + 46, 90), {1, 0, 0}));       // past the square's edge, inside the tip
    EXPECT_TRUE(Near(Pixel(cx + 30, 90 - 30), Color::Black()));  // the square's corner, cut off
    EXPECT_TRUE(Near(Pixel(cx, 90 - 46), {1, 0, 0}));
}

TEST_F(HeadlessRenderTest, OutlineVariantAddsADarkRim) {
    camera->backgroundColor = Color::White();
    SpriteRenderer& plain = Square({-3, 0}, Color::White());
    SpriteRenderer& rimmed = Square({3, 0}, Color::White());
    rimmed.outline = true;
    rimmed.transform().SetLocalScale({4, 4, 1});
    plain.transform().SetLocalScale({4, 4, 1});
    app->Frame();
    // Just outside the right edge of each 72 px square.
    int plainEdge = 160 - 54 + 36 + 1, rimmedEdge = 160 + 54 + 36 + 1;
    EXPECT_TRUE(Near(Pixel(plainEdge, 90), Color::White()));
    Color rim = Pixel(rimmedEdge, 90);
    // White would add up to 3. The limit asks for a dark rim without fixing its shade.
    EXPECT_LT(rim.r + rim.g + rim.b, 1.0f);
    // The centre stays white: the outline must not darken the picture itself.
    EXPECT_TRUE(Near(Pixel(160 + 54, 90), Color::White()));
}

TEST_F(HeadlessRenderTest, MissingSpriteLogsOnceAndDrawsMagenta) {
    // Has to be in place before the first frame, as only the first miss is logged.
    LogCapture log;
    GameObject& o = GameObject::Create("Ghost");
    o.AddComponent<SpriteRenderer>(Sprite("no_such_sprite"));
    for (int i = 0; i < 3; ++i) app->Frame();
    EXPECT_EQ(log.Count("SpriteCache:: Missing sprite 'no_such_sprite'"), 1);
    // The missing sprite still takes up its place, in a colour that is hard to overlook.
    EXPECT_TRUE(Near(Pixel(160, 90), {1, 0, 1}));
}

TEST_F(HeadlessRenderTest, ImmediateShapesDrawAfterTheCamerasAndAreCleared) {
    Square({0, 0}, {1, 0, 0});
    // Half a unit square, 9 px across the centre, so it covers the middle of the red square.
    ImmediateDraw::Quad({-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}, {0, 0, 1});
    ImmediateDraw::Line({-5, 2}, {5, 2}, {0, 1, 0}, 3);
    app->Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), {0, 0, 1}));
    // The line lies at world y 2, which is screen y 90 - 2 * 18 = 54.
    EXPECT_TRUE(Near(Pixel(100, 54), {0, 1, 0}));
    // Shapes last for one frame. The second frame shows the red square again because nothing asked
    // for the quad anew.
    EXPECT_EQ(ImmediateDraw::Count(), 0u);
    app->Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), {1, 0, 0}));
}

TEST_F(HeadlessRenderTest, OverlaysDrawInOrderAndCanBeRemoved) {
    // Added first but with the higher order, so it must be the order and not the time of adding
    // that puts green on top.
    int late = SceneRendering::AddOverlay(10, [](Renderer& r) { r.FillRect({0, 0, 20, 20}, {0, 1, 0}); });
    int early = SceneRendering::AddOverlay(-5, [](Renderer& r) { r.FillRoundedRect({0, 0, 40, 40}, 6, {1, 0, 0}); });
    app->Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), {0, 1, 0}));
    EXPECT_TRUE(Near(Pixel(30, 30), {1, 0, 0}));
    // The bottom left pixel of the 40 x 40 panel, which a radius of 6 leaves uncovered.
    EXPECT_TRUE(Near(Pixel(0, 39), Color::Black()));  // the rounded corner
    SceneRendering::RemoveOverlay(late);
    app->Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), {1, 0, 0}));
    SceneRendering::RemoveOverlay(early);
    EXPECT_EQ(SceneRendering::OverlayCount(), 0u);
}

TEST_F(HeadlessRenderTest, AKeptPanelCoversTheSamePixelsWithTheSameColoursAsAFilledOne) {
    struct Row {
        Rect rect;
        float radius;
        Color color;
    };
    // Fractional edges and translucent colours are where a kept copy would most easily differ. The
    // last radius, 40, is also more than half of its panel's width of 33.3.
    const Row rows[] = {
        {{20.25f, 30.6f, 101.5f, 47.3f}, 12, {0.2f, 0.3f, 0.5f, 0.7f}},
        {{7, 5, 60, 40}, 6, {1, 0.5f, 0, 1}},
        {{150.9f, 100.45f, 33.3f, 70.1f}, 40, {1, 1, 1, 0.35f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.radius);
        // Starts each row with nothing kept, so the counts below speak of this panel alone.
        PanelCache::Release();
        int id = SceneRendering::AddOverlay(0, [&row](Renderer& r) {
            // Stripes under the panel, so its blending shows.
            for (int x = 0; x < 320; x += 8) r.FillRect({static_cast<float>(x), 0, 4, 180}, {0, 0.8f, 0.3f});
            r.FillRoundedRect(row.rect, row.radius, row.color);
        });
        // Takes a margin of about two pixels around the panel as well, so a copy that spills over
        // its edges is caught.
        auto grab = [&] {
            std::vector<Color> pixels;
            for (int y = static_cast<int>(row.rect.y) - 2; y < static_cast<int>(row.rect.y + row.rect.h) + 3; ++y) {
                for (int x = static_cast<int>(row.rect.x) - 2; x < static_cast<int>(row.rect.x + row.rect.w) + 3; ++x) {
                    pixels.push_back(Pixel(x, y));
                }
            }
            return pixels;
        };
        app->Frame();
        // After a single draw the panel is still filled directly, which makes this frame the
        // reference.
        ASSERT_EQ(PanelCache::Count(), 0u);
        std::vector<Color> filled = grab();
        // Starts at 1 because the frame above was the first draw. The last of these frames makes
        // up the number after which a panel is kept.
        for (int frame = 1; frame < PanelCache::kDrawsBeforeKept; ++frame) app->Frame();
        ASSERT_EQ(PanelCache::Count(), 1u);
        std::vector<Color> kept = grab();
        ASSERT_EQ(filled.size(), kept.size());
        int different = 0;
        // Compared exactly and not with Near: going over to the kept copy must not change a single
        // pixel.
        for (size_t i = 0; i < filled.size(); ++i) different += filled[i] == kept[i] ? 0 : 1;
        EXPECT_EQ(different, 0);
        SceneRendering::RemoveOverlay(id);
    }
}

// A translucent picture whose rows are clear, mixed, opaque, mixed, clear, a thin
// opaque stripe inside mixed rows, and mixed again; colours and alphas vary by pixel.
SDL_Surface* BandedPicture(int w, int h) {
    // The caller owns the surface and has to free it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may be more than four times the width, so the row is found in
        // bytes before the cast.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            // Includes the values next to clear and opaque, 1 and 254, which must count as
            // neither. As 3 and 7 share no factor, any seven pixels in a row go through all seven
            // alphas, so each of these rows is truly mixed.
            const uint32_t alphas[] = {0, 1, 77, 128, 200, 254, 255};
            uint32_t a = 255;
            if (y < 9 || (y >= 50 && y < 56)) {
                a = 0;
            } else if ((y >= 9 && y < 20) || (y >= 44 && y < 50) || y >= 56) {
                a = alphas[(x * 3 + y) % 7];
                if (y >= 60 && y < 62) a = 255;  // too thin to be a band of its own
            }
            uint32_t r = (x * 37 + y * 11) & 255, g = (x * 5 + y * 29) & 255, b = (x * y + 13) & 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return s;
}

TEST_F(HeadlessRenderTest, APictureCopiedInBandsGivesTheSamePixelsAsOneBlendedCopy) {
    const int w = 97, h = 71;
    SDL_Surface* surface = BandedPicture(w, h);
    std::unique_ptr<Texture> banded = Texture::FromSurface(surface);
    ASSERT_TRUE(banded);
    // The same picture as one texture without bands: always one blended copy.
    SDL_Texture* whole = SDL_CreateTextureFromSurface(app->renderer().sdl(), surface);
    SDL_SetTextureBlendMode(whole, SDL_BLENDMODE_BLEND);
    Texture plain(whole, w, h);
    // Both textures have been made from the pixels by now, so the surface is no longer needed.
    SDL_FreeSurface(surface);

    using B = Texture::Band;
    // The first row and kind of each band; a band ends where the next begins and the last ends at
    // the height, 71. The opaque rows 60 and 61 do not appear, as they stay within the mixed band
    // from 56.
    const std::vector<std::pair<int, B::Kind>> expected = {
        {0, B::kClear}, {9, B::kMixed}, {20, B::kOpaque}, {44, B::kMixed}, {50, B::kClear}, {56, B::kMixed}};
    // Stops the test here if the number is wrong, since the loop below indexes the bands by it.
    ASSERT_EQ(banded->bands().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(banded->bands()[i].y0, expected[i].first) << i;
        EXPECT_EQ(banded->bands()[i].kind, expected[i].second) << i;
        EXPECT_EQ(banded->bands()[i].y1, i + 1 < expected.size() ? expected[i + 1].first : h) << i;
    }
    EXPECT_TRUE(plain.bands().empty());

    struct Row {
        const char* what;
        Rect rect;
        bool clip;
    };
    // Fractional places and clipped edges are where separate bands could leave a seam or blend a
    // row twice.
    const Row rows[] = {
        {"on whole pixels", {30, 40, w, h}, false},
        {"at fractions of a pixel", {112.6f, 20.3f, w - 0.4f, h + 0.3f}, false},
        {"half off the top left", {-40.5f, -30.2f, w, h}, false},
        {"half off the bottom right", {260, 140, w, h}, false},
        {"clipped", {150, 60, w, h}, true},
    };
    // Draws one frame with the picture on it and returns its pixels. The overlay holds references
    // to this call's arguments, so it is removed before returning.
    auto frameWith = [&](const Texture& t, const Row& row) {
        int id = SceneRendering::AddOverlay(0, [&](Renderer& r) {
            // A patterned background, partly translucent, so any change of blending shows.
            for (int x = 0; x < 320; x += 6) r.FillRect({static_cast<float>(x), 0, 3, 180}, {0.1f, 0.8f, 0.3f, 0.6f});
            for (int y = 0; y < 180; y += 10) r.FillRect({0, static_cast<float>(y), 320, 4}, {0.9f, 0.2f, 0.7f});
            // Set after the background, so that only the picture is clipped, and cleared
            // afterwards so that it does not reach later drawing.
            if (row.clip) r.SetClip({160.5f, 70.2f, 50, 38});
            r.DrawTexture(t, row.rect);
            r.ClearClip();
        });
        app->Frame();
        SceneRendering::RemoveOverlay(id);
        // Whole 32-bit pixels, so that the comparison is exact. The last argument of the read is
        // the length of a row in bytes, four for each of 320 pixels.
        std::vector<uint32_t> pixels(320 * 180);
        EXPECT_EQ(SDL_RenderReadPixels(app->renderer().sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 320 * 4), 0);
        return pixels;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<uint32_t> once = frameWith(plain, row);
        std::vector<uint32_t> inBands = frameWith(*banded, row);
        int different = 0, covered = 0;
        for (size_t i = 0; i < once.size(); ++i) {
            different += once[i] == inBands[i] ? 0 : 1;
        }
        // The picture was drawn at all: the frame differs from one without it.
        std::vector<uint32_t> without = frameWith(plain, {row.what, {-500, -500, w, h}, row.clip});
        // Guards against a hollow pass: if neither picture were drawn, the two frames would be
        // equal as well.
        for (size_t i = 0; i < once.size(); ++i) covered += once[i] == without[i] ? 0 : 1;
        EXPECT_EQ(different, 0);
        // The smallest visible part is the clipped one, about 50 x 38 = 1,900 px. Clear rows and
        // faint pixels change nothing there, so the limit is set well below that.
        EXPECT_GT(covered, 300);
    }
}

TEST_F(HeadlessRenderTest, APanelThatMovesEveryFrameIsNotKept) {
    PanelCache::Release();
    float x = 10;
    // Holds a reference to the local x, so it has to be removed before the test ends.
    int id = SceneRendering::AddOverlay(0, [&x](Renderer& r) { r.FillRoundedRect({x, 20, 80, 40}, 10, {1, 0, 0}); });
    // Three times the draws that would keep a panel standing still. The rect is a new one each
    // frame, so none of them is drawn often enough.
    for (int frame = 0; frame < 3 * PanelCache::kDrawsBeforeKept; ++frame) {
        app->Frame();
        // The middle of the panel at its present place: not keeping it must not mean drawing it
        // late or not at all.
        EXPECT_TRUE(Near(Pixel(static_cast<int>(x) + 40, 40), {1, 0, 0}));
        x += 0.7f;
    }
    EXPECT_EQ(PanelCache::Count(), 0u);
    SceneRendering::RemoveOverlay(id);
}

TEST_F(HeadlessRenderTest, TextIsDrawnMeasuredAndCached) {
    if (!Text::Available()) GTEST_SKIP() << "no DejaVu font on this machine";
    Vec2 shortSize = Text::Measure("Go", 20);
    Vec2 longSize = Text::Measure("Go go go", 20);
    // More than twice as wide, since the longer text holds the short one three times over, with
    // spaces between.
    EXPECT_GT(longSize.x, shortSize.x * 2);
    EXPECT_FLOAT_EQ(Text::Measure("a\nb", 20).y, 2 * Text::LineHeight(20));
    // The width has room for the first two words and one pixel more, so only the last word moves
    // to a second line.
    EXPECT_EQ(Text::Wrap("one two three", 20, false, Text::Measure("one two", 20).x + 1).size(), 2u);
    int id = SceneRendering::AddOverlay(0, [](Renderer& r) {
        Text::DrawInRect(r, "Score", {0, 0, 320, 40},
                         {.size = 24, .color = {1, 1, 0}, .bold = true, .align = TextAlign::Center,
                          .valign = TextVAlign::Middle});
    });
    app->Frame();
    // The same text again: the cache must still hold one entry, not one for each frame. The
    // Measure calls above must not have added entries either.
    app->Frame();
    int yellow = 0;
    for (int y = 0; y < 40; ++y) {
        // The edges of the letters blend with black, so only pixels close to full yellow are
        // counted, and a modest number of them is enough.
        for (int x = 100; x < 220; ++x) yellow += Near(Pixel(x, y), {1, 1, 0}, 0.2f) ? 1 : 0;
    }
    EXPECT_GT(yellow, 40);
    EXPECT_EQ(Text::CachedCount(), 1u);
    SceneRendering::RemoveOverlay(id);
}

// The listing itself holds a handle while it runs. It is counted in each call, so two results can
// be compared. On an error the loop ends with what was counted so far.
int OpenFileHandles() {
    std::error_code ec;
    int count = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        ++count;
    }
    return count;
}

// Sizes follow the window's scale; each size opened must not keep a file open,
// and a size closed to make room measures the same when it comes back.
TEST(TextFonts, ManySizesHoldNoFileHandlesAndMeasureTheSameAgain) {
    if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc here";
    if (!Text::Available()) GTEST_SKIP() << "no DejaVu font on this machine";
    // Measured before the handles are counted, so whatever the first use of a font opens is
    // already in the number to compare with.
    const float first = Text::Measure("Sweets", 20, true).x;
    const int handles = OpenFileHandles();
    float previous = 0;
    // A hundred sizes, 8 to 206, to push earlier ones out.
    for (int size = 8; size < 208; size += 2) {
        const float width = Text::Measure("Sweets", static_cast<float>(size)).x;
        // A larger size must be wider. A stale size or a failed opening would show as a width that
        // does not grow.
        EXPECT_GT(width, previous) << "size " << size;
        previous = width;
    }
    EXPECT_EQ(OpenFileHandles(), handles);
    // The same bold text at size 20 as at the start, now after a hundred other sizes.
    EXPECT_FLOAT_EQ(Text::Measure("Sweets", 20, true).x, first);
}

}  // namespace
}  // namespace engine
