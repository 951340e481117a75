// The window: SDL2 video and events; the game's screen is the window, in points.
#include "engine/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

#include "engine/log.h"
#include "image_file.h"
#include "quiet_stderr.h"
#include "sdl_audio.h"
#include "sdl_keys.h"
#include "sdl_renderer.h"

namespace engine {

namespace {

using sdl::SdlAudio;
using sdl::SdlRenderer;

class SdlBackend final : public Backend {
public:
    SdlBackend(SDL_Window* window, SDL_Renderer* sdlRenderer) : window(window), sdlRenderer(sdlRenderer) {
        start = SDL_GetPerformanceCounter();
        Sizes sizes = Measure();
        renderer = std::make_unique<SdlRenderer>(sdlRenderer, sizes.points, sizes.scale);
        audio = std::make_unique<SdlAudio>();
        Layout();
    }

    ~SdlBackend() override {
        audio.reset();
        renderer.reset();
        SDL_DestroyRenderer(sdlRenderer);
        SDL_DestroyWindow(window);
        SDL_Quit();
    }

    bool Visible() const override { return true; }

    bool PollEvents(InputEvents& events) override {
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && Layout())
                        events.resized = renderer->ScreenSize();
                    break;
                case SDL_RENDER_DEVICE_RESET:
                    renderer->DeviceReset();
                    Layout();
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // The game asks about presses, not the keyboard's auto-repeat.
                    if (e.key.repeat) break;
                    if (Key k = sdl::KeyFromSdl(e.key.keysym.sym); k != Key::None)
                        events.keys.push_back(KeyInput{k, e.type == SDL_KEYDOWN});
                    break;
                case SDL_TEXTINPUT:
                    events.text += e.text.text;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches arrive again as finger events; taking both would press twice.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
                    Add(events.pointer, mouseHeld ? PointerPhase::Down : PointerPhase::Up,
                        {float(e.button.x), float(e.button.y)});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    Add(events.pointer, PointerPhase::Move, {float(e.motion.x), float(e.motion.y)});
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    Finger(events.pointer, e.tfinger);
                    break;
                default:
                    break;
            }
        }
        return open;
    }

    Renderer& GetRenderer() override { return *renderer; }
    Audio& GetAudio() override { return *audio; }

    void Present() override {
        SDL_Texture* canvas = renderer->Canvas();
        if (canvas) {
            SDL_SetRenderTarget(sdlRenderer, nullptr);
            SDL_RenderCopy(sdlRenderer, canvas, nullptr, nullptr);
        }
        SDL_RenderPresent(sdlRenderer);
        renderer->Target();
        presented = true;
    }

    double Seconds() const override {
        return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
    }

    void Sleep(double seconds) override {
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    bool Screenshot(const std::string& path) override {
        if (!presented) return false;
        // The canvas still holds the last presented frame: only the window's buffer was swapped.
        int w = renderer->Canvas() ? renderer->CanvasWidth() : 0;
        int h = renderer->Canvas() ? renderer->CanvasHeight() : 0;
        if (!renderer->Canvas()) SDL_GetRendererOutputSize(sdlRenderer, &w, &h);
        std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
        if (SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) != 0) {
            Log::Warning(std::string("[Screenshot] cannot read the frame: ") + SDL_GetError());
            return false;
        }
        if (!sdl::WriteImage(path, w, h, rgb)) {
            Log::Warning("[Screenshot] cannot write " + path);
            return false;
        }
        return true;
    }

private:
    struct Sizes {
        Vec2 points;      // the window, as the game's screen
        float scale = 1;  // output pixels per point
    };
    Sizes Measure() const {
        int outW = 0, outH = 0, winW = 0, winH = 0;
        // With the canvas as target SDL reports the canvas's size, not the window's.
        SDL_Texture* target = SDL_GetRenderTarget(sdlRenderer);
        SDL_SetRenderTarget(sdlRenderer, nullptr);
        SDL_GetRendererOutputSize(sdlRenderer, &outW, &outH);
        SDL_SetRenderTarget(sdlRenderer, target);
        SDL_GetWindowSize(window, &winW, &winH);
        if (winW <= 0 || winH <= 0) return {{float(std::max(1, outW)), float(std::max(1, outH))}, 1};
        return {{float(winW), float(winH)}, outW > 0 ? float(outW) / float(winW) : 1.0f};
    }

    // The screen follows the window; true when its size changed.
    bool Layout() {
        Sizes sizes = Measure();
        bool changed = sizes.points != renderer->ScreenSize();
        renderer->Resize(sizes.points, sizes.scale);
        renderer->Target();
        return changed;
    }

    // Consecutive moves within one poll add nothing but the last position.
    static void Add(std::vector<PointerInput>& out, PointerPhase phase, Vec2 at) {
        if (phase == PointerPhase::Move && !out.empty() && out.back().phase == PointerPhase::Move) {
            out.back().screen = at;
            return;
        }
        out.push_back(PointerInput{phase, at});
    }

    // Only the first finger down is the pointer, the way one mouse would be.
    void Finger(std::vector<PointerInput>& out, const SDL_TouchFingerEvent& f) {
        Vec2 screen = renderer->ScreenSize();
        Vec2 at{f.x * screen.x, f.y * screen.y};
        if (f.type == SDL_FINGERDOWN) {
            if (fingerHeld) return;
            fingerHeld = true;
            finger = f.fingerId;
            Add(out, PointerPhase::Down, at);
        } else if (fingerHeld && f.fingerId == finger) {
            if (f.type == SDL_FINGERUP) fingerHeld = false;
            Add(out, f.type == SDL_FINGERUP ? PointerPhase::Up : PointerPhase::Move, at);
        }
    }

    SDL_Window* window;
    SDL_Renderer* sdlRenderer;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlAudio> audio;
    Uint64 start = 0;
    bool mouseHeld = false;
    bool fingerHeld = false;
    SDL_FingerID finger = 0;
    bool presented = false;
};

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names this driver.
bool AskedFor(const char* asked, std::string_view driver) {
    if (!asked) return false;
    std::string_view list(asked);
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        if (name.size() == driver.size() && SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0)
            return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<Backend> {
        if (error) *error = std::move(why);
        SDL_Quit();
        return nullptr;
    };
    // Linear filtering for the scaled canvas and text; the first click on an unfocused window counts.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    bool started = false;
    {
        // Looking for a display, Wayland complains on stderr when there is none to be had.
        sdl::QuietStderr quiet;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    if (!started) return fail(SdlError("cannot open a display"));

    // With no display SDL falls back to a driver that opens a window nobody can see. Those
    // drivers serve tests and pictures, and only when asked for by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool realScreen = driver != "dummy" && driver != "offscreen";
    if (!realScreen && !AskedFor(SDL_GetHint(SDL_HINT_VIDEODRIVER), driver))
        return fail("cannot open a display: no screen found (SDL offered its " + driver + " driver)");

    // A portrait window taller than the screen would hide the bottom of the level: shrink it.
    int winW = std::max(1, options.width), winH = std::max(1, options.height);
    SDL_Rect usable;
    // Room is left for a title bar, which the usable bounds do not count. The drivers without
    // a screen keep the asked size, so pictures taken with them are the same everywhere.
    constexpr int kTitleBar = 64;
    if (realScreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 2 * kTitleBar &&
        winH > usable.h - kTitleBar) {
        float k = float(usable.h - kTitleBar) / float(winH);
        winW = std::max(1, int(float(winW) * k));
        winH = std::max(1, int(float(winH) * k));
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW, winH,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail(SdlError("cannot open a window"));
    SDL_SetWindowMinimumSize(window, 120, 160);

    // SDL picks the driver named by SDL_RENDER_DRIVER itself; software is the fallback.
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::string why = SdlError("cannot draw in the window");
        SDL_DestroyWindow(window);
        return fail(why);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        Log::Info(std::string("[Window] ") + SDL_GetCurrentVideoDriver() + " video, " + info.name +
                  " renderer");
    return std::make_unique<SdlBackend>(window, renderer);
}

}  // namespace engine
