// The two backends over SDL2. Only this file and the other engine units touch SDL.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/app/backend.hpp"
#include "engine/app/renderer_choice.hpp"
#include "engine/core/log.hpp"
#include "engine/input/gamepads.hpp"
#include "engine/input/input.hpp"

namespace engine {
namespace {

// Letters, digits and F1 to F12 are mapped by offset, so Key must keep A to Z, Num0 to Num9 and F1
// to F12 in unbroken order: SDLK_c minus SDLK_a is 2, which gives Key::A + 2. The other keys need
// a case of their own. Keycodes follow the user's keyboard layout, not the physical position of
// the key.
Key FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        // SDLK_AC_BACK is the back button of Android devices, so it acts as Escape.
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_TAB: return Key::Tab;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        // PumpEvents drops Unknown, so a key without a mapping never reaches Input.
        default: return Key::Unknown;
    }
}

// Events shared by both backends; the headless one has none from the platform.
bool PumpEvents(Renderer& renderer) {
    // A quit only clears this flag. The loop still drains the queue, so events behind the quit
    // reach Input in the same call.
    bool keepRunning = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: keepRunning = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                Key k = FromSdl(e.key.keysym.sym);
                if (k != Key::Unknown) Input::SetKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            // Typed characters travel apart from key presses, already composed by the layout or
            // input method. They arrive because WindowBackend::Init calls SDL_StartTextInput.
            case SDL_TEXTINPUT: Input::AddText(e.text.text); break;
            case SDL_MOUSEMOTION:
                Input::SetMousePosition({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
                // Left is 0 and right is 1; the middle button and any side buttons all become 2.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                // The position goes in before the button, so the press or release counts at the
                // place where it happened.
                Input::SetMousePosition({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                Input::SetMouseButton(static_cast<MouseButton>(b), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: Input::AddScroll(static_cast<float>(e.wheel.y)); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // A touch drives the pointer like a left button, which is how the UI reads it.
                Vec2 size = renderer.OutputSize();
                // SDL gives finger positions as fractions of the window, so they are scaled by the
                // output size: x = 0.5 on an output 1280 wide becomes 640.
                Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
                Input::SetMousePosition(p);
                if (e.type == SDL_FINGERDOWN) Input::SetMouseButton(MouseButton::Left, true);
                if (e.type == SDL_FINGERUP) Input::SetMouseButton(MouseButton::Left, false);
                break;
            }
            case SDL_WINDOWEVENT:
                // The release of a key held while focus moves away may never arrive here; without
                // the reset it could stay down.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::Reset();
                break;
            default: Gamepads::HandleEvent(e); break;
        }
    }
    return keepRunning;
}

// GL_RENDERER of an OpenGL renderer's context (SDL leaves it current), or empty.
std::string GlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Six characters are compared so that "opengles" and "opengles2" pass as well as "opengl". Any
    // other driver returns here, before a GL call is tried without a GL context.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // The function is looked up at run time through SDL, so this unit needs neither GL headers nor
    // a GL library to link against.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The surface and the read below must name the same pixel format, or the channels would land
    // in the wrong places.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    // The PNG is written only if the pixels could be read. Both outcomes go on to free the
    // surface.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    if (!ok) Log::Error(std::string("Backend:: Cannot write screenshot ") + path + ": " + SDL_GetError());
    return ok;
}

// Draws with SDL's software renderer into a surface in memory, with no window. A screenshot reads
// back that same frame.
class HeadlessBackend final : public Backend {
public:
    // The renderer draws into surface_, so it is destroyed first. The checks cover an Init that
    // failed halfway, since Init leaves its cleanup to this destructor.
    ~HeadlessBackend() override {
        if (renderer_.sdl()) SDL_DestroyRenderer(renderer_.sdl());
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool Init(const BackendConfig& config) override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, config.width, config.height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            Log::Error(std::string("Backend:: Cannot create the frame surface: ") + SDL_GetError());
            return false;
        }
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
        if (!r) {
            Log::Error(std::string("Backend:: Cannot create the software renderer: ") + SDL_GetError());
            return false;
        }
        renderer_.Attach(r);
        renderer_.SetFrameFormat(surface_->format->format);
        title_ = config.title;
        return true;
    }
    bool headless() const override { return true; }
    // Scripted input only, a test's virtual pad when one started the pads, and a
    // quit posted to the event queue (what a window's close sends).
    bool PollEvents() override {
        // This backend doesn't run PumpEvents, which is where the window backend hands pad events
        // to Gamepads, so the pads are polled directly.
        Gamepads::Poll();
        SDL_Event e;
        // Takes at most one SDL_QUIT out of the queue and leaves other event types there. One
        // found returns 1, so the result is false and the caller stops; 0 (none) or a negative
        // error means go on.
        return SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) <= 0;
    }
    void Present() override { SDL_RenderPresent(renderer_.sdl()); }
    bool SaveScreenshot(const std::string& path) override { return SaveRendererPng(renderer_.sdl(), path); }

private:
    // Owned here; the renderer only borrows it, so it has to outlive the renderer.
    SDL_Surface* surface_ = nullptr;
};

class WindowBackend final : public Backend {
public:
    ~WindowBackend() override {
        if (renderer_.sdl()) SDL_DestroyRenderer(renderer_.sdl());
        if (window_) SDL_DestroyWindow(window_);
    }
    // Each step needs the one before: video, window, renderer, then text input and pads. A failure
    // logs its reason and returns false, and the destructor releases whatever was already created.
    bool Init(const BackendConfig& config) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error(std::string("Backend:: Cannot start video: ") + SDL_GetError());
            return false;
        }
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            Log::Error(std::string("Backend:: Cannot open a window: ") + SDL_GetError());
            return false;
        }
        SDL_Renderer* r = CreateRenderer();
        if (!r) {
            Log::Error(std::string("Backend:: Cannot create a renderer: ") + SDL_GetError());
            return false;
        }
        renderer_.Attach(r);
        SDL_RendererInfo info{};
        // The software renderer draws into the window's own surface, so the frame format is read
        // from there. An accelerated renderer must not be mixed with SDL_GetWindowSurface, so it
        // skips this.
        if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            if (SDL_Surface* frame = SDL_GetWindowSurface(window_)) renderer_.SetFrameFormat(frame->format->format);
        }
        title_ = config.title;
        SDL_StartTextInput();
        Gamepads::Start();  // pads are optional: the game goes on without
        return true;
    }
    bool headless() const override { return false; }
    bool PollEvents() override {
        bool keep = PumpEvents(renderer_);
        // Checked after the pump, so an F11 press that arrived in this very call is already in
        // Input.
        if (Input::GetKeyDown(Key::F11)) ToggleFullscreen();
        return keep;
    }
    void Present() override { SDL_RenderPresent(renderer_.sdl()); }
    bool SaveScreenshot(const std::string& path) override { return SaveRendererPng(renderer_.sdl(), path); }
    void ToggleFullscreen() override {
        // The desktop kind of fullscreen keeps the current display mode and stretches the window
        // over it; 0 goes back to a normal window.
        if (SDL_SetWindowFullscreen(window_, fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::Warning(std::string("Backend:: Cannot change fullscreen: ") + SDL_GetError());
            return;
        }
        // Flipped only after SDL agreed, so after a refused change fullscreen() still matches the
        // window and the next toggle tries the same direction again.
        fullscreen_ = !fullscreen_;
    }
    bool fullscreen() const override { return fullscreen_; }
    void SetTitle(const std::string& title) override {
        title_ = title;
        if (window_) SDL_SetWindowTitle(window_, title.c_str());
    }

private:
    // Tries an accelerated renderer first, because the driver and GL names that
    // ChooseWindowRenderer judges by are known only once one exists. If the choice is software,
    // that renderer is replaced; if the replacement fails, an accelerated one is created again.
    // Returns null when the last attempt fails too, which Init reports.
    SDL_Renderer* CreateRenderer() {
        // The game draws only through SDL's renderer, so its calls may always be
        // queued and sent together (SDL stops batching when a driver is named).
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // Null when nobody set the hint; it is passed on as an empty string below.
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        std::string why;
        if (r) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(r, &info);
            // GlRendererOf needs the live GL context, so the choice is made before the renderer is
            // destroyed.
            RendererChoice choice = ChooseWindowRenderer(asked ? asked : "", info.name, GlRendererOf(r));
            why = choice.why;
            if (choice.software) {
                // A window can have only one renderer at a time, so the old one has to go before
                // the software one is created.
                SDL_DestroyRenderer(r);
                // The surface goes to the window as it is (X11's shared image), not
                // through yet another OpenGL texture.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                if (!r) {
                    why = std::string(info.name) + ": the software renderer failed (" + SDL_GetError() + ")";
                    r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
                }
            }
        } else {
            // The error text is taken now, since the next SDL call could replace it.
            why = std::string("software: no accelerated renderer (") + SDL_GetError() + ")";
            r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (r) Log::Info("Backend:: drawing with " + why);
        return r;
    }

    SDL_Window* window_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace

// Both factories return a backend that has nothing to draw on yet: Init must succeed before
// Present or SaveScreenshot is called.
std::unique_ptr<Backend> Backend::CreateHeadless() { return std::make_unique<HeadlessBackend>(); }
std::unique_ptr<Backend> Backend::CreateWindow() { return std::make_unique<WindowBackend>(); }

}  // namespace engine
