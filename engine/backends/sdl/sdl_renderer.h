#pragma once
// Drawing for the SDL backend. Everything is drawn into a canvas texture the size of the window in
// pixels; the backend copies it to the window, so a screenshot can read the frame at any time.
// The screen size the game sees is the window's in points, so high-density displays only add
// sharpness.
#include <SDL.h>

#include <vector>

#include "engine/platform.h"
#include "sdl_images.h"
#include "sdl_sprites.h"
#include "sdl_text.h"

namespace engine::sdl {

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, Vec2 screenSize, float pixelScale);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Clear(Color color) override;
    void FillRect(Vec2 center, Vec2 size, float angleDegrees, Color color) override;
    void FillCircle(Vec2 center, float radius, Color color) override;
    void FillPolygon(const std::vector<Vec2>& points, Color color) override;
    void Line(Vec2 a, Vec2 b, float width, Color color) override;
    void Text(const std::string& text, Vec2 position, float height, Color color, TextAlign align) override;
    void OutlinedText(const std::string& text, Vec2 position, float height, Color color, Color outline,
                      float outlineWidth, TextAlign align) override;
    void DrawSprite(const SpriteDraw& sprite) override;
    void DrawImage(const ImageDraw& image) override;
    void ScreenFillRect(Rect pixels, Color color) override;
    void ScreenText(const std::string& text, Vec2 pixels, float pixelHeight, Color color,
                    TextAlign align) override;
    Vec2 ScreenSize() const override { return logical; }
    float TextWidth(const std::string& text, float pixelHeight) override;
    void SetClip(std::optional<Rect> pixels) override;

    // The window's new size in points and pixels per point; the canvas is made again when its
    // size changes. False when no canvas could be made (drawing then goes straight to the window).
    bool Resize(Vec2 screenSize, float pixelScale);
    float PixelScale() const { return pixelScale; }
    SDL_Texture* Canvas() const { return canvas; }
    int CanvasWidth() const { return canvasWidth; }
    int CanvasHeight() const { return canvasHeight; }
    // Points drawing at the canvas again (after the backend showed it in the window).
    void Target();
    // The renderer lost its textures: make the canvas again and forget cached text and pictures.
    void DeviceReset();
    const SpriteTextures& Sprites() const { return sprites; }

private:
    SDL_FPoint ToCanvas(Vec2 world) const;
    void Fan(const SDL_FPoint* points, int count, Color color);
    static bool QuarterTurned(const SDL_Vertex* corners);
    static bool UprightPiece(const SDL_Vertex* corners);
    void CopyPiece(SDL_Texture* texture, const SDL_Vertex* corners, int texW, int texH);
    void DrawText(const std::string& text, Vec2 anchor, float pixelHeight, Color color, TextAlign align,
                  bool centreVertically, const TextCache::Outline* outline = nullptr);
    bool MakeCanvas();

    SDL_Renderer* sdl;
    Vec2 logical;
    float pixelScale = 1;
    SDL_Texture* canvas = nullptr;
    int canvasWidth = 0, canvasHeight = 0;
    TextCache text;
    SpriteTextures sprites;
    ImageTextures images;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> points;
};

}  // namespace engine::sdl
