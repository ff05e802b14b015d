// Which renderer a window draws with, and that the window's software frame draws
// the pictures as the headless one does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/app/renderer_choice.hpp"
#include "engine/core/log.hpp"
#include "test_support.hpp"

namespace engine {
namespace {

TEST(WindowRendererChoice, SoftwareOnlyInPlaceOfAnOpenGLThatRunsOnTheCpu) {
    struct Row {
        const char* userDriver;
        const char* created;
        const char* glRenderer;
        bool software;
    };
    const Row rows[] = {
        {"", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"", "opengl", "softpipe", true},
        {"", "opengl", "Software Rasterizer", true},
        {"", "opengles2", "SwiftShader Device (LLVM 10.0.0)", true},
        {"", "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", "opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", "opengles2", "Adreno (TM) 640", false},
        {"", "opengles2", "Mali-G78", false},
        {"", "opengl", "", false},  // the name could not be read: keep what SDL made
        {"", "direct3d11", "", false},
        {"", "software", "", false},
        // The user's choice stands, whatever it runs on.
        {"opengl", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"software", "software", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.userDriver) + " / " + row.created + " / " + row.glRenderer);
        RendererChoice choice = ChooseWindowRenderer(row.userDriver, row.created, row.glRenderer);
        EXPECT_EQ(choice.software, row.software);
        EXPECT_FALSE(choice.why.empty());
        if (row.software) {
            EXPECT_NE(choice.why.find(row.glRenderer), std::string::npos) << choice.why;
        }
    }
}

// A window on SDL's dummy driver (as the tests run) draws in software on a frame
// without alpha, where the headless frame has it.
class WindowSoftwareFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        testing_support::ResetGlobals();
    }
    void TearDown() override { testing_support::ResetGlobals(); }

    // The pixels of a few opaque and translucent copies, plain, tinted and turned.
    static std::vector<Color> Draw(bool headless, std::vector<std::string>* log = nullptr) {
        AppConfig config;
        config.headless = headless;
        config.backend.width = 160;
        config.backend.height = 48;
        int sink = Log::AddSink([log](LogLevel, std::string_view line) {
            if (log && line.rfind("Backend::", 0) == 0) log->emplace_back(line);
        });
        std::vector<Color> pixels;
        {
            App app(config);
            if (!app.Init()) {
                ADD_FAILURE() << "the app did not start";
            } else {
                const std::string shades = std::string(CRANKY_FIXTURES_DIR) + "/odd_shades.svg";
                Renderer& r = app.renderer();
                // Half the picture's size, so that its shades meet at whole pixels and it stays opaque.
                for (int frame = 0; frame < 4; ++frame) {  // past the stepped rasters, to the own-size ones
                    r.Clear(Color::FromRGBA8(40, 160, 90));
                    r.DrawSprite(shades, {0, 0, 48, 24});
                    DrawOptions faded;
                    faded.tint = {1, 0.5f, 1, 0.5f};
                    r.DrawSprite(shades, {48, 0, 48, 24}, faded);
                    DrawOptions mirrored;
                    mirrored.flipX = true;
                    mirrored.tint = {1, 1, 1, 0.25f};
                    r.DrawSprite(shades, {0, 24, 48, 24}, mirrored);
                    DrawOptions turned;
                    turned.angle = 90;
                    r.DrawSprite(shades, {108, 12, 48, 24}, turned);
                }
                for (int y = 0; y < 48; y += 3) {
                    for (int x = 0; x < 160; x += 3) pixels.push_back(r.ReadPixel(x, y));
                }
            }
        }
        Log::RemoveSink(sink);
        return pixels;
    }
};

TEST_F(WindowSoftwareFrame, DrawsThePicturesAsTheHeadlessFrameDoes) {
    std::vector<std::string> log;
    std::vector<Color> window = Draw(false, &log);
    std::vector<Color> headless = Draw(true);
    ASSERT_EQ(window.size(), headless.size());
    ASSERT_FALSE(window.empty());
    int differing = 0;
    for (size_t i = 0; i < window.size(); ++i) {
        const Color& a = window[i];
        const Color& b = headless[i];
        bool same = std::abs(a.R8() - b.R8()) <= 1 && std::abs(a.G8() - b.G8()) <= 1 && std::abs(a.B8() - b.B8()) <= 1;
        if (!same && ++differing <= 5) {
            ADD_FAILURE() << "pixel " << i << ": window " << int(a.R8()) << "," << int(a.G8()) << "," << int(a.B8())
                          << " headless " << int(b.R8()) << "," << int(b.G8()) << "," << int(b.B8());
        }
    }
    // Which renderer it chose, and why, is said once.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Backend:: drawing with software", 0), 0u) << log[0];
}

}  // namespace
}  // namespace engine
