#pragma once
// Drawing for the SDL backend. Everything is drawn into a canvas texture the size of the logical
// screen times the window's pixel scale; the backend shows the canvas letterboxed in the window,
// so the game always sees the same screen size and a screenshot can read the frame at any time.
#include <SDL.h>

#include <vector>

#include "engine/platform.h"
#include "sdl_text.h"

namespace engine::sdl {

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, int logicalWidth, int logicalHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void SetView(Vec2 center, float halfHeight) override;
    void Clear(Color color) override;
    void FillRect(Vec2 center, Vec2 size, float angleDegrees, Color color) override;
    void FillCircle(Vec2 center, float radius, Color color) override;
    void FillPolygon(const std::vector<Vec2>& points, Color color) override;
    void Line(Vec2 a, Vec2 b, float width, Color color) override;
    void Text(const std::string& text, Vec2 position, float height, Color color, TextAlign align) override;
    void ScreenFillRect(Rect pixels, Color color) override;
    void ScreenText(const std::string& text, Vec2 pixels, float pixelHeight, Color color,
                    TextAlign align) override;
    Vec2 ScreenSize() const override { return logical; }

    // Canvas pixels per logical pixel; the canvas is made again when it changes. False when no
    // canvas could be made (drawing then goes straight to the window).
    bool SetPixelScale(float scale);
    float PixelScale() const { return pixelScale; }
    SDL_Texture* Canvas() const { return canvas; }
    int CanvasWidth() const { return canvasWidth; }
    int CanvasHeight() const { return canvasHeight; }
    // Points drawing at the canvas again (after the backend showed it in the window).
    void Target();
    // The renderer lost its textures: make the canvas again and forget cached text.
    void DeviceReset();

private:
    SDL_FPoint ToCanvas(Vec2 world) const;
    void Fan(const SDL_FPoint* points, int count, Color color);
    void DrawText(const std::string& text, Vec2 anchor, float pixelHeight, Color color, TextAlign align,
                  bool centreVertically);
    bool MakeCanvas();

    SDL_Renderer* sdl;
    Vec2 logical;
    float pixelScale = 1;
    SDL_Texture* canvas = nullptr;
    int canvasWidth = 0, canvasHeight = 0;
    TextCache text;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> points;
};

}  // namespace engine::sdl
