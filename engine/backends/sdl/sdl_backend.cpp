// The window: SDL2 video and events, the canvas shown letterboxed, pointer input in logical pixels.
#include "engine/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <thread>

#include "engine/log.h"
#include "image_file.h"
#include "sdl_audio.h"
#include "sdl_renderer.h"

namespace engine {

namespace {

using sdl::SdlAudio;
using sdl::SdlRenderer;

class SdlBackend final : public Backend {
public:
    SdlBackend(SDL_Window* window, SDL_Renderer* sdlRenderer, int logicalWidth, int logicalHeight)
        : window(window), sdlRenderer(sdlRenderer), logicalWidth(logicalWidth), logicalHeight(logicalHeight) {
        start = SDL_GetPerformanceCounter();
        renderer = std::make_unique<SdlRenderer>(sdlRenderer, logicalWidth, logicalHeight);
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

    bool PollEvents(std::vector<PointerInput>& pointer) override {
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    open = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Layout();
                    break;
                case SDL_RENDER_DEVICE_RESET:
                    renderer->DeviceReset();
                    Layout();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches arrive again as finger events; taking both would press twice.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
                    Add(pointer, mouseHeld ? PointerPhase::Down : PointerPhase::Up,
                        FromWindow(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    Add(pointer, PointerPhase::Move, FromWindow(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP:
                    Finger(pointer, e.tfinger);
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
            SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
            SDL_RenderClear(sdlRenderer);
            SDL_RenderCopyF(sdlRenderer, canvas, nullptr, &shown);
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
    // Fits the logical screen into the window's pixels, keeping its shape, and renders at that
    // scale so text and edges stay sharp on high-density displays.
    void Layout() {
        int outW = 0, outH = 0, winW = 0, winH = 0;
        // With the canvas as target SDL reports the canvas's size, not the window's.
        SDL_SetRenderTarget(sdlRenderer, nullptr);
        SDL_GetRendererOutputSize(sdlRenderer, &outW, &outH);
        renderer->Target();
        SDL_GetWindowSize(window, &winW, &winH);
        if (outW <= 0 || outH <= 0) return;
        float scale = std::min(float(outW) / float(logicalWidth), float(outH) / float(logicalHeight));
        renderer->SetPixelScale(scale);
        float w = float(logicalWidth) * scale, h = float(logicalHeight) * scale;
        shown = {(float(outW) - w) / 2, (float(outH) - h) / 2, w, h};
        pixelsPerPoint = winW > 0 ? float(outW) / float(winW) : 1.0f;
        windowPoints = {float(winW), float(winH)};
    }

    // Window points (what SDL reports for the mouse) to logical screen pixels.
    Vec2 FromWindow(float x, float y) const {
        float scale = shown.w / float(logicalWidth);
        return {(x * pixelsPerPoint - shown.x) / scale, (y * pixelsPerPoint - shown.y) / scale};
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
        Vec2 at = FromWindow(f.x * windowPoints.x, f.y * windowPoints.y);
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
    int logicalWidth, logicalHeight;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<SdlAudio> audio;
    Uint64 start = 0;
    SDL_FRect shown{0, 0, 1, 1};
    float pixelsPerPoint = 1;
    Vec2 windowPoints{1, 1};
    bool mouseHeld = false;
    bool fingerHeld = false;
    SDL_FingerID finger = 0;
    bool presented = false;
};

std::string SdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SdlError("cannot open a display"));

    int logicalWidth = std::max(1, options.width), logicalHeight = std::max(1, options.height);
    // A portrait window taller than the screen would hide the bottom of the level: shrink it.
    int winW = logicalWidth, winH = logicalHeight;
    SDL_Rect usable;
    // Room is left for a title bar, which the usable bounds do not count. The drivers without
    // a screen keep the asked size, so pictures taken with them are the same everywhere.
    constexpr int kTitleBar = 64;
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    bool realScreen = driver != "dummy" && driver != "offscreen";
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
    return std::make_unique<SdlBackend>(window, renderer, logicalWidth, logicalHeight);
}

}  // namespace engine
